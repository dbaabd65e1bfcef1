#pragma once

#include "reservations/reservationstore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Season bookings: the same quarters on the same weekday of every week from a first to a last
// date. Each date is an ordinary reservation with a number of its own, billed and listed as any
// other; the rows of all dates carry one series number, and the table Serie keeps who booked the
// series, its dates and weekday. An installation made before series has neither: every booking
// there is a single one.
namespace Series {

// A series runs at most this many weeks past its first date.
inline constexpr int mostWeeks = 53;

// Whether the installation keeps series: the table Serie and the field Reservierung.Seriennummer.
bool kept();

// The dates of a weekly series: the first date and the same weekday of every following week up
// to and including the last date. Nothing when the last date lies before the first or more than
// mostWeeks weeks after it.
std::vector<int> weeklyDates(int first, int last);
// Why the last date cannot end a series from first; empty when it can.
QString lastDateRefusal(int first, int last);
// The default last date of a series from first: twelve weeks on.
int defaultLastDate(int first);

// Of the dates, those on which any of the quarters is booked or whose court no longer exists, in
// order. The quarters' own day is not read: each date stands for itself.
std::vector<int> takenDates(const std::vector<int>& dates, const std::vector<Slot>& quarters);
// "2 of 7 dates are taken: 12 Jan 2027, 19 Jan 2027. Book the other dates ?"; where every date is
// taken, the sentence ends "No date is left to book." instead.
QString takenQuestion(const std::vector<int>& taken, std::size_t all);
// "Tuesday" for 3; 1 is Sunday.
QString weekdayName(int wochentag);
// A date as the desk reads it in these texts: "12 Jan 2027".
QString dateText(int datum);

int fNeueSeriennummer();

struct Stored {
    int seriennummer = 0;
    std::vector<int> reservierungsnummern; // one per date, in the order of the dates
};
// Books the booking's quarters on every date under one new series number, one reservation number
// per date, all dates or none. Numbers are drawn under the reservation number lock. The booking's
// own day is the series' first date only when it is among the dates. afterDate is told the
// count of dates stored so far.
Stored storeSeries(const NewReservation& booking, const std::vector<int>& dates,
                   const std::function<void(int stored)>& afterDate = {});

// A series as the list and the scheduler speak of it.
struct Info {
    int seriennummer = 0;
    QString reservierer;
    int vondatum = 0;
    int bisdatum = 0;
    int wochentag = 0; // 1 = Sunday ... 7 = Saturday
};
// Nothing for 0, the number of a single booking. Throws StoreError.
std::optional<Info> info(int seriennummer);
// The series of the lines that belong to one, by series number.
QHash<int, Info> infos(const QList<CourtReservation>& lines);
// "Tuesday 07:00 pm - 08:00 pm, 5 Oct 2027 to 19 Apr 2028": the tool tip of a series in the list.
QString describe(const Info& series, const CourtReservation& line);

// Cancels every date of the series from fromDay on: for each, the activity record of its
// reservation on the court (on its first court where it has none there), then its rows; all in
// one transaction. Earlier dates stay for billing and statistics. Returns the dates cancelled.
int cancelFrom(int seriennummer, int platz, int fromDay, double recorded);

} // namespace Series
