#pragma once

#include "lights/lightschedule.h"

#include <vector>

// How long each court's light burned and how long the court was booked, per day of a date range:
// where light burns without play. Lit time comes from the switches of Lichtprotokoll, booked time
// from the quarters of Reservierung. The computation is pure; read() and linesOf() take the rows
// from the store.
namespace LightHours {

using LightSchedule::Second;

// A row of Lichtprotokoll: the state of output `anschluss` from `zeitpunkt` (a day count with the
// time as the fraction) on is what `ein` says, whatever it was before. Platz 0: no court's output.
struct Switch {
    double zeitpunkt = 0;
    int anschluss = 0;
    int platz = 0;
    bool ein = false;
};

// A row of Reservierung: one booked quarter of court `platz`.
struct BookedQuarter {
    int platz = 0;
    LightSchedule::Quarter quarter;
};

// One court on one day.
struct Line {
    int platz = 0;
    int datum = 0;
    Second lit = 0;
    Second booked = 0;
    Second difference() const { return lit - booked; }
    bool operator==(const Line&) const = default;
};

// The lines of the days vonDatum to bisDatum (both included), ordered by court and day; a day on
// which a court was neither lit nor booked has no line. `switches` come in the order they were
// logged and may begin before the range: the last one of an output before the first day tells
// whether its light was on already. A light on across midnight counts on both days; one still on
// counts up to `now` (a day count) and never beyond. A court whose light came on by two outputs at
// once is lit once. Booked quarters are counted on their own day, a quarter listed twice once.
std::vector<Line> lines(std::vector<Switch> switches, const std::vector<BookedQuarter>& booked, int vonDatum,
                        int bisDatum, double now);

struct Rows {
    std::vector<Switch> switches;
    std::vector<BookedQuarter> booked;
};

// The switches lines() needs for the range (per output the last one before it, then those within
// it, in the order of their moments) and the booked quarters of its days. An installation without
// the log has no switches. Throws StoreError.
Rows read(int vonDatum, int bisDatum);

// lines() of the rows read().
std::vector<Line> linesOf(int vonDatum, int bisDatum, double now);

} // namespace LightHours
