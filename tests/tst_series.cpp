/*
 * Tests weekly series bookings from the date arithmetic up to two desks racing on one server.
 * Series::weeklyDates and lastDateRefusal set the dates and refusals that the reservation dialog,
 * Series::storeSeries, the reservation list, the scheduler text, billing and the season plan all
 * rely on. init() gives each test a fresh TestInstallation with courts 1 to 3 and fixes the
 * current moment at 10:00 on firstTuesday. That fixed moment makes "today" a known day for the
 * dialog's defaults, for cancelling "from today on", for billing and for the plan's running
 * series. cleanup() drops the installation and returns the clock to real time. The helpers day(),
 * texts() and millerDates() turn day counts into readable date texts so comparisons fail with
 * dates, not numbers.
 */
#include "answers.h"
#include "billing/courtbilling.h"
#include "data/daycount.h"
#include "data/store.h"
#include "racingdesk.h"
#include "refusingtrigger.h"
#include "report/printing.h"
#include "reportpages.h"
#include "reservationdialog.h"
#include "reservations/lookupbox.h"
#include "reservations/reservationlist.h"
#include "reservations/schedule.h"
#include "reservations/seasonplan.h"
#include "reservations/series.h"
#include "reservations/u_reservierungsliste.h"
#include "reservations/u_saisonplan.h"
#include "testinstallation.h"
#include "ui/fieldcontrols.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Turns a calendar date into the store's day count, the integer that Datum, Vondatum and Bisdatum
// hold and that every range in these tests is built from; firstTuesday and all the data rows come
// from it.
int day(int year, int month, int dayOfMonth)
{
    return DayCount::fromDate(QDate(year, month, dayOfMonth));
}

// Maps day counts to Series::dateText texts in the same order, so a failed QCOMPARE prints
// readable dates instead of bare numbers; an empty vector gives an empty list.
QStringList texts(const std::vector<int>& dates)
{
    QStringList out;
    for (const int datum : dates)
        out << Series::dateText(datum);
    return out;
}

// The days Miller has booked, as the texts say them.
QStringList millerDates()
{
    QStringList dates;
    for (const QString& datum : TestInstallation::column(QStringLiteral(
             "select distinct Datum from Reservierung where Reservierer = 'Miller' order by Datum")))
        dates << Series::dateText(int(datum.toDouble()));
    return dates;
}

// Court 2, 19:00 to 20:00: hour 20, its four quarters.
std::vector<Slot> evening()
{
    // Each Slot reads {hour, quarter, court}, as every slot in this file uses it: {20, 3, 2} alone
    // is the third quarter of this evening on court 2, and {11, 1, 1} is a morning quarter on
    // court 1.
    return {{20, 1, 2}, {20, 2, 2}, {20, 3, 2}, {20, 4, 2}};
}

// A one-date booking template on the evening slots; Series::storeSeries repeats it on every date
// it is given. The 12.5 percent discount is there to show it stored rounded, halves to even, as
// 12.
NewReservation miller(int datum)
{
    NewReservation booking;
    booking.datum = datum;
    booking.reservierer = QStringLiteral("Miller");
    booking.prozente = 12.5;
    booking.selected = evening();
    return booking;
}

// 12 Jan 2027, a Tuesday. init() makes 10:00 on this day the current moment, so it is today for
// the dialog's default date, for cancelling the rest of a series and for the season plan's window.
const int firstTuesday = day(2027, 1, 12);

} // namespace

// Season bookings: the dates of a weekly series, booking one from the reservation dialog with the
// dates already taken listed and skipped, all dates or none, the series in the list and the
// scheduler's tool tip, cancelling one date or the rest of the series, billing date by date, and
// two desks booking overlapping series at once on the server.
class TestSeries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void datesOfASeries_data();
    void datesOfASeries();
    void dialogBooksEveryWeek_data();
    void dialogBooksEveryWeek();
    void lastDateRefused_data();
    void lastDateRefused();
    void wholeSeriesOrNothing();
    void listShowsTheSeriesAndCancels_data();
    void listShowsTheSeriesAndCancels();
    void billedDateByDate();
    void seasonPlanListsTheRunningSeries();
    void installationWithoutSeriesBooksSingles();
    void desksBookingOverlappingSeriesAtOnce();

private:
    void courts(std::initializer_list<int> numbers);
    std::unique_ptr<TestInstallation> hall_;
};

void TestSeries::initTestCase()
{
    // Summer time begins and ends within the series below: the hours must stay where they are.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read TZ again now, so local-time conversions in this process use
    // the zone just set and not the one in force at start-up.
    tzset();
}

void TestSeries::init()
{
    // A fresh installation per test: Reservierung and Serie start empty and the first series
    // stored gets number 1. dialogBooksEveryWeek and wholeSeriesOrNothing both expect that 1.
    hall_ = std::make_unique<TestInstallation>();
    QVERIFY2(hall_->isValid(), qPrintable(hall_->failure()));
    // With the clock fixed, the dialog opens on firstTuesday and "from today on" means 12 Jan 2027
    // in the cancellation tests, whatever day the suite runs.
    DayCount::setCurrentMoment(QDateTime(DayCount::toDate(firstTuesday), QTime(10, 0)));
    // Courts 1 to 3 exist in every test; all bookings below use these three courts only.
    courts({1, 2, 3});
}

void TestSeries::cleanup()
{
    // The installation goes first, while the fixed moment still holds; then the real clock is
    // restored, so nothing run after this test keeps reading the fixed day.
    hall_.reset();
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

void TestSeries::courts(std::initializer_list<int> numbers)
{
    // One insert per number, each with TypNr 1; a number given twice would break Tische's key and
    // fail the insert.
    for (const int number : numbers)
        TestInstallation::exec(QStringLiteral("insert into Tische (Tischnummer, TypNr) values (?, 1)"),
                               {number});
}

void TestSeries::datesOfASeries_data()
{
    // first and last are day counts. dates holds the expected texts, and an empty list marks the
    // 53-week row, which is checked by size instead. refused is the expected refusal text, empty
    // when the range is allowed.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("refused");
    // 5 Oct 2027 is a Tuesday. Every row starts there except those that test the turn of the year
    // or a change of the clocks.
    const int tuesday = day(2027, 10, 5);
    QTest::newRow("last date on the weekday")
        << tuesday << day(2027, 10, 19) << QStringList{"5 Oct 2027", "12 Oct 2027", "19 Oct 2027"} << "";
    // 18 Oct is a Monday: the series stops at the last Tuesday not after it, 12 Oct, so only two
    // dates come out.
    QTest::newRow("last date a day before it")
        << tuesday << day(2027, 10, 18) << QStringList{"5 Oct 2027", "12 Oct 2027"} << "";
    // First and last the same day: a series of exactly one date is allowed.
    QTest::newRow("one date") << tuesday << tuesday << QStringList{"5 Oct 2027"} << "";
    QTest::newRow("across the year's end")
        << day(2027, 12, 21) << day(2028, 1, 11)
        << QStringList{"21 Dec 2027", "28 Dec 2027", "4 Jan 2028", "11 Jan 2028"} << "";
    // Europe/Berlin moves its clocks on the last Sunday of March and of October, 28 Mar and 31 Oct
    // in 2027, so each of these two rows steps across one change.
    QTest::newRow("into summer time") << day(2027, 3, 23) << day(2027, 4, 6)
                                      << QStringList{"23 Mar 2027", "30 Mar 2027", "6 Apr 2027"} << "";
    QTest::newRow("out of summer time") << day(2027, 10, 26) << day(2027, 11, 9)
                                        << QStringList{"26 Oct 2027", "2 Nov 2027", "9 Nov 2027"} << "";
    // 53 × 7 = 371 days: 5 Oct 2027 plus 371 days, with 29 Feb 2028 in between, is 10 Oct 2028.
    // That is the latest last date, which the next row's message names.
    QTest::newRow("53 weeks") << tuesday << tuesday + 53 * 7 << QStringList() << "";
    // One day past 53 weeks is refused and produces no dates at all.
    QTest::newRow("a day past 53 weeks")
        << tuesday << tuesday + 53 * 7 + 1 << QStringList()
        << "A weekly reservation runs at most 53 weeks: the last date can be 10 Oct 2028 at the latest.";
    // tuesday - 1 lies before the first date, so the range runs backwards and is refused with the
    // first day's date.
    QTest::newRow("last date before the day")
        << tuesday << tuesday - 1 << QStringList()
        << "The last date of a weekly reservation cannot lie before its first day, 5 Oct 2027.";
}

void TestSeries::datesOfASeries()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, dates);
    QFETCH(QString, refused);
    // The refusal text is checked first and on its own; for a refused range weeklyDates must then
    // return nothing.
    QCOMPARE(Series::lastDateRefusal(first, last), refused);
    const std::vector<int> weekly = Series::weeklyDates(first, last);
    if (!refused.isEmpty()) {
        QVERIFY(weekly.empty());
        return;
    }
    if (dates.isEmpty()) { // the longest series: 54 dates, the last one 53 weeks on
        // 54 is the first date plus 53 weekly steps. The last date equals last because last is
        // exactly 53 weeks on and falls on the same weekday.
        QCOMPARE(weekly.size(), 54u);
        QCOMPARE(weekly.back(), last);
        return;
    }
    QCOMPARE(texts(weekly), dates);
    // Every date keeps the weekday and the evening hour, on either side of a change of the clocks.
    for (const int datum : weekly) {
        QCOMPARE(DayCount::toDate(datum).dayOfWeek(), DayCount::toDate(first).dayOfWeek());
        // slotStart(datum, 20, 1) is the start of hour 20's first quarter. It must print 07:00 pm
        // on both sides of a change of the clocks, so a date after the change that started an hour
        // early or late fails here.
        QCOMPARE(startTimeText(slotStart(datum, 20, 1)), QStringLiteral("07:00 pm"));
    }
}

void TestSeries::dialogBooksEveryWeek_data()
{
    // weekThreeTaken first books one quarter of the third date by hand. answer is what Answers
    // replies when the dialog asks whether to book the free dates. booked lists the dates expected
    // to end up booked.
    QTest::addColumn<bool>("weekThreeTaken");
    QTest::addColumn<Messages::Answer>("answer");
    QTest::addColumn<QStringList>("booked");
    const QStringList all{"12 Jan 2027", "19 Jan 2027", "26 Jan 2027", "2 Feb 2027",
                          "9 Feb 2027",  "16 Feb 2027", "23 Feb 2027"};
    // skipped is all without its third entry, 26 Jan 2027 = firstTuesday + 14, the date that the
    // hand booking blocks.
    QStringList skipped = all;
    skipped.removeAt(2);
    // With every date free the dialog asks nothing, so the No answer in this row is never used.
    QTest::newRow("every date free") << false << Messages::Answer::No << all;
    QTest::newRow("week 3 taken, the others booked") << true << Messages::Answer::Yes << skipped;
    // Declining the question books none of the seven dates: the dialog books the free dates or
    // nothing.
    QTest::newRow("week 3 taken, nothing booked") << true << Messages::Answer::No << QStringList();
}

void TestSeries::dialogBooksEveryWeek()
{
    QFETCH(bool, weekThreeTaken);
    QFETCH(Messages::Answer, answer);
    QFETCH(QStringList, booked);
    if (weekThreeTaken) {
        // A single quarter for another booker: quarter 3 of the evening hour on court 2, the court
        // the series asks for, on firstTuesday + 14.
        NewReservation byHand;
        byHand.datum = firstTuesday + 14;
        byHand.reservierer = QStringLiteral("Walker");
        byHand.selected = {{20, 3, 2}};
        storeReservation(byHand);
    }
    // As used here, Answers records every question shown in asked and replies with answer, so no
    // box blocks the test.
    Answers answers;
    answers.answer = answer;
    Tfrm_reservieren dialog;
    // show() must succeed before any field is touched; the checks right after it confirm the
    // dialog opened on today, firstTuesday.
    QVERIFY(ReservationDialog::show(&dialog, 1, 20));
    QCOMPARE(dialog.datum(), firstTuesday);
    // Series booking is offered because a fresh installation has the Serie table, unlike
    // installationWithoutSeriesBooksSingles.
    QVERIFY(dialog.cb_woechentlich->isEnabled());
    // The last-date field stays disabled and holds no day count until the weekly box is ticked.
    QVERIFY(!dialog.ed_letztesdatum->isEnabled());
    QVERIFY(!dialog.ed_letztesdatum->dayCount().isValid());
    dialog.cb_woechentlich->click();
    // Ticked, the last date is twelve weeks on until the desk changes it.
    QCOMPARE(dialog.ed_letztesdatum->dayCount().toInt(), firstTuesday + 12 * 7);
    // Six weeks on is 23 Feb 2027: seven Tuesdays in all, the seven dates of the all list.
    dialog.ed_letztesdatum->setDayCount(firstTuesday + 6 * 7);
    // Selects the four quarters of hour 20 on court 2, the same slots that evening() lists.
    for (int quarter = 1; quarter <= 4; ++quarter)
        ReservationDialog::click(&dialog, 20, 2, quarter);
    QTest::keyClicks(dialog.ed_name, QStringLiteral("Miller"));
    // Submits the dialog. The checks below cover the one question asked, whether the dialog stayed
    // open and the rows that were stored.
    dialog.BitBtn2->click();

    // One date of seven is taken: the question gives the count and the date, and a Yes books the
    // other six.
    if (weekThreeTaken)
        QCOMPARE(answers.asked, QStringList{"1 of 7 dates are taken: 26 Jan 2027. Book the other dates ?"});
    else
        QVERIFY2(answers.asked.isEmpty(), qPrintable(answers.asked.join('\n')));
    // The dialog closes only when something was booked. A declined question leaves it open so the
    // desk can change the dates or the slots.
    QCOMPARE(dialog.isVisible(), booked.isEmpty());
    // The booked dates, read back from Reservierung, must be exactly the expected list.
    QCOMPARE(millerDates(), booked);
    if (booked.isEmpty()) {
        // Nothing booked also means no Serie row: a series record is never left without dates.
        QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Serie")).toInt(), 0);
        return;
    }
    // A number per date, four quarters each, one series over all of them.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(distinct Reservierungsnummer) from "
                                                     "Reservierung where Reservierer = 'Miller'"))
                 .toInt(),
             booked.size());
    // Every booked row carries Seriennummer 1, four quarter rows per date: 7 × 4 = 28 rows when
    // all dates are free, 6 × 4 = 24 with week 3 skipped.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung where Reservierer = "
                                                     "'Miller' and Seriennummer = 1"))
                 .toInt(),
             booked.size() * 4);
    // The Serie row keeps the range as asked, 12 Jan to 23 Feb = firstTuesday + 42, even when a
    // date inside it was skipped. Wochentag is 3 for Tuesday, counting Sunday as 1.
    QCOMPARE(TestInstallation::column(
                 QStringLiteral("select Reservierer || ' ' || cast(Vondatum as integer) || ' ' || "
                                "cast(Bisdatum as integer) || ' ' || Wochentag from Serie")),
             QStringList{QStringLiteral("Miller %1 %2 3").arg(firstTuesday).arg(firstTuesday + 42)});
    // The scheduler's tool tip of a quarter of the series.
    const auto quarter = Schedule::bookingAt(firstTuesday + 7, {20, 2, 2});
    // The second week must have a booking at quarter 2 of court 2 before its text is read; the
    // text ends with the series' last date.
    QVERIFY(quarter);
    QCOMPARE(Schedule::bookingText(*quarter),
             QStringLiteral("Miller, 07:00 pm - 08:00 pm, not paid, weekly until 23 Feb 2027"));
}

void TestSeries::lastDateRefused_data()
{
    // last is a QVariant so that an empty field can be given as an invalid QVariant. message is
    // the only text the dialog may show.
    QTest::addColumn<QVariant>("last");
    QTest::addColumn<QString>("message");
    // A week before the first day is refused, and the message gives the first day's date.
    QTest::newRow("before the day") << QVariant(firstTuesday - 7)
                                    << "The last date of a weekly reservation cannot lie before its first "
                                       "day, 12 Jan 2027.";
    // 54 weeks on is one week too many. The latest allowed is 53 weeks on: 12 Jan 2027 + 371 days
    // = 18 Jan 2028, with no leap day in between.
    QTest::newRow("past 53 weeks") << QVariant(firstTuesday + 54 * 7)
                                   << "A weekly reservation runs at most 53 weeks: the last date can be 18 "
                                      "Jan 2028 at the latest.";
    // An empty field gets its own message instead of a range check.
    QTest::newRow("empty") << QVariant() << "Please enter the last date of the weekly reservation.";
}

void TestSeries::lastDateRefused()
{
    QFETCH(QVariant, last);
    QFETCH(QString, message);
    // No answer is set: the only thing shown is the refusal, which is recorded like a question.
    Answers answers;
    Tfrm_reservieren dialog;
    QVERIFY(ReservationDialog::show(&dialog, 1, 20));
    // Ticking fills in the twelve-week default; setDayCount then replaces it with the row's value,
    // or empties the field when the value is invalid.
    dialog.cb_woechentlich->click();
    dialog.ed_letztesdatum->setDayCount(last);
    // One quarter and a name make the booking otherwise complete, so the last date is the only
    // thing wrong with it.
    ReservationDialog::click(&dialog, 20, 2, 1);
    QTest::keyClicks(dialog.ed_name, QStringLiteral("Miller"));
    dialog.BitBtn2->click();
    // Exactly one message; the dialog stays open and nothing at all is stored.
    QCOMPARE(answers.asked, QStringList{message});
    QVERIFY(dialog.isVisible());
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung")).toInt(), 0);
}

void TestSeries::wholeSeriesOrNothing()
{
    // The tenth row: the third date's second quarter.
    addRefusingTrigger(QStringLiteral("refuse_tenth"), QStringLiteral("Reservierung"),
                       QStringLiteral("insert"),
                       QStringLiteral("new.Datum = %1 and new.Viertelstunde = 2").arg(firstTuesday + 14),
                       QStringLiteral("refused"));
    // Nine Tuesdays from firstTuesday to firstTuesday + 56, four quarter rows each: rows 1–4 are
    // date one and 5–8 date two, so the tenth is date three's second quarter.
    const std::vector<int> dates = Series::weeklyDates(firstTuesday, firstTuesday + 8 * 7);
    // The trigger's refusal comes out of storeSeries as a StoreError. The next two counts show
    // that the nine rows already inserted and the Serie row went back with it.
    QVERIFY_THROWS_EXCEPTION(StoreError, Series::storeSeries(miller(firstTuesday), dates));
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung")).toInt(), 0);
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Serie")).toInt(), 0);
    // With the trigger dropped the same call succeeds, and the failed attempt has used up no
    // series number: it gets 1 again.
    dropRefusingTrigger(QStringLiteral("refuse_tenth"), QStringLiteral("Reservierung"));
    const Series::Stored stored = Series::storeSeries(miller(firstTuesday), dates);
    QCOMPARE(stored.seriennummer, 1);
    // One reservation number per date, 1 to 9, shared by that date's four quarter rows.
    QCOMPARE(stored.reservierungsnummern, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The discount is stored rounded, halves to even, as for a single booking.
    QCOMPARE(TestInstallation::column(QStringLiteral("select distinct Prozente from Reservierung")),
             QStringList{"12"});
}

void TestSeries::listShowsTheSeriesAndCancels_data()
{
    // choice is the index of the button Answers picks. left lists the dates still booked by
    // miller(). logged holds, for each cancelled date, its Aktivitaet row as Datum, Reservierer,
    // Platz, Startzeit and Laufzeit.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("logged");
    // Indexes of the three buttons in the order the question offers them; the test checks that
    // order against answers.buttons.
    enum { ThisDate, WholeSeries, Abort };
    // Only 19 Jan, the day the list shows, goes. Its log line has Laufzeit 4 for its four
    // quarters.
    QTest::newRow("this date") << int(ThisDate)
                               << QStringList{"5 Jan 2027", "12 Jan 2027", "26 Jan 2027", "2 Feb 2027"}
                               << QStringList{"19 Jan 2027 Miller 2 07:00 pm 4"};
    // From today on: the date before today stays for billing and statistics.
    QTest::newRow("whole series") << int(WholeSeries) << QStringList{"5 Jan 2027"}
                                  << QStringList{
                                         "12 Jan 2027 Miller 2 07:00 pm 4", "19 Jan 2027 Miller 2 07:00 pm 4",
                                         "26 Jan 2027 Miller 2 07:00 pm 4", "2 Feb 2027 Miller 2 07:00 pm 4"};
    // Abort changes nothing and logs nothing.
    QTest::newRow("abort") << int(Abort)
                           << QStringList{"5 Jan 2027", "12 Jan 2027", "19 Jan 2027", "26 Jan 2027",
                                          "2 Feb 2027"}
                           << QStringList();
}

void TestSeries::listShowsTheSeriesAndCancels()
{
    QFETCH(int, choice);
    QFETCH(QStringList, left);
    QFETCH(QStringList, logged);
    // 5 Jan 2027, a week before today, so one date of the series lies in the past: five Tuesdays
    // up to 2 Feb.
    const int first = firstTuesday - 7;
    Series::storeSeries(miller(first), Series::weeklyDates(first, first + 4 * 7));
    // A single booking on the listed day, 19 Jan, on court 1 at hour 10. Cancelling the series
    // must leave it alone.
    NewReservation single;
    single.datum = firstTuesday + 7;
    single.reservierer = QStringLiteral("Walker");
    single.selected = {{10, 1, 1}};
    storeReservation(single);

    Answers answers;
    // choice picks one of the three buttons of the cancel question.
    answers.choice = choice;
    Tfrm_reservierungsliste list;
    // The list shows 19 Jan for every court: one line for the series date and one for the single
    // booking.
    list.showFor(DayCount::toDate(firstTuesday + 7), allCourts);
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const ReservationListModel* model = list.lines();
    // Two lines: the series' four quarters on that day make one line, the single booking the
    // other.
    QCOMPARE(model->rowCount(), 2);
    // The series number has a column of its own, headed Series.
    QCOMPARE(model->headerData(ReservationListModel::SeriesNumber, Qt::Horizontal).toString(),
             QStringLiteral("Series"));
    int millerRow = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex series = model->index(row, ReservationListModel::SeriesNumber);
        // The series line shows its number and a tool tip with weekday, hours and the whole date
        // range. The single booking shows an empty cell and no tool tip at all.
        if (model->line(row).reservierer == QLatin1String("Miller")) {
            millerRow = row;
            QCOMPARE(series.data().toString(), QStringLiteral("1"));
            QCOMPARE(series.data(Qt::ToolTipRole).toString(),
                     QStringLiteral("Tuesday 07:00 pm - 08:00 pm, 5 Jan 2027 to 2 Feb 2027"));
        } else {
            QCOMPARE(series.data().toString(), QString());
            QVERIFY(!series.data(Qt::ToolTipRole).isValid());
        }
    }
    QVERIFY(millerRow >= 0);
    // The grid's current row decides which line the cancel button acts on.
    auto* grid = list.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    grid->setCurrentIndex(model->index(millerRow, 0));
    // BitBtn1 cancels the current line. For a series line it first asks the question checked next,
    // with three buttons.
    list.BitBtn1->click();
    QCOMPARE(answers.asked, QStringList{"This reservation belongs to a series. Cancel only this date ?"});
    QCOMPARE(answers.buttons, (QList<QStringList>{{"This date", "Whole series", "Abort"}}));

    QCOMPARE(millerDates(), left);
    QStringList log;
    // Each cancelled date leaves one Aktivitaet row. They are read in date order and formatted the
    // way the data rows spell them.
    QSqlQuery rows(Store::database());
    QVERIFY(rows.exec(QStringLiteral("select Datum, Reservierer, Platz, Startzeit, Laufzeit from Aktivitaet "
                                     "order by Datum")));
    while (rows.next())
        log << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(Series::dateText(rows.value(0).toInt()), rows.value(1).toString(),
                        rows.value(2).toString(), rows.value(3).toString(), rows.value(4).toString());
    // Abort logs nothing, This date logs one row, and Whole series logs the four dates from 12 Jan
    // on.
    QCOMPARE(log, logged);
    // The single booking of that day is never touched.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung where Reservierer = "
                                                     "'Walker'"))
                 .toInt(),
             1);
    list.close();
}

void TestSeries::billedDateByDate()
{
    // Three dates, 12, 19 and 26 Jan, four quarters each: twelve unpaid rows.
    const Series::Stored stored =
        Series::storeSeries(miller(firstTuesday), Series::weeklyDates(firstTuesday, firstTuesday + 14));
    // The moment moves to 20:10 on the first date, after that evening's hour has ended, before its
    // lines are read.
    DayCount::setCurrentMoment(QDateTime(DayCount::toDate(firstTuesday), QTime(20, 10)));
    // The first date's four quarters come back as one line, carrying the date's reservation
    // number, the rounded discount of 12 and a dauer of 4 quarters.
    const QList<CourtBilling::Line> lines = CourtBilling::unpaidLines(firstTuesday, 2);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().reservierungsnummer, stored.reservierungsnummern.front());
    QCOMPARE(lines.first().prozente, 12);
    QCOMPARE(lines.first().dauer, 4);
    // Bills that one line at the current moment with the billing parameters; the result must be
    // set for a bill to have been made.
    const auto bill =
        CourtBilling::bill(lines.first(), 2, DayCount::now(), CourtBilling::readParameters(false));
    QVERIFY(bill);
    // Only that date is paid; the next weeks wait for their own evening.
    QCOMPARE(
        TestInstallation::column(QStringLiteral("select distinct Reservierungsnummer from Reservierung where "
                                                "Bezahlt = true")),
        QStringList{QString::number(stored.reservierungsnummern.front())});
    // 8 = the two later dates × four quarters, still unpaid.
    QCOMPARE(
        TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung where Bezahlt = false"))
            .toInt(),
        8);
    // Exactly one bill row for the one date billed.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Tischabrechnung")).toInt(), 1);
    // The next week's date still gives its own single unpaid line.
    QCOMPARE(CourtBilling::unpaidLines(firstTuesday + 7, 2).size(), 1);
}

void TestSeries::seasonPlanListsTheRunningSeries()
{
    const int saturday = firstTuesday - 10; // 2 Jan 2027
    NewReservation saturdays;
    saturdays.datum = saturday;
    saturdays.reservierer = QStringLiteral("Young, Anna");
    // Six quarters on court 1, hour 11's four and hour 12's first two, which the plan prints as
    // 10:00 am - 11:30 am.
    saturdays.selected = {{11, 1, 1}, {11, 2, 1}, {11, 3, 1}, {11, 4, 1}, {12, 1, 1}, {12, 2, 1}};
    // Five Saturdays, 2 Jan to 30 Jan.
    Series::storeSeries(saturdays, Series::weeklyDates(saturday, saturday + 4 * 7));
    // Court 3 as well, on the same Tuesdays: one line per court.
    NewReservation tuesdays = miller(firstTuesday);
    // One extra slot on court 3. The plan gives that court its own line, 07:00 pm - 07:15 pm,
    // beside court 2's full hour.
    tuesdays.selected.push_back({20, 1, 3});
    Series::storeSeries(tuesdays, Series::weeklyDates(firstTuesday, firstTuesday + 6 * 7));
    // Over before the day, and one whose dates from the day on were cancelled: neither runs.
    Series::storeSeries(miller(firstTuesday - 35), Series::weeklyDates(firstTuesday - 35, firstTuesday - 7));
    // 6 Jan 2027, a Wednesday, to 27 Jan makes four dates. cancelFrom then removes those from 13
    // Jan on, so only 6 Jan is left, before 19 Jan.
    const Series::Stored cancelled = Series::storeSeries(
        miller(firstTuesday - 7 + 1), Series::weeklyDates(firstTuesday - 6, firstTuesday + 15));
    Series::cancelFrom(cancelled.seriennummer, 2, firstTuesday + 1, DayCount::now());

    const int day = firstTuesday + 7; // 19 Jan 2027
    // The series that still have a date on or after day. left counts those dates: the Saturdays 23
    // and 30 Jan give 2, the Tuesdays 19 Jan to 23 Feb give 6.
    const std::vector<SeasonPlan::Line> lines = SeasonPlan::running(day);
    QStringList seen;
    for (const SeasonPlan::Line& l : lines)
        seen << QStringLiteral("%1 %2 %3 %4 %5-%6 %7")
                    .arg(l.platz)
                    .arg(Series::weekdayName(l.wochentag), SeasonPlan::timeText(l), l.reservierer,
                         Series::dateText(l.vondatum), Series::dateText(l.bisdatum))
                    .arg(l.left);
    // One line per court and series, each with its weekday, hours, booker, whole range and the
    // dates left.
    QCOMPARE(seen, (QStringList{"1 Saturday 10:00 am - 11:30 am Young, Anna 2 Jan 2027-30 Jan 2027 2",
                                "2 Tuesday 07:00 pm - 08:00 pm Miller 12 Jan 2027-23 Feb 2027 6",
                                "3 Tuesday 07:00 pm - 07:15 pm Miller 12 Jan 2027-23 Feb 2027 6"}));

    // Printed from the window, into a real PDF.
    QTemporaryDir dir;
    // A file in the temporary folder; setPrinterFile sends the window's print into it.
    const QString pdf = pdfFile(dir, QStringLiteral("seasonplan.pdf"));
    Printing::setPrinterFile(pdf);
    Tfrm_saisonplan window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The plan window opens on today, not on the day to be printed.
    QCOMPARE(window.dp_datum->date(), DayCount::toDate(firstTuesday));
    window.dp_datum->setDate(DayCount::toDate(day));
    window.btn_print->click();
    // The printer file is cleared as soon as the print is done.
    Printing::setPrinterFile({});
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF-, so this shows a real document was written.
    QVERIFY(printed.read(5) == "%PDF-");
    // The same plan as a report document, checked by field name instead of by reading the PDF.
    const Report::Document doc = SeasonPlan::document(day);
    QCOMPARE(doc.pages.size(), 1);
    const Report::Page& page = doc.pages.first();
    QCOMPARE(texts(page, QStringLiteral("lbl_title")), QStringList{"Season bookings"});
    QCOMPARE(texts(page, QStringLiteral("de_player")), (QStringList{"Young, Anna", "Miller", "Miller"}));
    QCOMPARE(texts(page, QStringLiteral("de_left")), (QStringList{"2", "6", "6"}));
    // The summary counts the three lines.
    QCOMPARE(texts(page, QStringLiteral("su_count")), QStringList{"3 season bookings"});
    window.close();
}

void TestSeries::installationWithoutSeriesBooksSingles()
{
    // Not prepared: the server prepares no definitions.
    execUnprepared(QStringLiteral("drop table Serie"));
    execUnprepared(QStringLiteral("drop index Reservierung_Serie"));
    execUnprepared(QStringLiteral("alter table Reservierung drop column Seriennummer"));
    // After the drops, Series::kept() must report the series storage as gone.
    QVERIFY(!Series::kept());
    Tfrm_reservieren dialog;
    QVERIFY(ReservationDialog::show(&dialog, 1, 20));
    // The weekly box is disabled, so no series can be started.
    QVERIFY(!dialog.cb_woechentlich->isEnabled());
    // The tool tip names the installer's upgrade option that adds the series storage.
    QVERIFY(dialog.cb_woechentlich->toolTip().contains(QLatin1String("courtoria-install --upgrade")));
    // A single booking and its list line read as before.
    storeReservation(miller(firstTuesday));
    // The day's list reads the single booking with series number 0 even though the column is gone.
    const QList<CourtReservation> lines = courtReservationsOfDay(firstTuesday, 1, 12, ListOrder::byCourt);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().seriennummer, 0);
    // Without a series the scheduler text has no "weekly until" part.
    QCOMPARE(Schedule::bookingText(*Schedule::bookingAt(firstTuesday, {20, 1, 2})),
             QStringLiteral("Miller, 07:00 pm - 08:00 pm, not paid"));
}

void TestSeries::desksBookingOverlappingSeriesAtOnce()
{
    // Racing needs a second connection to the same server, so this test runs only on PostgreSQL.
    if (hall_->engine() != Engine::PostgreSQL)
        QSKIP("Two desks share a server; one desk on SQLite books alone.");
    // The other desk books a series of its own over weeks 3 and 4 of this desk's, on two of its
    // quarters, and holds its transaction until this desk waits for it.
    RacingDesk other(hall_->connectionString(), QStringLiteral("reservation"), [](QSqlDatabase& db) {
        // Runs on the other desk's own connection. It inserts four rows, numbered 102 and 103, on
        // 26 Jan and 2 Feb (weeks 2 and 3 counted from 0), in quarters 3 and 4 of court 2.
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("insert into Reservierung (Reservierungsnummer, Datum, Stunde, "
                                           "Viertelstunde, Platz, Reservierer, Mitgliedsnummer, Prozente, "
                                           "Bezahlt) values (?, ?, 20, ?, 2, 'Other desk', -17, 0, false)")))
            return false;
        for (const int week : {2, 3})
            for (const int quarter : {3, 4}) {
                insert.addBindValue(100 + week);
                insert.addBindValue(firstTuesday + week * 7);
                insert.addBindValue(quarter);
                if (!insert.exec())
                    return false;
            }
        return true;
    });
    // Waits until the other desk holds its uncommitted rows before this desk starts its series.
    QTRY_VERIFY(other.holding);
    // Six Tuesdays, 12 Jan to 16 Feb, overlapping the other desk's 26 Jan and 2 Feb.
    const std::vector<int> dates = Series::weeklyDates(firstTuesday, firstTuesday + 5 * 7);
    // This desk's series is refused as a whole once the other desk has committed its quarters.
    QVERIFY_THROWS_EXCEPTION(StoreError, Series::storeSeries(miller(firstTuesday), dates));
    QTRY_VERIFY(other.done);
    // waited shows the other desk saw this desk waiting for it; committed shows its rows stayed.
    QVERIFY(other.waited && other.committed);
    // One desk per quarter: the other desk's, and nothing of this desk's series, which the dialog
    // now offers without the two dates.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung")).toInt(), 4);
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Serie")).toInt(), 0);
    // Of the given dates, takenDates returns those where any of the evening slots is already
    // booked: here the two that the other desk took.
    const std::vector<int> taken = Series::takenDates(dates, evening());
    QCOMPARE(texts(taken), (QStringList{"26 Jan 2027", "2 Feb 2027"}));
    std::vector<int> free;
    // set_difference needs both ranges sorted; both come out ascending, which leaves 12 Jan, 19
    // Jan, 9 Feb and 16 Feb.
    std::set_difference(dates.begin(), dates.end(), taken.begin(), taken.end(), std::back_inserter(free));
    // 4 free dates get 4 numbers: the other desk's 4 rows plus 4 × 4 quarter rows make 20.
    QCOMPARE(Series::storeSeries(miller(firstTuesday), free).reservierungsnummern.size(), 4u);
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung")).toInt(), 20);
}

QTEST_MAIN(TestSeries)
#include "tst_series.moc"
