#pragma once

#include "web/webserver.h"

#include <QRegularExpression>
#include <QUrlQuery>

// A member's browser for the web pages without a socket: asks the server's pages directly,
// keeps the session cookie it is given and reads the form token out of the last page.
class WebClient {
public:
    explicit WebClient(WebServer& server, QString address = QStringLiteral("192.0.2.10"))
        : server_(server)
        , address_(std::move(address))
    {
    }

    WebServer::Reply get(const QString& path, const QString& query = {})
    {
        WebServer::Request r = request(QStringLiteral("GET"), path);
        r.query = QUrlQuery(query);
        return remember(server_.answer(r));
    }
    // A form as a browser posts it; the form token of the last page goes with it unless the
    // fields name one or withToken is false.
    WebServer::Reply post(const QString& path, QList<QPair<QString, QString>> fields, bool withToken = true)
    {
        WebServer::Request r = request(QStringLiteral("POST"), path);
        bool named = false;
        for (const auto& [key, value] : fields)
            named = named || key == QLatin1String("token");
        if (withToken && !named)
            fields.append({QStringLiteral("token"), formToken});
        QUrlQuery form;
        for (const auto& [key, value] : fields)
            form.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        r.form = form;
        r.bodySize = form.toString(QUrl::FullyEncoded).size();
        return remember(server_.answer(r));
    }
    static QString location(const WebServer::Reply& reply) { return header(reply, "Location"); }
    static QString header(const WebServer::Reply& reply, const QByteArray& name)
    {
        for (const auto& [key, value] : reply.headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(value);
        return {};
    }

    QString cookie;
    QString formToken;
    QString address() const { return address_; }

private:
    WebServer::Request request(const QString& method, const QString& path) const
    {
        WebServer::Request r;
        r.method = method;
        r.path = path;
        r.cookie = cookie;
        r.address = address_;
        return r;
    }
    WebServer::Reply remember(WebServer::Reply reply)
    {
        const QString set = header(reply, "Set-Cookie");
        if (!set.isEmpty())
            cookie = set.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('='), 1);
        static const QRegularExpression token(QStringLiteral("name=\"token\" value=\"([0-9a-f]+)\""));
        const QRegularExpressionMatch found = token.match(QString::fromUtf8(reply.body));
        if (found.hasMatch())
            formToken = found.captured(1);
        return reply;
    }

    WebServer& server_;
    QString address_;
};
