#pragma once

#include "lights/lightlog.h"

#include <QDateTime>
#include <QList>
#include <QObject>

// What the relay line does, for those who follow it without driving it: the light schedule, the
// court plan's note of a lost line, the lamps of the other desks.
class RelayWatch : public QObject {
    Q_OBJECT
public:
    static RelayWatch& instance();

    // Since when writes to the line fail on the desk that holds it; invalid while it works.
    const QDateTime& lostSince() const { return lostSince_; }
    void setLost(bool lost);

signals:
    // Outputs whose light changed, and why.
    void switched(const QList<int>& outputs, LightLog::Cause cause);
    // This desk took the relay line at start-up (whether the port opened or not).
    void lineTaken();
    // The line was lost or is back.
    void lineChanged();
    // The module state this desk knows changed: by a switch here, or as the line's desk stored it.
    void modulesChanged();

private:
    RelayWatch() = default;
    QDateTime lostSince_;
};
