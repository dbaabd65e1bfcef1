/*
 * Reads and writes the Reservierung table, where each row is one quarter-hour on one court under a
 * reservation number. storeReservation draws the next number under a lock and appends one row per
 * chosen slot through appendReservation; cancelReservation logs a line to Aktivitaet and deletes
 * its number. The list readers fetch one distinct line per number and court, then fill in length
 * and first slot with a further query per line and, for a single day, the series number. Slots are
 * compared as the index Stunde*4+Viertelstunde-5, which is 0 for Stunde 1, Viertelstunde 1.
 */
#include "reservations/reservationstore.h"

#include "data/query.h"
#include "data/recordset.h"
#include "data/store.h"

#include <QHash>

#include <cmath>

int fNeueReservierungsnummer()
{
    // Prepared once and reused; the next number is the largest stored number plus 1.
    static Query q(QStringLiteral("select max(Reservierungsnummer) maxnummer from Reservierung"));
    q.open();
    const int number = q.field(0).asInteger() + 1;
    q.close();
    return number;
}

namespace {

void appendRow(RecordSet& rows, int datum, const Slot& slot, int number, const QString& name,
               int mitgliedsnummer, int prozente, int seriennummer)
{
    rows.append();
    rows.setField(QStringLiteral("Datum"), datum);
    rows.setField(QStringLiteral("Stunde"), slot.stunde);
    rows.setField(QStringLiteral("Viertelstunde"), slot.viertelstunde);
    rows.setField(QStringLiteral("Platz"), slot.platz);
    rows.setField(QStringLiteral("Reservierungsnummer"), number);
    rows.setField(QStringLiteral("Reservierer"), name);
    rows.setField(QStringLiteral("Mitgliedsnummer"), mitgliedsnummer);
    rows.setField(QStringLiteral("Prozente"), prozente);
    // Every new row starts unpaid.
    rows.setField(QStringLiteral("Bezahlt"), false);
    // A single booking leaves the field empty, and an installation made before series has none.
    if (seriennummer > 0)
        rows.setField(QStringLiteral("Seriennummer"), seriennummer);
    rows.post();
}

} // namespace

QString storedReservierer(const NewReservation& reservation)
{
    // The trimmed text is used only for the blank test; a name that is not blank is stored with
    // its surrounding blanks.
    return reservation.reservierer.trimmed().isEmpty() ? QStringLiteral("noname") : reservation.reservierer;
}

int storedProzente(const NewReservation& reservation)
{
    // nearbyint follows the current rounding mode, by default to nearest with halves to even: 12.5
    // stores 12, 13.5 stores 14.
    return int(std::nearbyint(reservation.prozente));
}

void appendReservation(RecordSet& rows, const NewReservation& reservation, int number, int seriennummer,
                       const std::function<void(int court)>& afterCourt)
{
    const QString name = storedReservierer(reservation);
    const int prozente = storedProzente(reservation);
    std::vector<Slot> chosen = reservation.selected;
    // A stable sort by court keeps each court's slots in the order they were chosen, so rows go in
    // court by court.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Slot& a, const Slot& b) { return a.platz < b.platz; });
    auto next = chosen.cbegin();
    for (int court = 1; court <= courtCount; ++court) {
        // One iterator walks the sorted slots, and each court takes the run carrying its number,
        // so afterCourt is called for every court 1 to courtCount, also for courts without a slot.
        for (; next != chosen.cend() && next->platz == court; ++next)
            appendRow(rows, reservation.datum, *next, number, name, reservation.mitgliedsnummer, prozente,
                      seriennummer);
        if (afterCourt)
            afterCourt(court);
    }
    // No slot may be dropped silently: a court outside the grid's twelve ends the save unstored.
    if (next != chosen.cend())
        throw StoreError(QStringLiteral("Court %1 cannot be booked.").arg(next->platz));
}

int storeReservation(const NewReservation& reservation, const std::function<void(int court)>& afterCourt)
{
    // Commit comes only after every row is appended, so an exception from appendReservation leaves
    // the transaction uncommitted.
    Store::Transaction transaction;
    // Another desk drawing a number at the same moment waits here until this booking is stored.
    Store::lockNumbers(QStringLiteral("reservation"));
    const int number = fNeueReservierungsnummer();
    RecordSet rows;
    // The where clause matches no row; the record set serves only to append to Reservierung.
    rows.openQuery(QStringLiteral("select * from Reservierung where 1=3"));
    appendReservation(rows, reservation, number, 0, afterCourt);
    rows.close();
    transaction.commit();
    return number;
}

void logAndDelete(const CourtReservation& line, double recorded)
{
    RecordSet log;
    log.openQuery(QStringLiteral("select * from Aktivitaet where 1 = 2"));
    log.append();
    log.setField(QStringLiteral("Aufzeichnung"), recorded);
    log.setField(QStringLiteral("Datum"), line.datum);
    log.setField(QStringLiteral("Reservierer"), line.reservierer);
    log.setField(QStringLiteral("Platz"), line.platz);
    // The log takes the start and length from the line as listed, not read again from the rows.
    log.setField(QStringLiteral("Startzeit"), startTimeText(line.start()));
    log.setField(QStringLiteral("Laufzeit"), line.dauer);
    log.post();
    log.close();
    // The delete matches on the number only, so it removes that number's rows on every court and
    // every day.
    Query remove(
        QStringLiteral("delete from Reservierung where Reservierungsnummer =:preservierungsnummer "));
    remove.setParam(QStringLiteral("preservierungsnummer"), line.reservierungsnummer);
    remove.exec();
}

void cancelReservation(const CourtReservation& line, double recorded)
{
    Store::Transaction transaction;
    logAndDelete(line, recorded);
    transaction.commit();
}

int purgeReservations(int today, int days)
{
    Query purge(QStringLiteral("delete from Reservierung where Datum < :pdatum"));
    // With today 1000 and days 30, rows of day 969 and earlier go, and day 970 stays.
    purge.setParam(QStringLiteral("pdatum"), today - days);
    return purge.exec();
}

CourtReservationSpan courtReservationSpan(int datum, int reservierungsnummer, int platz)
{
    static Query detail(
        QStringLiteral("select count(Viertelstunde) viertelstunden, min(Stunde*4+Viertelstunde-5) "
                       "erstes from Reservierung "
                       "where Datum=:pdatum and Reservierungsnummer=:pnummer and Platz=:pplatz"));
    detail.setParam(QStringLiteral("pdatum"), datum);
    detail.setParam(QStringLiteral("pnummer"), reservierungsnummer);
    detail.setParam(QStringLiteral("pplatz"), platz);
    detail.open();
    CourtReservationSpan span;
    span.dauer = detail.field(0).asInteger();
    // first is the earliest quarter's index; for example, 37 gives Stunde 37/4+1 = 10 and
    // Viertelstunde 37%4+1 = 2, and 10*4+2-5 = 37.
    const int first = detail.field(1).asInteger();
    span.stunde = first / 4 + 1;
    span.viertelstunde = first % 4 + 1;
    detail.close();
    return span;
}

void readSpan(CourtReservation& line)
{
    const CourtReservationSpan span = courtReservationSpan(line.datum, line.reservierungsnummer, line.platz);
    line.dauer = span.dauer;
    line.stunde = span.stunde;
    line.viertelstunde = span.viertelstunde;
}

namespace {

// Length and first slot of each line, from the rows of its day, number and court.
QList<CourtReservation> withLengths(Query& lines, bool hasBezahlt)
{
    QList<CourtReservation> out;
    for (; !lines.eof(); lines.next()) {
        CourtReservation r;
        r.reservierer = lines.field(QStringLiteral("Reservierer")).asString();
        r.datum = lines.field(QStringLiteral("Datum")).asInteger();
        r.reservierungsnummer = lines.field(QStringLiteral("Reservierungsnummer")).asInteger();
        r.platz = lines.field(QStringLiteral("Platz")).asInteger();
        // The range query has no Bezahlt column, so its caller passes false, and every one of its
        // lines reads unpaid without touching that field.
        r.bezahlt = hasBezahlt && lines.field(QStringLiteral("Bezahlt")).asBoolean();
        out << r;
    }
    lines.close();
    for (CourtReservation& r : out)
        readSpan(r);
    return out;
}

// The series of each line of one day, where the installation keeps series.
void withSeries(QList<CourtReservation>& lines, int datum)
{
    // An empty list skips the query, and an installation without the Seriennummer column leaves
    // every line's series number at 0.
    if (lines.isEmpty() || !Store::hasField(QStringLiteral("Reservierung"), QStringLiteral("Seriennummer")))
        return;
    Query series(QStringLiteral("select distinct Reservierungsnummer, Seriennummer from Reservierung "
                                "where Datum = :pdatum and Seriennummer is not null"));
    series.setParam(QStringLiteral("pdatum"), datum);
    QHash<int, int> byNumber;
    for (series.open(); !series.eof(); series.next())
        byNumber.insert(series.field(0).asInteger(), series.field(1).asInteger());
    series.close();
    for (CourtReservation& line : lines)
        line.seriennummer = byNumber.value(line.reservierungsnummer);
}

} // namespace

QList<CourtReservation> courtReservationsOfDay(int datum, int vonPlatz, int bisPlatz, ListOrder order)
{
    static Query byReservator(
        QStringLiteral("select distinct Reservierer,Datum,Reservierungsnummer,Platz,Bezahlt from "
                       "Reservierung where "
                       "Datum =:pdatum  and Platz  between :pvonplatz and :pbisplatz order by "
                       "Datum,Reservierer,Reservierungsnummer,Platz"));
    static Query byCourt(
        QStringLiteral("select distinct Reservierer,Datum,Reservierungsnummer,Platz,Bezahlt from "
                       "Reservierung where "
                       "Datum =:pdatum   and Platz  between :pvonplatz and :pbisplatz order by "
                       "Datum,Platz,Reservierer,Reservierungsnummer"));
    // The two statements differ only in their ordering; each is prepared once and given new
    // parameters on every call.
    Query& q = order == ListOrder::byReservator ? byReservator : byCourt;
    q.setParam(QStringLiteral("pdatum"), datum);
    q.setParam(QStringLiteral("pvonplatz"), vonPlatz);
    q.setParam(QStringLiteral("pbisplatz"), bisPlatz);
    q.open();
    QList<CourtReservation> lines = withLengths(q, true);
    withSeries(lines, datum);
    return lines;
}

QList<CourtReservation> courtReservationsOfRange(int von, int bis, int vonPlatz, int bisPlatz)
{
    static Query q(QStringLiteral(
        "select distinct Reservierer,Datum,Reservierungsnummer,Platz from Reservierung where "
        "Datum between :pvondatum  and :pbisdatum  and Platz  between :pvonplatz and :pbisplatz "
        "order by Datum,Platz,Reservierer,Reservierungsnummer"));
    q.setParam(QStringLiteral("pvondatum"), von);
    q.setParam(QStringLiteral("pbisdatum"), bis);
    q.setParam(QStringLiteral("pvonplatz"), vonPlatz);
    q.setParam(QStringLiteral("pbisplatz"), bisPlatz);
    q.open();
    // Unlike the day list, this leaves bezahlt false and the series number 0 on every line.
    return withLengths(q, false);
}
