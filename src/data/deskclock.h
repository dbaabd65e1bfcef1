#pragma once

#include <QObject>

// Tells when the desk's clock was set (DayCount::setCurrentMoment): what waits for a moment of
// that clock must count again.
class DeskClock : public QObject {
    Q_OBJECT
public:
    static DeskClock& instance();

signals:
    void set();

private:
    DeskClock() = default;
};
