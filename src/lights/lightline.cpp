/*
 * Carries out a court-light command here or queues it for the desk holding the relay line. give()
 * switches at once when switchesHere() allows it; otherwise it inserts a Lichtauftrag row, but
 * only while some desk holds the line's role. That desk reads, deletes and carries out the queued
 * rows in carryOutCommands(), and stores its five module bytes in Lichtzustand through
 * storeModules(). The other desks copy those bytes into Session::Modulzustand with readModules().
 */
#include "lights/lightline.h"

#include "data/daycount.h"
#include "data/query.h"
#include "data/session.h"
#include "data/store.h"
#include "lights/lightlog.h"
#include "lights/relays.h"

#include <vector>

namespace LightLine {

namespace {

// These numbers are what the Art column stores; carryOutCommands skips rows whose Art lies outside
// 1 to 3.
enum class Kind { Output = 1, Group = 2, All = 3 };

struct Command {
    Kind kind;
    int number;
    bool on;
};

void carryOut(const Command& command)
{
    // This scope is the innermost one while the switch runs, so its cause wins over any outer
    // scope: ByHand for one output, Group for a group or all outputs.
    const LightLog::CauseScope cause(command.kind == Kind::Output ? LightLog::Cause::ByHand
                                                                  : LightLog::Cause::Group);
    switch (command.kind) {
    case Kind::Output: command.on ? fLichtEin(command.number) : fLichtAus(command.number); break;
    case Kind::Group: command.on ? fGruppeEin(command.number) : fGruppeAus(command.number); break;
    case Kind::All: command.on ? fAlleEin() : fAlleAus(); break;
    }
}

// True on a desk with its own store, or on the desk that holds the relay line; anywhere else a
// command has to go through the store.
bool switchesHere()
{
    return !Store::sharedByDesks() || Relays::holdsLine();
}

QString give(const Command& command)
{
    if (switchesHere()) {
        carryOut(command);
        return {};
    }
    // With no holder the command is not queued and the reason comes back, so nothing waits in
    // Lichtauftrag that no desk would carry out.
    if (!Store::roleHeld(QString::fromLatin1(role)))
        return QString::fromLatin1(noHolder);
    Query insert(QStringLiteral("insert into Lichtauftrag (Zeitpunkt, Art, Nummer, Ein) "
                                "values (:pzeitpunkt, :part, :pnummer, :pein)"));
    insert.setParam(QStringLiteral("pzeitpunkt"), DayCount::now());
    insert.setParam(QStringLiteral("part"), int(command.kind));
    insert.setParam(QStringLiteral("pnummer"), command.number);
    insert.setParam(QStringLiteral("pein"), command.on);
    insert.exec();
    return {};
}

} // namespace

QString switchOutput(int anschluss, bool on)
{
    return give({Kind::Output, anschluss, on});
}

QString switchGroup(int gruppe, bool on)
{
    // Group 0 means every output: switchGroup(0, true) ends in fAlleEin, switchGroup(2, false) in
    // fGruppeAus(2).
    return give(gruppe == 0 ? Command{Kind::All, 0, on} : Command{Kind::Group, gruppe, on});
}

int carryOutCommands()
{
    std::vector<Command> commands;
    const QString rowIdentity = QString::fromLatin1(Store::dialect().rowIdentity);
    {
        Store::Transaction transaction;
        Query given(
            QStringLiteral("select Art, Nummer, Ein, %1 from Lichtauftrag order by %1").arg(rowIdentity));
        // Taken from every row, also from one whose Art is unknown, so such rows are deleted
        // without being carried out.
        qint64 last = -1;
        for (given.open(); !given.eof(); given.next()) {
            const int kind = given.field(0).asInteger();
            if (kind >= int(Kind::Output) && kind <= int(Kind::All))
                commands.push_back({Kind(kind), given.field(1).asInteger(), given.field(2).asBoolean()});
            last = given.field(3).asLargeInt();
        }
        given.close();
        // Taken before they are carried out, so that a desk stopping midway leaves none to be
        // repeated; one given meanwhile stays for the next round.
        Query taken(QStringLiteral("delete from Lichtauftrag where %1 <= :plast").arg(rowIdentity));
        taken.setParam(QStringLiteral("plast"), last);
        taken.exec();
        transaction.commit();
    }
    // Runs after the commit, so the rows are already gone from the store while the relays are
    // driven.
    for (const Command& command : commands)
        carryOut(command);
    return int(commands.size());
}

// Removes every row, with no condition and no transaction.
void dropCommands()
{
    Query(QStringLiteral("delete from Lichtauftrag")).exec();
}

// The five rows are deleted and written again inside one transaction and committed together.
void storeModules()
{
    Store::Transaction transaction;
    Query(QStringLiteral("delete from Lichtzustand")).exec();
    Query insert(QStringLiteral("insert into Lichtzustand (Modul, Wert) values (:pmodul, :pwert)"));
    for (int module = 1; module <= 5; ++module) {
        insert.setParam(QStringLiteral("pmodul"), module);
        insert.setParam(QStringLiteral("pwert"), int(Session::Modulzustand[std::size_t(module - 1)]));
        insert.exec();
    }
    transaction.commit();
}

// A module that has no row, or a number outside 1 to 5, stays 0, and only the low byte of a value
// counts: 300 gives 44. An empty table therefore sets every byte to 0.
bool readModules()
{
    std::array<std::uint8_t, 5> modules{};
    Query stored(QStringLiteral("select Modul, Wert from Lichtzustand"));
    for (stored.open(); !stored.eof(); stored.next()) {
        const int module = stored.field(0).asInteger();
        if (module >= 1 && module <= 5)
            modules[std::size_t(module - 1)] = std::uint8_t(stored.field(1).asInteger() & 0xFF);
    }
    stored.close();
    // Equal bytes leave Session::Modulzustand untouched and return false, so the caller can skip
    // repainting.
    if (modules == Session::Modulzustand)
        return false;
    Session::Modulzustand = modules;
    return true;
}

} // namespace LightLine
