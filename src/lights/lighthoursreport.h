#pragma once

#include "lights/lighthours.h"
#include "report/report.h"

// The printed light hours of a date range: per court and day the hours lit, the hours booked and
// the difference, a total per court and a grand total. Durations read as hours and minutes,
// "2 : 05", as the reservation printout gives its hours; a light that burned less than it was
// booked has a negative difference, "-0 : 45".
namespace LightHoursReport {

struct Options {
    int vonDatum = 0;
    int bisDatum = 0;
    double now = 0; // lit time is counted up to this moment
};

// "H : MM" of a number of minutes; the hours are not padded.
QString hoursText(int minutes);

// One row per line, in court and day order: Platz, Datum, and Lit, Booked and Difference in whole
// minutes. Each line's lit time is rounded to the minute before anything is added up, so that the
// totals are the sums of the lines printed.
QList<Report::Row> rows(const std::vector<LightHours::Line>& lines);

Report::Definition definition(const Options& options);
// Printed also when the range has no line: its totals then read 0 : 00.
Report::Document document(const Options& options, const std::vector<LightHours::Line>& lines);
// The document of the lines the store holds for the range. Throws StoreError.
Report::Document document(const Options& options);

} // namespace LightHoursReport
