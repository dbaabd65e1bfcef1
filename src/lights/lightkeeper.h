#pragma once

#include "lights/lightlog.h"
#include "lights/lightschedule.h"
#include "lights/wallclocktimer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

// Lets the court lights follow the bookings on the desk that holds the relay line: waits for the
// next moment at which any court's light comes on or goes out (one timer, not a poll) and then
// switches every court that switches with its bookings into the state its schedule says, through
// fLichtEin and fLichtAus. So it does at the start, after the clock was set and whenever a booking,
// a cancellation or a court changes, here or on another desk. A light switched by hand or by a
// group keeps its state until that court's next boundary. On several desks it also carries out
// the light commands of the other desks and stores the module state for their lamps; on the other
// desks it takes that state in. A lost line is tried again every minute.
class LightKeeper : public QObject {
    Q_OBJECT
public:
    explicit LightKeeper(QObject* parent = nullptr);

    // Takes on the schedule, as the desk taking the relay line does; the lights are put into the
    // state of now at once.
    void start();
    bool isFollowing() const { return following_; }
    // The moment of the desk's clock the timer waits for; invalid before the start.
    const QDateTime& nextMoment() const { return next_; }
    // How often a lost line is tried again: once a minute, unless a test says otherwise.
    void setRetryInterval(int milliseconds);

signals:
    // After every look at the schedule.
    void followed();

private:
    void follow(LightLog::Cause cause);
    void followSoon(LightLog::Cause cause);
    void arm(LightSchedule::Second next);
    void changed(const QString& channel);
    void heardOthers(const QString& channel);
    void switched(const QList<int>& outputs, LightLog::Cause cause);
    void carryOutCommands();
    void storeModules();
    void lineChanged();

    WallClockTimer boundary_;
    QTimer soon_;
    QTimer commands_;
    QTimer mirror_;
    QTimer retry_;
    bool following_ = false;
    bool inFollow_ = false;
    LightLog::Cause soonCause_ = LightLog::Cause::Schedule;
    QDateTime next_;
    // Output → the moment its light was switched by hand or by a group.
    QHash<int, LightSchedule::Second> byHand_;
    // The outputs the schedule switched at its last look.
    QSet<int> followed_;
};
