/*
 * Reads every court from Tische into a map keyed by court number, then attaches the reservations
 * dated from the day before datum to the day after.
 */
#include "lights/scheduledcourts.h"

#include "data/query.h"
#include "data/rowreader.h"

#include <algorithm>

namespace LightSchedule {

namespace {

constexpr int defaultMinutes = 5;

int minutesOf(const FieldValue& value)
{
    // Empty means 5 minutes, and set values are clamped, so 45 becomes 30 and -2 becomes 0.
    return value.isEmpty() ? defaultMinutes : std::clamp(value.asInteger(), 0, 30);
}

} // namespace

std::map<int, Court> courtsAround(int datum)
{
    std::map<int, Court> all;
    Query courts(QStringLiteral("select * from Tische"));
    for (courts.open(); !courts.eof(); courts.next()) {
        // A repeated court number reuses the same entry, and its later row wins.
        Court& court = all[courts.field(QStringLiteral("Tischnummer")).asInteger()];
        court.anschluss = courts.field(QStringLiteral("Anschluss")).asInteger();
        court.automatic = courts.fieldIfAny(QStringLiteral("Lichtautomatik")).asBoolean();
        court.runUp = minutesOf(courts.fieldIfAny(QStringLiteral("Vorlauf")));
        court.runDown = minutesOf(courts.fieldIfAny(QStringLiteral("Nachlauf")));
    }
    courts.close();
    // Static, so it is built on the first call and reused, with only the date parameters set anew.
    static RowReader booked(QStringLiteral("select Platz, Datum, Stunde, Viertelstunde from Reservierung "
                                           "where Datum between :pvon and :pbis"));
    booked.setParam(QStringLiteral("pvon"), datum - 1);
    booked.setParam(QStringLiteral("pbis"), datum + 1);
    for (booked.open(); !booked.eof(); booked.next()) {
        const auto court = all.find(booked.integer(0));
        // Reservations for a Platz that matches no court number are dropped.
        if (court != all.end())
            court->second.booked.push_back({booked.integer(1), booked.integer(2), booked.integer(3)});
    }
    booked.close();
    return all;
}

} // namespace LightSchedule
