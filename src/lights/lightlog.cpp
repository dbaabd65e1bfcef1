/*
 * Writes one Lichtprotokoll row for each output whose bit differs between two module states, with
 * the court taken from Tische and the cause as text. The cause comes from the innermost open
 * CauseScope, or from the caller's default when none is open. The scopes form a stack through
 * openCause and each scope's outer_ pointer.
 */
#include "lights/lightlog.h"

#include "data/daycount.h"
#include "data/query.h"
#include "data/store.h"

#include <QHash>
#include <QSqlDatabase>

namespace LightLog {

namespace {

// Points at cause_ of the innermost live CauseScope; null while none is open.
const Cause* openCause = nullptr;

// Court by output; an output several courts share is logged for the lowest of them.
QHash<int, int> courtsByOutput()
{
    QHash<int, int> courts;
    // Rows come in falling court order and a later insert overwrites an earlier one, so the lowest
    // court stays: courts 7 and 3 on output 12 give 12 → 3.
    Query query(QStringLiteral("select Tischnummer, Anschluss from Tische order by Tischnummer desc"));
    for (query.open(); !query.eof(); query.next())
        courts.insert(query.field(1).asInteger(), query.field(0).asInteger());
    return courts;
}

} // namespace

QString text(Cause cause)
{
    switch (cause) {
    case Cause::Schedule: return QStringLiteral("schedule");
    case Cause::ByHand: return QStringLiteral("by hand");
    case Cause::Group: return QStringLiteral("group");
    case Cause::StartUp: return QStringLiteral("start-up");
    }
    return {};
}

QList<int> changedOutputs(const Modules& before, const Modules& after)
{
    QList<int> outputs;
    for (int anschluss = 1; anschluss <= 40; ++anschluss) {
        // Outputs 1 to 8 are bits 0 to 7 of the first byte, and so on: output 11 is index 1, mask
        // 0x04.
        const std::size_t module = std::size_t((anschluss - 1) / 8);
        const quint8 mask = quint8(1u << ((anschluss - 1) % 8));
        if ((before[module] & mask) != (after[module] & mask))
            outputs << anschluss;
    }
    return outputs;
}

void record(const Modules& before, const Modules& after, Cause cause)
{
    const QList<int> outputs = changedOutputs(before, after);
    if (outputs.isEmpty())
        return;
    try {
        // Checked before the courts are read, so an installation without the log costs only this
        // check.
        if (!Store::hasTable(QStringLiteral("Lichtprotokoll")))
            return;
        const QHash<int, int> courts = courtsByOutput();
        Query row(QStringLiteral("insert into Lichtprotokoll (Zeitpunkt, Anschluss, Platz, Ein, Ursache) "
                                 "values (:pzeitpunkt, :panschluss, :pplatz, :pein, :pursache)"));
        row.setParam(QStringLiteral("pzeitpunkt"), DayCount::now());
        row.setParam(QStringLiteral("pursache"), text(cause));
        for (const int anschluss : outputs) {
            const quint8 mask = quint8(1u << ((anschluss - 1) % 8));
            row.setParam(QStringLiteral("panschluss"), anschluss);
            // Court 0 when no court row names the output.
            row.setParam(QStringLiteral("pplatz"), courts.value(anschluss, 0));
            // The row stores the output's new state, taken from `after`.
            row.setParam(QStringLiteral("pein"), (after[std::size_t((anschluss - 1) / 8)] & mask) != 0);
            row.exec();
        }
    } catch (const StoreError&) {
        // No installation, or a store that cannot take the row: the light is switched regardless.
    }
}

// Scopes must close in the reverse order of opening, as automatic objects do; the destructor puts
// back the outer pointer.
CauseScope::CauseScope(Cause cause)
    : outer_(openCause)
    , cause_(cause)
{
    openCause = &cause_;
}

CauseScope::~CauseScope()
{
    openCause = outer_;
}

Cause CauseScope::current(Cause otherwise)
{
    return openCause ? *openCause : otherwise;
}

} // namespace LightLog
