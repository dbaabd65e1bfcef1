#pragma once

#include <QString>

// The markup of the web page: every value that comes from a member, the store or the request goes
// through escape(), so that no text is ever read as markup.
namespace Html {

// &, <, >, " and ' as character references.
QString escape(const QString& text);

// A whole page: title, the hall's stylesheet, a heading, the navigation of a member who is logged
// in (with the log-out form, which carries the form token), a message in a status region, the
// body. refreshSeconds > 0 adds a meta refresh.
struct Page {
    QString title = {};
    QString body = {};
    QString message = {};   // said in the status region above the body
    bool error = false;     // the message is a refusal
    QString formToken = {}; // the member's, for the log-out form; empty: not logged in
    int refreshSeconds = 0;
    QString bodyClass = {};
};
QByteArray render(const Page& page);

// A hidden field with the session's form token.
QString tokenField(const QString& formToken);

// The stylesheet, served as /style.css.
QByteArray styleSheet();

} // namespace Html
