#pragma once

#include "report/report.h"

#include <QString>

#include <vector>

// The season plan: every series running on a chosen day (its first date on or before the day, its
// last on or after it, a date still booked from the day on), one line per series and court, in
// court, weekday and time order, with the dates it has left from that day on.
namespace SeasonPlan {

struct Line {
    int platz = 0;
    int wochentag = 0; // 1 = Sunday ... 7 = Saturday
    int erstes = 0;    // first quarter of the day on that court, 0 = 00:00
    int letztes = 0;   // last quarter
    QString reservierer;
    int vondatum = 0;
    int bisdatum = 0;
    int left = 0; // booked dates from the day on
    int seriennummer = 0;
};
// Throws StoreError. Nothing on an installation without series.
std::vector<Line> running(int datum);
// "07:00 pm - 08:00 pm"
QString timeText(const Line& line);

Report::Definition definition(int datum);
// Printed also when no series runs: the heading then stands alone.
Report::Document document(int datum, const std::vector<Line>& lines);
// Throws StoreError.
Report::Document document(int datum);

} // namespace SeasonPlan
