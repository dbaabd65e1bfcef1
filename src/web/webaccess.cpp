/*
 * Makes, checks and replaces the secrets a member uses on the web page, kept per member in one
 * WebZugang row. createCode stores a hashed one-time code with an expiry. check tries the stored
 * password first and then an unexpired code. setPassword stores a password hash and clears the
 * code. Only hashes from Secrets reach the store; the plain code is returned once, to the caller.
 */
#include "web/webaccess.h"

#include "data/query.h"
#include "data/store.h"
#include "web/secrets.h"

namespace WebAccess {

bool kept()
{
    // All three tables must exist; if any one is missing, the installation counts as having no web
    // booking.
    return Store::hasTable(QStringLiteral("WebZugang")) && Store::hasTable(QStringLiteral("WebSitzung")) &&
           Store::hasTable(QStringLiteral("WebRegeln"));
}

QString createCode(int mitgliedsnummer, double now)
{
    Query member(QStringLiteral("select count(*) from Mitglieder where Mitgliedsnummer = :pnummer"));
    member.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    member.open();
    const bool known = member.field(0).asInteger() > 0;
    member.close();
    // Checked before anything is written, so an unknown number leaves WebZugang untouched.
    if (!known)
        throw StoreError(QStringLiteral("Member %1 is not in the register.").arg(mitgliedsnummer));
    const QString code = Secrets::accessCode();
    const QString hashed = Secrets::hash(code);
    // An empty hash stops the call before the transaction, so an earlier code stays valid.
    if (hashed.isEmpty())
        throw StoreError(
            QStringLiteral("The access code could not be made safe: the machine lacks the memory."));
    Store::Transaction transaction;
    Query update(QStringLiteral("update WebZugang set Codehash = :phash, Codeablauf = :pablauf "
                                "where Mitgliedsnummer = :pnummer"));
    update.setParam(QStringLiteral("phash"), hashed);
    // The expiry is in day units: now 45000.5 gives 45014.5, fourteen days later at the same time
    // of day.
    update.setParam(QStringLiteral("pablauf"), now + codeDays);
    update.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    // When the update touches no row, the member has no WebZugang row yet, and the insert creates
    // one in the same transaction. Passworthash is not touched, so an existing password keeps
    // working.
    if (update.exec() == 0) {
        Query insert(QStringLiteral("insert into WebZugang (Mitgliedsnummer, Codehash, Codeablauf) "
                                    "values (:pnummer, :phash, :pablauf)"));
        insert.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
        insert.setParam(QStringLiteral("phash"), hashed);
        insert.setParam(QStringLiteral("pablauf"), now + codeDays);
        insert.exec();
    }
    transaction.commit();
    return code;
}

Login check(int mitgliedsnummer, const QString& secret, double now)
{
    // An empty secret is refused before any query.
    if (secret.isEmpty())
        return Login::Refused;
    Query row(QStringLiteral("select Passworthash, Codehash, Codeablauf from WebZugang "
                             "where Mitgliedsnummer = :pnummer"));
    row.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    row.open();
    const QString password = row.field(0).asString();
    const QString code = row.field(1).asString();
    const double until = row.field(2).asFloat();
    row.close();
    // The password is compared exactly as typed, with no trimming or change of case, and before
    // the code.
    if (Secrets::matches(password, secret))
        return Login::WithPassword;
    // Codes are typed from paper: blanks around them and small letters are forgiven.
    if (now <= until && Secrets::matches(code, secret.trimmed().toUpper()))
        return Login::WithCode;
    return Login::Refused;
}

QString setPassword(int mitgliedsnummer, const QString& password, const QString& repeated)
{
    if (password != repeated)
        return QStringLiteral("The two passwords differ. Please type the same password twice.");
    // Counts code points, so a character outside the basic plane counts once although QString
    // stores it as two units.
    if (password.toUcs4().size() < shortestPassword)
        return QStringLiteral("The password must have at least %1 characters.").arg(shortestPassword);
    const QString hashed = Secrets::hash(password);
    if (hashed.isEmpty())
        return QStringLiteral("The password could not be stored. Please try again later.");
    // Clearing Codehash and Codeablauf makes the old code useless once a password is set.
    Query update(
        QStringLiteral("update WebZugang set Passworthash = :phash, Codehash = null, Codeablauf = null "
                       "where Mitgliedsnummer = :pnummer"));
    update.setParam(QStringLiteral("phash"), hashed);
    update.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    update.exec();
    // An empty text means the password was accepted.
    return {};
}

} // namespace WebAccess
