/*
 * Drives the reservation dialog and the log-in dialog through the simulated card terminal and
 * checks both what each dialog then shows and what reaches the database. init builds a fresh test
 * installation and terminal and turns on the reader and both card kinds in Session; cleanup takes
 * them down in a fixed order and turns the flags off. Reservation cases open their windows through
 * showDialog, mark quarters, insert a card and wait for the dialog to book and close or to refuse.
 * Refusals are seen through the single message that an Answers object, made before the card goes
 * in, records.
 */
#include "answers.h"
#include "cards/tsmartcard.h"
#include "data/session.h"
#include "platform/usersettings.h"
#include "reservations/lookupbox.h"
#include "reservations/u_reservieren.h"
#include "reservations/u_scheduler.h"
#include "simulatedterminal.h"
#include "testinstallation.h"
#include "ui/fieldcontrols.h"
#include "ui/forms.h"
#include "users/u_anmeldung.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Member cards in the reservation dialog and employee cards at log-in, with the simulated
// terminal the program loads as it would a real one.
class TestCardPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void memberCardBooksAndCloses_data();
    void memberCardBooksAndCloses();
    void memberCardRefused_data();
    void memberCardRefused();
    void memberCardWithoutQuartersKeepsTheMember();
    void employeeCardLogsIn();
    void employeeCardRefused_data();
    void employeeCardRefused();
    void employeeCardsOffLeaveTheTerminalAlone();

private:
    // Opens the scheduler and the reservation dialog with the day field at 7 and the hour field at
    // 9, then checks that the reader listens and its status label shows; every reservation case
    // calls it before touching dialog.
    void showDialog();

    // Owned here so that cleanup can destroy them in a set order; forms() holds only raw pointers
    // to the scheduler and the dialog.
    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<SimulatedTerminal> terminal;
    std::unique_ptr<Tfrm_scheduler> scheduler;
    std::unique_ptr<Tfrm_reservieren> dialog;
};

void TestCardPaths::init()
{
    installation = std::make_unique<TestInstallation>(true);
    // A failed installation ends the case here, before the terminal exists or any session flag is
    // set.
    QVERIFY2(installation->isValid(), qPrintable(installation->failure()));
    terminal = std::make_unique<SimulatedTerminal>();
    // Every case starts with the reader and both card kinds on;
    // employeeCardsOffLeaveTheTerminalAlone turns the employee kind off by itself.
    Session::KartenleserAktiv = true;
    Session::KarteFuerMitglieder = true;
    Session::KarteFuerAngestellte = true;
}

void TestCardPaths::cleanup()
{
    // The forms() entries are cleared before the windows they point at are destroyed, so forms()
    // never holds a destroyed window; the dialog then goes before the scheduler, and the terminal
    // before the installation.
    forms().scheduler = nullptr;
    forms().reservieren = nullptr;
    dialog.reset();
    scheduler.reset();
    terminal.reset();
    installation.reset();
    // Leaves the flags off for whatever runs after the last case; init sets them on again for the
    // next one.
    Session::KartenleserAktiv = Session::KarteFuerMitglieder = Session::KarteFuerAngestellte = false;
}

void TestCardPaths::showDialog()
{
    scheduler = std::make_unique<Tfrm_scheduler>();
    dialog = std::make_unique<Tfrm_reservieren>();
    forms().scheduler = scheduler.get();
    forms().reservieren = dialog.get();
    scheduler->show();
    dialog->ed_tag->setText(QStringLiteral("7"));
    dialog->ed_stunde->setText(QStringLiteral("9"));
    dialog->show();
    // The reader is checked only once the dialog is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->sc_reader->active());
    QVERIFY(!dialog->lbl_status->isHidden());
}

void TestCardPaths::memberCardBooksAndCloses_data()
{
    // Zero weeks books one date; two weeks books the chosen date and the same weekday on each of
    // the next two weeks.
    QTest::addColumn<int>("weeks");
    QTest::newRow("single booking") << 0;
    QTest::newRow("weekly until two weeks on") << 2;
}

void TestCardPaths::memberCardBooksAndCloses()
{
    QFETCH(int, weeks);
    TestInstallation::exec(
        QStringLiteral("update Mitglieder set Nachname = 'Abel', Vorname = 'Jo', Rabatt = 12.5 "
                       "where Mitgliedsnummer = 3"));
    showDialog();
    // Two clicks at hour 9 on court 1 give the two rows per date that the count below expects.
    dialog->sh_standardMouseUp(9, 1, 1, Qt::LeftButton);
    dialog->sh_standardMouseUp(9, 1, 2, Qt::LeftButton);
    if (weeks > 0) {
        dialog->cb_woechentlich->click();
        // The last date lies weeks * 7 days after the dialog's date: for 2 weeks the dates are d,
        // d + 7 and d + 14.
        dialog->ed_letztesdatum->setDayCount(dialog->datum() + weeks * 7);
    }
    // A card whose number and names match member 3 is the whole trigger: no button is pressed, the
    // dialog books and closes by itself.
    QVERIFY(SimulatedTerminal::insertMember(3, QStringLiteral("Abel"), QStringLiteral("Jo")));
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY(!dialog->sc_reader->active());
    // The dialog closed inside the card handler; the card is unlocked all the same.
    QVERIFY(!SimulatedTerminal::cardLocked());
    const QVariant date = dialog->datum();
    // The member's Rabatt of 12.5 is stored in Prozente as 12, and Reservierer joins the names
    // with two blanks; two quarters on each of weeks + 1 dates give 2 rows for a single booking
    // and 6 for two weeks.
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung where Datum >= ? and "
                                                     "Reservierer = 'Abel  Jo' and Mitgliedsnummer = 3 and "
                                                     "Prozente = 12 and Stunde = 9 and Platz = 1"),
                                      {date})
                 .toInt(),
             2 * (weeks + 1));
    // Every week's date is the member's, under one series that names him.
    if (weeks > 0)
        QCOMPARE(
            TestInstallation::column(QStringLiteral("select Reservierer || ' ' || Mitgliedsnummer || ' ' || "
                                                    "Prozente from Serie")),
            QStringList{"Abel  Jo 3 12"});
}

void TestCardPaths::memberCardRefused_data()
{
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<QString>("message");
    // Starts from a cleared card memory and writes a member record over its first bytes, the way a
    // real card would hold it.
    const auto card = [](int number, const char* surname, const char* firstName) {
        QByteArray memory = CardLayout::clearing();
        const QByteArray record = CardLayout::Mitgliedskarte(
            {number, QString::fromLatin1(surname), QString::fromLatin1(firstName)});
        return memory.replace(0, record.size(), record);
    };
    QTest::newRow("names differ") << card(3, "Abel", "Joe") << "membername is not ident to cardmembername!";
    // The name comparison minds case: "abel" does not match "Abel".
    QTest::newRow("names differ in case")
        << card(3, "abel", "Jo") << "membername is not ident to cardmembername!";
    QTest::newRow("unknown member") << card(999, "Abel", "Jo") << "member not found!";
    QByteArray letters = card(3, "Abel", "Jo");
    // Ten bytes at offset 20 are overwritten with a digit string holding a letter, which the
    // dialog must refuse as no member number.
    letters.replace(20, 10, "00000000x3");
    QTest::newRow("number with a letter") << letters << "no correct membernumber on card!";
}

void TestCardPaths::memberCardRefused()
{
    QFETCH(QByteArray, memory);
    QFETCH(QString, message);
    TestInstallation::exec(
        QStringLiteral("update Mitglieder set Nachname = 'Abel', Vorname = 'Jo' where Mitgliedsnummer = 3"));
    showDialog();
    dialog->sh_standardMouseUp(9, 1, 1, Qt::LeftButton);
    // Made before the card goes in, so it records the message the card handler asks.
    Answers answers;
    // Raw memory goes through the terminal object, unlike insertMember, which builds a valid
    // member card itself.
    QVERIFY(terminal->insertRaw(memory));
    QTRY_COMPARE(answers.asked, QStringList{message});
    // A refused card leaves the dialog open on the member tab with no number filled in and nothing
    // booked for the quarter.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->pc_player->currentWidget(), dialog->ts_member);
    QVERIFY(dialog->ed_mitgliedsnummer->text().isEmpty());
    QCOMPARE(
        TestInstallation::scalar(
            QStringLiteral("select count(*) from Reservierung where Datum = ? and Stunde = 9 and Platz = 1"),
            {dialog->datum()})
            .toInt(),
        0);
}

void TestCardPaths::memberCardWithoutQuartersKeepsTheMember()
{
    TestInstallation::exec(QStringLiteral(
        "update Mitglieder set Nachname = 'Abel', Vorname = 'Jo', Rabatt = 10 where Mitgliedsnummer = 3"));
    showDialog();
    Answers answers;
    // The surname on the card has blanks around it and still matches 'Abel', so the card is
    // accepted as member 3.
    QVERIFY(SimulatedTerminal::insertMember(3, QStringLiteral(" Abel "), QStringLiteral("Jo")));
    // With no quarter marked the booking is refused, yet the member's name, number and discount of
    // 10 stay in the dialog for the next try.
    QTRY_COMPARE(answers.asked, QStringList{QStringLiteral("Empty reservation.No quaters are selected !")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->ed_mitglied->currentText(), QStringLiteral("Abel  Jo"));
    QCOMPARE(dialog->ed_mitgliedsnummer->text(), QStringLiteral("3"));
    QCOMPARE(dialog->ed_prozentemitglied->value(), 10.0);
}

void TestCardPaths::employeeCardLogsIn()
{
    // Starting as Administrator, a change to "Employee" below can only come from the card log-in.
    Session::Benutzertyp = QStringLiteral("Administrator");
    Tfrm_anmeldung login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QVERIFY(login.sc_reader->active());
    QVERIFY(login.lbl_status->isVisible());
    // The card holds both texts right-aligned in thirty characters: blanks must not reach the check.
    QVERIFY(SimulatedTerminal::insertEmployee(QStringLiteral("Ben"), QStringLiteral("ben")));
    QTRY_VERIFY(!login.isVisible());
    // The card both accepts the dialog and leaves the chosen user in the user list.
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(Session::Benutzertyp, QStringLiteral("Employee"));
    QCOMPARE(login.lu_user->currentText(), QStringLiteral("Ben"));
    QVERIFY(!login.sc_reader->active());
    QVERIFY(!SimulatedTerminal::cardLocked());
}

void TestCardPaths::employeeCardRefused_data()
{
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<QString>("message");
    QByteArray wrong = CardLayout::clearing();
    // The employee record names Ben with a password that the log-in must refuse.
    const QByteArray record = CardLayout::Angestelltenkarte({QStringLiteral("Ben"), QStringLiteral("anna")});
    QTest::newRow("wrong password") << wrong.replace(0, record.size(), record) << "login failed !";
}

void TestCardPaths::employeeCardRefused()
{
    QFETCH(QByteArray, memory);
    QFETCH(QString, message);
    Session::Benutzertyp = QStringLiteral("Administrator");
    Tfrm_anmeldung login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Answers answers;
    QVERIFY(terminal->insertRaw(memory));
    QTRY_COMPARE(answers.asked, QStringList{message});
    QVERIFY(login.isVisible());
    // The refused card changes neither the open dialog nor the session's user type.
    QCOMPARE(Session::Benutzertyp, QStringLiteral("Administrator"));
}

void TestCardPaths::employeeCardsOffLeaveTheTerminalAlone()
{
    Session::KarteFuerAngestellte = false;
    Session::Benutzertyp = QStringLiteral("Administrator");
    Tfrm_anmeldung login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    // With employee cards off, the log-in neither listens to the reader nor shows its status
    // label.
    QVERIFY(!login.sc_reader->active());
    QVERIFY(!login.lbl_status->isVisible());
    QVERIFY(SimulatedTerminal::insertEmployee(QStringLiteral("Ben"), QStringLiteral("ben")));
    // A fixed wait, since the case checks that nothing happens and QTRY would have no change to
    // wait for.
    QTest::qWait(300);
    QVERIFY(login.isVisible());
    QCOMPARE(Session::Benutzertyp, QStringLiteral("Administrator"));
}

// A full application object, since the cases show dialogs.
QTEST_MAIN(TestCardPaths)
#include "tst_cardspaths.moc"
