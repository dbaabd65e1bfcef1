/*
 * Keeps a list of failure times for each key, in days, with the prefix m: for member numbers and
 * a: for addresses. waitUntil drops times older than the window and, when five or more are left,
 * returns the moment the oldest expires. minutesToWait takes the later of the two keys, and failed
 * records against both.
 */
#include "web/loginlimit.h"

#include <algorithm>
#include <cmath>

double LoginLimit::waitUntil(const QString& key, double now)
{
    auto it = failures_.find(key);
    if (it == failures_.end())
        return 0;
    QList<double>& times = it.value();
    times.erase(std::remove_if(times.begin(), times.end(), [&](double t) { return now - t >= windowDays; }),
                times.end());
    if (times.isEmpty()) {
        failures_.erase(it);
        return 0;
    }
    // Times are appended in order, so first() is the oldest.
    return times.size() >= most ? times.first() + windowDays : 0;
}

int LoginLimit::minutesToWait(const QString& member, const QString& address, double now)
{
    const double until = std::max(waitUntil(QStringLiteral("m:") + member, now),
                                  waitUntil(QStringLiteral("a:") + address, now));
    // Rounds up and waits at least one minute: 30 seconds left, about 0.000347 days, gives 0.5
    // minutes and so 1.
    return until > now ? std::max(1, int(std::ceil((until - now) * 24 * 60))) : 0;
}

void LoginLimit::failed(const QString& member, const QString& address, double now)
{
    // Member numbers made up by the thousand must not fill the memory: old counts go.
    if (failures_.size() > 4096)
        for (const QString& key : failures_.keys())
            waitUntil(key, now);
    failures_[QStringLiteral("m:") + member].append(now);
    failures_[QStringLiteral("a:") + address].append(now);
}

void LoginLimit::succeeded(const QString& member)
{
    failures_.remove(QStringLiteral("m:") + member);
}
