/*
 * Turns booked quarters into light spans counted in seconds since day 0. Each quarter reaches from
 * its start minus the run-up to its end plus the run-down, and united() sorts the spans and merges
 * them. outputSpans() pools the courts that share an output before merging again. stateAt() and
 * boundaryBetween() then answer questions on those sorted, merged spans.
 */
#include "lights/lightschedule.h"

#include <algorithm>
#include <cmath>

namespace LightSchedule {

namespace {

constexpr Second secondsPerDay = 24 * 60 * 60;
constexpr Second secondsPerQuarter = 15 * 60;

} // namespace

Second quarterStart(const Quarter& quarter)
{
    // Hour 1 starts at midnight: day 2, hour 1, quarter 3 gives 2·86400 + 0 + 1800 = 174600.
    return Second(quarter.datum) * secondsPerDay + Second(quarter.stunde - 1) * 3600 +
           Second(quarter.viertelstunde - 1) * secondsPerQuarter;
}

QDateTime momentOf(Second second)
{
    // Rounds the day down also for negative seconds: -1 gives day -1 and inDay 86399, which is
    // 23:59:59 on 29 December 1899.
    const Second day =
        second >= 0 ? second / secondsPerDay : -((-second + secondsPerDay - 1) / secondsPerDay);
    const Second inDay = second - day * secondsPerDay;
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(int(inDay * 1000)));
}

Second secondOf(double moment)
{
    // The fraction is the time of day: 1.5 gives 129600, noon of day 1. Rounding absorbs the error
    // of the double.
    return Second(std::llround(moment * double(secondsPerDay)));
}

std::vector<Span> united(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.on < b.on; });
    std::vector<Span> result;
    for (const Span& span : spans) {
        // A light that would go out at the moment it comes on again stays on.
        if (!result.empty() && span.on <= result.back().off)
            result.back().off = std::max(result.back().off, span.off);
        else
            result.push_back(span);
    }
    return result;
}

std::vector<Span> lightSpans(std::vector<Quarter> booked, int runUpMinutes, int runDownMinutes)
{
    // Negative minutes count as 0.
    const Second runUp = Second(std::max(runUpMinutes, 0)) * 60;
    const Second runDown = Second(std::max(runDownMinutes, 0)) * 60;
    std::vector<Span> spans;
    spans.reserve(booked.size());
    for (const Quarter& q : booked) {
        const Second start = quarterStart(q);
        // A quarter starting at 36000 with 5 minutes each way gives [35700, 37200).
        spans.push_back({start - runUp, start + secondsPerQuarter + runDown});
    }
    return united(std::move(spans));
}

std::vector<Span> courtSpans(const Court& court)
{
    if (!court.automatic || court.anschluss < 1 || court.anschluss > 40)
        return {};
    return lightSpans(court.booked, court.runUp, court.runDown);
}

std::map<int, std::vector<Span>> outputSpans(const std::map<int, Court>& courts)
{
    std::map<int, std::vector<Span>> outputs;
    for (const auto& [number, court] : courts) {
        if (!court.automatic || court.anschluss < 1 || court.anschluss > 40)
            continue;
        // An automatic court without bookings still gets its output listed, with no spans.
        std::vector<Span>& spans = outputs[court.anschluss];
        const std::vector<Span> own = courtSpans(court);
        spans.insert(spans.end(), own.begin(), own.end());
    }
    for (auto& [anschluss, spans] : outputs)
        spans = united(std::move(spans));
    return outputs;
}

bool boundaryBetween(const std::vector<Span>& spans, Second after, Second upTo)
{
    // `after` is excluded and `upTo` included, so checks over (a,b] and then (b,c] count each
    // boundary once.
    const auto within = [&](Second moment) { return moment > after && moment <= upTo; };
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span& span) { return within(span.on) || within(span.off); });
}

State stateAt(const std::vector<Span>& spans, Second now)
{
    // Needs sorted, disjoint spans, as united() gives. With [10,20) and [30,40): 25 gives off
    // until 30, 30 gives on until 40, and 40 gives {false, -1}.
    for (const Span& span : spans) {
        if (now < span.on)
            return {false, span.on};
        if (now < span.off)
            return {true, span.off};
    }
    return {false, -1};
}

} // namespace LightSchedule
