/*
 * Runs browser.py under the system Python, giving it the server's loopback URL, member 7, a fresh
 * access code and tomorrow's day count, and keeps the event loop turning so the server on this
 * thread can answer it. The script and the test meet over standard streams: the script prints
 * BOOKED once its booking is made, the test checks the store and writes go, the script prints DONE
 * after cancelling, and the test then checks that the store is empty.
 */
#include "data/daycount.h"
#include "testinstallation.h"
#include "web/webaccess.h"
#include "web/webserver.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The members' pages in a real browser: headless Chromium, driven by Selenium from
// tests/web/browser.py, against the server in this process on a loopback port, on a temporary
// installation; the store is looked at while the booking stands and after it is cancelled.
class TestWebBrowser : public QObject {
    Q_OBJECT
private slots:
    void memberBooksAndCancelsInABrowser();
};

void TestWebBrowser::memberBooksAndCancelsInABrowser()
{
    // Without chromedriver on the path there is no browser to drive, so the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("chromedriver")).isEmpty())
        QSKIP("chromium-driver is not installed (scripts/setup.sh installs it)");
    TestInstallation hall;
    QVERIFY2(hall.isValid(), qPrintable(hall.failure()));
    const QDate today(2027, 1, 12);
    // 9:00 on the fixed day, so tomorrow evening lies within the booking window.
    DayCount::setCurrentMoment(QDateTime(today, QTime(9, 0)));
    for (int court = 1; court <= 4; ++court)
        TestInstallation::exec(QStringLiteral("insert into Tische (Tischnummer, TypNr) values (?, 1)"),
                               {court});
    TestInstallation::exec(QStringLiteral(
        "insert into Mitglieder (Mitgliedsnummer, Nachname, Vorname, Rabatt) values (7, 'Miller', "
        "'Anna', 10)"));
    // The script logs in with this code, as a first-time member would.
    const QString code = WebAccess::createCode(7, DayCount::now());
    WebServer server;
    QStringList log;
    server.setLog([&](const QString& line) { log << line; });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);

    const int tomorrow = DayCount::fromDate(today.addDays(1));
    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{QStringLiteral(COURTORIA_SOURCE_DIR "/tests/web/browser.py"),
                          QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("7"), code,
                          QString::number(tomorrow)};
    // When the variable is set, a screenshot of the week page is saved in that directory.
    if (const QString shot = qEnvironmentVariable("COURTORIA_SHOTS"); !shot.isEmpty())
        arguments << shot + QStringLiteral("/web-week-390.png");
    // Debian's own interpreter, which has the Selenium of the Debian package.
    browser.start(QStringLiteral("/usr/bin/python3"), arguments);
    QVERIFY(browser.waitForStarted());
    // The server answers on this thread: the event loop runs while the browser works.
    QString said;
    // Polls stdout every 20 ms for up to two minutes, running events so the server can answer, and
    // stops early once the word is seen or the script has exited; the last read picks up anything
    // printed just before it ended.
    const auto waitFor = [&](const QString& word) {
        QDeadlineTimer deadline(120000);
        while (!said.contains(word) && browser.state() == QProcess::Running && !deadline.hasExpired()) {
            QTest::qWait(20);
            said += QString::fromUtf8(browser.readAllStandardOutput());
        }
        said += QString::fromUtf8(browser.readAllStandardOutput());
        return said.contains(word);
    };
    QVERIFY2(waitFor(QStringLiteral("BOOKED")), qPrintable(said + browser.readAllStandardError()));
    // While the script waits, the booking is in the store: court 2, hour 19, quarters 1 to 4
    // tomorrow.
    QCOMPARE(TestInstallation::column(
                 QStringLiteral("select Reservierer || '|' || Mitgliedsnummer || '|' || Platz || "
                                "'|' || Stunde || '|' || Viertelstunde from Reservierung "
                                "where Datum = ? order by Viertelstunde"),
                 {tomorrow}),
             (QStringList{"Miller  Anna|7|2|19|1", "Miller  Anna|7|2|19|2", "Miller  Anna|7|2|19|3",
                          "Miller  Anna|7|2|19|4"}));
    // Tells the script to go on and cancel.
    browser.write("go\n");
    QVERIFY2(waitFor(QStringLiteral("DONE")), qPrintable(said + browser.readAllStandardError()));
    // Gives the script up to 20 seconds after DONE to exit, so its exit code can be read.
    QDeadlineTimer end(20000);
    while (browser.state() == QProcess::Running && !end.hasExpired())
        QTest::qWait(20);
    QCOMPARE(browser.exitCode(), 0);
    QCOMPARE(TestInstallation::scalar(QStringLiteral("select count(*) from Reservierung")).toInt(), 0);
    // More than eight log lines shows the browser's requests went through this server.
    QVERIFY(log.size() > 8);
    // Puts the clock back to real time.
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

QTEST_GUILESS_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
