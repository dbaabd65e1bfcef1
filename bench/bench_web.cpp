// The members' web pages on the dense year: the week page as the server makes it against the bare
// occupancy walk of its seven days; then clients on loopback fetching week pages for a while (a
// person reads a page for about a second before the next, 200 of them; and 20 without pause, to show the
// server's own pace), with p50, p99 and errors; then 50 members posting the same quarter at once, of whom
// exactly one may get it. Seconds of the fetching: COURTORIA_BENCH_SECONDS, 30 unless set.
#include "benchsupport.h"
#include "web/webaccess.h"
#include "web/webserver.h"
#include "web/websessions.h"

#include <QCoreApplication>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

using namespace Bench;

namespace {

// One keep-alive connection to the server, as a browser holds it.
class Connection {
public:
    explicit Connection(quint16 port)
        : port_(port)
    {
    }
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The status of the answer, or 0 when the exchange failed.
    int exchange(const std::string& request)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0 && !open())
                return 0;
            if (send(request)) {
                const int status = readAnswer();
                if (status > 0)
                    return status;
            }
            drop(); // the server closed a kept connection: once more on a new one
        }
        return 0;
    }

private:
    bool open()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            drop();
            return false;
        }
        buffer_.clear();
        return true;
    }
    void drop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool send(const std::string& request)
    {
        std::size_t sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        return true;
    }
    bool fill()
    {
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer_.append(chunk, std::size_t(n));
        return true;
    }
    int readAnswer()
    {
        std::size_t headEnd;
        while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!fill())
                return 0;
        const std::string head = buffer_.substr(0, headEnd);
        const int status = std::atoi(head.c_str() + head.find(' ') + 1);
        std::size_t length = 0;
        const std::size_t at = head.find("Content-Length: ");
        if (at != std::string::npos)
            length = std::size_t(std::atoll(head.c_str() + at + 16));
        while (buffer_.size() < headEnd + 4 + length)
            if (!fill())
                return 0;
        buffer_.erase(0, headEnd + 4 + length);
        return status;
    }

    quint16 port_;
    int fd_ = -1;
    std::string buffer_;
};

std::string getWeek(const QString& cookie)
{
    return "GET /week HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + std::string(WebServer::cookieName) + "=" +
           cookie.toStdString() + "\r\n\r\n";
}

// A session of a member who logged in, without the cost of his password's hash.
QString memberSession(int number, double now)
{
    Query(QStringLiteral(
              "insert into Mitglieder (Mitgliedsnummer, Nachname, Vorname, Rabatt) values (%1, 'Member', "
              "'No %1', 0)")
              .arg(number))
        .exec();
    return WebSessions::start(number, WebSessions::Stufe::Member, now).token;
}

struct Load {
    std::vector<double> ms;
    int errors = 0;
};

// `clients` threads fetching the week page until the time is up, each pausing `pauseMs` after a
// page, while the server answers on this thread.
Load fetchWeeks(quint16 port, const QString& cookie, int clients, int pauseMs, int seconds)
{
    Load load;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Connection connection(port);
            const std::string request = getWeek(cookie);
            std::minstd_rand random(std::uint32_t(c + 1));
            // Spread the first requests over the pause, as people arrive one after another.
            if (pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(c * pauseMs / std::max(clients, 1)));
            while (!stop) {
                const auto begin = std::chrono::steady_clock::now();
                const int status = connection.exchange(request);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                        .count();
                {
                    std::lock_guard lock(mutex);
                    load.ms.push_back(ms);
                    if (status != 200)
                        ++load.errors;
                }
                // People read for a while, not all for the same while: a pause of half to one and
                // a half times pauseMs keeps them from moving in step.
                if (pauseMs > 0)
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(pauseMs / 2 + int(random() % std::uint32_t(pauseMs + 1))));
            }
            ++finished;
        });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    stop = true;
    // The threads finish their last exchange while the server still answers.
    while (finished < clients)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (std::thread& t : threads)
        t.join();
    return load;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void report(const char* name, const Load& load, int seconds)
{
    std::printf("%-34s %zu pages in %d s: p50 %.1f ms, p99 %.1f ms, worst %.1f ms, %d errors\n", name,
                load.ms.size(), seconds, percentile(load.ms, 0.5), percentile(load.ms, 0.99),
                percentile(load.ms, 1.0), load.errors);
}

void webOnDenseYear(const DenseInstallation& hall, int firstDay)
{
    const int day = firstDay + 100;
    DayCount::setCurrentMoment(QDateTime(DayCount::toDate(day), QTime(6, 0)));
    const double now = DayCount::now();
    WebServer server;
    server.setLog([](const QString&) {});
    const QString cookie = memberSession(1, now);

    WebServer::Request week;
    week.method = QStringLiteral("GET");
    week.path = QStringLiteral("/week");
    week.cookie = cookie;
    week.address = QStringLiteral("127.0.0.1");
    const auto walk = hall.statement(occupancyWalkSql);
    qsizetype size = 0;
    Bench::report("week page (server time)",
                  measure(
                      50, [&] { size = server.answer(week).body.size(); },
                      [&] {
                          walk->run({double(day), double(day + 6)}, 6);
                      }),
                  hall.bareName());
    std::printf("  the page holds %lld bytes\n", qlonglong(size));

    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    const int seconds = qEnvironmentVariableIntValue("COURTORIA_BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("COURTORIA_BENCH_SECONDS")
                            : 30;
    report("200 members, a page a second", fetchWeeks(port, cookie, 200, 1000, seconds), seconds);
    report("20 clients without pause", fetchWeeks(port, cookie, 20, 0, std::max(1, seconds / 3)),
           std::max(1, seconds / 3));

    // Fifty members post the same quarter of a day after the dense year at the same moment.
    const int free = firstDay + 400;
    DayCount::setCurrentMoment(QDateTime(DayCount::toDate(free - 1), QTime(6, 0)));
    QList<std::string> posts;
    for (int m = 0; m < 50; ++m) {
        const QString session = memberSession(100 + m, DayCount::now());
        Query token(QStringLiteral("select Formtoken from WebSitzung where Mitgliedsnummer = :pnummer"));
        token.setParam(QStringLiteral("pnummer"), 100 + m);
        token.open();
        const std::string body = "day=" + std::to_string(free) + "&court=3&from=72&quarters=4&token=" +
                                 token.field(0).asString().toStdString();
        token.close();
        posts
            << "POST /book HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " +
                   std::to_string(body.size()) + "\r\nCookie: " + WebServer::cookieName + "=" +
                   session.toStdString() + "\r\n\r\n" + body;
    }
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<int> statuses(50, 0);
    std::vector<std::thread> threads;
    for (int m = 0; m < 50; ++m)
        threads.emplace_back([&, m] {
            Connection connection(port);
            ++ready;
            while (!go)
                std::this_thread::yield();
            statuses[std::size_t(m)] = connection.exchange(posts[m]);
        });
    while (ready < 50)
        QThread::msleep(1);
    go = true;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        int answered = 0;
        for (const int s : statuses)
            answered += s != 0;
        if (answered == 50)
            break;
    }
    for (std::thread& t : threads)
        t.join();
    int booked = 0, refused = 0, other = 0;
    for (const int s : statuses)
        (s == 303 ? booked : s == 409 ? refused : other)++;
    Query rows(QStringLiteral("select count(distinct Reservierungsnummer), count(*) from Reservierung where "
                              "Datum = :pdatum"));
    rows.setParam(QStringLiteral("pdatum"), free);
    rows.open();
    std::printf(
        "50 members posting one quarter        %d booked, %d refused, %d other; %d reservation(s) of %d "
        "rows stored\n",
        booked, refused, other, rows.field(0).asInteger(), rows.field(1).asInteger());
    rows.close();
    DayCount::setCurrentMoment(QDateTime::currentDateTime());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return onEachEngine(webOnDenseYear);
}
