#pragma once

#include "web/loginlimit.h"

#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrlQuery>

#include <functional>

class QHttpServerRequest;
class QHttpServerResponder;

// The members' booking pages, served on the store the registry names: log-in with member number
// and password or access code, the first password, the week's free quarters, booking, the
// member's own bookings with cancelling, log-out, and the hall's board. Everything runs on the
// thread of the event loop, one request after another. Every response carries the security
// headers; every POST must carry the session's form token; a body over 64 KB is refused.
class WebServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype largestBody = 64 * 1024;
    static constexpr const char* cookieName = "courtoria_session";

    explicit WebServer(QObject* parent = nullptr);

    // Listens on the address and port (0: any free one); returns the port, 0 when it failed.
    quint16 listen(const QHostAddress& address, quint16 port);
    // Where the line of every request goes; standard output unless set.
    void setLog(std::function<void(const QString& line)> log);

    // A request as the pages read it, apart from the network.
    struct Request {
        QString method;
        QString path;
        QUrlQuery query;
        QUrlQuery form; // of a POST body
        QString cookie; // the session token, when the request carried one
        QString address;
        bool tls = false; // came through the hall's TLS proxy
        qsizetype bodySize = 0;
    };
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    // What the pages answer to a request; public for the tests, which ask without a socket.
    Reply answer(const Request& request);

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);

    QHttpServer http_;
    LoginLimit limit_;
    std::function<void(const QString&)> log_;
};
