/*
 * Drives the desk windows of web booking as real widgets under QTest. Before each test, init
 * builds a fresh TestInstallation, fixes the program clock and inserts one member and four courts;
 * cleanup discards the installation and gives the clock back to real time. The tests reach the
 * modal access-code sheet through onModal and check the outcome through the stored rules,
 * WebAccess::check, the printed PDF file and the rights map, rather than through the widgets
 * alone.
 */
#include "answers.h"
#include "cards/u_mitglieder.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "data/rights.h"
#include "report/printing.h"
#include "reportpages.h"
#include "testinstallation.h"
#include "users/rightsmap.h"
#include "web/u_webbuchung.h"
#include "web/u_webzugang.h"
#include "web/webaccess.h"
#include "web/webrules.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Runs `inside` on the next modal window shown while `open` runs, then closes it.
void onModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
    // Only the timer callback sets this, so the closing QVERIFY fails when open() showed no modal
    // window at all.
    bool seen = false;
    // The timer is heap-allocated because the lambda needs its pointer to stop it. It is deleted
    // right after open() returns, so the captured references to this frame stay valid while it can
    // fire.
    auto* waiting = new QTimer;
    // The timeout fires inside the event loop that the modal window runs within open(). Stopping
    // on the first modal it sees makes inside run exactly once, and closing the widget is what
    // lets open() return.
    QObject::connect(waiting, &QTimer::timeout, [&, waiting] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            waiting->stop();
            seen = true;
            inside(w);
            w->close();
        }
    });
    // Polls every 10 ms until a modal widget is active.
    waiting->start(10);
    open();
    delete waiting;
    // A failing QVERIFY here returns only from onModal; QTest still records the failure against
    // the running test.
    QVERIFY(seen);
}

} // namespace

// The desk's side of web booking: a member's access code from the members register, shown once
// and printed, and the rules window that only the administrator opens.
class TestWebDesk : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void membersRegisterMakesAnAccessCode();
    void rulesWindowStoresTheRules();
    void rulesRefusedWithAMessage();
    void onlyTheAdministratorOpensTheRules();

private:
    // Owned per test: init replaces it and cleanup resets it, so no test sees another's rows.
    std::unique_ptr<TestInstallation> hall_;
};

void TestWebDesk::init()
{
    hall_ = std::make_unique<TestInstallation>();
    QVERIFY2(hall_->isValid(), qPrintable(hall_->failure()));
    // A fixed moment makes today(), now() and the expiry date derived from them the same on every
    // run.
    DayCount::setCurrentMoment(QDateTime(QDate(2027, 1, 12), QTime(10, 0)));
    TestInstallation::exec(
        QStringLiteral("insert into Mitglieder (Mitgliedsnummer, Nachname, Vorname) values "
                       "(7, 'Miller', 'Anna')"));
    // Courts 1 to 4 get Tische rows, all of court type 1; court 5 has none, which the rules test
    // relies on.
    for (int court = 1; court <= 4; ++court)
        TestInstallation::exec(QStringLiteral("insert into Tische (Tischnummer, TypNr) values (?, 1)"),
                               {court});
}

void TestWebDesk::cleanup()
{
    hall_.reset();
    // Puts the clock back so later code reads the real time again.
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

void TestWebDesk::membersRegisterMakesAnAccessCode()
{
    // An address is stored first so the sheet has a "Visit:" line to show.
    WebRules::Rules rules = WebRules::load();
    rules.adresse = QStringLiteral("https://courts.example.org");
    WebRules::save(rules);
    Tfrm_mitglieder members;
    members.show();
    QVERIFY(QTest::qWaitForWindowExposed(&members));
    QCOMPARE(members.btn_webzugang->text(), QStringLiteral("&Web access"));
    QStringList shown;
    onModal([&] { members.btn_webzugang->click(); },
            [&](QWidget* w) {
                auto* sheet = qobject_cast<Tfrm_webzugang*>(w);
                QVERIFY(sheet);
                // The sheet's label holds one fact per line; splitting it lets each line be
                // checked on its own.
                shown = sheet->lbl_zugang->text().split('\n');
                QVERIFY(QAccessible::queryAccessibleInterface(sheet->lbl_zugang)
                            ->text(QAccessible::Name)
                            .contains(QLatin1String("Access code: ")));
            });
    // Five lines: heading, code, validity, visit address, and a fifth that is only counted here.
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown[0], QStringLiteral("Web access for Anna Miller, member number 7"));
    QVERIFY(shown[1].startsWith(QLatin1String("Access code: ")));
    // The code stays valid for 14 days from today.
    QCOMPARE(shown[2], QStringLiteral("Valid until: ") + DisplayFormat::date(DayCount::today() + 14));
    QCOMPARE(shown[3], QStringLiteral("Visit: https://courts.example.org"));
    // mid(13) drops "Access code: ", which is 13 characters, leaving the 10-character code.
    const QString code = shown[1].mid(13);
    QCOMPARE(code.size(), 10);
    // What the desk showed is what opens the page, and only its hash is kept.
    QCOMPARE(WebAccess::check(7, code, DayCount::now()), WebAccess::Login::WithCode);
    // Fifteen days on lies past the 14-day expiry, so the same code is refused.
    QCOMPARE(WebAccess::check(7, code, DayCount::now() + 15), WebAccess::Login::Refused);
    // The stored hash must not contain the code as plain text.
    QVERIFY(!TestInstallation::scalar(QStringLiteral("select Codehash from WebZugang"))
                 .toString()
                 .contains(code));

    // The sheet prints on a page of its own.
    QTemporaryDir dir;
    const QString pdf = pdfFile(dir, QStringLiteral("webaccess.pdf"));
    // Sends printing into the PDF file; it is cleared again once the print is done.
    Printing::setPrinterFile(pdf);
    Tfrm_webzugang::Sheet sheet{7, QStringLiteral("Anna Miller"), code, DayCount::today() + 14,
                                QStringLiteral("https://courts.example.org")};
    // The page is built straight from a Sheet value, with no window involved.
    const Report::Document doc = Tfrm_webzugang::document(sheet);
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(texts(doc.pages.first(), QStringLiteral("lbl_line1")), QStringList{"Access code: " + code});
    QVERIFY(Printing::print(doc));
    Printing::setPrinterFile({});
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // A real PDF starts with these five bytes.
    QCOMPARE(printed.read(5), QByteArray("%PDF-"));
}

void TestWebDesk::rulesWindowStoresTheRules()
{
    Tfrm_webbuchung window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Web booking"));
    // A screenshot is saved only when the environment variable names a folder.
    if (const QString shots = qEnvironmentVariable("COURTORIA_SHOTS"); !shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/frm_webbuchung.png"));
    // These defaults are the WebRegeln row that InstalledData::insert writes: 7, 8, 24, 7, 22.
    QCOMPARE(window.ed_tage->value(), 7);
    QCOMPARE(window.ed_viertelstunden->value(), 8);
    QCOMPARE(window.ed_stornostunden->value(), 24);
    QCOMPARE(window.ed_erste->value(), 7);
    QCOMPARE(window.ed_letzte->value(), 22);
    // Every field named by its label for a screen reader; courts without a Tische row stay off.
    const std::pair<QWidget*, const char*> labelled[] = {
        {window.ed_tage, "days ahead :"},
        {window.ed_stornostunden, "cancel up to hours before :"},
        {window.ed_adresse, "web address :"}};
    for (const auto& [field, label] : labelled)
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                 QString::fromLatin1(label));
    // cb_platz is indexed from 0: cb_platz[2] is court 3, which has a row and starts checked,
    // while cb_platz[4] is court 5, which has no row.
    QVERIFY(window.cb_platz[2]->isEnabled() && window.cb_platz[2]->isChecked());
    QVERIFY(!window.cb_platz[4]->isEnabled());

    window.ed_tage->setValue(14);
    window.ed_viertelstunden->setValue(4);
    window.ed_stornostunden->setValue(6);
    // Hours read as the clock shows them, and take what is typed.
    QCOMPARE(window.ed_erste->text(), QStringLiteral("07:00"));
    // Selecting everything lets the typed "8" replace "07:00", and interpretText commits the text
    // to value() without waiting for focus to leave.
    window.ed_erste->selectAll();
    QTest::keyClicks(window.ed_erste, QStringLiteral("8"));
    window.ed_erste->interpretText();
    QCOMPARE(window.ed_erste->value(), 8);
    window.ed_letzte->setValue(21);
    window.ed_adresse->setText(QStringLiteral("https://courts.example.org"));
    window.cb_platz[2]->setChecked(false);
    window.btn_speichern->click();
    QVERIFY(!window.isVisible());
    // The fields compare in order: days ahead, quarters, cancel hours, first hour, last hour,
    // address.
    QCOMPARE(WebRules::load(),
             (WebRules::Rules{14, 4, 6, 8, 21, QStringLiteral("https://courts.example.org")}));
    QStringList online;
    for (const WebRules::Court& c : WebRules::courts())
        online << QStringLiteral("%1 %2").arg(c.platz).arg(c.online);
    // Unchecking cb_platz[2] turns off only court 3; the others stay online.
    QCOMPARE(online, (QStringList{"1 1", "2 1", "3 0", "4 1"}));
}

void TestWebDesk::rulesRefusedWithAMessage()
{
    // Answers records in asked the message the window shows, instead of showing a dialog.
    Answers answers;
    Tfrm_webbuchung window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal first and last hours are refused, because the first must lie before the last.
    window.ed_erste->setValue(20);
    window.ed_letzte->setValue(20);
    window.btn_speichern->click();
    QCOMPARE(answers.asked,
             QStringList{"The first online hour must lie before the last, within 00:00 to 24:00."});
    QVERIFY(window.isVisible());
    // Nothing was saved: the stored rules still equal a default Rules value.
    QCOMPARE(WebRules::load(), WebRules::Rules{});
}

void TestWebDesk::onlyTheAdministratorOpensTheRules()
{
    // The employee holds every right except the administrator's; the administrator differs only in
    // that one right.
    QHash<QString, bool> employee;
    for (const QString& right : rightFields)
        employee.insert(right, true);
    employee.insert(administratorRight, false);
    QHash<QString, bool> administrator = employee;
    administrator.insert(administratorRight, true);
    // Returns 1 or 0 for the menu entry's enabled state, and -1 when the entry is missing, so a
    // missing entry cannot pass as disabled.
    const auto webBooking = [](const QVector<RightsMap::ControlState>& states) {
        for (const RightsMap::ControlState& s : states)
            if (s.control == QLatin1String("mnu_webbuchung"))
                return s.enabled ? 1 : 0;
        return -1;
    };
    QCOMPARE(webBooking(RightsMap::statesFor(employee)), 0);
    QCOMPARE(webBooking(RightsMap::statesFor(administrator)), 1);
    // Before any log-in, or without log-ins, everything is open as before.
    QCOMPARE(webBooking(RightsMap::allEnabled()), 1);
}

// QTEST_MAIN creates the QApplication that the widgets and QAccessible need.
QTEST_MAIN(TestWebDesk)
#include "tst_webdesk.moc"
