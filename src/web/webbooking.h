#pragma once

#include "reservations/occupancy.h"
#include "web/webrules.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What a member does on the web page, on the same reservation model as the desk: the week's free
// and taken quarters of one court type (never a name), booking consecutive quarters on one court
// under the rules, his own coming bookings and cancelling them. A web booking writes the rows a
// member booking at the desk writes, in one transaction, and the desks hear of it at once.
namespace WebBooking {

struct Member {
    int mitgliedsnummer = 0;
    QString nachname;
    QString vorname;
    double rabatt = 0;
};
// Throws StoreError.
std::optional<Member> member(int mitgliedsnummer);

struct CourtType {
    int typNr = 0;
    QString name;
};

// The seven days from today of one court type, one row per quarter within the online hours, one
// column per court of that type bookable online.
struct Week {
    QList<CourtType> types; // of the courts bookable online
    int typNr = 0;          // the type shown
    std::vector<int> days;
    std::vector<int> courts;
    int firstQuarter = 0; // of the day, 0 = 00:00
    int lastQuarter = 0;
    OccupancyGrid occupancy;
    double now = 0;
    WebRules::Rules rules; // as they stood when the week was read
    // Booked, or begun already.
    bool isTaken(int datum, int platz, int quarter) const;
};
// typNr 0 or an unknown one shows the first type. Throws StoreError.
Week week(int typNr, double now);

struct Request {
    int datum = 0;
    int platz = 0;
    int firstQuarter = 0; // of the day, 0 = 00:00
    int quarters = 1;
};
// Books the request for the member; returns the new reservation number, or why not in a sentence.
struct Outcome {
    int reservierungsnummer = 0;
    QString refusal;
};
// Throws StoreError for a failure of the store itself.
Outcome book(const Member& member, const Request& request, double now);

struct Booking {
    int reservierungsnummer = 0;
    int datum = 0;
    int platz = 0;
    double begin = 0;
    double end = 0;
    bool cancellable = false; // the deadline has not passed
};
// The member's reservations from now on, in time order. Throws StoreError.
std::vector<Booking> mine(int mitgliedsnummer, double now);

enum class Cancelled { Done, NotYours, TooLate };
// Cancels the member's own reservation, writing the activity record as the desk does.
Cancelled cancel(int mitgliedsnummer, int reservierungsnummer, double now);

// The hall's board: every court with what it does now and when it is next free.
struct CourtNow {
    int platz = 0;
    QString state;    // "free", "playing until 19:00", "booked from 18:30"
    QString nextFree; // "now", "18:00", or "not today"
};
std::vector<CourtNow> board(double now);

// "18:00" for quarter 72 of a day.
QString quarterText(int quarter);

} // namespace WebBooking
