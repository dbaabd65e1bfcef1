#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Failed log-ins, counted per member number and per client address: after 5 within 15 minutes
// that member number, or that address, must wait until the oldest of them is 15 minutes old.
class LoginLimit {
public:
    static constexpr int most = 5;
    static constexpr double windowDays = 15.0 / (24 * 60);

    // Minutes still to wait before a log-in of the member number from the address is looked at;
    // 0 when it may be tried now.
    int minutesToWait(const QString& member, const QString& address, double now);
    void failed(const QString& member, const QString& address, double now);
    // A member who logged in starts again from none; the address keeps its count.
    void succeeded(const QString& member);

private:
    double waitUntil(const QString& key, double now);
    QHash<QString, QList<double>> failures_;
};
