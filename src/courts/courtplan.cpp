/*
 * Holds the court plan's logic that needs no widgets. It answers whether a court is played now and
 * whether a finished reservation still waits for its bill, using two statements prepared once and
 * re-run per court. It formats the start and running times, keeps a dragged tile inside the
 * window, builds each tile's colour, picture and type name from the Tische and Tischfarben tables,
 * writes tile places back to Tische, and switches a court's light through its stored output. Times
 * are day counts: the whole part is the date and the fraction is the time of day.
 */
#include "courts/courtplan.h"

#include "data/calculations.h"
#include "data/daycount.h"
#include "data/query.h"
#include "data/recordset.h"
#include "data/store.h"
#include "data/storedcolour.h"
#include "lights/lightline.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace CourtPlan {

// Shared between wirdGespielt, which sets it, and tileTimes, which reads it right after; another
// played-now check in between would change whose start time a tile shows.
int aktuelleReservierungsnummer = -1;

namespace {

// A day count's fraction times this gives milliseconds since midnight (24 * 60 * 60 * 1000).
inline constexpr qint64 msPerDay = 86400000;

// A moment's milliseconds since midnight, rounded so that 14:07 stored as a fraction is 14:07:00.
qint64 msOfDay(double moment)
{
    // Rounding to the nearest millisecond absorbs the binary error of the fraction: 0.5 gives
    // exactly 43200000, which is 12:00:00.
    const qint64 ms = std::llround((moment - std::floor(moment)) * msPerDay);
    // A fraction just under 1 can round up to a full day; the clamp keeps the result a valid time
    // of today, at most 23:59:59.999.
    return std::clamp<qint64>(ms, 0, msPerDay - 1);
}

} // namespace

CourtStateQueries::CourtStateQueries()
    : qry_wirdgespielt(QStringLiteral(
          "select Reservierungsnummer from Reservierung where Platz =:pplatz and Bezahlt = False and "
          "Datum =:pdatum and Stunde =:pstunde and Viertelstunde =:pviertelstunde"))
    // A reservation's rows may lie on several courts; only its rows on this court decide. The
    // ends are reals: cast as numeric would keep integers and divide them as whole numbers.
    , qry_nichtabgerechnete(QStringLiteral(
          "select distinct Reservierungsnummer from Reservierung Re where Re.Platz =:pplatz and "
          "Re.Datum =:pdatum and Re.Bezahlt = False and not exists ( select 1 from Reservierung Res "
          "where Res.Platz =Re.Platz and Res.Datum =Re.Datum and Res.Bezahlt =False and "
          "Res.Reservierungsnummer = Re.Reservierungsnummer and :pfloatdatum + (cast(Res.Stunde as "
          "real)-1)/24 "
          "+cast(Res.Viertelstunde as real)/(24*4) > :pfloatzeit )"))
{
}

// Reservation rows count hours from 1 and quarters from 1 to 4. At 14:07 the minute of day is 847,
// so Stunde is 847 / 60 + 1 = 15 and Viertelstunde is (847 / 15) % 4 + 1 = 56 % 4 + 1 = 1.
bool CourtStateQueries::wirdGespielt(int court, double now)
{
    const qint64 minutes = msOfDay(now) / 60000;
    // Closed before the parameters change so the reopened statement runs with the new values.
    qry_wirdgespielt.close();
    qry_wirdgespielt.setParam(QStringLiteral("pplatz"), court);
    qry_wirdgespielt.setParam(QStringLiteral("pdatum"), int(std::floor(now)));
    qry_wirdgespielt.setParam(QStringLiteral("pstunde"), int(minutes / 60) + 1);
    qry_wirdgespielt.setParam(QStringLiteral("pviertelstunde"), int(minutes / 15 % 4) + 1);
    qry_wirdgespielt.open();
    const bool played = !qry_wirdgespielt.eof();
    // Only the first matching row is read; when several unpaid reservations share the slot, the
    // statement's row order decides which one is kept.
    aktuelleReservierungsnummer = played ? qry_wirdgespielt.integer(0) : -1;
    qry_wirdgespielt.close();
    return played;
}

// A row's end is the date plus (Stunde - 1) / 24 plus Viertelstunde / 96; for Stunde 15 and
// Viertelstunde 1 that is 14/24 + 1/96, i.e. 14:15. Today is passed both as an integer to match
// Datum and as a real to build these ends.
bool CourtStateQueries::nichtAbgerechnet(int court, double now)
{
    const double today = std::floor(now);
    qry_nichtabgerechnete.close();
    qry_nichtabgerechnete.setParam(QStringLiteral("pplatz"), court);
    qry_nichtabgerechnete.setParam(QStringLiteral("pdatum"), int(today));
    qry_nichtabgerechnete.setParam(QStringLiteral("pfloatdatum"), today);
    qry_nichtabgerechnete.setParam(QStringLiteral("pfloatzeit"), now);
    qry_nichtabgerechnete.open();
    const bool waiting = !qry_nichtabgerechnete.eof();
    qry_nichtabgerechnete.close();
    return waiting;
}

// wirdGespielt must run before fStartzeit because it sets the reservation number that fStartzeit
// reads. A start of 0 leaves both labels at their "00:00" defaults.
TileTimes CourtStateQueries::tileTimes(int court, double now)
{
    TileTimes times;
    times.players = wirdGespielt(court, now);
    times.notCalculated = nichtAbgerechnet(court, now);
    if (times.players) {
        const double start = fStartzeit(aktuelleReservierungsnummer);
        if (start != 0) {
            times.start = startText(start);
            times.running = runningText(now, start);
        }
    }
    return times;
}

QString startText(double moment)
{
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msOfDay(moment)));
    // Hours 0 and 12 become 12: 00:30 gives "12:30a" and 13:05 gives "01:05p".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

QString runningText(double now, double start)
{
    // Start 0.25 (06:00) and now 0.30 (07:12) differ by 0.05 of a day, which is 4320000 ms, or 72
    // minutes, so the result is "01:12".
    const qint64 elapsed = std::llround((now - start) * msPerDay);
    // C++ % keeps the sign, so the day is added before the second modulo. Ten minutes before the
    // start gives -600000 ms, which becomes 85800000 ms, or 1430 minutes, and reads "23:50".
    const qint64 minutes = ((elapsed % msPerDay + msPerDay) % msPerDay) / 60000;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Negative coordinates go to 0 first, then the far edge is pulled in. In a 900 x 640 window,
// clearRight is 226 and clearBottom is 160, so x 800 becomes 674 and y 600 becomes 480.
QPoint clampTile(QPoint topLeft, QSize window)
{
    QPoint p(std::max(0, topLeft.x()), std::max(0, topLeft.y()));
    if (window.width() < p.x() + clearRight)
        p.setX(window.width() - clearRight);
    if (window.height() < p.y() + clearBottom)
        p.setY(window.height() - clearBottom);
    return p;
}

namespace {

// One row of Tischfarben: the tile colour, the picture number and the type's name.
struct CourtType {
    QColor colour;
    int picture = 0;
    QString name;
};

// Every court type by its TypNr, in TypNr order.
std::map<int, CourtType> courtTypes()
{
    std::map<int, CourtType> types;
    Query q(QStringLiteral("select TypNr, Tischfarbe, Tischbild, Tischtyp from Tischfarben order by TypNr"));
    // When TypNr repeats, the later row replaces the earlier one in the map.
    for (q.open(); !q.eof(); q.next())
        // An empty colour reads as 0: a new type paints black until it is coloured.
        types[q.field(0).asInteger()] = {colourFromStored(q.field(1).asInteger()), q.field(2).asInteger(),
                                         q.field(3).asString()};
    return types;
}

// A court's tile in its type's looks; without a type, the default colour, no picture, "unknown".
TileLook typedLook(int court, QPoint place, const CourtType* type)
{
    TileLook look;
    look.court = court;
    look.place = place;
    look.typeFound = type != nullptr;
    look.colour = type ? type->colour : defaultTileColour;
    look.picture = type ? type->picture : 0;
    look.typeName = type ? type->name : unknownType;
    return look;
}

// The pointer points into the map, so it is valid only while the caller's map lives.
const CourtType* typeOf(const std::map<int, CourtType>& types, int typNr)
{
    const auto found = types.find(typNr);
    return found != types.end() ? &found->second : nullptr;
}

} // namespace

// Only courts 1 to 12 are read. A court listed in have is skipped, and one with an empty or
// unmatched TypNr gets the default look.
std::vector<TileLook> tileLooks(const std::vector<int>& have)
{
    const std::map<int, CourtType> types = courtTypes();
    // A court of an unknown type takes the picture of the type found last (at first, the first
    // type), as the type table's cursor stays where the last search left it.
    const CourtType* current = types.empty() ? nullptr : &types.begin()->second;
    std::vector<TileLook> looks;
    Query q(QStringLiteral("select Tischnummer, XPosition, YPosition, Aktiv, TypNr from Tische "
                           "where Tischnummer between :pvon and :pbis order by Tischnummer"));
    q.setParam(QStringLiteral("pvon"), firstCourt);
    q.setParam(QStringLiteral("pbis"), lastCourt);
    for (q.open(); !q.eof(); q.next()) {
        const int court = q.field(0).asInteger();
        if (std::find(have.begin(), have.end(), court) != have.end())
            continue;
        const CourtType* type = q.field(4).isEmpty() ? nullptr : typeOf(types, q.field(4).asInteger());
        TileLook look = typedLook(court, QPoint(q.field(1).asInteger(), q.field(2).asInteger()), type);
        if (type)
            current = type;
        else if (current)
            look.picture = current->picture;
        // An active court is painted in activeCourtColour over its type's colour; its picture and
        // type name stay.
        if (q.field(3).asBoolean())
            look.colour = activeCourtColour;
        looks.push_back(look);
    }
    return looks;
}

// The type table is read again on every call.
TileLook newTileLook(int court, int typNr)
{
    const std::map<int, CourtType> types = courtTypes();
    return typedLook(court, defaultTilePlace, typeOf(types, typNr));
}

// Walks every row of Tische; only courts named in places are edited and posted, each row on its
// own.
void storeTilePlaces(const std::map<int, QPoint>& places)
{
    RecordSet courts;
    courts.openTable(QStringLiteral("Tische"), QStringLiteral("Tischnummer"));
    for (courts.first(); !courts.eof(); courts.next()) {
        const auto place = places.find(courts.field(QStringLiteral("Tischnummer")).asInteger());
        if (place == places.end())
            continue;
        courts.edit();
        courts.setField(QStringLiteral("XPosition"), place->second.x());
        courts.setField(QStringLiteral("YPosition"), place->second.y());
        courts.post();
    }
    courts.close();
}

// Each failing step returns an empty string: text that is no number, a missing court row, an empty
// Anschluss, or a StoreError. Otherwise the result is whatever LightLine::switchOutput returns.
QString switchLight(const QString& courtText, bool on)
{
    try {
        bool number = false;
        const int court = courtText.toInt(&number);
        if (!number)
            return {};
        Query q(QStringLiteral("select Anschluss from Tische where Tischnummer =:ptischnummer"));
        q.setParam(QStringLiteral("ptischnummer"), court);
        q.open();
        if (q.eof() || q.field(0).isEmpty())
            return {};
        const int anschluss = q.field(0).asInteger();
        // The query is closed before the output is switched.
        q.close();
        return LightLine::switchOutput(anschluss, on);
    } catch (const StoreError&) {
        return {};
    }
}

} // namespace CourtPlan
