/*
 * Turns each QHttpServer request into a plain Request, asks answer() for a Reply, writes that
 * reply with fixed security headers and logs one line for it. answer() checks the body size and
 * the method first. It then serves the stylesheet and the board without a session and refuses
 * unknown paths. After that it looks up the session from the cookie and demands the session's form
 * token on every POST. Only then does it reach log-in, password, week, booking, own bookings and
 * cancelling. A session moves from visitor to choosing a password to member, and each step ends
 * the old session and sets a new cookie. A StoreError from any page becomes a 503 page.
 */
#include "web/webserver.h"

#include "data/daycount.h"
#include "data/store.h"
#include "web/html.h"
#include "web/pages.h"
#include "web/secrets.h"
#include "web/webaccess.h"
#include "web/webbooking.h"
#include "web/websessions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <cstdio>
#include <optional>

namespace {

using Reply = WebServer::Reply;
using Request = WebServer::Request;
using WebSessions::Session;
using WebSessions::Stufe;

// Keeps the Reply's default HTML content type.
Reply page(const Html::Page& p, int status = 200)
{
    Reply r;
    r.status = status;
    r.body = Html::render(p);
    return r;
}

// 303 makes the browser follow with a GET, so reloading the target page does not repeat the POST;
// the body stays empty.
Reply redirect(const QString& to)
{
    Reply r;
    r.status = 303;
    r.headers << qMakePair(QByteArray("Location"), to.toUtf8());
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

Reply plain(int status, const QString& text)
{
    Reply r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = text.toUtf8() + '\n';
    return r;
}

// HttpOnly keeps page scripts from reading the token, and SameSite=Strict keeps other sites from
// sending it along. Secure is added only behind TLS, because a browser would not return a Secure
// cookie over plain HTTP.
void setCookie(Reply& reply, const Request& request, const QString& token)
{
    QByteArray cookie =
        QByteArray(WebServer::cookieName) + '=' + token.toLatin1() + "; Path=/; HttpOnly; SameSite=Strict";
    if (request.tls)
        cookie += "; Secure";
    reply.headers << qMakePair(QByteArray("Set-Cookie"), cookie);
}

// A whole number of the form, or nothing for anything else ("12x", "", "1e3").
std::optional<int> number(const QUrlQuery& form, const QString& key)
{
    // Blanks around the digits are trimmed, so " 12 " gives 12. A value beyond the range of int
    // also gives nothing, since toInt then reports failure.
    bool ok = false;
    const int value = form.queryItemValue(key, QUrl::FullyDecoded).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString text(const QUrlQuery& form, const QString& key)
{
    // A missing key reads as an empty text, not as an error.
    return form.queryItemValue(key, QUrl::FullyDecoded);
}

// Form bodies give a blank as "+", which QUrlQuery leaves as it is.
QUrlQuery formOf(const QByteArray& body)
{
    // A literal plus arrives encoded as %2B and survives, so "a+b%2Bc" reads as "a b+c".
    QByteArray spaced = body;
    spaced.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(spaced));
}

} // namespace

// The default log flushes after each line, so lines appear at once even when the output is piped.
WebServer::WebServer(QObject* parent)
    : QObject(parent)
    , log_([](const QString& line) {
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    })
{
    // No route is registered here, so every request reaches handle() through the missing handler.
    http_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

quint16 WebServer::listen(const QHostAddress& address, quint16 port)
{
    return http_.listen(address, port);
}

void WebServer::setLog(std::function<void(const QString&)> log)
{
    log_ = std::move(log);
}

void WebServer::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    QElapsedTimer clock;
    clock.start();
    Request r;
    // Any other method becomes "OTHER", which answer() refuses with 405.
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: r.method = QStringLiteral("GET"); break;
    case QHttpServerRequest::Method::Post: r.method = QStringLiteral("POST"); break;
    case QHttpServerRequest::Method::Head: r.method = QStringLiteral("HEAD"); break;
    default: r.method = QStringLiteral("OTHER"); break;
    }
    r.path = request.url().path();
    r.query = request.query();
    // The size is kept even for an oversized body, so answer() can reply 413 without parsing it.
    r.bodySize = request.body().size();
    if (r.method == QLatin1String("POST") && r.bodySize <= largestBody)
        r.form = formOf(request.body());
    // When several cookie parts carry the session's name, the last one wins.
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("cookie", Qt::CaseInsensitive) == 0) {
            for (const QByteArray& part : value.split(';')) {
                const QByteArray trimmed = part.trimmed();
                if (trimmed.startsWith(QByteArray(cookieName) + '='))
                    r.cookie = QString::fromLatin1(trimmed.mid(qsizetype(qstrlen(cookieName)) + 1));
            }
        } else if (name.compare("x-forwarded-proto", Qt::CaseInsensitive) == 0) {
            // Without this header the request counts as plain HTTP; if the header repeats, its
            // last value decides.
            r.tls = value.trimmed().compare("https", Qt::CaseInsensitive) == 0;
        }
    }
    r.address = request.remoteAddress().toString();

    Reply reply;
    // Only StoreError is caught: the member sees a general text, and the detail goes to the
    // warning log.
    try {
        reply = answer(r);
    } catch (const StoreError& e) {
        qWarning("%s", qPrintable(e.message()));
        reply = page({.title = QStringLiteral("Courtoria"),
                      .message = QStringLiteral(
                          "The booking system cannot be reached at the moment. Please try again later."),
                      .error = true},
                     503);
    }
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    // The length is that of the full body even for HEAD, so HEAD reports what a GET would receive.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    // These headers go on every reply, redirects and errors included.
    responder.writeHeader("Content-Security-Policy", "default-src 'self'");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control", "no-store");
    for (const auto& [name, value] : std::as_const(reply.headers))
        responder.writeHeader(name, value);
    if (r.method != QLatin1String("HEAD"))
        responder.writeBody(reply.body);
    else
        responder.writeBody(QByteArray());
    // No query, no body, no cookie: what a member typed never reaches the log.
    log_(QStringLiteral("%1 %2 %3 %4 %5 %6 ms")
             .arg(QDateTime::currentDateTime().toString(Qt::ISODate), r.address, r.method, r.path)
             .arg(reply.status)
             .arg(clock.elapsed()));
}

// The order of the checks matters: size, method, public pages, known paths, session and form
// token, log-in, and only then the pages that need a member.
WebServer::Reply WebServer::answer(const Request& request)
{
    if (request.bodySize > largestBody)
        return plain(413, QStringLiteral("The request is too large."));
    // One clock reading serves the whole request, so the session check and the booking rules see
    // the same moment.
    const double now = DayCount::now();
    const bool post = request.method == QLatin1String("POST");
    const bool get = request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD");
    if (!post && !get)
        return plain(405, QStringLiteral("Only GET and POST are answered here."));

    if (get && request.path == QLatin1String("/style.css")) {
        Reply css;
        css.contentType = "text/css; charset=utf-8";
        css.body = Html::styleSheet();
        return css;
    }
    // The board needs no session and reloads itself every 30 seconds.
    if (get && request.path == QLatin1String("/board")) {
        Html::Page board{.title = QStringLiteral("Courts now"),
                         .body = Pages::board(WebBooking::board(now), now)};
        board.refreshSeconds = 30;
        board.bodyClass = QStringLiteral("board");
        return page(board);
    }

    // Anything else (a browser's favicon, a scanner's guesses) is not found, before any session.
    static const QStringList pages{QStringLiteral("/"),       QStringLiteral("/login"),
                                   QStringLiteral("/logout"), QStringLiteral("/password"),
                                   QStringLiteral("/week"),   QStringLiteral("/book"),
                                   QStringLiteral("/mine"),   QStringLiteral("/cancel")};
    // Paths must match exactly and exclude the query: "/week?day=3" is found, "/week/" is not.
    if (!pages.contains(request.path))
        return plain(404, QStringLiteral("There is no such page."));

    // An empty cookie skips the store; find() also gives nothing for a malformed, unknown or
    // expired token.
    std::optional<Session> session =
        request.cookie.isEmpty() ? std::nullopt : WebSessions::find(request.cookie, now);
    // Every form carries the session's token: a POST without it, or with another, changes nothing.
    if (post && (!session || !Secrets::sameText(text(request.form, QStringLiteral("token")).toLatin1(),
                                                session->formToken.toLatin1())))
        return plain(403,
                     QStringLiteral("This form has expired or did not come from this page. Please open the "
                                    "page again."));

    if (request.path == QLatin1String("/login")) {
        // The cookie is set only when the session shown is not the request's own, which is the
        // case when the GET below starts a new visitor session.
        const auto form = [&](const Session& s, const QString& message, const QString& member, int status) {
            Html::Page p{.title = QStringLiteral("Log in"),
                         .body = Pages::login(s.formToken, member),
                         .message = message,
                         .error = !message.isEmpty()};
            Reply reply = page(p, status);
            if (!session || session->token != s.token)
                setCookie(reply, request, s.token);
            return reply;
        };
        if (get) {
            // A visitor session carries member number 0.
            const Session visitor = session ? *session : WebSessions::start(0, Stufe::Visitor, now);
            return form(visitor, QString(), QString(), 200);
        }
        // The typed number, trimmed and cut to 12 characters, is the limiter's key together with
        // the address, so " 12" and "12" count as one.
        const QString memberText = text(request.form, QStringLiteral("member")).trimmed().left(12);
        // The wait is checked before the password, so during it no attempt is judged. *session is
        // present here because the POST passed the token check.
        if (const int wait = limit_.minutesToWait(memberText, request.address, now); wait > 0)
            return form(*session,
                        QStringLiteral("Too many failed log-ins. Please wait %1 minute%2 and try again.")
                            .arg(wait)
                            .arg(wait == 1 ? QString() : QStringLiteral("s")),
                        memberText, 429);
        // A number that does not parse, or is zero or negative, is refused without asking the
        // store.
        const std::optional<int> member = number(request.form, QStringLiteral("member"));
        const WebAccess::Login login =
            member && *member > 0
                ? WebAccess::check(*member, text(request.form, QStringLiteral("secret")), now)
                : WebAccess::Login::Refused;
        if (login == WebAccess::Login::Refused) {
            limit_.failed(memberText, request.address, now);
            return form(*session, QStringLiteral("Member number or password is wrong."), memberText, 401);
        }
        limit_.succeeded(memberText);
        // A new session at log-in: a token known before it opens nothing.
        WebSessions::end(session->token);
        // A log-in with the access code leads to a session that can only choose a password.
        const bool code = login == WebAccess::Login::WithCode;
        const Session started =
            WebSessions::start(*member, code ? Stufe::ChoosingPassword : Stufe::Member, now);
        Reply reply = redirect(code ? QStringLiteral("/password") : QStringLiteral("/week"));
        setCookie(reply, request, started.token);
        return reply;
    }

    // From here on a logged-in session is needed, whether it is choosing a password or a full
    // member's.
    if (!session || session->stufe == Stufe::Visitor)
        return redirect(QStringLiteral("/login"));

    // Log-out answers POST only, so it needs the form token and another site cannot trigger it.
    if (request.path == QLatin1String("/logout") && post) {
        WebSessions::end(session->token);
        return redirect(QStringLiteral("/login"));
    }
    if (request.path == QLatin1String("/password")) {
        Html::Page p{.title = QStringLiteral("Choose your password"),
                     .body = Pages::newPassword(session->formToken)};
        if (get)
            return page(p);
        // setPassword gives the reason for refusing, or an empty text once the password is stored.
        const QString why =
            WebAccess::setPassword(session->mitgliedsnummer, text(request.form, QStringLiteral("password")),
                                   text(request.form, QStringLiteral("repeated")));
        if (!why.isEmpty()) {
            p.message = why;
            p.error = true;
            return page(p, 400);
        }
        // A fresh Member session replaces the one opened by the code, so the old cookie opens
        // nothing further.
        WebSessions::end(session->token);
        const Session member = WebSessions::start(session->mitgliedsnummer, Stufe::Member, now);
        Reply reply = redirect(QStringLiteral("/week"));
        setCookie(reply, request, member.token);
        return reply;
    }
    // Until his own password is chosen, the access code opens nothing else.
    if (session->stufe != Stufe::Member)
        return redirect(QStringLiteral("/password"));

    // The member is looked up on every request; if the member is gone, the session ends and the
    // browser returns to log-in.
    const std::optional<WebBooking::Member> member = WebBooking::member(session->mitgliedsnummer);
    if (!member) {
        WebSessions::end(session->token);
        return redirect(QStringLiteral("/login"));
    }
    const QString title = QStringLiteral("Courts for %1 %2").arg(member->vorname, member->nachname);

    if (request.path == QLatin1String("/") && get)
        return redirect(QStringLiteral("/week"));
    // Showing the week and booking share one page, so a refused booking redisplays the week with
    // the member's choices kept.
    if ((request.path == QLatin1String("/week") && get) || (request.path == QLatin1String("/book") && post)) {
        const QUrlQuery& values = post ? request.form : request.query;
        Pages::Choice choice;
        // These values only preselect the form: a plain GET of /week preselects 4 quarters and no
        // day, court or start.
        choice.datum = number(values, QStringLiteral("day")).value_or(0);
        choice.platz = number(values, QStringLiteral("court")).value_or(0);
        choice.firstQuarter = number(values, QStringLiteral("from")).value_or(-1);
        choice.quarters = number(values, QStringLiteral("quarters")).value_or(4);
        Html::Page p{.title = title, .formToken = session->formToken};
        int status = 200;
        if (post) {
            // The fields are read again without defaults, so a missing or malformed field refuses
            // the booking instead of booking a default.
            const std::optional<int> day = number(values, QStringLiteral("day"));
            const std::optional<int> court = number(values, QStringLiteral("court"));
            const std::optional<int> from = number(values, QStringLiteral("from"));
            const std::optional<int> quarters = number(values, QStringLiteral("quarters"));
            if (!day || !court || !from || !quarters) {
                p.message = QStringLiteral("Please choose a day, a court, a time and a number of quarters.");
                status = 400;
            } else {
                const WebBooking::Outcome outcome =
                    WebBooking::book(*member, {*day, *court, *from, *quarters}, now);
                // On success the browser goes to /mine?booked=N; reloading that page repeats only
                // the GET.
                if (outcome.refusal.isEmpty())
                    return redirect(QStringLiteral("/mine?booked=%1").arg(outcome.reservierungsnummer));
                p.message = outcome.refusal;
                status = 409;
            }
            p.error = true;
        }
        // The week type comes from the URL's query even on a POST and defaults to 0.
        const WebBooking::Week w =
            WebBooking::week(number(request.query, QStringLiteral("type")).value_or(0), now);
        p.body = Pages::week(w, session->formToken, choice);
        return page(p, status);
    }
    if (request.path == QLatin1String("/mine") && get) {
        // Only the presence of "booked" matters; its value is not read.
        Html::Page p{title, Pages::mine(WebBooking::mine(member->mitgliedsnummer, now), session->formToken),
                     request.query.hasQueryItem(QStringLiteral("booked"))
                         ? QStringLiteral("Your court is booked.")
                         : QString(),
                     false, session->formToken};
        return page(p);
    }
    if (request.path == QLatin1String("/cancel") && post) {
        // A missing or non-numeric reservation number is treated like someone else's booking and
        // gets 403.
        const std::optional<int> reservation = number(request.form, QStringLiteral("number"));
        const WebBooking::Cancelled done =
            reservation ? WebBooking::cancel(member->mitgliedsnummer, *reservation, now)
                        : WebBooking::Cancelled::NotYours;
        if (done == WebBooking::Cancelled::NotYours)
            return plain(403, QStringLiteral("You can cancel your own bookings only."));
        // For the refusal that is neither Done nor NotYours, the hours come from the current
        // rules: with stornostunden 24 the text says "less than 24 hours".
        Html::Page p{
            title, Pages::mine(WebBooking::mine(member->mitgliedsnummer, now), session->formToken),
            done == WebBooking::Cancelled::Done
                ? QStringLiteral("Your booking is cancelled.")
                : QStringLiteral(
                      "This booking starts in less than %1 hours: please call the desk to cancel it.")
                      .arg(WebRules::load().stornostunden),
            done != WebBooking::Cancelled::Done, session->formToken};
        return page(p, done == WebBooking::Cancelled::Done ? 200 : 409);
    }
    // Known paths with the wrong method end here, for example GET /cancel, GET /logout or POST
    // /week.
    return plain(404, QStringLiteral("There is no such page."));
}
