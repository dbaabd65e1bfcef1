/*
 * Serves the member web pages from the desk's reservation tables. week builds the seven-day grid
 * for one court type from the online courts and a cached occupancy. book checks a request against
 * WebRules and the current rows before storeReservation writes it. mine and cancel list and
 * withdraw a member's own reservations under the cancelling deadline, and board tells each court's
 * state at this moment. Time is a day count with the time of day as its fraction, and a quarter is
 * numbered from 0 at 00:00; slotOf turns it into a Slot's 1-based hour and quarter.
 */
#include "web/webbooking.h"

#include "data/changes.h"
#include "data/daycount.h"
#include "data/query.h"
#include "data/store.h"
#include "reservations/reservationstore.h"
#include "reservations/slots.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace WebBooking {

namespace {

constexpr int quartersPerDay = slotsPerDay;

// The store's connection the kept week was read on: another one may have missed changes.
int& keptGeneration()
{
    static int generation = -1;
    return generation;
}

Slot slotOf(int platz, int quarter)
{
    // Quarter 73 gives hour 19, quarter 2. The store counts both from 1, so quarter 0 is hour 1,
    // quarter 1.
    return Slot{quarter / 4 + 1, quarter % 4 + 1, platz};
}

double startOf(int datum, int quarter)
{
    // Adds the quarter's share of a day to the day count, so it compares directly with now.
    return datum + quarter / double(quartersPerDay);
}

// The online courts with their types, by court number.
struct OnlineCourt {
    int platz;
    int typNr;
    QString typ;
};
QList<OnlineCourt> onlineCourts()
{
    // Courts switched off in WebRules are left out; the table query then adds each remaining
    // court's type.
    QSet<int> online;
    for (const WebRules::Court& c : WebRules::courts())
        if (c.online)
            online.insert(c.platz);
    QList<OnlineCourt> out;
    // The left join keeps a court whose TypNr has no Tischfarben row, just without a type name.
    Query rows(QStringLiteral("select Tische.Tischnummer, Tische.TypNr, Tischfarben.Tischtyp from Tische "
                              "left join Tischfarben on Tischfarben.TypNr = Tische.TypNr "
                              "where Tische.Tischnummer between 1 and 12 order by Tische.Tischnummer"));
    for (rows.open(); !rows.eof(); rows.next())
        if (online.contains(rows.field(0).asInteger()))
            out << OnlineCourt{rows.field(0).asInteger(), rows.field(1).asInteger(),
                               rows.field(2).asString()};
    rows.close();
    return out;
}

// The occupancy of the seven days the week page shows. Where the store tells of every change (the
// desks' server), it is read once and kept until a booking or a court changes, here or at a desk;
// a booking itself is always checked against the rows as they stand. On SQLite a desk in another
// program tells nothing: the days are read for every page.
OccupancyGrid weekOccupancy(int today)
{
    // Lives for the whole run of the program. listening marks the change handlers as connected,
    // the handlers clear valid, and von is the first day that was read.
    struct Kept {
        bool listening = false;
        bool valid = false;
        int von = 0;
        OccupancyGrid grid;
    };
    static Kept kept;
    // Without change notices, a kept grid could miss bookings made at other desks.
    if (!Store::sharedByDesks())
        return fBelegung(today, today + 6);
    if (!kept.listening) {
        // Any reservation or court change, whether heard from another desk or written here, makes
        // the next page read again.
        const auto drop = [](const QString& channel) {
            if (channel == QLatin1String(Changes::reservierung) || channel == QLatin1String(Changes::tische))
                kept.valid = false;
        };
        QObject::connect(&ChangeListener::instance(), &ChangeListener::heard, drop);
        QObject::connect(&ChangeListener::instance(), &ChangeListener::written, drop);
        // Connected only once, so the handlers do not pile up with each page.
        kept.listening = true;
    }
    // Read again when a change arrived, a new day began, or the store's connection changed since
    // the grid was read.
    if (!kept.valid || kept.von != today || Store::generation() != keptGeneration()) {
        kept.grid = fBelegung(today, today + 6);
        kept.von = today;
        kept.valid = true;
        keptGeneration() = Store::generation();
    }
    // Returned by value, so each Week holds its own copy.
    return kept.grid;
}

} // namespace

QString quarterText(int quarter)
{
    // Quarter 73 gives "18:15": quarter / 4 is the hour, and the remainder times 15 gives the
    // minutes.
    return QStringLiteral("%1:%2")
        .arg(quarter / 4, 2, 10, QLatin1Char('0'))
        .arg(quarter % 4 * 15, 2, 10, QLatin1Char('0'));
}

std::optional<Member> member(int mitgliedsnummer)
{
    Query row(
        QStringLiteral("select Nachname, Vorname, Rabatt from Mitglieder where Mitgliedsnummer = :pnummer"));
    row.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    row.open();
    // No row means the register holds no such member.
    if (row.eof())
        return std::nullopt;
    Member m{mitgliedsnummer, row.field(0).asString().trimmed(), row.field(1).asString().trimmed(),
             row.field(2).asFloat()};
    row.close();
    return m;
}

bool Week::isTaken(int datum, int platz, int quarter) const
{
    // A free quarter whose start lies before now also counts as taken, so the page never offers a
    // time already begun.
    return startOf(datum, quarter) < now || occupancy.at(datum, slotOf(platz, quarter)) != Belegung::frei;
}

Week week(int typNr, double now)
{
    const WebRules::Rules rules = WebRules::load();
    Week w;
    w.now = now;
    const QList<OnlineCourt> courts = onlineCourts();
    // One CourtType per TypNr, however many online courts share it.
    for (const OnlineCourt& c : courts)
        if (std::none_of(w.types.cbegin(), w.types.cend(),
                         [&](const CourtType& t) { return t.typNr == c.typNr; }))
            w.types << CourtType{c.typNr, c.typ};
    std::sort(w.types.begin(), w.types.end(),
              [](const CourtType& a, const CourtType& b) { return a.typNr < b.typNr; });
    // The requested type wins only when it is one of the online types. A typNr of 0 or an unknown
    // number falls back to the first type, and to 0 when there are no online courts.
    w.typNr = w.types.isEmpty() ? 0 : w.types.first().typNr;
    for (const CourtType& t : std::as_const(w.types))
        if (t.typNr == typNr)
            w.typNr = typNr;
    // The court numbers keep the order onlineCourts read them in.
    for (const OnlineCourt& c : courts)
        if (c.typNr == w.typNr)
            w.courts.push_back(c.platz);
    const int today = int(std::floor(now));
    for (int d = 0; d < 7; ++d)
        w.days.push_back(today + d);
    // erste 7 and letzte 22 give quarters 28 to 87; quarter 87 starts at 21:45 and ends at 22:00.
    w.firstQuarter = rules.erste * 4;
    w.lastQuarter = rules.letzte * 4 - 1;
    // The grid covers all seven days and every court, not only the type shown.
    w.occupancy = weekOccupancy(today);
    w.rules = rules;
    return w;
}

Outcome book(const Member& member, const Request& request, double now)
{
    const WebRules::Rules rules = WebRules::load();
    const int today = int(std::floor(now));
    if (request.quarters < 1)
        return {0, QStringLiteral("Please book at least one quarter.")};
    // Before any arithmetic on them: the numbers come from a form anyone can send.
    if (request.quarters > rules.viertelstunden)
        return {0, QStringLiteral("A member can book at most %1 quarters a day.").arg(rules.viertelstunden)};
    // Allowed days run from today to today + tage - 1; tage 3 allows today, tomorrow and the day
    // after.
    if (request.datum < today || request.datum >= today + rules.tage)
        return {
            0,
            rules.tage == 1
                ? QStringLiteral("Courts can be booked for today only.")
                : QStringLiteral("Courts can be booked from today up to %1 days ahead.").arg(rules.tage - 1)};
    // The whole span must fit the online hours. With letzte 22, a start at quarter 86 for 3
    // quarters ends at 89, past 88, and is refused.
    if (request.firstQuarter < rules.erste * 4 || request.firstQuarter > rules.letzte * 4 - 1 ||
        request.firstQuarter + request.quarters > rules.letzte * 4)
        return {0, QStringLiteral("Courts can be booked online from %1 to %2 only.")
                       .arg(quarterText(rules.erste * 4), quarterText(rules.letzte * 4))};
    // Checked against the real time, so quarters that have already passed today cannot be booked.
    if (startOf(request.datum, request.firstQuarter) < now)
        return {0, QStringLiteral("That time has already begun.")};
    const int last = request.firstQuarter + request.quarters - 1;
    bool online = false;
    // WebRules::courts lists only courts 1 to 12 found in the table, so any other number is
    // refused here too.
    for (const WebRules::Court& c : WebRules::courts())
        online = online || (c.platz == request.platz && c.online);
    if (!online)
        return {0, QStringLiteral("Court %1 cannot be booked online.").arg(request.platz)};

    NewReservation reservation;
    reservation.datum = request.datum;
    // Last name, two blanks and first name, cut to 30 characters.
    reservation.reservierer = (member.nachname + QStringLiteral("  ") + member.vorname).left(30);
    reservation.mitgliedsnummer = member.mitgliedsnummer;
    reservation.prozente = member.rabatt;
    for (int q = request.firstQuarter; q <= last; ++q)
        reservation.selected.push_back(slotOf(request.platz, q));

    // Each booked quarter is its own row (mine groups them back into spans), so this count is
    // compared with the daily quarter limit.
    Query already(QStringLiteral("select count(*) from Reservierung where Datum = :pdatum and "
                                 "Mitgliedsnummer = :pnummer"));
    already.setParam(QStringLiteral("pdatum"), request.datum);
    already.setParam(QStringLiteral("pnummer"), member.mitgliedsnummer);
    already.open();
    const int booked = already.field(0).asInteger();
    already.close();
    if (booked + request.quarters > rules.viertelstunden)
        return {
            0, QStringLiteral("A member can book at most %1 quarters a day; you have %2 on that day already.")
                   .arg(rules.viertelstunden)
                   .arg(booked)};
    // Read fresh rather than from the week cache, so the check sees the rows as they stand now.
    const OccupancyGrid day = fBelegung(request.datum, request.datum);
    for (const Slot& s : reservation.selected)
        if (day.at(request.datum, s) != Belegung::frei)
            return {0, QStringLiteral("Court %1 is taken at %2 on that day. Please choose another time.")
                           .arg(request.platz)
                           .arg(quarterText((s.stunde - 1) * 4 + s.viertelstunde - 1))};
    // storeReservation may still refuse when a quarter is taken between this read and the write.
    try {
        return {storeReservation(reservation), {}};
    } catch (const StoreError& e) {
        // Another desk or member booked one of the quarters since they were read: the quarter key
        // refused the whole booking.
        const OccupancyGrid now = fBelegung(request.datum, request.datum);
        for (const Slot& s : reservation.selected)
            if (now.at(request.datum, s) != Belegung::frei)
                return {0, QStringLiteral(
                               "Court %1 was booked by someone else a moment ago. Please choose another "
                               "time.")
                               .arg(request.platz)};
        // If every quarter is still free, the failure had another cause, so the StoreError passes
        // on to the caller.
        throw;
    }
}

std::vector<Booking> mine(int mitgliedsnummer, double now)
{
    const WebRules::Rules rules = WebRules::load();
    std::vector<Booking> out;
    // Stunde*4+Viertelstunde-5 turns the 1-based hour and quarter back into the day's quarter
    // number: hour 19, quarter 2 gives 73. Grouping by date and court gives one Booking for each
    // court and day of a reservation.
    Query rows(
        QStringLiteral("select Reservierungsnummer, Datum, Platz, min(Stunde*4+Viertelstunde-5), "
                       "max(Stunde*4+Viertelstunde-5) from Reservierung where Mitgliedsnummer = :pnummer and "
                       "Datum >= :pheute group by Reservierungsnummer, Datum, Platz"));
    rows.setParam(QStringLiteral("pnummer"), mitgliedsnummer);
    rows.setParam(QStringLiteral("pheute"), std::floor(now));
    for (rows.open(); !rows.eof(); rows.next()) {
        Booking b;
        b.reservierungsnummer = rows.field(0).asInteger();
        b.datum = rows.field(1).asInteger();
        b.platz = rows.field(2).asInteger();
        b.begin = startOf(b.datum, rows.field(3).asInteger());
        // The end is the start of the quarter after the last one.
        b.end = startOf(b.datum, rows.field(4).asInteger() + 1);
        // With stornostunden 24, a booking can be cancelled only while its start is at least a
        // whole day away.
        b.cancellable = b.begin - now >= rules.stornostunden / 24.0;
        // Bookings already over today are dropped; one still running stays, with cancellable
        // false.
        if (b.end > now)
            out.push_back(b);
    }
    rows.close();
    // Bookings with the same start are ordered by court number.
    std::sort(out.begin(), out.end(), [](const Booking& a, const Booking& b) {
        return std::tie(a.begin, a.platz) < std::tie(b.begin, b.platz);
    });
    return out;
}

Cancelled cancel(int mitgliedsnummer, int reservierungsnummer, double now)
{
    Query rows(QStringLiteral("select Reservierer, Datum, Platz, Mitgliedsnummer from Reservierung "
                              "where Reservierungsnummer = :pnummer order by Platz"));
    rows.setParam(QStringLiteral("pnummer"), reservierungsnummer);
    rows.open();
    // Ownership is judged by the first row, the lowest court. An unknown reservation number also
    // answers NotYours.
    if (rows.eof() || rows.field(3).asInteger() != mitgliedsnummer)
        return Cancelled::NotYours;
    CourtReservation line;
    line.reservierungsnummer = reservierungsnummer;
    line.reservierer = rows.field(0).asString();
    line.datum = rows.field(1).asInteger();
    line.platz = rows.field(2).asInteger();
    rows.close();
    // The start compared below is what readSpan leaves in line.
    readSpan(line);
    // Less than stornostunden hours left, counted as a fraction of a day, is TooLate; exactly at
    // the deadline, cancelling still works.
    if (line.start() - now < WebRules::load().stornostunden / 24.0)
        return Cancelled::TooLate;
    cancelReservation(line, now);
    return Cancelled::Done;
}

std::vector<CourtNow> board(double now)
{
    const int today = int(std::floor(now));
    // The quarter now running, counted from 0 at midnight.
    const int current = int(std::floor((now - today) * quartersPerDay));
    const OccupancyGrid day = fBelegung(today, today);
    std::vector<CourtNow> out;
    // Lists every court 1 to 12 in the table, whether bookable online or not.
    Query courts(QStringLiteral("select Tischnummer from Tische where Tischnummer between 1 and 12 "
                                "order by Tischnummer"));
    for (courts.open(); !courts.eof(); courts.next()) {
        CourtNow c;
        c.platz = courts.field(0).asInteger();
        const auto taken = [&](int q) { return day.at(today, slotOf(c.platz, q)) != Belegung::frei; };
        // While the court is taken, scan forward to the first free quarter, which ends the play
        // and is the next free time. If it stays taken to the end of the day, nextFree reads "not
        // today".
        if (taken(current)) {
            int q = current;
            while (q < quartersPerDay && taken(q))
                ++q;
            c.state = QStringLiteral("playing until %1").arg(quarterText(q));
            c.nextFree = q < quartersPerDay ? quarterText(q) : QStringLiteral("not today");
        } else {
            // While the court is free, scan forward to the first taken quarter, where the next
            // booking starts; if none is left today, the state reads "free".
            int q = current;
            while (q < quartersPerDay && !taken(q))
                ++q;
            c.state = q < quartersPerDay ? QStringLiteral("booked from %1").arg(quarterText(q))
                                         : QStringLiteral("free");
            c.nextFree = QStringLiteral("now");
        }
        out.push_back(c);
    }
    courts.close();
    return out;
}

} // namespace WebBooking
