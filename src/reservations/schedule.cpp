/*
 * Helpers for the court schedule: the weekday and date heading of a day, the retention choices
 * offered for purging with their day counts, and the booking covering one slot, rendered as one
 * line of text. bookingAt runs two queries: the first finds the slot's row, the second the
 * earliest and latest quarter of that number on the same court, and Series::info then supplies the
 * last day of a series.
 */
#include "reservations/schedule.h"

#include "data/calculations.h"
#include "data/displayformat.h"
#include "data/query.h"
#include "reservations/series.h"

#include <array>

namespace Schedule {

DayHeading dayHeading(int datum)
{
    return {Wochentagskuerzel[dayOfWeek(datum)], DisplayFormat::date(datum)};
}

namespace {
const std::array<int, 5> retention{7, 30, 92, 182, 365};
} // namespace

QStringList retentionChoices()
{
    return {QStringLiteral("delete reservations older than 1 week"),
            QStringLiteral("delete reservations older than 1 month"),
            QStringLiteral("delete reservations older than 3 month"),
            QStringLiteral("delete reservations older than a half year"),
            QStringLiteral("delete reservations older than a year")};
}

int retentionDays(int index)
{
    // The index is clamped to the table, so -1 gives 7 days and 9 gives 365; the order matches
    // retentionChoices.
    return retention[std::clamp(index, 0, int(retention.size()) - 1)];
}

std::optional<Booking> bookingAt(int datum, const Slot& slot)
{
    // Every field: an installation made before series has no Seriennummer, which then reads empty.
    Query row(QStringLiteral("select * from Reservierung "
                             "where Datum = :pdatum and Platz = :pplatz and Stunde = :pstunde and "
                             "Viertelstunde = :pviertelstunde order by Reservierungsnummer"));
    row.setParam(QStringLiteral("pdatum"), datum);
    row.setParam(QStringLiteral("pplatz"), slot.platz);
    row.setParam(QStringLiteral("pstunde"), slot.stunde);
    row.setParam(QStringLiteral("pviertelstunde"), slot.viertelstunde);
    row.open();
    if (row.eof())
        return std::nullopt;
    Booking booking;
    booking.reservierungsnummer = row.field(QStringLiteral("Reservierungsnummer")).asInteger();
    booking.reservierer = row.field(QStringLiteral("Reservierer")).asString();
    booking.bezahlt = row.field(QStringLiteral("Bezahlt")).asBoolean();
    const int seriennummer = row.fieldIfAny(QStringLiteral("Seriennummer")).asInteger();
    row.close();
    Query span(
        QStringLiteral("select min(Stunde*4+Viertelstunde-5) erstes, max(Stunde*4+Viertelstunde-5) letztes "
                       "from Reservierung where Datum = :pdatum and Platz = :pplatz and "
                       "Reservierungsnummer = :pnummer"));
    span.setParam(QStringLiteral("pdatum"), datum);
    span.setParam(QStringLiteral("pplatz"), slot.platz);
    span.setParam(QStringLiteral("pnummer"), booking.reservierungsnummer);
    span.open();
    const int first = span.field(0).asInteger();
    const int last = span.field(1).asInteger();
    booking.begin = slotStart(datum, first / 4 + 1, first % 4 + 1);
    // The end is the start of the last quarter plus one slot's length, so a booking of a single
    // quarter-hour spans exactly one slot.
    booking.end = slotStart(datum, last / 4 + 1, last % 4 + 1) + 1.0 / slotsPerDay;
    // weeklyUntil is set only when Series::info finds a series for the number read; an empty field
    // reads as 0 and is passed on as such.
    if (const auto series = Series::info(seriennummer))
        booking.weeklyUntil = series->bisdatum;
    return booking;
}

QString bookingText(const Booking& booking)
{
    QString text = QStringLiteral("%1, %2 - %3, %4")
                       .arg(booking.reservierer, DisplayFormat::amPmTime(booking.begin),
                            DisplayFormat::amPmTime(booking.end),
                            booking.bezahlt ? QStringLiteral("paid") : QStringLiteral("not paid"));
    if (booking.weeklyUntil > 0)
        text += QStringLiteral(", weekly until ") + Series::dateText(booking.weeklyUntil);
    return text;
}

} // namespace Schedule
