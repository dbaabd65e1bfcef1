#pragma once

#include <QDateTime>
#include <QObject>

class QSocketNotifier;

// A single-shot timer to a moment of the system's wall clock, not to a span of time: it fires at
// that moment also when the machine slept meanwhile, and tells when the system clock was set, so
// that whoever waits for a moment can count again. A Qt timer counts elapsed time instead and
// would fire an hour late after an hour of suspend.
class WallClockTimer : public QObject {
    Q_OBJECT
public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Replaces any moment set before; a moment already past fires at once.
    void startAt(const QDateTime& moment);
    void stop();
    bool isActive() const { return active_; }
    // The moment it waits for; invalid when stopped.
    const QDateTime& moment() const { return moment_; }

signals:
    void timeout();
    // The system clock was set while waiting; the timer is stopped.
    void clockSet();

private:
    void expired();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QDateTime moment_;
    bool active_ = false;
};
