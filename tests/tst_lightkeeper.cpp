/*
 * Checks that the light keeper switches each court's relay output from its bookings, with 5
 * minutes of run-up and run-down, by reading the frames written to a pseudo-terminal while the
 * desk's clock is moved to chosen moments of one evening. `setClock` moves the desk's clock and
 * records a matching steady-clock instant, `takeLine` claims the line and skips the 25 start-up
 * bytes, and `frames` cuts the later bytes into five-byte frames whose arrival it maps back onto
 * the desk's clock. Each test books courts, moves the clock just before a boundary and expects a
 * single frame per module within the second after it. It also checks the rows written to
 * `Lichtprotokoll`. Further tests cover switching by hand, cancelled bookings and destroyed
 * courts, commands passed through the database from a desk without the line, and a line that drops
 * and comes back.
 */
#include "courts/courtrecords.h"
#include "courts/u_courts.h"
#include "data/daycount.h"
#include "data/recordset.h"
#include "data/session.h"
#include "data/store.h"
#include "lights/lightkeeper.h"
#include "lights/lightline.h"
#include "lights/relaylink.h"
#include "lights/relays.h"
#include "lights/relaywatch.h"
#include "platform/registry.h"
#include "relayinstallation.h"
#include "reservations/reservationstore.h"
#include "testinstallation.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QDate evening(2027, 1, 12);

int day()
{
    // The evening's day number, used both for storing bookings and for reading them back.
    return DayCount::fromDate(evening);
}

// One frame on the line: the module, its new byte, and the desk's moment its first byte arrived.
struct Frame {
    int module;
    int value;
    QDateTime at;
};

} // namespace

// The lights following the bookings on the desk that holds the relay line, the far end of the
// line read on a pseudo-terminal while the desk's clock is set to the evening.
class TestLightKeeper : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bookedEveningSwitchesAtItsBoundaries();
    void courtsStartingTogetherAreLitTogether();
    void lightSwitchedByHandKeepsUntilTheNextBoundary();
    void endOfTheRunningBookingSwitchesOffAtOnce_data();
    void endOfTheRunningBookingSwitchesOffAtOnce();
    void deskWithoutTheLineHandsItsCommandsOn();
    void lostLineIsShownAndTheStateResentOnceBack();

private:
    // Court n on output n, switched with its bookings, 5 minutes run-up and run-down.
    void court(int number);
    void book(int court, QTime from, QTime to);
    void setClock(QTime time);
    // Takes the line as the start-up does; the re-sent modules are read off the line.
    void takeLine();
    // The frames since the last look, decoded, with the desk's moment of their arrival.
    std::vector<Frame> frames(std::size_t atLeast, int timeoutMs = 5000);
    QStringList log(int anschluss);

    std::unique_ptr<RelayInstallation> hall_;
    std::unique_ptr<LightKeeper> keeper_;
    // Reference pair to put the line's stamps on the desk's clock.
    RelayLine::Clock::time_point steadyAt_;
    QDateTime deskAt_;
    std::size_t read_ = 0;
};

void TestLightKeeper::init()
{
    hall_ = std::make_unique<RelayInstallation>();
    // Each test gets its own installation, so bookings and courts from one test never reach the
    // next.
    QVERIFY2(hall_->isValid(), qPrintable(hall_->installation.failure()));
    TestInstallation::exec(
        QStringLiteral("update Kennzahlen set Lichtschaltung = true, ComPort = 0, Wartezeit = 10"));
    keeper_ = std::make_unique<LightKeeper>();
    read_ = 0;
}

void TestLightKeeper::cleanup()
{
    // The keeper is destroyed before the installation it reads from, and `RelayWatch`, a singleton
    // that outlives the test, has its lost flag cleared by hand.
    keeper_.reset();
    hall_.reset();
    RelayWatch::instance().setLost(false);
    // Gives the desk the real time again so a moved clock does not carry into the next test.
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

void TestLightKeeper::court(int number)
{
    TestInstallation::exec(
        QStringLiteral("insert into Tische (Tischnummer, TypNr, Anschluss, Lichtautomatik, "
                       "Vorlauf, Nachlauf) values (?, 1, ?, true, 5, 5)"),
        {number, number});
}

void TestLightKeeper::book(int court, QTime from, QTime to)
{
    NewReservation booking;
    booking.datum = day();
    booking.reservierer = QStringLiteral("Miller");
    // Books quarter-hour slots from `from` up to but not including `to`, stored as hour + 1 and
    // quarter 1 to 4. For example, 18:00 to 19:00 gives four slots, (19,1) to (19,4), and 18:45
    // gives (19,4).
    for (QTime t = from; t < to; t = t.addSecs(15 * 60))
        booking.selected.push_back({t.hour() + 1, t.minute() / 15 + 1, court});
    storeReservation(booking);
}

void TestLightKeeper::setClock(QTime time)
{
    DayCount::setCurrentMoment(QDateTime(evening, time));
    // Records the steady-clock instant together with the desk moment, so a byte stamped 2.0 s
    // after this call maps to 17:55:00.0 when the clock was set to 17:54:58.
    steadyAt_ = RelayLine::Clock::now();
    deskAt_ = DayCount::currentMoment();
}

void TestLightKeeper::takeLine()
{
    RecordSet parameters;
    parameters.openQuery(QStringLiteral("select * from Kennzahlen"));
    parameters.first();
    Relays::restart(parameters, [] { return true; });
    QVERIFY(keeper_->isFollowing());
    // The start-up sends all modules again: 25 bytes, five frames of five bytes. Setting `read_`
    // past them means the tests only see frames caused by later boundaries or commands.
    QVERIFY(hall_->line.waitFor(25));
    read_ = 25;
}

std::vector<Frame> TestLightKeeper::frames(std::size_t atLeast, int timeoutMs)
{
    const auto bytes = [&] { return hall_->line.bytes(); };
    QDeadlineTimer deadline(timeoutMs);
    // Polls until at least `atLeast` new frames' worth of bytes has arrived or the timeout runs
    // out. With `atLeast` 0 and timeout 0, as the hand-switching test uses, this returns at once
    // with whatever is already there.
    while (bytes().size() < read_ + atLeast * 5 && !deadline.hasExpired())
        QTest::qWait(5);
    // The last frame may still be under way.
    for (QDeadlineTimer whole(2000); (bytes().size() - read_) % 5 != 0 && !whole.hasExpired();)
        QTest::qWait(5);
    const auto all = bytes();
    std::vector<Frame> found;
    // The condition `i + 4 < size` keeps only whole frames. In each frame, byte 1 is the module
    // and byte 3 the new value.
    for (std::size_t i = read_; i + 4 < all.size(); i += 5) {
        // The offset of the frame's first byte from the steady reference is added to the desk
        // reference, which puts the frame's arrival on the desk's clock.
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(all[i].at - steadyAt_);
        found.push_back({all[i + 1].value, all[i + 3].value, deskAt_.addMSecs(since.count())});
    }
    // Everything read, including any trailing partial frame, counts as seen for the next call.
    read_ = all.size();
    return found;
}

QStringList TestLightKeeper::log(int anschluss)
{
    QStringList rows;
    QSqlQuery query(Store::database());
    query.prepare(QStringLiteral("select Zeitpunkt, Ein, Ursache from Lichtprotokoll where Anschluss = ? "
                                 "order by Zeitpunkt"));
    query.addBindValue(anschluss);
    if (!query.exec())
        return {query.lastError().text()};
    while (query.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(DayCount::toDateTime(query.value(0).toDouble()).toString(QStringLiteral("HH:mm:ss")),
                         query.value(1).toBool() ? QStringLiteral("on") : QStringLiteral("off"),
                         query.value(2).toString());
    return rows;
}

namespace {

// Whether the frame reached the line within the second after the moment.
bool onTime(const Frame& frame, QTime moment)
{
    const qint64 late = QDateTime(evening, moment).msecsTo(frame.at);
    // A frame counts as on time from the boundary itself up to, but not including, one second
    // after it.
    return late >= 0 && late < 1000;
}

QString describe(const std::vector<Frame>& frames)
{
    QStringList texts;
    for (const Frame& f : frames)
        texts << QStringLiteral("module %1 = %2 at %3")
                     .arg(f.module)
                     .arg(f.value, 2, 16, QLatin1Char('0'))
                     .arg(f.at.toString(QStringLiteral("HH:mm:ss.zzz")));
    return texts.join(QStringLiteral("; "));
}

} // namespace

void TestLightKeeper::bookedEveningSwitchesAtItsBoundaries()
{
    court(3);
    court(5);
    book(3, QTime(18, 0), QTime(19, 0));
    book(3, QTime(19, 0), QTime(20, 0));
    book(5, QTime(19, 30), QTime(20, 0));
    // Two seconds before the run-up of the 18:00 booking. The keeper must wait for 17:55 rather
    // than switch at once.
    setClock(QTime(17, 54, 58));
    takeLine();
    QCOMPARE(keeper_->nextMoment(), QDateTime(evening, QTime(17, 55)));

    auto seen = frames(1);
    QCOMPARE(seen.size(), 1u);
    // Court 3 is output 3, which the test expects as bit value 0x04 of module 1.
    QVERIFY2(seen[0].module == 1 && seen[0].value == 0x04 && onTime(seen[0], QTime(17, 55)),
             qPrintable(describe(seen)));

    // The back-to-back booking at 19:00 keeps court 3 lit; court 5 comes on at its own run-up.
    setClock(QTime(19, 24, 58));
    seen = frames(1);
    QCOMPARE(seen.size(), 1u);
    // Court 5 adds 0x10 to the 0x04 of court 3, giving 0x14, switched at 19:25, the run-up of the
    // 19:30 booking.
    QVERIFY2(seen[0].value == 0x14 && onTime(seen[0], QTime(19, 25)), qPrintable(describe(seen)));

    // Both go out at 20:05, in one frame of their module.
    setClock(QTime(20, 4, 58));
    seen = frames(1);
    QCOMPARE(seen.size(), 1u);
    // The run-down of both courts' last booking ends at 20:00 + 5 min, and both bits clear in one
    // frame.
    QVERIFY2(seen[0].value == 0x00 && onTime(seen[0], QTime(20, 5)), qPrintable(describe(seen)));

    QCOMPARE(log(3), QStringList({"17:55:00 on schedule", "20:05:00 off schedule"}));
    QCOMPARE(log(5), QStringList({"19:25:00 on schedule", "20:05:00 off schedule"}));
}

void TestLightKeeper::courtsStartingTogetherAreLitTogether()
{
    for (int number = 1; number <= 12; ++number) {
        court(number);
        book(number, QTime(18, 0), QTime(19, 0));
    }
    setClock(QTime(17, 54, 58));
    takeLine();
    // One frame per module, not twelve frames one after another that would light the last court
    // a second and a half late.
    const auto seen = frames(2);
    // With 12 outputs the test expects outputs 1 to 8 as 0xFF on module 1 and outputs 9 to 12 as
    // 0x0F on module 2, both within the second after 17:55.
    QVERIFY2(seen.size() == 2 && seen[0].module == 1 && seen[0].value == 0xFF && seen[1].module == 2 &&
                 seen[1].value == 0x0F && onTime(seen[0], QTime(17, 55)) && onTime(seen[1], QTime(17, 55)),
             qPrintable(describe(seen)));
    // The first and last output of each module, which are the ones that show which module an
    // output falls on.
    for (int anschluss : {1, 8, 9, 12})
        QCOMPARE(log(anschluss), QStringList{"17:55:00 on schedule"});
}

void TestLightKeeper::lightSwitchedByHandKeepsUntilTheNextBoundary()
{
    court(3);
    book(3, QTime(18, 0), QTime(20, 0));
    // Already inside the span 17:55 to 20:05, so the start-up itself switches the light on and
    // logs it as "start-up".
    setClock(QTime(18, 29, 50));
    takeLine();
    auto seen = frames(1);
    QVERIFY2(seen.size() == 1 && seen[0].value == 0x04, qPrintable(describe(seen)));

    setClock(QTime(18, 30));
    // An empty string means the command was accepted.
    QCOMPARE(LightLine::switchOutput(3, false), QString());
    seen = frames(1);
    QVERIFY2(seen.size() == 1 && seen[0].value == 0x00, qPrintable(describe(seen)));

    // Another booking makes the schedule look again: the light stays as the desk left it.
    QSignalSpy looked(keeper_.get(), &LightKeeper::followed);
    book(4, QTime(18, 30), QTime(19, 0));
    QVERIFY(looked.wait(3000));
    // The merged span of court 3 ends at 20:05: the end of the override, with the light off anyway.
    setClock(QTime(20, 4, 59));
    QTRY_COMPARE_WITH_TIMEOUT(keeper_->nextMoment(), QDateTime(evening, QTime(20, 5)), 3000);
    // Once 20:05 has passed, the keeper must move on to a later moment without sending anything,
    // because the light is already off.
    QTRY_VERIFY_WITH_TIMEOUT(keeper_->nextMoment() > QDateTime(evening, QTime(20, 5)), 4000);
    QVERIFY2(frames(0, 0).empty(), "nothing is switched while the light is off by hand");

    book(3, QTime(21, 0), QTime(22, 0));
    // The new booking's run-up, 21:00 − 5 min, becomes the next boundary.
    QTRY_COMPARE_WITH_TIMEOUT(keeper_->nextMoment(), QDateTime(evening, QTime(20, 55)), 3000);
    setClock(QTime(20, 54, 58));
    seen = frames(1);
    QVERIFY2(seen.size() == 1 && seen[0].value == 0x04 && onTime(seen[0], QTime(20, 55)),
             qPrintable(describe(seen)));
    // No entry at 20:05: the end of the span while the light was off by hand is not logged as a
    // switch.
    QCOMPARE(log(3), QStringList({"18:29:50 on start-up", "18:30:00 off by hand", "20:55:00 on schedule"}));
}

void TestLightKeeper::endOfTheRunningBookingSwitchesOffAtOnce_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("booking cancelled") << false;
    // Both ways of ending the running booking, cancelling it or removing its court, must switch
    // the light off at once instead of at the run-down 19:05.
    QTest::newRow("court destroyed") << true;
}

void TestLightKeeper::endOfTheRunningBookingSwitchesOffAtOnce()
{
    QFETCH(bool, destroyed);
    court(3);
    book(3, QTime(18, 0), QTime(19, 0));
    setClock(QTime(18, 10));
    takeLine();
    QCOMPARE(frames(1).size(), 1u);

    setClock(QTime(18, 20));
    if (destroyed) {
        CourtRecords::destroyCourt(3);
    } else {
        const QList<CourtReservation> running = courtReservationsOfDay(day(), 3, 3, ListOrder::byCourt);
        QCOMPARE(running.size(), 1);
        cancelReservation(running.first(), DayCount::now());
    }
    // A 2-second timeout, because the switch-off is expected within a second and not at a later
    // boundary.
    const auto seen = frames(1, 2000);
    QVERIFY2(seen.size() == 1 && seen[0].value == 0x00 && onTime(seen[0], QTime(18, 20)),
             qPrintable(describe(seen)));
    QCOMPARE(log(3).last(), QStringLiteral("18:20:00 off schedule"));
}

void TestLightKeeper::deskWithoutTheLineHandsItsCommandsOn()
{
    // The test needs a second PostgreSQL connection that can hold the advisory lock of the line's
    // role.
    if (hall_->installation.engine() != Engine::PostgreSQL)
        QSKIP("One desk on SQLite holds the line itself.");
    court(3);
    setClock(QTime(18, 0));
    const QString otherDesk = QStringLiteral("other desk");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), otherDesk);
        other.setConnectOptions(hall_->installation.connectionString());
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        QSqlQuery ask(other);
        const auto run = [&](const QString& sql, const QVariantList& values = {}) {
            QVERIFY2(ask.prepare(sql), qPrintable(ask.lastError().text()));
            for (const QVariant& v : values)
                ask.addBindValue(v);
            QVERIFY2(ask.exec(), qPrintable(ask.lastError().text()));
        };

        // This desk has no line, and nobody else holds it either.
        Relays::leaveLine();
        // With nobody holding the role's lock, the command is refused and nothing is queued in
        // `Lichtauftrag`.
        QCOMPARE(LightLine::switchOutput(3, true), QString::fromLatin1(LightLine::noHolder));
        QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Lichtauftrag")).toInt(), 0);

        // The other desk holds it: the command waits there for it.
        run(QStringLiteral("select pg_advisory_lock(?)"),
            {Store::roleLockKey(QString::fromLatin1(LightLine::role))});
        QCOMPARE(LightLine::switchOutput(3, true), QString());
        QCOMPARE(TestInstallation::column(
                     QStringLiteral("select Art || ' ' || Nummer || ' ' || "
                                    "case when Ein then 'on' else 'off' end from Lichtauftrag")),
                 QStringList{"1 3 on"});
        // Releases the other desk's lock and empties the queue so that this desk can take the line
        // with no earlier command waiting.
        run(QStringLiteral("select pg_advisory_unlock_all()"));
        TestInstallation::exec(QStringLiteral("delete from Lichtauftrag"));

        // Now this desk takes the line, and the other desk gives a command.
        takeLine();
        // Taking the line writes one `Lichtzustand` row per module re-sent at start-up, five in
        // all.
        QTRY_COMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Lichtzustand")).toInt(),
                     5);
        QVERIFY2(other.transaction(), qPrintable(other.lastError().text()));
        run(QStringLiteral("insert into Lichtauftrag (Zeitpunkt, Art, Nummer, Ein) values (?, 1, 3, true)"),
            {DayCount::now()});
        // The notification is sent inside the transaction, and PostgreSQL delivers it only at
        // commit, when the inserted command is visible to this desk.
        run(QStringLiteral("select pg_notify('licht', '')"));
        QVERIFY2(other.commit(), qPrintable(other.lastError().text()));
        // The clock is left unchanged, but the reference pair is renewed so that arrival times are
        // measured from the commit.
        steadyAt_ = RelayLine::Clock::now();
        deskAt_ = DayCount::currentMoment();
        const QDateTime given = deskAt_;
        const auto seen = frames(1, 3000);
        QVERIFY2(seen.size() == 1 && seen[0].value == 0x04 && given.msecsTo(seen[0].at) < 1000,
                 qPrintable(describe(seen)));
        QTRY_COMPARE(
            TestInstallation::scalar(QStringLiteral("select Wert from Lichtzustand where Modul = 1")).toInt(),
            4);
        // The holder takes the command out of the queue, stores module 1's new value 4 and logs
        // the switch as done by hand.
        QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Lichtauftrag")).toInt(), 0);
        QCOMPARE(log(3), QStringList{"18:00:00 on by hand"});
    }
    // The connection object is destroyed at the end of the block above, before its name is
    // removed, so the connection is no longer in use when Qt removes it.
    QSqlDatabase::removeDatabase(otherDesk);
}

void TestLightKeeper::lostLineIsShownAndTheStateResentOnceBack()
{
    court(3);
    // A short retry interval lets the keeper find the new line within the 5-second wait below.
    keeper_->setRetryInterval(100);
    setClock(QTime(18, 2, 10));
    takeLine();
    Tfrm_courts plan;
    QVERIFY(plan.lbl_lichtleitung->isHidden());

    hall_->line.hangUp();
    // With the line gone, a command is still accepted, and the lost state is recorded with its
    // start time.
    QCOMPARE(LightLine::switchOutput(3, true), QString());
    QVERIFY(RelayWatch::instance().lostSince().isValid());
    QVERIFY(!plan.lbl_lichtleitung->isHidden());
    // The label shows the moment the line was lost, taken from the desk's clock.
    QCOMPARE(plan.lbl_lichtleitung->text(), QStringLiteral("Lights: no connection since 18:02"));

    RelayLine back;
    QVERIFY(back.isValid());
    // Points the port setting at the new pseudo-terminal so that the next retry opens it.
    Registry::setValue(QStringLiteral("COM1"), back.device());
    QTRY_VERIFY_WITH_TIMEOUT(back.bytes().size() >= 25, 5000);
    const auto bytes = back.values();
    QCOMPARE(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10),
             std::vector<unsigned char>({0x1B, 1, 0x40, 0x04, 0x00, 0x1B, 2, 0x40, 0x00, 0x00}));
    QTRY_VERIFY(plan.lbl_lichtleitung->isHidden());
    QVERIFY(!RelayWatch::instance().lostSince().isValid());
}

// `QTEST_MAIN` is used because `Tfrm_courts` and its `QLabel` need a widget application.
QTEST_MAIN(TestLightKeeper)
#include "tst_lightkeeper.moc"
