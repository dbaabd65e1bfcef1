/*
 * Drives the members' web server through WebClient objects built on the server itself with a
 * client address, against a fresh TestInstallation made in init and dropped in cleanup. Each test
 * sets the shared clock through DayCount::setCurrentMoment, so 10:00 on the fixed Tuesday is now
 * unless the test moves it. Tests read the tables directly to see what a reply did. The member
 * helper gives a logged-in client, and book turns a clock time into the quarter index the booking
 * form posts. The two notification tests run only on PostgreSQL.
 */
#include "data/daycount.h"
#include "data/store.h"
#include "reservations/reservationstore.h"
#include "testinstallation.h"
#include "web/html.h"
#include "web/secrets.h"
#include "web/webaccess.h"
#include "web/webbooking.h"
#include "web/webrules.h"
#include "web/webserver.h"
#include "webclient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The fixed date setClock places every test on; today() is its day count, the number the forms and
// the Datum column use.
const QDate tuesday(2027, 1, 12);

int today()
{
    return DayCount::fromDate(tuesday);
}

// Decodes the reply body as UTF-8 so the checks can search the HTML as text.
QString page(const WebServer::Reply& reply)
{
    return QString::fromUtf8(reply.body);
}

// Runs a query whose first column is an integer, such as a count(*), binding the values in order.
int count(const QString& sql, const QVariantList& values = {})
{
    return TestInstallation::scalar(sql, values).toInt();
}

} // namespace

// The members' web pages on a temporary installation: log-in with the desk's access code and the
// first password, the booking rules, a quarter taken at the desk between page and post, the form
// token, the log-in limit, bodies too large, attackers' strings in every field, another member's
// booking, the end of a session, and the board; the headers and the log over a real socket.
class TestWeb : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void codeThenOwnPassword();
    void bookingIsTheDesksMemberBooking();
    void anotherDeskHearsTheBookingAtOnce();
    void weekShowsAnotherDesksBookingOnceHeard();
    void rulesRefuseWithASentence_data();
    void rulesRefuseWithASentence();
    void quarterTakenAtTheDeskMeanwhile();
    void postWithoutTheFormTokenIsRefused_data();
    void postWithoutTheFormTokenIsRefused();
    void failedLogInsMakeThemWait();
    void attackersStringsInEveryField_data();
    void attackersStringsInEveryField();
    void anotherMembersBookingStaysHis();
    void sessionEndsAfterThirtyIdleMinutes();
    void boardShowsCourtsWithoutNames();
    void overTheSocket();

private:
    // Moves the shared clock to the given time, that many days after the fixed Tuesday; cleanup
    // puts it back to real time.
    void setClock(QTime time, int days = 0);
    // Member 7 logged in with his password on a client of its own.
    std::unique_ptr<WebClient> member(int number = 7, const QString& address = QStringLiteral("192.0.2.10"));
    // Posts the booking form with from turned into a quarter of the day: 18:00 gives 18 * 4 + 0 /
    // 15 = 72, and 09:45 gives 9 * 4 + 45 / 15 = 39.
    WebServer::Reply book(WebClient& client, int day, int court, const QString& from, int quarters);

    // A fresh installation for each test, made in init.
    std::unique_ptr<TestInstallation> hall_;
    std::unique_ptr<WebServer> server_;
    // Every line the server logs, in order, for overTheSocket to count and match.
    QStringList log_;
};

void TestWeb::init()
{
    QVERIFY(Secrets::ready());
    hall_ = std::make_unique<TestInstallation>();
    QVERIFY2(hall_->isValid(), qPrintable(hall_->failure()));
    // 10:00 on the fixed Tuesday, the moment that the rules, board and session tests count from.
    setClock(QTime(10, 0));
    // Courts 1 to 4 are of type 1 and court 5 of type 2, so the week page, which shows one type,
    // lists only the first four.
    for (int court = 1; court <= 5; ++court)
        TestInstallation::exec(QStringLiteral("insert into Tische (Tischnummer, TypNr) values (?, ?)"),
                               {court, court <= 4 ? 1 : 2});
    // Member 7 has a discount of 12.5, which her bookings carry as 12 percent; member 8 has none.
    TestInstallation::exec(
        QStringLiteral("insert into Mitglieder (Mitgliedsnummer, Nachname, Vorname, Rabatt) "
                       "values (7, 'Miller', 'Anna', 12.5), (8, 'Walker', 'Tom', 0)"));
    server_ = std::make_unique<WebServer>();
    log_.clear();
    // Lines are kept in log_ so overTheSocket can count them and check their form.
    server_->setLog([this](const QString& line) { log_ << line; });
}

void TestWeb::cleanup()
{
    // The server goes first, while the installation it ran on still stands; the clock then returns
    // to real time so nothing after this test keeps the fixed Tuesday.
    server_.reset();
    hall_.reset();
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

void TestWeb::setClock(QTime time, int days)
{
    DayCount::setCurrentMoment(QDateTime(tuesday.addDays(days), time));
}

std::unique_ptr<WebClient> TestWeb::member(int number, const QString& address)
{
    // A fresh code and then a password, so the log-in below goes straight to /week instead of the
    // /password step that a code alone leads to.
    WebAccess::createCode(number, DayCount::now());
    WebAccess::setPassword(number, QStringLiteral("correct horse battery"),
                           QStringLiteral("correct horse battery"));
    auto client = std::make_unique<WebClient>(*server_, address);
    // The log-in page is fetched first, as a browser would, before the form is posted.
    client->get(QStringLiteral("/login"));
    const WebServer::Reply in =
        client->post(QStringLiteral("/login"), {{QStringLiteral("member"), QString::number(number)},
                                                {QStringLiteral("secret"), "correct horse battery"}});
    // QVERIFY cannot be used here because it returns from a function that must return a client, so
    // a failed log-in is only warned about and shows up in the caller's later checks.
    if (in.status != 303 || WebClient::location(in) != QLatin1String("/week"))
        qWarning("log-in of member %d: %d %s", number, in.status, in.body.constData());
    client->get(QStringLiteral("/week"));
    return client;
}

WebServer::Reply TestWeb::book(WebClient& client, int day, int court, const QString& from, int quarters)
{
    const QTime time = QTime::fromString(from, QStringLiteral("HH:mm"));
    return client.post(QStringLiteral("/book"),
                       {{QStringLiteral("day"), QString::number(day)},
                        {QStringLiteral("court"), QString::number(court)},
                        {QStringLiteral("from"), QString::number(time.hour() * 4 + time.minute() / 15)},
                        {QStringLiteral("quarters"), QString::number(quarters)}});
}

void TestWeb::codeThenOwnPassword()
{
    // The code is seen in clear only here; the store keeps an argon2id hash of it.
    const QString code = WebAccess::createCode(7, DayCount::now());
    QCOMPARE(code.size(), 10);
    for (const QChar c : code)
        QVERIFY2(QByteArray(Secrets::codeAlphabet).contains(char(c.unicode())), qPrintable(code));
    // Only hashes are stored.
    QVERIFY(TestInstallation::scalar(QStringLiteral("select Codehash from WebZugang"))
                .toString()
                .startsWith("$argon2id$"));
    // The like pattern checks that the code does not appear as a run of characters inside the
    // stored hash.
    QCOMPARE(
        count(QStringLiteral("select count(*) from WebZugang where Codehash like ?"), {"%" + code + "%"}), 0);

    WebClient browser(*server_);
    WebServer::Reply login = browser.get(QStringLiteral("/login"));
    QCOMPARE(login.status, 200);
    for (const char* text : {"<label for=\"member\">Member number</label>",
                             "<label for=\"secret\">Password or access code</label>", ">Log in</button>"})
        QVERIFY2(page(login).contains(QLatin1String(text)), text);
    // Fetching the log-in page already gives the visitor a cookie.
    const QString visitor = browser.cookie;
    QVERIFY(!visitor.isEmpty());

    // The code is sent in lower case and still accepted.
    WebServer::Reply in =
        browser.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", code.toLower()}});
    QCOMPARE(in.status, 303);
    QCOMPARE(WebClient::location(in), QStringLiteral("/password"));
    // A new session at log-in: the visitor's token opens nothing.
    QVERIFY(browser.cookie != visitor);
    // Until an own password is set, every page sends the member back to /password.
    QCOMPARE(WebClient::location(browser.get(QStringLiteral("/week"))), QStringLiteral("/password"));

    const WebServer::Reply form = browser.get(QStringLiteral("/password"));
    for (const char* text : {">New password</label>", ">Repeat password</label>", ">Save password</button>"})
        QVERIFY2(page(form).contains(QLatin1String(text)), text);
    // "short one" has nine characters, one short of the ten required.
    WebServer::Reply refused =
        browser.post(QStringLiteral("/password"), {{"password", "short one"}, {"repeated", "short one"}});
    QCOMPARE(refused.status, 400);
    QVERIFY(page(refused).contains(QLatin1String("at least 10 characters")));
    refused = browser.post(QStringLiteral("/password"),
                           {{"password", "my own password"}, {"repeated", "my own passw0rd"}});
    QVERIFY(page(refused).contains(QLatin1String("The two passwords differ.")));
    const WebServer::Reply saved = browser.post(
        QStringLiteral("/password"), {{"password", "my own password"}, {"repeated", "my own password"}});
    QCOMPARE(saved.status, 303);
    QCOMPARE(WebClient::location(saved), QStringLiteral("/week"));
    QCOMPARE(browser.get(QStringLiteral("/week")).status, 200);
    QVERIFY(TestInstallation::scalar(QStringLiteral("select Passworthash from WebZugang"))
                .toString()
                .startsWith("$argon2id$"));
    // Saving the password clears the code hash, which is why the code is refused at the end.
    QCOMPARE(count(QStringLiteral("select count(*) from WebZugang where Codehash is null")), 1);

    const QString loggedIn = browser.cookie;
    // After log-out, the old cookie put on a new client opens nothing.
    QCOMPARE(WebClient::location(browser.post(QStringLiteral("/logout"), {})), QStringLiteral("/login"));
    WebClient stale(*server_);
    stale.cookie = loggedIn;
    QCOMPARE(WebClient::location(stale.get(QStringLiteral("/week"))), QStringLiteral("/login"));

    // The code was for one use; the password stays.
    WebClient again(*server_);
    again.get(QStringLiteral("/login"));
    // The used code gets 401 while the new password still logs in.
    QCOMPARE(again.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", code}}).status, 401);
    QCOMPARE(WebClient::location(
                 again.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", "my own password"}})),
             QStringLiteral("/week"));
}

void TestWeb::bookingIsTheDesksMemberBooking()
{
    auto miller = member();
    const WebServer::Reply week = miller->get(QStringLiteral("/week"));
    for (const char* text : {">Day</label>", ">Court</label>", ">From</label>", ">Quarters</label>",
                             ">Book</button>", "Court 1</th>", "Court 4</th>"})
        QVERIFY2(page(week).contains(QLatin1String(text)), text);
    // One court type at a time: court 5 is of the other.
    QVERIFY(!page(week).contains(QLatin1String("Court 5</th>")));
    // Tomorrow, court 2, four quarters from 18:00, that is 18:00 to 19:00.
    const WebServer::Reply booked = book(*miller, today() + 1, 2, QStringLiteral("18:00"), 4);
    QCOMPARE(booked.status, 303);
    QVERIFY(WebClient::location(booked).startsWith(QLatin1String("/mine?booked=")));
    // The booking is stored as hour 19, quarters 1 to 4, unpaid, under the surname and first name
    // joined by two spaces, member 7, and 12 percent from the 12.5 discount.
    QCOMPARE(TestInstallation::column(
                 QStringLiteral("select Reservierer || '|' || Mitgliedsnummer || '|' || Prozente || "
                                "'|' || Stunde || '|' || Viertelstunde from Reservierung "
                                "where Bezahlt = false order by Viertelstunde")),
             (QStringList{"Miller  Anna|7|12|19|1", "Miller  Anna|7|12|19|2", "Miller  Anna|7|12|19|3",
                          "Miller  Anna|7|12|19|4"}));
    // The desk's list sees it as any other member booking.
    const QList<CourtReservation> lines = courtReservationsOfDay(today() + 1, 1, 12, ListOrder::byCourt);
    QCOMPARE(lines.size(), 1);
    // The desk's day list holds the web booking as one line four quarters long.
    QCOMPARE(lines.first().dauer, 4);
    const WebServer::Reply mine = miller->get(QStringLiteral("/mine"));
    QVERIFY(page(mine).contains(QLatin1String("court 2, 18:00 to 19:00")));
    QVERIFY(page(mine).contains(QLatin1String(">Cancel</button>")));
    // Cancelled from "My bookings": gone, with the desk's activity record.
    const QString number = QString::number(lines.first().reservierungsnummer);
    QCOMPARE(miller->post(QStringLiteral("/cancel"), {{"number", number}}).status, 200);
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from Aktivitaet where Reservierer = 'Miller  Anna'")), 1);
}

void TestWeb::anotherDeskHearsTheBookingAtOnce()
{
    // Notifications are a feature of the PostgreSQL driver; on any other engine the test is
    // skipped.
    if (hall_->engine() != Engine::PostgreSQL)
        QSKIP("Desks hear each other on a server; one desk on SQLite reads afresh.");
    const QString name = QStringLiteral("listening desk");
    {
        // The connection lives in its own block so every QSqlDatabase copy is gone before
        // removeDatabase, which Qt needs in order to close it cleanly.
        QSqlDatabase desk = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        desk.setConnectOptions(hall_->connectionString());
        QVERIFY(desk.open());
        // The listening desk subscribes to the reservierung channel that the web booking is
        // expected to notify on.
        QVERIFY(desk.driver()->subscribeToNotification(QStringLiteral("reservierung")));
        QSignalSpy heard(desk.driver(), &QSqlDriver::notification);
        auto miller = member();
        QElapsedTimer since;
        since.start();
        QCOMPARE(book(*miller, today() + 1, 2, QStringLiteral("18:00"), 4).status, 303);
        // QTRY keeps the event loop running while it waits, so the notification can arrive, for up
        // to one second after the booking.
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 1000);
        QVERIFY(since.elapsed() < 1000);
        // QSqlDriver::notification passes the name, the source and the payload; here the payload
        // is the day count of the booked day.
        QCOMPARE(heard.first().at(2).toString(), QString::number(today() + 1));
    }
    QSqlDatabase::removeDatabase(name);
}

void TestWeb::weekShowsAnotherDesksBookingOnceHeard()
{
    if (hall_->engine() != Engine::PostgreSQL)
        QSKIP("Only desks on a server tell of their bookings.");
    auto miller = member();
    // Fetches the week afresh on every call, so the retry below sees a newly drawn page each time.
    const auto freeCells = [&] {
        return page(miller->get(QStringLiteral("/week"))).count(QLatin1String(">free</a>"));
    };
    const qsizetype before = freeCells();
    QVERIFY(before > 0);
    const QString name = QStringLiteral("booking desk");
    {
        QSqlDatabase desk = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        desk.setConnectOptions(hall_->connectionString());
        QVERIFY(desk.open());
        // The inserts and the notification share one transaction: PostgreSQL delivers a
        // notification only at commit, so the server hears of the quarters once they are visible
        // to it.
        QVERIFY(desk.transaction());
        QSqlQuery insert(desk);
        // Four rows for court 1, hour 19, quarters 1 to 4 of the day after tomorrow, under a
        // booking number and member number that no web member has.
        QVERIFY(insert.prepare(
            QStringLiteral("insert into Reservierung (Reservierungsnummer, Datum, Stunde, "
                           "Viertelstunde, Platz, Reservierer, Mitgliedsnummer, Prozente, Bezahlt) "
                           "values (99, ?, 19, ?, 1, 'Desk', -17, 0, false)")));
        for (int quarter = 1; quarter <= 4; ++quarter) {
            insert.addBindValue(today() + 2);
            insert.addBindValue(quarter);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QSqlQuery tell(desk);
        // The payload is the day count of the changed day, the same form the web booking sends.
        QVERIFY(tell.exec(QStringLiteral("select pg_notify('reservierung', '%1')").arg(today() + 2)));
        QVERIFY(desk.commit());
    }
    QSqlDatabase::removeDatabase(name);
    // Heard within the second: the next page shows the four quarters taken.
    QTRY_COMPARE_WITH_TIMEOUT(freeCells(), before - 4, 1000);
}

void TestWeb::rulesRefuseWithASentence_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("court");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("quarters");
    QTest::addColumn<QString>("said");
    // At 10:00 today, day 7 is one past the six days ahead, and day -1 is yesterday.
    QTest::newRow("beyond the days ahead") << 7 << 1 << "18:00" << 4 << "from today up to 6 days ahead";
    QTest::newRow("yesterday") << -1 << 1 << "18:00" << 4 << "from today up to 6 days ahead";
    // 09:45 for two quarters runs to 10:15, so at 10:00 it has already begun.
    QTest::newRow("begun already") << 0 << 1 << "09:45" << 2 << "That time has already begun.";
    QTest::newRow("before the online hours") << 1 << 1 << "06:45" << 2 << "from 07:00 to 22:00 only";
    // 21:30 plus four quarters ends at 22:30, past the 22:00 end.
    QTest::newRow("past the online hours") << 1 << 1 << "21:30" << 4 << "from 07:00 to 22:00 only";
    // Nine quarters from 10:00, one more than the eight a day allows.
    QTest::newRow("more quarters than a day allows") << 1 << 1 << "10:00" << 9 << "at most 8 quarters a day";
    // Court 3 is switched off by the test body; court 9 is not in Tische at all.
    QTest::newRow("a court not online") << 1 << 3 << "18:00" << 4 << "Court 3 cannot be booked online.";
    QTest::newRow("a court that does not exist")
        << 1 << 9 << "18:00" << 4 << "Court 9 cannot be booked online.";
}

void TestWeb::rulesRefuseWithASentence()
{
    QFETCH(int, days);
    QFETCH(int, court);
    QFETCH(QString, from);
    QFETCH(int, quarters);
    QFETCH(QString, said);
    // Saves the loaded rules with court 3 marked false, which the "a court not online" row depends
    // on.
    WebRules::save(WebRules::load(), {{3, false}});
    auto miller = member();
    const WebServer::Reply refused = book(*miller, today() + days, court, from, quarters);
    QCOMPARE(refused.status, 409);
    // On failure, the message shows the start of the alert that the page gave instead.
    QVERIFY2(page(refused).contains(said), qPrintable(page(refused).section("role=\"alert\"", 1).left(200)));
    // A refused booking must leave no row behind.
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung")), 0);
}

void TestWeb::quarterTakenAtTheDeskMeanwhile()
{
    auto miller = member();
    QVERIFY(page(miller->get(QStringLiteral("/week"))).contains(QLatin1String(">free</a>")));
    // A desk booking made after the member saw the week; read as hour, quarter and court, as the
    // refusal text bears out, it takes court 2 from 18:30 to 18:45.
    NewReservation desk;
    desk.datum = today() + 1;
    desk.reservierer = QStringLiteral("Walk-in");
    desk.selected = {{19, 3, 2}};
    storeReservation(desk);
    // 18:00 for four quarters overlaps at 18:30, so the whole booking is refused and none of its
    // quarters is kept.
    const WebServer::Reply refused = book(*miller, today() + 1, 2, QStringLiteral("18:00"), 4);
    QCOMPARE(refused.status, 409);
    QVERIFY(page(refused).contains(QLatin1String("Court 2 is taken at 18:30 on that day.")));
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung where Mitgliedsnummer = 7")), 0);
    // The cancellation deadline: a booking of tomorrow morning is less than 24 hours away.
    QCOMPARE(book(*miller, today() + 1, 1, QStringLiteral("08:00"), 2).status, 303);
    const QString number =
        TestInstallation::scalar(QStringLiteral("select max(Reservierungsnummer) from Reservierung"))
            .toString();
    const WebServer::Reply late = miller->post(QStringLiteral("/cancel"), {{"number", number}});
    // 08:00 tomorrow is 22 hours after 10:00 today, inside the 24 hours, so the cancel is refused
    // and both quarters stay.
    QCOMPARE(late.status, 409);
    QVERIFY(page(late).contains(QLatin1String("please call the desk")));
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung where Mitgliedsnummer = 7")), 2);
}

void TestWeb::postWithoutTheFormTokenIsRefused_data()
{
    QTest::addColumn<QString>("token");
    // Empty: the token field is left out of the post altogether.
    QTest::newRow("no token") << QString();
    // Stands for member 8's valid token, taken from his own session.
    QTest::newRow("another session's token") << QStringLiteral("other");
    // A 64-character hex string that belongs to no session.
    QTest::newRow("a made-up token") << QStringLiteral(
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
}

void TestWeb::postWithoutTheFormTokenIsRefused()
{
    QFETCH(QString, token);
    auto walker = member(8, QStringLiteral("192.0.2.20"));
    auto miller = member();
    // The "other" token exists only once member 8 is logged in, so it is resolved here.
    const QString used = token == QLatin1String("other") ? walker->formToken : token;
    QList<QPair<QString, QString>> fields{
        {"day", QString::number(today() + 1)}, {"court", "1"}, {"from", "72"}, {"quarters", "4"}};
    if (!used.isEmpty())
        fields.append({QStringLiteral("token"), used});
    // The posts pass false so that, as the rows need, only the row's token goes along, or none.
    QCOMPARE(miller->post(QStringLiteral("/book"), fields, false).status, 403);
    // Log-out is guarded by the same check, so a wrong token keeps the session alive.
    QCOMPARE(miller->post(QStringLiteral("/logout"), {{"token", used}}, false).status, 403);
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung")), 0);
    // The session still stands, and the right token books.
    QCOMPARE(book(*miller, today() + 1, 1, QStringLiteral("18:00"), 4).status, 303);
}

void TestWeb::failedLogInsMakeThemWait()
{
    auto miller = member();
    // A client from its own address, so the limit can be seen to hold both for the address and for
    // the member number.
    WebClient attacker(*server_, QStringLiteral("198.51.100.7"));
    attacker.get(QStringLiteral("/login"));
    // Five wrong passwords for member 7, each refused with 401.
    for (int attempt = 1; attempt <= 5; ++attempt)
        QCOMPARE(attacker.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", "guess %1"}}).status,
                 401);
    // Now even the right password waits, for that member number and from that address.
    const WebServer::Reply waits =
        attacker.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", "correct horse battery"}});
    QCOMPARE(waits.status, 429);
    QVERIFY(page(waits).contains(QLatin1String("Too many failed log-ins. Please wait 15 minutes")));
    // The same address is held up for member 8 too.
    QCOMPARE(attacker.post(QStringLiteral("/login"), {{"member", "8"}, {"secret", "x"}}).status, 429);
    // Member 7 from his usual address is held up as well, so the count is kept per member number
    // as well as per address.
    WebClient owner(*server_, QStringLiteral("192.0.2.10"));
    owner.get(QStringLiteral("/login"));
    QCOMPARE(
        owner.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", "correct horse battery"}}).status,
        429);
    // Another member from another address is not held up.
    WebAccess::createCode(8, DayCount::now());
    WebClient other(*server_, QStringLiteral("192.0.2.30"));
    other.get(QStringLiteral("/login"));
    // setPassword returns an empty string when it accepts the password.
    QCOMPARE(WebAccess::setPassword(8, "walker's password", "walker's password"), QString());
    QCOMPARE(other.post(QStringLiteral("/login"), {{"member", "8"}, {"secret", "walker's password"}}).status,
             303);
    // Fifteen minutes after the first failure the member may try again.
    setClock(QTime(10, 15, 1));
    owner.get(QStringLiteral("/login"));
    QCOMPARE(
        owner.post(QStringLiteral("/login"), {{"member", "7"}, {"secret", "correct horse battery"}}).status,
        303);
}

void TestWeb::attackersStringsInEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // SQL, markup, numbers at and beyond the ends of a 32-bit int, exponent notation and NUL
    // characters; each string is tried in each of the four fields, making 4 x 11 = 44 rows.
    const QStringList attacks{"1 or 1=1",
                              "'; drop table Reservierung; --",
                              "<script>alert(1)</script>",
                              "99999999999999999999",
                              "2147483647",
                              "-2147483648",
                              "-1",
                              "1e3",
                              QString(QChar(0)) + "1",
                              "%00",
                              "\"><img src=x>"};
    for (const QString field : {"day", "court", "from", "quarters"})
        for (const QString& attack : attacks)
            QTest::newRow(qPrintable(field + ": " + attack)) << field << attack;
}

void TestWeb::attackersStringsInEveryField()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    // Member 7's first name gets markup, so every reply page can be checked for the escaping of
    // stored names as well as of input.
    TestInstallation::exec(
        QStringLiteral("update Mitglieder set Vorname = '<b onmouseover=x>Anna' where Mitgliedsnummer = 7"));
    auto miller = member();
    QList<QPair<QString, QString>> fields{
        {"day", QString::number(today() + 1)}, {"court", "1"}, {"from", "72"}, {"quarters", "4"}};
    // Only the field under test gets the string; the others stay a valid booking of tomorrow at
    // 18:00.
    for (auto& [key, v] : fields)
        if (key == field)
            v = value;
    const WebServer::Reply reply = miller->post(QStringLiteral("/book"), fields);
    // Bad input may be refused as malformed (400) or by the rules (409), but it never books.
    QVERIFY2(reply.status == 400 || reply.status == 409, qPrintable(QString::number(reply.status)));
    QVERIFY(!page(reply).contains(QLatin1String("<script>")));
    QVERIFY(!page(reply).contains(QLatin1String("<img")));
    QVERIFY(!page(reply).contains(QLatin1String("<b onmouseover")));
    // Her stored name must appear escaped in the page.
    QVERIFY(page(reply).contains(QLatin1String("&lt;b onmouseover=x&gt;Anna")));
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung")), 0);
    // Both members are still there, so no string in a field changed the tables.
    QCOMPARE(count(QStringLiteral("select count(*) from Mitglieder")), 2);
    // The log-in form takes the same strings.
    WebClient attacker(*server_, QStringLiteral("198.51.100.9"));
    attacker.get(QStringLiteral("/login"));
    // The same string as member number and as secret must fail as a plain wrong log-in.
    const WebServer::Reply login =
        attacker.post(QStringLiteral("/login"), {{"member", value}, {"secret", value}});
    QCOMPARE(login.status, 401);
    QVERIFY(!page(login).contains(QLatin1String("<script>")));
}

void TestWeb::anotherMembersBookingStaysHis()
{
    auto walker = member(8, QStringLiteral("192.0.2.20"));
    // Member 8 books court 1 from 18:00 on the day after tomorrow.
    QCOMPARE(book(*walker, today() + 2, 1, QStringLiteral("18:00"), 4).status, 303);
    const QString his =
        TestInstallation::scalar(QStringLiteral("select max(Reservierungsnummer) from Reservierung"))
            .toString();
    auto miller = member();
    // Never another player's name in the week.
    const QString week = page(miller->get(QStringLiteral("/week")));
    QVERIFY(!week.contains(QLatin1String("Walker")));
    QVERIFY(week.contains(QLatin1String(">taken</td>")));
    // His booking number and a number with no booking both get 403, so the reply does not tell
    // which one exists.
    QCOMPARE(miller->post(QStringLiteral("/cancel"), {{"number", his}}).status, 403);
    QCOMPARE(miller->post(QStringLiteral("/cancel"), {{"number", "424242"}}).status, 403);
    QCOMPARE(count(QStringLiteral("select count(*) from Reservierung where Mitgliedsnummer = 8")), 4);
    // His booking is not listed among hers.
    QVERIFY(!page(miller->get(QStringLiteral("/mine"))).contains(QLatin1String("court 1, 18:00")));
}

void TestWeb::sessionEndsAfterThirtyIdleMinutes()
{
    auto miller = member();
    // At 10:29 the session has been idle 29 minutes since the 10:00 log-in and still stands; the
    // request starts the idle time again.
    setClock(QTime(10, 29));
    QCOMPARE(miller->get(QStringLiteral("/mine")).status, 200);
    // 10:58 is 29 minutes after the last request.
    setClock(QTime(10, 58));
    QCOMPARE(miller->get(QStringLiteral("/mine")).status, 200);
    // 11:28:30 is 30.5 minutes after 10:58, so the session is gone.
    setClock(QTime(11, 28, 30));
    QCOMPARE(WebClient::location(miller->get(QStringLiteral("/mine"))), QStringLiteral("/login"));
    // A post from the ended session is refused with 403 rather than sent to the log-in page.
    QCOMPARE(book(*miller, today() + 1, 1, QStringLiteral("18:00"), 4).status, 403);
}

void TestWeb::boardShowsCourtsWithoutNames()
{
    // Read as hour, quarter and court, these take court 1 from 09:45 to 10:30, across 10:00 now.
    NewReservation playing;
    playing.datum = today();
    playing.reservierer = QStringLiteral("Secret Player");
    playing.selected = {{10, 4, 1}, {11, 1, 1}, {11, 2, 1}};
    storeReservation(playing);
    NewReservation later = playing;
    // The copy keeps the date and the name but takes only court 2 from 18:30.
    later.selected = {{19, 3, 2}};
    storeReservation(later);
    // No log-in: the board is served to a client with no session.
    WebClient screen(*server_);
    const WebServer::Reply board = screen.get(QStringLiteral("/board"));
    QCOMPARE(board.status, 200);
    const QString html = page(board);
    // The page reloads itself every 30 seconds.
    QVERIFY(html.contains(QLatin1String("<meta http-equiv=\"refresh\" content=\"30\">")));
    // Court 1 is in play at 10:00 until its last quarter ends at 10:30, when it is next free.
    QVERIFY(html.contains(
        QLatin1String("<th scope=\"row\">Court 1</th><td>playing until 10:30</td><td>10:30</td>")));
    // Court 2 is free now and booked later in the day.
    QVERIFY(
        html.contains(QLatin1String("<th scope=\"row\">Court 2</th><td>booked from 18:30</td><td>now</td>")));
    QVERIFY(html.contains(QLatin1String("<th scope=\"row\">Court 3</th><td>free</td><td>now</td>")));
    QVERIFY(!html.contains(QLatin1String("Secret Player")));
    // The screen's browser asks for an icon every time: not found, and no session made for it.
    QCOMPARE(screen.get(QStringLiteral("/favicon.ico")).status, 404);
    // Neither the board nor the icon request left a session row.
    QCOMPARE(count(QStringLiteral("select count(*) from WebSitzung")), 0);
}

void TestWeb::overTheSocket()
{
    // Port 0 lets the system choose; listen returns the port taken, and the check treats 0 as
    // failure.
    const quint16 port = server_->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    QNetworkAccessManager net;
    // Sends the request to the loopback port, keeping only its path, and blocks in a local event
    // loop until the reply is finished; a null body means GET and any other body POST.
    const auto fetch = [&](QNetworkRequest request, const QByteArray& body = {}) {
        request.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(request.url().path())));
        QNetworkReply* reply = body.isNull() ? net.get(request) : net.post(request, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply;
    };
    QNetworkRequest login(QUrl(QStringLiteral("/login")));
    // The forwarded-proto header marks the request as arriving over HTTPS, which is when the
    // cookie carries Secure; the next fetch, without the header, gets none.
    login.setRawHeader("X-Forwarded-Proto", "https");
    QNetworkReply* page = fetch(login);
    QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(page->rawHeader("Content-Security-Policy"), QByteArray("default-src 'self'"));
    QCOMPARE(page->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(page->rawHeader("Referrer-Policy"), QByteArray("no-referrer"));
    const QByteArray cookie = page->rawHeader("Set-Cookie");
    QVERIFY2(cookie.contains("HttpOnly") && cookie.contains("SameSite=Strict") && cookie.contains("Secure"),
             cookie.constData());
    QVERIFY(
        !fetch(QNetworkRequest(QUrl(QStringLiteral("/login"))))->rawHeader("Set-Cookie").contains("Secure"));

    QNetworkRequest large(QUrl(QStringLiteral("/login")));
    large.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // A form body of about 70 KiB is refused with 413.
    QNetworkReply* refused = fetch(large, "member=7&secret=" + QByteArray(70 * 1024, 'a'));
    QCOMPARE(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 413);
    QNetworkReply* css = fetch(QNetworkRequest(QUrl(QStringLiteral("/style.css"))));
    QCOMPARE(css->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("text/css; charset=utf-8"));

    // One line per request; nothing a member typed.
    QCOMPARE(log_.size(), 4);
    // Each line holds only the timestamp, the client address, the method, the path, the status and
    // the duration in milliseconds.
    static const QRegularExpression line(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d 127\\.0\\.0\\.1 (GET|POST) /\\S* \\d{3} \\d+ ms$"));
    for (const QString& l : std::as_const(log_))
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    // The third line is the large post, logged with its 413.
    QVERIFY(log_[2].contains(QLatin1String("POST /login 413")));
    // None of the body's "a" characters reached the log.
    QVERIFY(!log_.join('\n').contains(QLatin1String("aaaa")));
}

QTEST_GUILESS_MAIN(TestWeb)
#include "tst_web.moc"
