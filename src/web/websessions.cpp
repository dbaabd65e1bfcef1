/*
 * Keeps web sessions as rows of WebSitzung, keyed by the digest of the cookie token, with member
 * number, stage, form token and last access as a day count. start() removes idle rows before
 * inserting the new one. find() checks the token's shape, looks the token up by its digest, ends
 * an expired session and refreshes the access time at most once a minute. end() deletes by the
 * same digest, so it needs the plain token too.
 */
#include "web/websessions.h"

#include "data/query.h"
#include "web/secrets.h"

namespace WebSessions {

namespace {

// 30 minutes / 1440 = 0.0208 days, the unit of the stored access time.
constexpr double idleDays = idleMinutes / (24.0 * 60.0);

// Only 64 lowercase hex characters pass; uppercase or shorter tokens are refused before any digest
// or query.
bool looksLikeToken(const QString& token)
{
    if (token.size() != 64)
        return false;
    for (const QChar c : token)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

Session start(int mitgliedsnummer, Stufe stufe, double now)
{
    // Sessions left idle go when a new one starts: the table holds the ones alive.
    Query expired(QStringLiteral("delete from WebSitzung where Zugriff < :pgrenze"));
    expired.setParam(QStringLiteral("pgrenze"), now - idleDays);
    expired.exec();
    Session session;
    session.token = Secrets::token();
    session.mitgliedsnummer = mitgliedsnummer;
    session.stufe = stufe;
    session.formToken = Secrets::token();
    Query insert(QStringLiteral("insert into WebSitzung (Token, Mitgliedsnummer, Stufe, Formtoken, Zugriff) "
                                "values (:ptoken, :pnummer, :pstufe, :pformtoken, :pzugriff)"));
    // Only the digest is stored; the plain token exists only in the returned Session, that is, in
    // the cookie. The form token is stored as it is.
    insert.setParam(QStringLiteral("ptoken"), Secrets::digest(session.token));
    insert.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    insert.setParam(QStringLiteral("pstufe"), int(stufe));
    insert.setParam(QStringLiteral("pformtoken"), session.formToken);
    insert.setParam(QStringLiteral("pzugriff"), now);
    insert.exec();
    return session;
}

std::optional<Session> find(const QString& token, double now)
{
    if (!looksLikeToken(token))
        return std::nullopt;
    const QString key = Secrets::digest(token);
    Query row(QStringLiteral("select Mitgliedsnummer, Stufe, Formtoken, Zugriff from WebSitzung "
                             "where Token = :ptoken"));
    row.setParam(QStringLiteral("ptoken"), key);
    row.open();
    if (row.eof())
        return std::nullopt;
    Session session;
    session.token = token;
    session.mitgliedsnummer = row.field(0).asInteger();
    session.stufe = Stufe(row.field(1).asInteger());
    session.formToken = row.field(2).asString();
    const double last = row.field(3).asFloat();
    row.close();
    // An expired row is deleted on sight, even before the next start() would purge it.
    if (now - last > idleDays) {
        end(token);
        return std::nullopt;
    }
    // The idle time is counted in minutes: a page read within the minute writes nothing.
    if (now - last < 1.0 / (24 * 60))
        return session;
    Query touch(QStringLiteral("update WebSitzung set Zugriff = :pzugriff where Token = :ptoken"));
    touch.setParam(QStringLiteral("pzugriff"), now);
    touch.setParam(QStringLiteral("ptoken"), key);
    touch.exec();
    return session;
}

void end(const QString& token)
{
    Query remove(QStringLiteral("delete from WebSitzung where Token = :ptoken"));
    remove.setParam(QStringLiteral("ptoken"), Secrets::digest(token));
    remove.exec();
}

} // namespace WebSessions
