/*
 * Builds the members' web pages as UTF-8 HTML. escape turns the five markup characters into
 * references, and tokenField wraps a form token in a hidden input. render fills one page template
 * from a Page, adding navigation only for a logged-in member and a message paragraph whose class
 * and role depend on error. styleSheet returns the fixed CSS that the template links as
 * /style.css.
 */
#include "web/html.h"

namespace Html {

QString escape(const QString& text)
{
    QString out;
    // Reserves an eighth extra for the longer references, so 80 characters reserve 90; going
    // beyond that only costs a regrowth.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // The apostrophe is escaped too, so escaped text also fits into single-quoted attributes.
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString tokenField(const QString& formToken)
{
    return QStringLiteral("<input type=\"hidden\" name=\"token\" value=\"%1\">").arg(escape(formToken));
}

QByteArray render(const Page& page)
{
    QString nav;
    // The log-out form must post the token, so the navigation appears only when there is one.
    if (!page.formToken.isEmpty())
        nav = QStringLiteral("<nav aria-label=\"Main\"><ul>"
                             "<li><a href=\"/week\">Week</a></li>"
                             "<li><a href=\"/mine\">My bookings</a></li>"
                             "<li><form method=\"post\" action=\"/logout\">%1"
                             "<button type=\"submit\">Log out</button></form></li>"
                             "</ul></nav>")
                  .arg(tokenField(page.formToken));
    QString message;
    if (!page.message.isEmpty())
        message =
            QStringLiteral("<p class=\"%1\" role=\"%2\">%3</p>")
                .arg(page.error ? QStringLiteral("refusal") : QStringLiteral("notice"),
                     page.error ? QStringLiteral("alert") : QStringLiteral("status"), escape(page.message));
    // Zero or negative seconds give no meta refresh.
    const QString refresh =
        page.refreshSeconds > 0
            ? QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1\">").arg(page.refreshSeconds)
            : QString();
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">%1"
                       "<title>%2</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
                       "<body%6><header><h1>%2</h1>%3</header><main>%4%5</main></body></html>\n")
            .arg(refresh, escape(page.title), nav, message, page.body,
                 page.bodyClass.isEmpty() ? QString()
                                          : QStringLiteral(" class=\"%1\"").arg(escape(page.bodyClass)));
    return html.toUtf8();
}

QByteArray styleSheet()
{
    return QByteArrayLiteral(
        "body{font-family:sans-serif;margin:0;padding:0 1rem 2rem;color:#111;background:#fff;line-height:1.4}"
        "header{border-bottom:2px solid #1d4e89;margin-bottom:1rem}"
        "h1{font-size:1.5rem;color:#1d4e89;margin:.8rem 0 .4rem}"
        "h2{font-size:1.2rem;margin:1.2rem 0 .4rem}"
        "nav ul{list-style:none;padding:0;margin:.4rem "
        "0;display:flex;flex-wrap:wrap;gap:1rem;align-items:center}"
        "nav form{margin:0}"
        "label{display:block;font-weight:bold;margin-top:.6rem}"
        "input,select,button{font-size:1rem;padding:.4rem;max-width:100%;box-sizing:border-box}"
        "button{margin-top:.6rem;cursor:pointer}"
        ".refusal{border:2px solid #a00;padding:.5rem;color:#a00;font-weight:bold}"
        ".notice{border:2px solid #1d4e89;padding:.5rem}"
        ".scroll{overflow-x:auto;max-width:100%}"
        "table{border-collapse:collapse;margin-bottom:1rem}"
        "th,td{border:1px solid #888;padding:.15rem .4rem;text-align:center;white-space:nowrap}"
        "td.free{background:#e6f4e6}td.taken{background:#eee;color:#555}"
        "td.free a{color:#064;font-weight:bold}"
        "body.board{font-size:2.6rem}body.board h1{font-size:3.4rem}"
        "body.board th,body.board td{padding:.4rem 1.4rem;text-align:left}\n");
}

} // namespace Html
