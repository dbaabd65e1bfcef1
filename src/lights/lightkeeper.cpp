/*
 * Keeps the relay outputs in step with the courts' schedule: each follow() pass reads the courts
 * around today, works out each output's wanted state, leaves outputs switched by hand alone until
 * a schedule boundary passes, hands the differences to fLichterSetzen, and arms a wall-clock timer
 * for the next boundary. Passes run only after start(), which follows the line being taken, and
 * they are deferred through single-shot timers while a relay frame, another pass or a store
 * transaction is under way. Changes to reservations or tables start a pass. Light commands heard
 * from other desks are carried out by the following desk; other desks re-read the module states,
 * and a shared store gets this desk's module states mirrored after each switch.
 */
#include "lights/lightkeeper.h"

#include "data/changes.h"
#include "data/daycount.h"
#include "data/deskclock.h"
#include "data/session.h"
#include "data/store.h"
#include "lights/lightline.h"
#include "lights/relays.h"
#include "lights/relaywatch.h"
#include "lights/scheduledcourts.h"

#include <algorithm>

namespace {

using LightSchedule::Second;

constexpr Second secondsPerDay = 24 * 60 * 60;
// While the store cannot be read, the schedule is looked at again after this long.
constexpr int storeRetryMs = 10000;
// While a switch waits between its bytes, what follows waits this long before it looks again.
constexpr int busyRetryMs = 5;

// outputBit() gives a module counted from 1 and a bit mask, and module 1 is element 0 of
// Modulzustand.
bool isOn(int anschluss)
{
    const auto [module, mask] = Relays::outputBit(anschluss);
    return (Session::Modulzustand[std::size_t(module - 1)] & mask) != 0;
}

Second now()
{
    // The desk's clock, in schedule seconds, which may differ from the system clock.
    return LightSchedule::secondOf(DayCount::now());
}

} // namespace

LightKeeper::LightKeeper(QObject* parent)
    : QObject(parent)
{
    // The three single-shot timers let repeated requests within one turn of the event loop run
    // once. retry_ repeats every 60 s unless setRetryInterval() changes it.
    soon_.setSingleShot(true);
    commands_.setSingleShot(true);
    mirror_.setSingleShot(true);
    retry_.setInterval(60000);
    connect(&soon_, &QTimer::timeout, this, [this] { follow(soonCause_); });
    connect(&commands_, &QTimer::timeout, this, &LightKeeper::carryOutCommands);
    connect(&mirror_, &QTimer::timeout, this, &LightKeeper::storeModules);
    // A retry is skipped while a switch is between its bytes; the next tick tries again.
    connect(&retry_, &QTimer::timeout, this, [] {
        if (!Relays::busy())
            Relays::retryLine();
    });
    connect(&boundary_, &WallClockTimer::timeout, this, [this] { follow(LightLog::Cause::Schedule); });
    // A changed system clock may skip a boundary or move one far off, so the schedule is looked at
    // again at once.
    connect(&boundary_, &WallClockTimer::clockSet, this, [this] { follow(LightLog::Cause::Schedule); });
    connect(&DeskClock::instance(), &DeskClock::set, this, [this] { followSoon(LightLog::Cause::Schedule); });
    RelayWatch& watch = RelayWatch::instance();
    connect(&watch, &RelayWatch::lineTaken, this, &LightKeeper::start);
    connect(&watch, &RelayWatch::switched, this, &LightKeeper::switched);
    connect(&watch, &RelayWatch::lineChanged, this, &LightKeeper::lineChanged);
    ChangeListener& listener = ChangeListener::instance();
    // written carries this desk's own changes, and heard those of other desks; only heard ones
    // reach heardOthers().
    connect(&listener, &ChangeListener::written, this, [this](const QString& channel) { changed(channel); });
    connect(&listener, &ChangeListener::heard, this, [this](const QString& channel) {
        changed(channel);
        heardOthers(channel);
    });
}

void LightKeeper::setRetryInterval(int milliseconds)
{
    retry_.setInterval(milliseconds);
}

void LightKeeper::start()
{
    // Runs once: later lineTaken signals change nothing.
    if (following_)
        return;
    following_ = true;
    if (Store::sharedByDesks()) {
        try {
            // The desk keeps going without the role and drives its own port anyway.
            if (!Store::holdRole(QString::fromLatin1(LightLine::role)))
                qWarning("Another desk holds the relay line as well; both drive their own port.");
            // Commands given before this desk took the line found no holder and were refused.
            LightLine::dropCommands();
            LightLine::storeModules();
        } catch (const StoreError&) {
            // The server is away; the first change heard after it is back brings this up to date.
        }
    }
    // Starts or stops the line retry to match the line's state before the first pass.
    lineChanged();
    follow(LightLog::Cause::StartUp);
}

void LightKeeper::followSoon(LightLog::Cause cause)
{
    if (!following_)
        return;
    // A start-up still pending outranks the schedule in the log.
    if (!soon_.isActive() || cause == LightLog::Cause::StartUp)
        soonCause_ = cause;
    // A zero delay defers the pass to the event loop, so several calls made together cause one
    // pass.
    soon_.start(0);
}

void LightKeeper::follow(LightLog::Cause cause)
{
    if (!following_)
        return;
    // Never a frame in the middle of another, nor a look at tables this desk is writing.
    if (inFollow_ || Relays::busy() || Store::inTransaction()) {
        // The latest cause replaces any waiting one.
        soonCause_ = cause;
        soon_.start(busyRetryMs);
        return;
    }
    inFollow_ = true;
    const Second moment = now();
    // The default wait runs to the next midnight, so a new day's schedule is read even if nothing
    // changes today: moment 100000 gives (1 + 1) * 86400 = 172800.
    Second next = (moment / secondsPerDay + 1) * secondsPerDay;
    try {
        const auto courts = LightSchedule::courtsAround(DayCount::today());
        const auto outputs = LightSchedule::outputSpans(courts);
        // The scope covers all switching in this pass, which is done under `cause`.
        const LightLog::CauseScope scope(cause);
        // The light of a court destroyed goes out with it, unless another court still has the output.
        QSet<int> withCourt;
        for (const auto& [number, court] : courts)
            withCourt.insert(court.anschluss);
        std::map<int, bool> changes;
        // followed_ still holds the last pass's outputs: one no court now names is switched off if
        // it burns.
        for (const int anschluss : std::as_const(followed_))
            if (!withCourt.contains(anschluss) && isOn(anschluss))
                changes[anschluss] = false;
        followed_.clear();
        for (const auto& [anschluss, spans] : outputs) {
            followed_.insert(anschluss);
            const LightSchedule::State state = LightSchedule::stateAt(spans, moment);
            // Only a change still ahead can bring the next pass forward.
            if (state.nextChange > moment)
                next = std::min(next, state.nextChange);
            const auto hand = byHand_.find(anschluss);
            if (hand != byHand_.end()) {
                // An output switched by hand keeps its state until a schedule boundary lies
                // between the hand switch and now; then the hand entry goes and the schedule rules
                // again.
                if (!LightSchedule::boundaryBetween(spans, hand.value(), moment))
                    continue;
                byHand_.erase(hand);
            }
            // Only outputs whose state differs are switched, so a pass with nothing to do sends
            // nothing.
            if (isOn(anschluss) != state.on)
                changes[anschluss] = state.on;
        }
        fLichterSetzen(changes);
        // Switching takes its time: a boundary passed meanwhile is taken at once.
        arm(next);
    } catch (const StoreError&) {
        // When the store cannot be read, the pass retries in 10 s under the same cause; arm() is
        // not reached, so the boundary timer keeps its old target.
        soonCause_ = cause;
        soon_.start(storeRetryMs);
    }
    // Cleared on both paths, and followed() is emitted even after a failed pass.
    inFollow_ = false;
    emit followed();
}

void LightKeeper::arm(Second next)
{
    next_ = LightSchedule::momentOf(next);
    // next_ is kept as a desk clock moment; the timer is started at that moment shifted back by
    // the desk clock's offset from the system clock.
    boundary_.startAt(next_.addMSecs(-DayCount::offsetFromSystemClock()));
}

void LightKeeper::changed(const QString& channel)
{
    // Only these two channels change what the schedule asks for.
    if (channel == QLatin1String(Changes::reservierung) || channel == QLatin1String(Changes::tische))
        followSoon(LightLog::Cause::Schedule);
}

void LightKeeper::heardOthers(const QString& channel)
{
    if (channel != QLatin1String(Changes::licht))
        return;
    // The desk following the line carries out the commands; commands_ gathers several
    // notifications into one run.
    if (following_) {
        commands_.start(0);
        return;
    }
    try {
        // A desk not following reads the module states from the store and emits modulesChanged
        // only when readModules() reports a change.
        if (Store::sharedByDesks() && LightLine::readModules())
            emit RelayWatch::instance().modulesChanged();
    } catch (const StoreError&) {
    }
}

void LightKeeper::switched(const QList<int>& outputs, LightLog::Cause cause)
{
    if (!following_)
        return;
    // Only switches with these two causes record a moment, which follow() then compares with the
    // schedule's boundaries.
    if (cause == LightLog::Cause::ByHand || cause == LightLog::Cause::Group) {
        const Second moment = now();
        for (const int anschluss : outputs)
            byHand_.insert(anschluss, moment);
    }
    // With a shared store the module states are mirrored once the event loop resumes.
    if (Store::sharedByDesks())
        mirror_.start(0);
}

void LightKeeper::carryOutCommands()
{
    // Waits on the same conditions as follow(), so commands never cut into a frame or a pass.
    if (Relays::busy() || inFollow_ || Store::inTransaction()) {
        commands_.start(busyRetryMs);
        return;
    }
    try {
        LightLine::carryOutCommands();
    } catch (const StoreError&) {
    }
}

void LightKeeper::storeModules()
{
    // Deferred while a transaction is open, so the mirror is written outside it.
    if (Store::inTransaction()) {
        mirror_.start(busyRetryMs);
        return;
    }
    try {
        LightLine::storeModules();
    } catch (const StoreError&) {
    }
}

void LightKeeper::lineChanged()
{
    // The retry runs only while the line is followed and lost; start() is skipped while active, so
    // a running retry keeps its rhythm.
    if (following_ && RelayWatch::instance().lostSince().isValid()) {
        if (!retry_.isActive())
            retry_.start();
    } else {
        retry_.stop();
    }
}
