/*
 * Builds the light hours printout: a page header showing the range and the page number, a column
 * header, one detail band per line, a footer per court with its totals, and a summary with the
 * grand totals. rows() turns LightHours lines into report rows in whole minutes, definition()
 * assembles the bands, and document() hands both to Report::layout. The durations table drives the
 * field names, the heads and the right edges, so the detail, court and grand total columns line up
 * by construction.
 */
#include "lights/lighthoursreport.h"

#include "data/displayformat.h"

#include <cstdlib>

namespace LightHoursReport {
namespace {

using Report::Band;
using Report::Context;
using Report::Element;
using Report::Font;

// Positions in the paper's units (210 by 297): the frames start at 10 and span 190, ending at 200.
constexpr double pageLeft = 10;
constexpr double pageWidth = 190;
constexpr double courtLeft = 14;
constexpr double dayLeft = 34;

// The three duration columns: field name, which is also the head, and right edge.
struct Column {
    const char* field;
    double right;
};
// The field name is at once the row key rows() fills, the head text, and, lower-cased, the element
// name suffix: "Lit" gives de_lit, cf_lit, su_lit and lbl_lithead.
constexpr Column durations[] = {{"Lit", 120}, {"Booked", 150}, {"Difference", 185}};

int minutesOf(LightHours::Second seconds)
{
    // Rounds to the nearest minute, with half a minute rounding up: 89 s gives 119/60 = 1, and 90
    // s gives 120/60 = 2.
    return int((seconds + 30) / 60);
}

// A duration column of the detail, or its sum where the band covers rows.
QList<Element> durationFields(const QString& prefix, bool summed, bool bold)
{
    QList<Element> out;
    for (const Column& c : durations) {
        const QString field = QLatin1String(c.field);
        out << Element::field(
                   prefix + field.toLower(), 0, 0.6,
                   [field, summed](const Context& x) {
                       // A summed field shows the report's sum of the column over the rows its
                       // band closes, either a court or the whole range; otherwise it shows the
                       // current row's value. Both are minutes.
                       return hoursText(summed ? int(x.sum(field)) : x.field(field).toInt());
                   },
                   Font::sized(10, bold))
                   .alignRight(c.right);
    }
    return out;
}

Band pageHeader(const Options& o)
{
    // The band is 24 high, leaving 3 below the 21-high frame.
    Band b(QStringLiteral("pageHeader"), 24);
    b.elements << Element::frame(QStringLiteral("sh_head"), QRectF(pageLeft, 0, pageWidth, 21));
    Element title = Element::label(QStringLiteral("lbl_title"), 0, 1.5, QStringLiteral("Light hours"),
                                   Font::sized(16, true));
    // Centred over the header frame, not over the paper.
    title.centredIn(pageLeft, pageWidth);
    b.elements << title
               << Element::label(QStringLiteral("lbl_vondatum"), courtLeft, 12, QStringLiteral("from Date :"))
               << Element::label(QStringLiteral("ph_vondatum"), 34, 12, DisplayFormat::date(o.vonDatum))
               << Element::label(QStringLiteral("lbl_bisdatum"), 70, 12, QStringLiteral("to Date :"))
               << Element::label(QStringLiteral("ph_bisdatum"), 87, 12, DisplayFormat::date(o.bisDatum))
               << Element::label(QStringLiteral("lbl_pagenr"), 160, 12, QStringLiteral("Page Nr. :"))
               << Element::field(QStringLiteral("ph_page"), 178, 12,
                                 [](const Context& c) { return QString::number(c.page); });
    return b;
}

Band columnHeader()
{
    const Font bold = Font::sized(10, true);
    Band b(QStringLiteral("columnHeader"), 7.5);
    b.elements << Element::frame(QStringLiteral("sh_columns"), QRectF(pageLeft, 0, pageWidth, 6.6))
               << Element::label(QStringLiteral("lbl_courthead"), courtLeft, 1.1, QStringLiteral("Court"),
                                 bold)
               << Element::label(QStringLiteral("lbl_dayhead"), dayLeft, 1.1, QStringLiteral("Day"), bold);
    // Each head is right-aligned on the same edge as the values under it.
    for (const Column& c : durations)
        b.elements << Element::label(QStringLiteral("lbl_%1head").arg(QString::fromLatin1(c.field).toLower()),
                                     0, 1.1, QLatin1String(c.field), bold)
                          .alignRight(c.right);
    return b;
}

Band detail()
{
    Band b(QStringLiteral("de_line"), 5);
    b.elements << Element::field(QStringLiteral("de_platz"), courtLeft, 0.6, [](const Context& c) {
        return c.field(QStringLiteral("Platz")).toString();
    }) << Element::field(QStringLiteral("de_datum"), dayLeft, 0.6, [](const Context& c) {
        // Datum holds the day count, which DisplayFormat::date renders as a date.
        return DisplayFormat::date(c.field(QStringLiteral("Datum")).toDouble());
    });
    b.elements << durationFields(QStringLiteral("de_"), false, false);
    return b;
}

Report::Group courtGroup()
{
    Report::Group g;
    // Grouped on Platz; rows() keeps the court-then-day order of lines(), so each court's rows
    // stand together.
    g.field = QStringLiteral("Platz");
    // The court header has zero height and no elements, so only the footer prints.
    g.header = Band(QStringLiteral("courtHeader"), 0);
    g.footer = Band(QStringLiteral("fb_platz"), 8);
    Element rule = Element::frame(QStringLiteral("sh_courttotal"), QRectF(pageLeft, 0, pageWidth, 6.2));
    // Only the top edge is drawn, as a rule above the court totals.
    rule.edges = Qt::TopEdge;
    g.footer.elements
        << rule
        << Element::field(
               QStringLiteral("cf_platz"), courtLeft, 0.6,
               [](const Context& c) {
                   // The footer reads Platz from the rows of its group.
                   return QStringLiteral("Total court %1").arg(c.field(QStringLiteral("Platz")).toInt());
               },
               Font::sized(10, true));
    g.footer.elements << durationFields(QStringLiteral("cf_"), true, true);
    return g;
}

Band summary()
{
    Band b(QStringLiteral("summary"), 8);
    b.elements << Element::frame(QStringLiteral("sh_summary"), QRectF(pageLeft, 0, pageWidth, 6.6))
               << Element::label(QStringLiteral("lbl_total"), courtLeft, 0.9, QStringLiteral("Grand total"),
                                 Font::sized(10, true));
    QList<Element> sums = durationFields(QStringLiteral("su_"), true, true);
    // The sums are moved down to 0.9, level with the "Grand total" label, instead of the 0.6 that
    // durationFields() gives.
    for (Element& e : sums)
        e.box.moveTop(0.9);
    b.elements << sums;
    return b;
}

} // namespace

// The sign is written once, and hours and minutes are taken from the absolute value: -45 reads "-0
// : 45", not "0 : -45", and 125 reads "2 : 05".
QString hoursText(int minutes)
{
    const int whole = std::abs(minutes);
    return (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 60) +
           QStringLiteral(" : ") + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QList<Report::Row> rows(const std::vector<LightHours::Line>& lines)
{
    QList<Report::Row> out;
    for (const LightHours::Line& l : lines) {
        // Both durations are rounded before subtracting, so a printed Difference is always Lit
        // minus Booked as printed: 3629 s lit and 3600 s booked give 60, 60 and 0.
        const int lit = minutesOf(l.lit);
        const int booked = minutesOf(l.booked);
        out << Report::Row{{QStringLiteral("Platz"), l.platz},
                           {QStringLiteral("Datum"), l.datum},
                           {QStringLiteral("Lit"), lit},
                           {QStringLiteral("Booked"), booked},
                           {QStringLiteral("Difference"), lit - booked}};
    }
    return out;
}

Report::Definition definition(const Options& o)
{
    Report::Definition d;
    d.name = QStringLiteral("Light hours");
    d.paper = QSizeF(210, 297);
    d.margins = QMarginsF(0, 10, 0, 10);
    d.pageHeader = pageHeader(o);
    d.columnHeader = columnHeader();
    d.detail = detail();
    d.groups << courtGroup();
    d.summary = summary();
    // The report has no page footer, since the page number stands in the header.
    d.pageFooter.visible = false;
    // An empty range still prints its headers and a summary of zeros.
    d.printWithoutRows = true;
    return d;
}

Report::Document document(const Options& options, const std::vector<LightHours::Line>& lines)
{
    return Report::layout(definition(options), rows(lines));
}

Report::Document document(const Options& options)
{
    // Reads the store on each call, so any StoreError from linesOf() passes through.
    return document(options, LightHours::linesOf(options.vonDatum, options.bisDatum, options.now));
}

} // namespace LightHoursReport
