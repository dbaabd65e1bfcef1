/*
 * Builds the season-bookings report. running reads every series that covers a day and still has a
 * date from that day on, as one line per series and court, and sorts the lines. document turns
 * each line into a report row of display texts keyed by name, and lays it out with definition,
 * whose detail band reads those same keys back through text. A key renamed on only one side leaves
 * that column unfilled. The page header, column header and summary are fixed bands, and
 * document(datum) chains running and document in a single call.
 */
#include "reservations/seasonplan.h"

#include "data/calculations.h"
#include "data/displayformat.h"
#include "data/query.h"
#include "reservations/series.h"
#include "reservations/slots.h"

#include <algorithm>
#include <tuple>

namespace SeasonPlan {

namespace {

using Report::Band;
using Report::Context;
using Report::Element;
using Report::Font;

// The frames of the header, the column captions and the summary all span from 10 to 200, the same
// width as the page header frame.
constexpr double pageLeft = 10;
constexpr double pageWidth = 190;

// Left edges of the columns; the court and the dates left are right-aligned at their edges.
constexpr double courtRight = 22;
constexpr double weekdayLeft = 26;
constexpr double timeLeft = 46;
constexpr double playerLeft = 82;
// With the player column starting at 82, this width ends it at 132, so a long name stops short of
// the first-date column at 135.
constexpr double playerWidth = 50;
constexpr double firstLeft = 135;
constexpr double lastLeft = 158;
// Dates left are right-aligned at this edge, as the court number is at courtRight.
constexpr double leftRight = 197;

// Reads one named value of the current report row as text; the names are the keys that document
// puts into each row.
QString text(const Context& c, const char* field)
{
    return c.field(QLatin1String(field)).toString();
}

// Only the page number is a field: the report fills it in per page from Context::page, while the
// day and its weekday abbreviation are fixed into labels when the band is built.
Band pageHeader(int datum)
{
    Band b(QStringLiteral("pageHeader"), 24);
    b.elements << Element::frame(QStringLiteral("sh_head"), QRectF(pageLeft, 0, pageWidth, 21));
    Element title = Element::label(QStringLiteral("lbl_title"), 0, 1.5, QStringLiteral("Season bookings"),
                                   Font::sized(16, true));
    title.centredIn(pageLeft, pageWidth);
    b.elements << title << Element::label(QStringLiteral("lbl_datum"), 14, 12, QStringLiteral("running on :"))
               << Element::label(QStringLiteral("ph_datum"), 40, 12,
                                 Wochentagskuerzel[dayOfWeek(datum)] + QLatin1Char(' ') +
                                     DisplayFormat::date(datum))
               << Element::label(QStringLiteral("lbl_pagenr"), 160, 12, QStringLiteral("Page Nr. :"))
               << Element::field(QStringLiteral("ph_page"), 178, 12,
                                 [](const Context& c) { return QString::number(c.page); });
    return b;
}

// The captions sit at the same left edges as the detail fields, and court and dates left use the
// same right-alignment, so each caption stands over its column.
Band columnHeader()
{
    const Font bold = Font::sized(9, true);
    Band b(QStringLiteral("columnHeader"), 7.5);
    b.elements << Element::frame(QStringLiteral("sh_columns"), QRectF(pageLeft, 0, pageWidth, 6.6))
               << Element::label(QStringLiteral("lbl_court"), 0, 1.2, QStringLiteral("Court"), bold)
                      .alignRight(courtRight)
               << Element::label(QStringLiteral("lbl_weekday"), weekdayLeft, 1.2, QStringLiteral("Day"), bold)
               << Element::label(QStringLiteral("lbl_time"), timeLeft, 1.2, QStringLiteral("Time"), bold)
               << Element::label(QStringLiteral("lbl_player"), playerLeft, 1.2, QStringLiteral("Player"),
                                 bold)
               << Element::label(QStringLiteral("lbl_first"), firstLeft, 1.2, QStringLiteral("First date"),
                                 bold)
               << Element::label(QStringLiteral("lbl_last"), lastLeft, 1.2, QStringLiteral("Last date"), bold)
               << Element::label(QStringLiteral("lbl_left"), 0, 1.2, QStringLiteral("Dates left"), bold)
                      .alignRight(leftRight);
    return b;
}

Band detail()
{
    const Font plain = Font::sized(9);
    Band b(QStringLiteral("de_series"), 5);
    Element player = Element::field(
        QStringLiteral("de_player"), playerLeft, 0.6, [](const Context& c) { return text(c, "Player"); },
        plain);
    // Caps the player field's width so that a long name cannot run into the next column.
    player.box.setWidth(playerWidth);
    b.elements << Element::field(
                      QStringLiteral("de_court"), 0, 0.6, [](const Context& c) { return text(c, "Platz"); },
                      plain)
                      .alignRight(courtRight)
               << Element::field(
                      QStringLiteral("de_weekday"), weekdayLeft, 0.6,
                      [](const Context& c) { return text(c, "Weekday"); }, plain)
               << Element::field(
                      QStringLiteral("de_time"), timeLeft, 0.6,
                      [](const Context& c) { return text(c, "Time"); }, plain)
               << player
               << Element::field(
                      QStringLiteral("de_first"), firstLeft, 0.6,
                      [](const Context& c) { return text(c, "First"); }, plain)
               << Element::field(
                      QStringLiteral("de_last"), lastLeft, 0.6,
                      [](const Context& c) { return text(c, "Last"); }, plain)
               << Element::field(
                      QStringLiteral("de_left"), 0, 0.6, [](const Context& c) { return text(c, "Left"); },
                      plain)
                      .alignRight(leftRight);
    return b;
}

Band summary()
{
    Band b(QStringLiteral("summary"), 8);
    Element rule = Element::frame(QStringLiteral("sh_summary"), QRectF(pageLeft, 1, pageWidth, 6));
    rule.edges = Qt::TopEdge;
    b.elements << rule
               << Element::field(
                      QStringLiteral("su_count"), 14, 1.8,
                      [](const Context& c) {
                          // The row list can be absent, which counts as zero and prints "0 season
                          // bookings"; only a count of exactly 1 takes the singular.
                          const qsizetype n = c.rows ? c.rows->size() : 0;
                          return n == 1 ? QStringLiteral("1 season booking")
                                        : QStringLiteral("%1 season bookings").arg(n);
                      },
                      Font::sized(9, true));
    return b;
}

} // namespace

// On an installation without series, nothing is queried, because the table Serie would be missing.
// The query numbers each quarter as Stunde*4+Viertelstunde-5, so Stunde 20, Viertelstunde 1 gives
// 76, which is 19:00 counted from 0 = 00:00. count(distinct r.Datum) counts only the dates from
// the chosen day on, because of the r.Datum filter. The max() over Serie's columns only picks that
// series' single values inside each group.
std::vector<Line> running(int datum)
{
    std::vector<Line> lines;
    if (!Series::kept())
        return lines;
    Query rows(
        QStringLiteral("select r.Seriennummer, r.Platz, min(r.Stunde*4+r.Viertelstunde-5), "
                       "max(r.Stunde*4+r.Viertelstunde-5), count(distinct r.Datum), max(s.Reservierer), "
                       "max(s.Vondatum), max(s.Bisdatum), max(s.Wochentag) "
                       "from Reservierung r join Serie s on s.Seriennummer = r.Seriennummer "
                       "where s.Vondatum <= :pdatum and s.Bisdatum >= :pdatum and r.Datum >= :pdatum "
                       "group by r.Seriennummer, r.Platz"));
    rows.setParam(QStringLiteral("pdatum"), datum);
    for (rows.open(); !rows.eof(); rows.next()) {
        Line line;
        line.seriennummer = rows.field(0).asInteger();
        line.platz = rows.field(1).asInteger();
        line.erstes = rows.field(2).asInteger();
        line.letztes = rows.field(3).asInteger();
        line.left = rows.field(4).asInteger();
        line.reservierer = rows.field(5).asString();
        line.vondatum = rows.field(6).asInteger();
        line.bisdatum = rows.field(7).asInteger();
        line.wochentag = rows.field(8).asInteger();
        lines.push_back(line);
    }
    rows.close();
    // Sorts by court, then weekday, then first quarter; the series number settles ties, so two
    // series at the same time on a court always come in the same order.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.platz, a.wochentag, a.erstes, a.seriennummer) <
               std::tie(b.platz, b.wochentag, b.erstes, b.seriennummer);
    });
    return lines;
}

QString timeText(const Line& line)
{
    // Splits the quarter index back into hour and quarter: 76 gives hour 76/4+1 = 20 and quarter
    // 76%4+1 = 1.
    const double begin = slotStart(0, line.erstes / 4 + 1, line.erstes % 4 + 1);
    // Adds one slot's length, 1/slotsPerDay of a day, so the text ends when the last quarter ends
    // rather than when it begins.
    const double end = slotStart(0, line.letztes / 4 + 1, line.letztes % 4 + 1) + 1.0 / slotsPerDay;
    return DisplayFormat::amPmTime(begin) + QStringLiteral(" - ") + DisplayFormat::amPmTime(end);
}

// The page footer is hidden. printWithoutRows makes an empty day still print its heading and the
// summary line "0 season bookings".
Report::Definition definition(int datum)
{
    Report::Definition d;
    d.name = QStringLiteral("Season bookings");
    d.paper = QSizeF(210, 297);
    d.margins = QMarginsF(0, 10, 0, 10);
    d.pageHeader = pageHeader(datum);
    d.columnHeader = columnHeader();
    d.detail = detail();
    d.summary = summary();
    d.pageFooter.visible = false;
    d.printWithoutRows = true;
    return d;
}

// The keys here must match the ones the detail band's fields read through text; the court and the
// dates left are passed as numbers and the other columns as finished texts.
Report::Document document(int datum, const std::vector<Line>& lines)
{
    QList<Report::Row> rows;
    for (const Line& l : lines) {
        rows << Report::Row{{QStringLiteral("Platz"), l.platz},
                            {QStringLiteral("Weekday"), Series::weekdayName(l.wochentag)},
                            {QStringLiteral("Time"), timeText(l)},
                            {QStringLiteral("Player"), l.reservierer},
                            {QStringLiteral("First"), DisplayFormat::date(l.vondatum)},
                            {QStringLiteral("Last"), DisplayFormat::date(l.bisdatum)},
                            {QStringLiteral("Left"), l.left}};
    }
    return Report::layout(definition(datum), rows);
}

Report::Document document(int datum)
{
    return document(datum, running(datum));
}

} // namespace SeasonPlan
