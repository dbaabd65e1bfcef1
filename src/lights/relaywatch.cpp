/*
 * Keeps one shared watch and records when the relay line was lost, signalling only real changes.
 */
#include "lights/relaywatch.h"

#include "data/daycount.h"

RelayWatch& RelayWatch::instance()
{
    static RelayWatch watch;
    return watch;
}

void RelayWatch::setLost(bool lost)
{
    if (lost == lostSince_.isValid())
        return;
    lostSince_ = lost ? DayCount::currentMoment() : QDateTime();
    emit lineChanged();
}
