/*
 * Turns the logged light switches and the booked quarters into seconds lit and seconds booked per
 * court and day. litSpans() pairs each switch-on with the next switch of the same output,
 * clippedUnion() cuts a court's spans to the range and joins overlaps, and lines() splits the
 * joined spans at midnight and adds fifteen minutes for each distinct booked quarter. read() is
 * the only part that queries the store, and linesOf() passes its rows straight to lines().
 */
#include "lights/lighthours.h"

#include "data/rowreader.h"
#include "data/store.h"

#include <QSqlDatabase>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace LightHours {

namespace {

using LightSchedule::Span;

// dayStart() multiplies a day count by this, so day 3 begins at second 259200.
constexpr Second secondsPerDay = 24 * 60 * 60;
// Each distinct booked quarter adds 900 seconds to its court's day.
constexpr Second secondsPerQuarter = 15 * 60;

// The time each court's light burned, as spans in no particular order. A span is closed by the
// next switch of its output, whichever court that switch names: an output given to another court
// while it burned still went out for the court that had switched it on.
std::map<int, std::vector<Span>> litSpans(std::vector<Switch> switches, Second until)
{
    // Stable, so switches of one second keep their logged order: an on and an off at the same
    // second make a zero-length span, which clippedUnion() drops.
    std::stable_sort(switches.begin(), switches.end(), [](const Switch& a, const Switch& b) {
        return LightSchedule::secondOf(a.zeitpunkt) < LightSchedule::secondOf(b.zeitpunkt);
    });
    struct Burning {
        int platz = 0;
        Second since = 0;
    };
    // An output has at most one open span, because every switch of it closes the one it had.
    std::map<int, Burning> burning; // by output
    std::map<int, std::vector<Span>> spans;
    for (const Switch& s : switches) {
        const Second at = LightSchedule::secondOf(s.zeitpunkt);
        // Any switch of the output, on or off, ends its open span, which is credited to the court
        // the output had when it came on.
        if (const auto open = burning.find(s.anschluss); open != burning.end()) {
            spans[open->second.platz].push_back({open->second.since, at});
            burning.erase(open);
        }
        // A switch-off, or a switch-on naming no court, leaves the output dark until its next
        // switch.
        if (s.ein && s.platz > 0)
            burning[s.anschluss] = {s.platz, at};
    }
    // Outputs still burning after their last switch run to `until`, which lines() caps at now.
    for (const auto& [anschluss, open] : burning)
        spans[open.platz].push_back({open.since, until});
    return spans;
}

// The spans cut to [from, until), overlapping ones joined, in order.
std::vector<Span> clippedUnion(std::vector<Span> spans, Second from, Second until)
{
    // Sorted by start, so each span need only be compared with the last joined one.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.on < b.on; });
    std::vector<Span> joined;
    for (Span span : spans) {
        span.on = std::max(span.on, from);
        span.off = std::min(span.off, until);
        // A span wholly outside the range, or of zero length, is empty after clipping and is
        // dropped.
        if (span.off <= span.on)
            continue;
        // Touching spans join as well: [100,200) and [200,300) become [100,300); [100,200) and
        // [150,250) become [100,250).
        if (!joined.empty() && span.on <= joined.back().off)
            joined.back().off = std::max(joined.back().off, span.off);
        else
            joined.push_back(span);
    }
    return joined;
}

Second dayStart(int datum)
{
    return Second(datum) * secondsPerDay;
}

} // namespace

std::vector<Line> lines(std::vector<Switch> switches, const std::vector<BookedQuarter>& booked, int vonDatum,
                        int bisDatum, double now)
{
    // A std::map keyed by court and day, so the output comes out ordered by court, then day;
    // line() creates an entry with nothing lit or booked on first use.
    std::map<std::pair<int, int>, Line> byCourtAndDay;
    auto line = [&](int platz, int datum) -> Line& {
        Line& l = byCourtAndDay[{platz, datum}];
        l.platz = platz;
        l.datum = datum;
        return l;
    };

    const Second from = dayStart(vonDatum);
    // The range ends at the midnight after bisDatum, or at now if that is earlier, so a light
    // still on is never counted into the future.
    const Second until = std::min(dayStart(bisDatum + 1), LightSchedule::secondOf(now));
    for (const auto& [platz, spans] : litSpans(std::move(switches), until)) {
        if (platz <= 0)
            continue;
        for (const Span& span : clippedUnion(spans, from, until)) {
            // Each day the span touches gets its overlap: a span from 23:00 on day 10 to 01:00 on
            // day 11 gives 3600 seconds to each day.
            for (int datum = int(span.on / secondsPerDay); dayStart(datum) < span.off; ++datum)
                line(platz, datum).lit +=
                    std::min(span.off, dayStart(datum + 1)) - std::max(span.on, dayStart(datum));
        }
    }

    // Keyed by court, day, hour and quarter, so a quarter listed twice adds its 900 seconds once.
    std::set<std::tuple<int, int, int, int>> counted;
    for (const BookedQuarter& b : booked) {
        const LightSchedule::Quarter& q = b.quarter;
        // Quarters without a court, or outside the range, add nothing.
        if (b.platz <= 0 || q.datum < vonDatum || q.datum > bisDatum)
            continue;
        if (counted.insert({b.platz, q.datum, q.stunde, q.viertelstunde}).second)
            line(b.platz, q.datum).booked += secondsPerQuarter;
    }

    std::vector<Line> out;
    out.reserve(byCourtAndDay.size());
    for (const auto& [key, l] : byCourtAndDay)
        out.push_back(l);
    return out;
}

Rows read(int vonDatum, int bisDatum)
{
    Rows rows;
    const double von = vonDatum;
    // Zeitpunkt is a day count with the time as its fraction, so the upper bound is the start of
    // the day after bisDatum, taken exclusively.
    const double bis = double(bisDatum) + 1;
    // Without the log there are no switches, and the lines show booked time only.
    if (Store::hasTable(QStringLiteral("Lichtprotokoll"))) {
        // Per output the last switch before the range gives the state it starts in.
        RowReader log(QStringLiteral("select l.Zeitpunkt, l.Anschluss, l.Platz, l.Ein from Lichtprotokoll l "
                                     "join (select Anschluss, max(Zeitpunkt) as Zuletzt from Lichtprotokoll "
                                     "where Zeitpunkt < :pvon group by Anschluss) v "
                                     "on v.Anschluss = l.Anschluss and v.Zuletzt = l.Zeitpunkt "
                                     "union all "
                                     "select Zeitpunkt, Anschluss, Platz, Ein from Lichtprotokoll "
                                     "where Zeitpunkt >= :pvon and Zeitpunkt < :pbis "
                                     "order by 1"));
        // pvon bounds both halves: the joined subquery finds each output's latest moment before
        // it, and the second half takes the moments within the range; "order by 1" puts the union
        // in moment order.
        log.setParam(QStringLiteral("pvon"), von);
        log.setParam(QStringLiteral("pbis"), bis);
        for (log.open(); !log.eof(); log.next())
            rows.switches.push_back({log.number(0), log.integer(1), log.integer(2), log.integer(3) != 0});
        log.close();
    }
    RowReader booked(QStringLiteral("select Platz, Datum, Stunde, Viertelstunde from Reservierung "
                                    "where Datum between :pvon and :pbis"));
    // Datum is compared with "between", so both the first and the last day are included.
    booked.setParam(QStringLiteral("pvon"), vonDatum);
    booked.setParam(QStringLiteral("pbis"), bisDatum);
    for (booked.open(); !booked.eof(); booked.next())
        rows.booked.push_back({booked.integer(0), {booked.integer(1), booked.integer(2), booked.integer(3)}});
    booked.close();
    return rows;
}

std::vector<Line> linesOf(int vonDatum, int bisDatum, double now)
{
    Rows rows = read(vonDatum, bisDatum);
    return lines(std::move(rows.switches), rows.booked, vonDatum, bisDatum, now);
}

} // namespace LightHours
