/*
 * Wraps a Linux timerfd on the real-time clock as a single-shot timer to an absolute moment:
 * startAt arms it, a QSocketNotifier watches the descriptor for readability, and expired reads it,
 * stops the timer and emits either timeout or clockSet. When the descriptor cannot be created,
 * startAt does nothing and no signal is ever emitted, while stop still clears the moment and the
 * active flag.
 */
#include "lights/wallclocktimer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

WallClockTimer::WallClockTimer(QObject* parent)
    : QObject(parent)
    , fd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (fd_ < 0) {
        qWarning("The wall-clock timer cannot be made: %s", strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WallClockTimer::expired);
}

WallClockTimer::~WallClockTimer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockTimer::startAt(const QDateTime& moment)
{
    if (fd_ < 0)
        return;
    moment_ = moment;
    active_ = true;
    // A moment at or before the epoch becomes 1 ms, since an all-zero it_value would disarm the
    // timer rather than fire it; any past moment then fires at once.
    const qint64 ms = std::max<qint64>(moment.toMSecsSinceEpoch(), 1);
    itimerspec when{};
    when.it_value.tv_sec = time_t(ms / 1000);
    when.it_value.tv_nsec = long(ms % 1000) * 1000000L;
    // Absolute on the real-time clock, so a suspend does not delay it; and cancelled when someone
    // sets that clock, which the read below then reports.
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
        qWarning("The wall-clock timer cannot be set: %s", strerror(errno));
}

void WallClockTimer::stop()
{
    active_ = false;
    moment_ = QDateTime();
    if (fd_ < 0)
        return;
    const itimerspec never{};
    timerfd_settime(fd_, 0, &never, nullptr);
}

void WallClockTimer::expired()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    const bool clockWasSet = n < 0 && errno == ECANCELED;
    stop();
    if (clockWasSet)
        emit clockSet();
    else
        emit timeout();
}
