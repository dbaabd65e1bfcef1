/*
 * Tests the light-hours feature, which puts how long each court's light burned on each day against
 * how long the court was booked. The feature is tested through pure computation, reading from a
 * test installation's database, the report layout, the window and the main menu entry. The
 * anonymous-namespace helpers turn compact text into Switch and BookedQuarter values or into log
 * and reservation rows, and turn the resulting Lines back into text, so expectations read as
 * strings. Each test runs on a fresh TestInstallation made in init. cleanup restores the current
 * moment before that installation is dropped.
 */
#include "answers.h"
#include "app/u_main.h"
#include "app/windowset.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "lights/lighthours.h"
#include "lights/lighthoursreport.h"
#include "lights/u_lichtstunden.h"
#include "refusingtrigger.h"
#include "report/printing.h"
#include "reportpages.h"
#include "testinstallation.h"
#include "ui/forms.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using LightHours::BookedQuarter;
using LightHours::Line;
using LightHours::Second;
using LightHours::Switch;

namespace {

// A Monday; moments of the tests are written "hh:mm" on this day, "+1 hh:mm" a day later and
// "-1 hh:mm" a day before.
const int day = DayCount::fromDate(QDate(2026, 12, 7));

// Strips a leading signed day offset and its space from text in place and returns the day count it
// denotes; for example "-1 22:00" leaves "22:00" and returns day - 1, while text without a sign
// stays on the test day.
int dayOf(QString& text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        const int space = int(text.indexOf(QLatin1Char(' ')));
        const int offset = text.left(space).toInt();
        text = text.mid(space + 1);
        return day + offset;
    }
    return day;
}

// Gives a moment as a day count plus the elapsed fraction of that day, so "+1 06:00" becomes day +
// 1.25; text longer than five characters after the offset, such as "19:10:30", is read with
// seconds.
double moment(QString text)
{
    const int datum = dayOf(text);
    const QTime t =
        QTime::fromString(text, text.size() > 5 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    return datum + t.msecsSinceStartOfDay() / 86400000.0;
}

// Switches "[day] hh:mm output court on|off", separated by commas.
std::vector<Switch> switches(const QString& text)
{
    std::vector<Switch> out;
    // Words are taken from the end, so the time part may keep its day offset and space: "+1 01:15
    // 3 2 off" yields off, court 2, output 3, and moment "+1 01:15".
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = item.trimmed().split(QLatin1Char(' '));
        const bool on = words.takeLast() == QLatin1String("on");
        const int platz = words.takeLast().toInt();
        const int anschluss = words.takeLast().toInt();
        out.push_back({moment(words.join(QLatin1Char(' '))), anschluss, platz, on});
    }
    return out;
}

// Booked quarters "court [day] hh:mm-hh:mm", every quarter from the first start to the end,
// separated by commas.
std::vector<BookedQuarter> booked(const QString& text)
{
    std::vector<BookedQuarter> out;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString rest = item.trimmed();
        const int space = int(rest.indexOf(QLatin1Char(' ')));
        const int platz = rest.left(space).toInt();
        rest = rest.mid(space + 1);
        const int datum = dayOf(rest);
        const QStringList ends = rest.split(QLatin1Char('-'));
        const QTime from = QTime::fromString(ends[0], QStringLiteral("hh:mm"));
        // Whole quarters between start and end, e.g. "18:00-19:00" gives 3600 / 900 = 4; an end at
        // or before the start gives no quarters, because the loop below never runs.
        const int count = from.secsTo(QTime::fromString(ends[1], QStringLiteral("hh:mm"))) / 900;
        for (int i = 0; i < count; ++i) {
            // Minutes since midnight of the i-th quarter; below, hour and quarter are both counted
            // from 1, so 18:45 (minute 1125) becomes hour 19, quarter 4.
            const int minute = from.hour() * 60 + from.minute() + i * 15;
            out.push_back({platz, {datum, minute / 60 + 1, minute % 60 / 15 + 1}});
        }
    }
    return out;
}

// Lines "court day lit booked" with the day as an offset and the durations as h:mm, separated by
// commas; the lines as the same text, to compare.
QString linesText(const std::vector<Line>& lines)
{
    QStringList out;
    // Prints seconds as h:mm and adds :ss only when seconds remain, e.g. 4230 gives "1:10:30" and
    // 3600 gives "1:00".
    auto hm = [](Second s) {
        return QStringLiteral("%1:%2").arg(s / 3600).arg(s % 3600 / 60, 2, 10, QLatin1Char('0')) +
               (s % 60 ? QStringLiteral(":%1").arg(s % 60, 2, 10, QLatin1Char('0')) : QString());
    };
    for (const Line& l : lines)
        out << QStringLiteral("%1 %2 %3 %4").arg(l.platz).arg(l.datum - day).arg(hm(l.lit), hm(l.booked));
    return out.join(QStringLiteral(", "));
}

// Writes one row into the switch log for the given moment, output and court, with a fixed cause.
void logSwitch(const QString& when, int anschluss, int platz, bool on)
{
    TestInstallation::exec(
        QStringLiteral("insert into Lichtprotokoll (Zeitpunkt, Anschluss, Platz, Ein, Ursache) "
                       "values (?, ?, ?, ?, 'by hand')"),
        {moment(when), anschluss, platz, on});
}

// Writes every quarter of the range as its own reservation row, all sharing one reservation number
// and fixed payer fields; the court is put in front so booked() can parse the text.
void book(int number, int platz, const QString& quarters)
{
    for (const BookedQuarter& b : booked(QStringLiteral("%1 %2").arg(platz).arg(quarters)))
        TestInstallation::exec(
            QStringLiteral("insert into Reservierung (Reservierungsnummer, Datum, Stunde, Viertelstunde, "
                           "Platz, Reservierer, Mitgliedsnummer, Prozente, Bezahlt) "
                           "values (?, ?, ?, ?, ?, 'Abel', -17, 0, false)"),
            {number, b.quarter.datum, b.quarter.stunde, b.quarter.viertelstunde, b.platz});
}

// Builds an expected Line from a day offset instead of an absolute day count.
Line line(int platz, int offset, Second lit, Second bookedSeconds)
{
    return {platz, day + offset, lit, bookedSeconds};
}

// Court 2 over two days, court 5 on one: lit 1:29:40 (printed 1:30) against 2:15 booked, a light
// without play of 1:00:40 (printed 1:01), and a day with play and no light. Court 2's lit time
// added up before rounding would be 2:30, not the 2:31 its lines show.
const std::vector<Line> reportLines = {line(2, 0, 5380, 8100), line(2, 1, 3640, 0), line(5, 1, 0, 2700)};

} // namespace

class TestLightHours : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void computation_data();
    void computation();
    void readerTakesTheStateBeforeTheRange();
    void installationWithoutTheLogHasNoLitHours();
    void reportLinesAndTotals();
    void reportOfAnEmptyRange();
    void windowPrintsAndPreviewsTheChosenRange();
    void mainMenuOpensTheWindow();

private:
    // Owned for one test only: made in init and released in cleanup.
    std::unique_ptr<TestInstallation> installation;
};

void TestLightHours::init()
{
    installation = std::make_unique<TestInstallation>();
    // Stops the test with the installation's own failure text when it could not be set up.
    QVERIFY2(installation->isValid(), qPrintable(installation->failure()));
}

void TestLightHours::cleanup()
{
    // Undoes the fixed current moment that a window test sets, so later tests see the real clock
    // again.
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
    installation.reset();
}

void TestLightHours::computation_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("bookings");
    // Together with the test day, the row's "days" value gives the inclusive end day passed to
    // LightHours::lines.
    QTest::addColumn<int>("days"); // the range: the test day and as many days after it
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("expected");

    // Nine days after the test day, so "now" does not cut short any light in rows that are not
    // about now.
    const QString later = QStringLiteral("+9 12:00");
    QTest::newRow("one on and off") << "18:00 3 2 on, 19:30 3 2 off"
                                    << "2 18:00-19:00" << 0 << later << "2 0 1:30 1:00";
    QTest::newRow("on across midnight") << "23:00 3 2 on, +1 01:15 3 2 off"
                                        << "" << 1 << later << "2 0 1:00 0:00, 2 1 1:15 0:00";
    QTest::newRow("across midnight, the second day outside the range") << "23:00 3 2 on, +1 01:15 3 2 off"
                                                                       << "" << 0 << later << "2 0 1:00 0:00";
    QTest::newRow("on before the range") << "-3 10:00 3 2 off, -1 22:00 3 2 on, 02:00 3 2 off"
                                         << "" << 0 << later << "2 0 2:00 0:00";
    // Light is counted only up to now (18:00 to 19:10:30 gives 1:10:30), while the booked time
    // counts all 2:00 booked, including quarters after now.
    QTest::newRow("still on at now") << "18:00 3 2 on"
                                     << "2 18:00-20:00" << 1 << "19:10:30"
                                     << "2 0 1:10:30 2:00";
    // A light still on is counted to the end of the range, here day 0's midnight: 18:00 to 24:00
    // gives 6:00.
    QTest::newRow("still on at the end of the range") << "18:00 3 2 on"
                                                      << "" << 0 << later << "2 0 6:00 0:00";
    QTest::newRow("switched after now") << "18:00 3 2 on, 20:00 3 2 off"
                                        << "" << 0 << "17:00"
                                        << "";
    // A second on does not restart the count; the light runs from the first on at 18:00 to the off
    // at 19:00.
    QTest::newRow("two ons in a row") << "18:00 3 2 on, 18:30 3 2 on, 19:00 3 2 off"
                                      << "" << 0 << later << "2 0 1:00 0:00";
    // Offs with no light burning add nothing; only 19:00 to 19:20 counts.
    QTest::newRow("an off without on") << "17:00 3 2 off, 18:00 3 2 off, 19:00 3 2 on, 19:20 3 2 off"
                                       << "" << 0 << later << "2 0 0:20 0:00";
    QTest::newRow("a court with bookings and no light")
        << ""
        << "5 10:00-11:00, 5 +1 09:00-09:15" << 1 << later << "5 0 0:00 1:00, 5 1 0:00 0:15";
    // Output 7 belongs to court 0, and no line is produced for court 0.
    QTest::newRow("an output of no court left out") << "18:00 7 0 on, 20:00 7 0 off"
                                                    << "" << 0 << later << "";
    // The output went to another court while it burned: its off still ends court 2's light.
    QTest::newRow("output given to another court while on") << "18:00 3 2 on, 19:00 3 0 off"
                                                            << "" << 0 << later << "2 0 1:00 0:00";
    // Overlapping outputs on one court count the union of their times, 18:00 to 19:30 (1:30), not
    // the sum of 1:00 and 1:00.
    QTest::newRow("one court lit by two outputs at once")
        << "18:00 3 2 on, 18:30 4 2 on, 19:00 3 2 off, 19:30 4 2 off"
        << "" << 0 << later << "2 0 1:30 0:00";
    // Court 5's two bookings share the 10:00 quarter, which is counted once, giving 0:30; court
    // 2's bookings a day before and after the range are dropped, and lines come ordered by court.
    QTest::newRow("courts in order, bookings outside the range and twice left out")
        << "10:00 9 5 on, 11:00 9 5 off, 12:00 3 2 on, 12:45 3 2 off"
        << "5 10:00-10:30, 5 10:00-10:15, 2 -1 12:00-13:00, 2 +1 12:00-13:00" << 0 << later
        << "2 0 0:45 0:00, 5 0 1:00 0:30";
}

void TestLightHours::computation()
{
    QFETCH(QString, log);
    QFETCH(QString, bookings);
    QFETCH(int, days);
    QFETCH(QString, now);
    QFETCH(QString, expected);
    // The range passed here runs from the test day to the test day plus "days", and "now" is the
    // row's moment.
    QCOMPARE(linesText(LightHours::lines(switches(log), booked(bookings), day, day + days, moment(now))),
             expected);
}

void TestLightHours::readerTakesTheStateBeforeTheRange()
{
    // Output 3 (court 2) went on two days before and stayed on; output 4 (court 4) was on and off
    // long before; output 9 (court 6) is switched only after the range.
    logSwitch(QStringLiteral("-5 08:00"), 3, 2, false);
    logSwitch(QStringLiteral("-2 20:00"), 3, 2, true);
    logSwitch(QStringLiteral("-4 18:00"), 4, 4, true);
    logSwitch(QStringLiteral("-4 19:00"), 4, 4, false);
    logSwitch(QStringLiteral("+1 00:30"), 3, 2, false);
    logSwitch(QStringLiteral("10:00"), 4, 4, true);
    logSwitch(QStringLiteral("10:45"), 4, 4, false);
    logSwitch(QStringLiteral("+2 10:00"), 9, 6, true);
    book(1, 4, QStringLiteral("10:00-11:00"));
    book(2, 4, QStringLiteral("-1 10:00-11:00"));
    book(3, 2, QStringLiteral("+1 08:00-08:30"));

    // Reads log rows and bookings for the two days from the database, along with what state each
    // output had before the range.
    const LightHours::Rows rows = LightHours::read(day, day + 1);
    // Per output at most one switch before the range, and none after it.
    std::map<int, int> before;
    for (const Switch& s : rows.switches) {
        // The range ends with day + 1, so the switch of output 9 at "+2 10:00" must not be read.
        QVERIFY(s.zeitpunkt < day + 2);
        if (s.zeitpunkt < day)
            ++before[s.anschluss];
    }
    // Output 3's latest earlier switch is the on at "-2 20:00", output 4's is the off at "-4
    // 19:00"; output 9 has none before the range.
    QCOMPARE(before, (std::map<int, int>{{3, 1}, {4, 1}}));
    // Four quarters of booking 1 plus two of booking 3; booking 2 lies a day before the range.
    QCOMPARE(rows.booked.size(), std::size_t(6));

    // Court 2 burned all of day 0 because of the on from two days before, then until 00:30 on day
    // 1.
    QCOMPARE(linesText(LightHours::linesOf(day, day + 1, moment(QStringLiteral("+9 00:00")))),
             QStringLiteral("2 0 24:00 0:00, 2 1 0:30 0:30, 4 0 0:45 1:00"));
}

void TestLightHours::installationWithoutTheLogHasNoLitHours()
{
    logSwitch(QStringLiteral("10:00"), 4, 4, true);
    book(1, 4, QStringLiteral("10:00-11:00"));
    // Without the log table the lines still come out, with zero lit time and the bookings kept.
    execUnprepared(QStringLiteral("drop table Lichtprotokoll"));
    QCOMPARE(linesText(LightHours::linesOf(day, day, moment(QStringLiteral("+1 00:00")))),
             QStringLiteral("4 0 0:00 1:00"));
}

void TestLightHours::reportLinesAndTotals()
{
    LightHoursReport::Options o;
    o.vonDatum = day;
    o.bisDatum = day + 1;
    const Report::Document doc = LightHoursReport::document(o, reportLines);
    QCOMPARE(doc.pages.size(), 1);
    const Report::Page& p = doc.pages[0];
    // One de_line per Line and an fb_platz footer after each court's lines, followed by a single
    // summary.
    QCOMPARE(p.bandNames(), QStringList({"pageHeader", "columnHeader", "de_line", "de_line", "fb_platz",
                                         "de_line", "fb_platz", "summary"}));
    QCOMPARE(texts(p, "lbl_title"), QStringList({"Light hours"}));
    QCOMPARE(texts(p, "ph_vondatum"), QStringList({DisplayFormat::date(day)}));
    QCOMPARE(texts(p, "ph_bisdatum"), QStringList({DisplayFormat::date(day + 1)}));
    QCOMPARE(texts(p, "lbl_courthead") + texts(p, "lbl_dayhead") + texts(p, "lbl_lithead") +
                 texts(p, "lbl_bookedhead") + texts(p, "lbl_differencehead"),
             QStringList({"Court", "Day", "Lit", "Booked", "Difference"}));

    QCOMPARE(texts(p, "de_platz"), QStringList({"2", "2", "5"}));
    QCOMPARE(texts(p, "de_datum"), QStringList({DisplayFormat::date(day), DisplayFormat::date(day + 1),
                                                DisplayFormat::date(day + 1)}));
    // Durations are rounded to whole minutes: 5380 s gives 1:30 and 3640 s gives 1:01.
    QCOMPARE(texts(p, "de_lit"), QStringList({"1 : 30", "1 : 01", "0 : 00"}));
    QCOMPARE(texts(p, "de_booked"), QStringList({"2 : 15", "0 : 00", "0 : 45"}));
    // Difference is lit minus booked: 1:30 - 2:15 = -0:45, and 1:01 - 0:00 = 1:01.
    QCOMPARE(texts(p, "de_difference"), QStringList({"-0 : 45", "1 : 01", "-0 : 45"}));
    // The totals add up the lines as printed.
    QCOMPARE(texts(p, "cf_platz"), QStringList({"Total court 2", "Total court 5"}));
    QCOMPARE(texts(p, "cf_lit"), QStringList({"2 : 31", "0 : 00"}));
    QCOMPARE(texts(p, "cf_booked"), QStringList({"2 : 15", "0 : 45"}));
    // Court 2: 2:31 lit - 2:15 booked = 0:16.
    QCOMPARE(texts(p, "cf_difference"), QStringList({"0 : 16", "-0 : 45"}));
    QCOMPARE(texts(p, "lbl_total"), QStringList({"Grand total"}));
    QCOMPARE(texts(p, "su_lit") + texts(p, "su_booked") + texts(p, "su_difference"),
             QStringList({"2 : 31", "3 : 00", "-0 : 29"}));

    // Every duration ends at its column's right edge, under its head.
    for (const char* column : {"lit", "booked", "difference"}) {
        const double right = p.item(QStringLiteral("lbl_%1head").arg(QLatin1String(column)))->rect.right();
        for (const char* prefix : {"de_", "cf_", "su_"})
            for (const Report::Item* item : p.itemsNamed(QLatin1String(prefix) + QLatin1String(column)))
                QCOMPARE(item->rect.right(), right);
    }
}

void TestLightHours::reportOfAnEmptyRange()
{
    LightHoursReport::Options o;
    o.vonDatum = o.bisDatum = day;
    const Report::Document doc = LightHoursReport::document(o, {});
    QCOMPARE(doc.pages.size(), 1);
    // With no lines, no de_line or footer band is produced, but the summary still shows zero
    // totals.
    QCOMPARE(doc.pages[0].bandNames(), QStringList({"pageHeader", "columnHeader", "summary"}));
    QCOMPARE(texts(doc.pages[0], "su_lit") + texts(doc.pages[0], "su_difference"),
             QStringList({"0 : 00", "0 : 00"}));
    // Many lines run on to further pages, each with its range and column heads.
    std::vector<Line> many;
    // 12 courts times 8 days gives 96 lines, each 1:00 lit and 0:15 booked.
    for (int platz = 1; platz <= 12; ++platz)
        for (int d = 0; d < 8; ++d)
            many.push_back(line(platz, d, 3600, 900));
    o.bisDatum = day + 7;
    const Report::Document long_ = LightHoursReport::document(o, many);
    QVERIFY(long_.pages.size() > 1);
    int lines = 0;
    for (const Report::Page& page : long_.pages) {
        QCOMPARE(texts(page, "ph_bisdatum"), QStringList({DisplayFormat::date(day + 7)}));
        QVERIFY(page.item(QStringLiteral("lbl_differencehead")));
        lines += int(texts(page, "de_platz").size());
    }
    QCOMPARE(lines, 96);
    QCOMPARE(texts(long_.pages.last(), "su_lit"), QStringList({"96 : 00"}));
    // The grand total appears on the last page: 96 × 1:00 = 96:00 lit, and 96 × 0:45 = 72:00
    // difference.
    QCOMPARE(texts(long_.pages.last(), "su_difference"), QStringList({"72 : 00"}));
}

void TestLightHours::windowPrintsAndPreviewsTheChosenRange()
{
    // With today fixed at day + 3, the window's default range runs from the first of that month to
    // today, as checked below.
    DayCount::setCurrentMoment(QDateTime(DayCount::toDate(day + 3), QTime(21, 0)));
    logSwitch(QStringLiteral("18:00"), 3, 2, true);
    logSwitch(QStringLiteral("19:15"), 3, 2, false);
    book(1, 2, QStringLiteral("18:00-19:00"));
    // This booking lies before the range chosen below, so it must not show up in the lines.
    book(2, 2, QStringLiteral("-7 18:00-19:00")); // in the month, before the chosen range

    Answers answers;
    Tfrm_lichtstunden w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Light hours"));
    QCOMPARE(w.dp_vondatum->date(), QDate(2026, 12, 1));
    QCOMPARE(w.dp_bisdatum->date(), DayCount::toDate(day + 3));
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QStringList labelled;
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->buddy())
            labelled << label->text() + QLatin1Char('>') + label->buddy()->objectName();
    // Each label's buddy takes keyboard focus for it; just the two date labels have one.
    QCOMPARE(labelled, QStringList({"from Date :>dp_vondatum", "to Date :>dp_bisdatum"}));

    w.findChild<QDateEdit*>(QStringLiteral("dp_vondatum"))->setDate(DayCount::toDate(day));
    w.findChild<QDateEdit*>(QStringLiteral("dp_bisdatum"))->setDate(DayCount::toDate(day + 1));
    const LightHoursReport::Options o = w.options();
    QCOMPARE(o.vonDatum, day);
    QCOMPARE(o.bisDatum, day + 1);
    const Report::Page p = LightHoursReport::document(o).pages.value(0);
    QCOMPARE(texts(p, "de_lit") + texts(p, "de_booked") + texts(p, "de_difference"),
             QStringList({"1 : 15", "1 : 00", "0 : 15"}));

    QTemporaryDir dir;
    const QString file = pdfFile(dir, QStringLiteral("lighthours.pdf"));
    QFile::remove(file);
    // Printing is sent to the given file for this one click, then the target is cleared again.
    Printing::setPrinterFile(file);
    w.findChild<QPushButton*>(QStringLiteral("btn_print"))->click();
    Printing::setPrinterFile({});
    QVERIFY(QFile(file).size() > 0);
    // No question or message was recorded in answers while printing.
    QVERIFY(answers.asked.isEmpty());

    // The preview is modal: it is closed here as the desk would close it, once it shows.
    int previewPages = -1;
    // The click below blocks in the preview's modal loop, so this timer checks every 10 ms for a
    // modal widget other than the window itself, reads its page count and closes it.
    auto* waiting = new QTimer(&w);
    connect(waiting, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || preview == &w)
            return;
        waiting->stop();
        if (const auto* pages = preview->findChild<QPrintPreviewWidget*>())
            previewPages = pages->pageCount();
        preview->close();
    });
    waiting->start(10);
    w.findChild<QPushButton*>(QStringLiteral("btn_preview"))->click();
    // previewPages stays -1 if no preview widget was ever found.
    QCOMPARE(previewPages, 1);
    QVERIFY(answers.asked.isEmpty());
}

void TestLightHours::mainMenuOpensTheWindow()
{
    Answers answers;
    WindowSet::createMain();
    QMenu* statistic = forms().main->menuBar()->findChild<QMenu*>(QStringLiteral("mnu_statistiken"));
    QVERIFY(statistic);
    QStringList entries;
    QAction* entry = nullptr;
    for (QAction* a : statistic->actions()) {
        entries << a->objectName();
        if (a->objectName() == QLatin1String("mnu_lichtstunden"))
            entry = a;
    }
    // The light-hours entry sits third in the statistics menu, between the print entry and the
    // season plan.
    QCOMPARE(entries, QStringList({"mnu_tischstatistik", "mnu_druck", "mnu_lichtstunden", "mnu_saisonplan"}));
    QCOMPARE(entry->text(), QStringLiteral("&Light hours"));

    // Opened modally, as a window of the main window; a second opening finds the same window.
    QList<QPointer<QWidget>> seen;
    for (int opening = 0; opening < 2; ++opening) {
        // Each opening gets its own timer, which stops and deletes itself once it has closed the
        // modal window, because trigger does not return until the window closes.
        auto* waiting = new QTimer(forms().main);
        connect(waiting, &QTimer::timeout, [&, waiting] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                waiting->stop();
                waiting->deleteLater();
                // QPointer becomes null when the widget is destroyed, which the final check relies
                // on.
                seen << w;
                w->close();
            }
        });
        waiting->start(10);
        entry->trigger();
    }
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[0] && seen[0] == seen[1]);
    QVERIFY(qobject_cast<Tfrm_lichtstunden*>(seen[0]));
    QCOMPARE(seen[0]->parentWidget(), forms().main);
    QVERIFY(seen[0]->isWindow());
    WindowSet::destroyAll();
    // Destroying all windows also deleted the light-hours window, so its pointer is now null.
    QVERIFY(!seen[0]);
}

QTEST_MAIN(TestLightHours)
#include "tst_lighthours.moc"
