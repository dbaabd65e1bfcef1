/*
 * Handles weekly series bookings against two tables, Serie and Reservierung, linked by
 * Seriennummer. weeklyDates and lastDateRefusal settle the dates. takenDates and takenQuestion
 * tell the desk which dates clash with the marked quarters. storeSeries writes one Serie row and
 * one reservation number per date in a single transaction, with the number draws made under a
 * lock. info, infos and describe read a series back for the list. cancelFrom logs and deletes the
 * dates from a given day on. Any function that queries Serie needs kept() to be true first.
 */
#include "reservations/series.h"

#include "data/calculations.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "data/query.h"
#include "data/store.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>

namespace Series {

namespace {

constexpr int daysPerWeek = 7;

// Index 0 stays empty so that 1 = Sunday through 7 = Saturday index the array directly;
// weekdayName clamps to 1..7, so the empty entry is never returned.
const std::array<const char*, 8> weekdayNames{"",          "Sunday",   "Monday", "Tuesday",
                                              "Wednesday", "Thursday", "Friday", "Saturday"};

// ":p0, :p1, ..." for a list of values bound one by one.
QString parameterList(const char* prefix, std::size_t count)
{
    // With prefix "pdatum" and count 3 this gives ":pdatum0, :pdatum1, :pdatum2"; the callers then
    // bind those names one by one.
    QStringList names;
    for (std::size_t i = 0; i < count; ++i)
        names << QStringLiteral(":%1%2").arg(QLatin1String(prefix)).arg(i);
    return names.join(QStringLiteral(", "));
}

} // namespace

// Both parts are needed: a series row alone cannot be tied to its reservations without the field.
bool kept()
{
    return Store::hasTable(QStringLiteral("Serie")) &&
           Store::hasField(QStringLiteral("Reservierung"), QStringLiteral("Seriennummer"));
}

// With first 100 and last 114 this gives 100, 107 and 114; with last 113 it gives 100 and 107. A
// last date equal to the first gives that single date.
std::vector<int> weeklyDates(int first, int last)
{
    std::vector<int> dates;
    if (!lastDateRefusal(first, last).isEmpty())
        return dates;
    for (int datum = first; datum <= last; datum += daysPerWeek)
        dates.push_back(datum);
    return dates;
}

// Only the bound is checked, not the weekday: a last date that falls on another weekday is
// accepted, and weeklyDates then stops at the last matching date before it. With mostWeeks 53, the
// latest allowed last date is first + 371.
QString lastDateRefusal(int first, int last)
{
    if (last < first)
        return QStringLiteral("The last date of a weekly reservation cannot lie before its first day, %1.")
            .arg(dateText(first));
    if (last > first + mostWeeks * daysPerWeek)
        return QStringLiteral(
                   "A weekly reservation runs at most %1 weeks: the last date can be %2 at the latest.")
            .arg(mostWeeks)
            .arg(dateText(first + mostWeeks * daysPerWeek));
    return {};
}

// 12 weeks of 7 days is 84 days, so the default series has 13 dates.
int defaultLastDate(int first)
{
    return first + 12 * daysPerWeek;
}

std::vector<int> takenDates(const std::vector<int>& dates, const std::vector<Slot>& quarters)
{
    // Without dates or quarters, nothing can clash, so nothing is taken.
    if (dates.empty() || quarters.empty())
        return {};
    // A quarter on a court missing from the current court set makes every date count as taken, so
    // the caller refuses the whole series.
    const CourtSet courts = fPlaetze();
    for (const Slot& quarter : quarters)
        if (!containsCourt(courts, quarter.platz))
            return dates;
    QSet<int> marked;
    QSet<int> markedCourts;
    int firstHour = 24;
    int lastHour = 1;
    for (const Slot& quarter : quarters) {
        // Folds court, hour and quarter into one integer key. The rows read below are keyed the
        // same way, so a booked row counts only when it lies on exactly a marked quarter.
        marked.insert((quarter.platz * 24 + quarter.stunde) * 4 + quarter.viertelstunde);
        markedCourts.insert(quarter.platz);
        firstHour = std::min(firstHour, quarter.stunde);
        // The query reads only the hours from the earliest to the latest mark. Rows inside that
        // range that lie on unmarked quarters are read anyway and then dropped by the key test.
        lastHour = std::max(lastHour, quarter.stunde);
    }
    const QList<int> courtList = markedCourts.values();
    Query booked(
        QStringLiteral("select Datum, Platz, Stunde, Viertelstunde from Reservierung where Datum in (%1) "
                       "and Platz in (%2) and Stunde between :pvonstunde and :pbisstunde")
            .arg(parameterList("pdatum", dates.size()), parameterList("pplatz", courtList.size())));
    for (std::size_t i = 0; i < dates.size(); ++i)
        booked.setParam(QStringLiteral("pdatum%1").arg(i), dates[i]);
    for (qsizetype i = 0; i < courtList.size(); ++i)
        booked.setParam(QStringLiteral("pplatz%1").arg(i), courtList[i]);
    booked.setParam(QStringLiteral("pvonstunde"), firstHour);
    booked.setParam(QStringLiteral("pbisstunde"), lastHour);
    QSet<int> taken;
    for (booked.open(); !booked.eof(); booked.next()) {
        const int key = (booked.field(1).asInteger() * 24 + booked.field(2).asInteger()) * 4 +
                        booked.field(3).asInteger();
        if (marked.contains(key))
            taken.insert(booked.field(0).asInteger());
    }
    booked.close();
    // Walks the input dates rather than the set, so the result keeps the caller's order and holds
    // each date once; saveSeries relies on that order for set_difference.
    std::vector<int> result;
    for (const int datum : dates)
        if (taken.contains(datum))
            result.push_back(datum);
    return result;
}

QString weekdayName(int wochentag)
{
    return QLatin1String(weekdayNames[std::size_t(std::clamp(wochentag, 1, 7))]);
}

QString dateText(int datum)
{
    // The C locale keeps English month abbreviations whatever the system language is, as in "12
    // Jan 2027".
    return QLocale::c().toString(DayCount::toDate(datum), QStringLiteral("d MMM yyyy"));
}

QString takenQuestion(const std::vector<int>& taken, std::size_t all)
{
    QStringList texts;
    for (const int datum : taken)
        texts << dateText(datum);
    // The closing sentence depends on whether any date is left: 7 of 7 taken ends "No date is left
    // to book.", while 2 of 7 asks whether to book the other dates.
    return QStringLiteral("%1 of %2 dates are taken: %3. %4")
        .arg(taken.size())
        .arg(all)
        .arg(texts.join(QStringLiteral(", ")), taken.size() < all
                                                   ? QStringLiteral("Book the other dates ?")
                                                   : QStringLiteral("No date is left to book."));
}

// Takes the highest series number plus one. It is unique across desks only because storeSeries
// calls it under the reservation number lock.
int fNeueSeriennummer()
{
    Query highest(QStringLiteral("select max(Seriennummer) maxnummer from Serie"));
    highest.open();
    const int number = highest.field(0).asInteger() + 1;
    highest.close();
    return number;
}

Stored storeSeries(const NewReservation& booking, const std::vector<int>& dates,
                   const std::function<void(int stored)>& afterDate)
{
    Stored stored;
    // No dates means no Serie row and no transaction; the returned series number stays 0.
    if (dates.empty())
        return stored;
    // Every court is checked before the transaction starts, so a bad court throws before anything
    // is written.
    for (const Slot& quarter : booking.selected)
        if (quarter.platz < 1 || quarter.platz > courtCount)
            throw StoreError(QStringLiteral("Court %1 cannot be booked.").arg(quarter.platz));
    std::vector<Slot> quarters = booking.selected;
    // stable_sort orders the quarters by court while keeping their given hour and quarter order
    // within each court.
    std::stable_sort(quarters.begin(), quarters.end(),
                     [](const Slot& a, const Slot& b) { return a.platz < b.platz; });
    const QString name = storedReservierer(booking);
    const int prozente = storedProzente(booking);

    // The commit comes last, so an exception from any exec below leaves this transaction
    // uncommitted.
    Store::Transaction transaction;
    // The series and its reservations draw their numbers under one lock: another desk booking
    // meanwhile waits until this series is stored.
    Store::lockNumbers(QStringLiteral("reservation"));
    stored.seriennummer = fNeueSeriennummer();
    Query series(QStringLiteral("insert into Serie (Seriennummer, Reservierer, Mitgliedsnummer, Prozente, "
                                "Vondatum, Bisdatum, Wochentag, Angelegt) values (:pserie, :preservierer, "
                                ":pmitglied, :pprozente, :pvon, :pbis, :pwochentag, :pangelegt)"));
    series.setParam(QStringLiteral("pserie"), stored.seriennummer);
    series.setParam(QStringLiteral("preservierer"), name);
    series.setParam(QStringLiteral("pmitglied"), booking.mitgliedsnummer);
    series.setParam(QStringLiteral("pprozente"), prozente);
    series.setParam(QStringLiteral("pvon"), dates.front());
    series.setParam(QStringLiteral("pbis"), dates.back());
    series.setParam(QStringLiteral("pwochentag"), dayOfWeek(dates.front()));
    series.setParam(QStringLiteral("pangelegt"), DayCount::now());
    series.exec();

    // A season is a few hundred rows: they go ten to a statement, so that a server is asked a few
    // dozen times instead of once per row, while a statement stays small enough to bind quickly.
    struct Row {
        int number;
        int datum;
        Slot quarter;
    };
    std::vector<Row> rows;
    // Under the lock no other desk draws a number: the dates take the next ones in turn.
    int number = fNeueReservierungsnummer();
    for (const int datum : dates) {
        for (const Slot& quarter : quarters)
            rows.push_back({number, datum, quarter});
        stored.reservierungsnummern.push_back(number++);
    }
    constexpr std::size_t rowsPerStatement = 10;
    std::unique_ptr<Query> insert;
    std::size_t preparedFor = 0;
    // The statement is rebuilt only when the batch size changes. For 12 rows this means one
    // statement of 10 rows, then one rebuilt statement for the last 2. The shared parameters are
    // bound again on each rebuild because the Query is new.
    for (std::size_t from = 0; from < rows.size(); from += rowsPerStatement) {
        const std::size_t count = std::min(rowsPerStatement, rows.size() - from);
        if (count != preparedFor) {
            QStringList values;
            for (std::size_t i = 0; i < count; ++i)
                values << QStringLiteral("(:pnummer%1, :pdatum%1, :pstunde%1, :pviertel%1, :pplatz%1, "
                                         ":preservierer, :pmitglied, :pprozente, :pbezahlt, :pserie)")
                              .arg(i);
            insert = std::make_unique<Query>(
                QStringLiteral(
                    "insert into Reservierung (Reservierungsnummer, Datum, Stunde, Viertelstunde, "
                    "Platz, Reservierer, Mitgliedsnummer, Prozente, Bezahlt, Seriennummer) values ") +
                values.join(QStringLiteral(", ")));
            insert->setParam(QStringLiteral("preservierer"), name);
            insert->setParam(QStringLiteral("pmitglied"), booking.mitgliedsnummer);
            insert->setParam(QStringLiteral("pprozente"), prozente);
            insert->setParam(QStringLiteral("pbezahlt"), false);
            insert->setParam(QStringLiteral("pserie"), stored.seriennummer);
            preparedFor = count;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Row& r = rows[from + i];
            insert->setParam(QStringLiteral("pnummer%1").arg(i), r.number);
            insert->setParam(QStringLiteral("pdatum%1").arg(i), r.datum);
            insert->setParam(QStringLiteral("pstunde%1").arg(i), r.quarter.stunde);
            insert->setParam(QStringLiteral("pviertel%1").arg(i), r.quarter.viertelstunde);
            insert->setParam(QStringLiteral("pplatz%1").arg(i), r.quarter.platz);
        }
        insert->exec();
        if (afterDate)
            afterDate(int((from + count) / quarters.size()));
    }
    transaction.commit();
    return stored;
}

std::optional<Info> info(int seriennummer)
{
    // A number above 0 comes from a field that only an installation with the table Serie has.
    if (seriennummer <= 0)
        return std::nullopt;
    Query row(QStringLiteral("select Reservierer, Vondatum, Bisdatum, Wochentag from Serie "
                             "where Seriennummer = :pserie"));
    row.setParam(QStringLiteral("pserie"), seriennummer);
    row.open();
    // A number with no Serie row gives nothing, just as a single booking does.
    if (row.eof())
        return std::nullopt;
    Info series;
    series.seriennummer = seriennummer;
    series.reservierer = row.field(0).asString();
    series.vondatum = row.field(1).asInteger();
    series.bisdatum = row.field(2).asInteger();
    series.wochentag = row.field(3).asInteger();
    row.close();
    return series;
}

// Each distinct series number is looked up once, however many lines share it. Lines with 0 are
// skipped, as are numbers without a Serie row.
QHash<int, Info> infos(const QList<CourtReservation>& lines)
{
    QHash<int, Info> found;
    for (const CourtReservation& line : lines)
        if (line.seriennummer > 0 && !found.contains(line.seriennummer))
            if (const auto series = info(line.seriennummer))
                found.insert(line.seriennummer, *series);
    return found;
}

QString describe(const Info& series, const CourtReservation& line)
{
    // The end time is the line's start plus its dauer in slots, counted as a fraction of a day,
    // like the slot arithmetic in SeasonPlan::timeText.
    return QStringLiteral("%1 %2 - %3, %4 to %5")
        .arg(weekdayName(series.wochentag), DisplayFormat::amPmTime(line.start()),
             DisplayFormat::amPmTime(line.start() + line.dauer / double(slotsPerDay)),
             dateText(series.vondatum), dateText(series.bisdatum));
}

// The rows are grouped per reservation number and date because one date can hold rows on several
// courts. The sum counts how many of those rows are on the chosen court: if any are, that court is
// logged; otherwise the date's lowest court is. Returns 0 when no date lies on or after fromDay.
int cancelFrom(int seriennummer, int platz, int fromDay, double recorded)
{
    Store::Transaction transaction;
    // Each date is one reservation number; its court reservation on the chosen court is what the
    // activity log records, as for a single cancellation.
    Query dates(QStringLiteral("select Reservierungsnummer, Datum, min(Platz), max(Reservierer), "
                               "sum(case when Platz = :pplatz then 1 else 0 end) "
                               "from Reservierung where Seriennummer = :pserie and Datum >= :pdatum "
                               "group by Reservierungsnummer, Datum order by Datum"));
    dates.setParam(QStringLiteral("pplatz"), platz);
    dates.setParam(QStringLiteral("pserie"), seriennummer);
    dates.setParam(QStringLiteral("pdatum"), fromDay);
    std::vector<CourtReservation> lines;
    for (dates.open(); !dates.eof(); dates.next()) {
        CourtReservation line;
        line.reservierungsnummer = dates.field(0).asInteger();
        line.datum = dates.field(1).asInteger();
        line.platz = dates.field(4).asInteger() > 0 ? platz : dates.field(2).asInteger();
        line.reservierer = dates.field(3).asString();
        lines.push_back(line);
    }
    // The whole result is collected and the query closed before anything is deleted, so the
    // deletes never run while this select is still open.
    dates.close();
    for (CourtReservation& line : lines) {
        readSpan(line);
        logAndDelete(line, recorded);
    }
    transaction.commit();
    return int(lines.size());
}

} // namespace Series
