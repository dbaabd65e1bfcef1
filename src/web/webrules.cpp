#include "web/webrules.h"

#include "data/query.h"
#include "data/store.h"

#include <QString>

namespace WebRules {

Rules load()
{
    Rules rules;
    if (!Store::hasTable(QStringLiteral("WebRegeln")))
        return rules;
    Query row(QStringLiteral("select Tage, Viertelstunden, Stornostunden, Erste, Letzte from WebRegeln"));
    row.open();
    if (!row.eof()) {
        const auto or_ = [&](int position, int otherwise) {
            return row.field(position).isEmpty() ? otherwise : row.field(position).asInteger();
        };
        rules = {or_(0, rules.tage), or_(1, rules.viertelstunden), or_(2, rules.stornostunden),
                 or_(3, rules.erste), or_(4, rules.letzte)};
    }
    row.close();
    return rules;
}

QString refusal(const Rules& r)
{
    if (r.tage < 1 || r.tage > 365)
        return QStringLiteral("Members can book 1 to 365 days ahead.");
    if (r.viertelstunden < 1 || r.viertelstunden > 96)
        return QStringLiteral("A member can book 1 to 96 quarters a day.");
    if (r.stornostunden < 0 || r.stornostunden > 720)
        return QStringLiteral("Cancelling can end 0 to 720 hours before the start.");
    if (r.erste < 0 || r.letzte > 24 || r.erste >= r.letzte)
        return QStringLiteral("The first online hour must lie before the last, within 00:00 to 24:00.");
    return {};
}

void save(const Rules& r)
{
    if (const QString why = refusal(r); !why.isEmpty())
        throw StoreError(why);
    Store::Transaction transaction;
    Query(QStringLiteral("delete from WebRegeln")).exec();
    Query insert(QStringLiteral("insert into WebRegeln (Tage, Viertelstunden, Stornostunden, Erste, Letzte) "
                                "values (:ptage, :pviertel, :pstorno, :perste, :pletzte)"));
    insert.setParam(QStringLiteral("ptage"), r.tage);
    insert.setParam(QStringLiteral("pviertel"), r.viertelstunden);
    insert.setParam(QStringLiteral("pstorno"), r.stornostunden);
    insert.setParam(QStringLiteral("perste"), r.erste);
    insert.setParam(QStringLiteral("pletzte"), r.letzte);
    insert.exec();
    transaction.commit();
}

QList<Court> courts()
{
    QList<Court> out;
    const bool kept = Store::hasField(QStringLiteral("Tische"), QStringLiteral("Webbuchbar"));
    Query rows(
        kept ? QStringLiteral("select Tischnummer, Webbuchbar from Tische where Tischnummer between 1 and 12 "
                              "order by Tischnummer")
             : QStringLiteral("select Tischnummer from Tische where Tischnummer between 1 and 12 "
                              "order by Tischnummer"));
    for (rows.open(); !rows.eof(); rows.next())
        out << Court{rows.field(0).asInteger(),
                     !kept || rows.field(1).isEmpty() || rows.field(1).asBoolean()};
    rows.close();
    return out;
}

void setOnline(int platz, bool online)
{
    Query update(QStringLiteral("update Tische set Webbuchbar = :ponline where Tischnummer = :pplatz"));
    update.setParam(QStringLiteral("ponline"), online);
    update.setParam(QStringLiteral("pplatz"), platz);
    update.exec();
}

} // namespace WebRules
