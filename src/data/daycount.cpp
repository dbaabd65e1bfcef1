/*
 * Keeps the desk's clock as the system clock plus a stored offset in milliseconds, and converts
 * moments to and from day counts with the time of day as the fraction. The offset is filled
 * lazily: the first read takes it from COURTORIA_NOW, and setCurrentMoment replaces it and then
 * emits DeskClock's set signal.
 */
#include "data/daycount.h"

#include "data/deskclock.h"

#include <cmath>
#include <optional>

namespace DayCount {

namespace {

qint64 offsetFromEnvironment()
{
    const QByteArray named = qgetenv("COURTORIA_NOW");
    if (named.isEmpty())
        return 0;
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(named), Qt::ISODate);
    // Text that is not a valid ISO date-time leaves the clock at the system time, an offset of 0.
    return moment.isValid() ? QDateTime::currentDateTime().msecsTo(moment) : 0;
}

// Stays empty until the first read or set, so the environment is read at most once.
std::optional<qint64> offsetMs;

} // namespace

QDateTime currentMoment()
{
    return QDateTime::currentDateTime().addMSecs(offsetFromSystemClock());
}

void setCurrentMoment(const QDateTime& moment)
{
    offsetMs = QDateTime::currentDateTime().msecsTo(moment);
    emit DeskClock::instance().set();
}

qint64 offsetFromSystemClock()
{
    if (!offsetMs)
        offsetMs = offsetFromEnvironment();
    return *offsetMs;
}

double fromDateTime(const QDateTime& moment)
{
    const QTime time = moment.time();
    // The time becomes a fraction of 86400000 ms; for example 18:00 on day 46000 gives 46000.75.
    return fromDate(moment.date()) + time.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime toDateTime(double days)
{
    // Floor rather than truncation: -0.25 gives day -1 with fraction 0.75, which is 29 December
    // 1899 at 18:00.
    const double whole = std::floor(days);
    // Rounded to the millisecond so that 18:30 stored as a fraction reads back as 18:30:00.000.
    const qint64 ms = std::llround((days - whole) * 86400000.0);
    return QDateTime(epoch.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

} // namespace DayCount

DeskClock& DeskClock::instance()
{
    static DeskClock clock;
    return clock;
}
