/*
 * Reads, checks and stores the web booking rules, held in the single WebRegeln row, and the
 * per-court Webbuchbar flag in Tische. load and courts fall back to defaults for a missing row,
 * column or value. save checks the rules with refusal, then rewrites the rules and flags in one
 * transaction.
 */
#include "web/webrules.h"

#include "data/query.h"
#include "data/store.h"

#include <QString>

namespace WebRules {

Rules load()
{
    // Asked on every page: the fields are taken from the row itself, not from the catalogue,
    // which a server answers slowly.
    Rules rules;
    Query row(QStringLiteral("select * from WebRegeln"));
    row.open();
    // With no row, every rule keeps its Rules default.
    if (!row.eof()) {
        const auto whole = [&](const char* field, int& into) {
            const FieldValue value = row.fieldIfAny(QLatin1String(field));
            // A missing or empty field keeps the default instead of becoming 0.
            if (!value.isEmpty())
                into = value.asInteger();
        };
        whole("Tage", rules.tage);
        whole("Viertelstunden", rules.viertelstunden);
        whole("Stornostunden", rules.stornostunden);
        whole("Erste", rules.erste);
        whole("Letzte", rules.letzte);
        rules.adresse = row.fieldIfAny(QStringLiteral("Adresse")).asString();
    }
    row.close();
    return rules;
}

QString refusal(const Rules& r)
{
    // The checks run in this order, and only the first broken rule's reason is returned.
    if (r.tage < 1 || r.tage > 365)
        return QStringLiteral("Members can book 1 to 365 days ahead.");
    if (r.viertelstunden < 1 || r.viertelstunden > 96)
        return QStringLiteral("A member can book 1 to 96 quarters a day.");
    if (r.stornostunden < 0 || r.stornostunden > 720)
        return QStringLiteral("Cancelling can end 0 to 720 hours before the start.");
    // Also refuses erste equal to letzte, so at least one hour stays online.
    if (r.erste < 0 || r.letzte > 24 || r.erste >= r.letzte)
        return QStringLiteral("The first online hour must lie before the last, within 00:00 to 24:00.");
    // Counted after trimming, since save stores the trimmed text.
    if (r.adresse.trimmed().size() > 100)
        return QStringLiteral("The web address holds at most 100 characters.");
    return {};
}

void save(const Rules& r, const QList<Court>& courts)
{
    // Checked here as well, so no caller can store rules the window would refuse.
    if (const QString why = refusal(r); !why.isEmpty())
        throw StoreError(why);
    Store::Transaction transaction;
    // Deleting before inserting leaves exactly one WebRegeln row, written in the same transaction
    // as the court flags.
    Query(QStringLiteral("delete from WebRegeln")).exec();
    Query insert(
        QStringLiteral("insert into WebRegeln (Tage, Viertelstunden, Stornostunden, Erste, Letzte, "
                       "Adresse) values (:ptage, :pviertel, :pstorno, :perste, :pletzte, :padresse)"));
    insert.setParam(QStringLiteral("padresse"), r.adresse.trimmed());
    insert.setParam(QStringLiteral("ptage"), r.tage);
    insert.setParam(QStringLiteral("pviertel"), r.viertelstunden);
    insert.setParam(QStringLiteral("pstorno"), r.stornostunden);
    insert.setParam(QStringLiteral("perste"), r.erste);
    insert.setParam(QStringLiteral("pletzte"), r.letzte);
    insert.exec();
    Query online(QStringLiteral("update Tische set Webbuchbar = :ponline where Tischnummer = :pplatz"));
    // Courts missing from the list keep their current flag.
    for (const Court& c : courts) {
        online.setParam(QStringLiteral("ponline"), c.online);
        online.setParam(QStringLiteral("pplatz"), c.platz);
        online.exec();
    }
    transaction.commit();
}

QList<Court> courts()
{
    QList<Court> out;
    Query rows(
        QStringLiteral("select * from Tische where Tischnummer between 1 and 12 order by Tischnummer"));
    for (rows.open(); !rows.eof(); rows.next()) {
        // A missing column or empty value counts as bookable, so a court stays online until the
        // administrator unticks it.
        const FieldValue online = rows.fieldIfAny(QStringLiteral("Webbuchbar"));
        out << Court{rows.field(QStringLiteral("Tischnummer")).asInteger(),
                     online.isEmpty() || online.asBoolean()};
    }
    rows.close();
    return out;
}

} // namespace WebRules
