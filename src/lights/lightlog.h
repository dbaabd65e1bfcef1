#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// The record of every switch of a court light in Lichtprotokoll: when, which output and court, on
// or off, and why. It is what the light hours are counted from, so a switch is logged where it
// changes the module bytes, whoever asked for it.
namespace LightLog {

enum class Cause { Schedule, ByHand, Group, StartUp };
// As the log stores it: "schedule", "by hand", "group", "start-up".
QString text(Cause cause);

using Modules = std::array<quint8, 5>;

// The outputs (1 to 40) whose bit differs between the two module states.
QList<int> changedOutputs(const Modules& before, const Modules& after);

// A row for every output whose bit differs between the two module states, at the desk's now.
// An installation without the log keeps none; a store error is swallowed, as a switch never
// fails for its record.
void record(const Modules& before, const Modules& after, Cause cause);

// The cause the switches take while an instance lives; without one, a single output is switched
// by hand and a group or all outputs as a group.
class CauseScope {
public:
    explicit CauseScope(Cause cause);
    ~CauseScope();
    Q_DISABLE_COPY_MOVE(CauseScope)

    // The cause in force, or `otherwise` when no scope is open.
    static Cause current(Cause otherwise);

private:
    const Cause* outer_;
    Cause cause_;
};

} // namespace LightLog
