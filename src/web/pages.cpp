/*
 * Builds the HTML bodies that Html::render wraps. These are the log-in and new-password forms, the
 * week view with its booking form and one availability table per day, a member's list of bookings
 * with cancel forms, and the court board. Each form carries the session's token through
 * Html::tokenField. Moments are day counts, with the fraction giving the time of day.
 */
#include "web/pages.h"

#include "data/daycount.h"

#include <QLocale>

#include <cmath>

namespace Pages {

namespace {

using Html::escape;

QString option(const QString& value, const QString& text, bool selected)
{
    return QStringLiteral("<option value=\"%1\"%2>%3</option>")
        .arg(escape(value), selected ? QStringLiteral(" selected") : QString(), escape(text));
}

QString timeOf(double moment)
{
    const double fraction = moment - std::floor(moment);
    // A day has 96 quarters, and the fraction picks the nearest one: a fraction of 0.75 gives
    // quarter 72.
    return WebBooking::quarterText(int(std::lround(fraction * 96)));
}

} // namespace

QString dayText(int datum)
{
    // The C locale keeps English day and month names whatever the system's language.
    return QLocale::c().toString(DayCount::toDate(datum), QStringLiteral("ddd d MMM"));
}

QString login(const QString& formToken, const QString& memberNumber)
{
    // The member number is written back, so a failed log-in keeps what was typed; the secret is
    // not.
    return QStringLiteral(
               "<form method=\"post\" action=\"/login\">%1"
               "<label for=\"member\">Member number</label>"
               "<input id=\"member\" name=\"member\" inputmode=\"numeric\" autocomplete=\"username\" "
               "required value=\"%2\">"
               "<label for=\"secret\">Password or access code</label>"
               "<input id=\"secret\" name=\"secret\" type=\"password\" autocomplete=\"current-password\" "
               "required>"
               "<button type=\"submit\">Log in</button></form>")
        .arg(Html::tokenField(formToken), escape(memberNumber));
}

QString newPassword(const QString& formToken)
{
    // minlength matches the ten characters that the text asks for.
    return QStringLiteral(
               "<p>Please choose your own password of at least 10 characters. From now on you log in "
               "with your member number and this password.</p>"
               "<form method=\"post\" action=\"/password\">%1"
               "<label for=\"password\">New password</label>"
               "<input id=\"password\" name=\"password\" type=\"password\" autocomplete=\"new-password\" "
               "minlength=\"10\" required>"
               "<label for=\"repeated\">Repeat password</label>"
               "<input id=\"repeated\" name=\"repeated\" type=\"password\" autocomplete=\"new-password\" "
               "minlength=\"10\" required>"
               "<button type=\"submit\">Save password</button></form>")
        .arg(Html::tokenField(formToken));
}

QString week(const WebBooking::Week& w, const QString& formToken, const Choice& choice)
{
    const WebRules::Rules& rules = w.rules;
    QString out;
    // The type chooser is a GET form and appears only when there is more than one court type to
    // choose from.
    if (w.types.size() > 1) {
        out += QStringLiteral("<form method=\"get\" action=\"/week\"><label for=\"type\">Court type</label>"
                              "<select id=\"type\" name=\"type\">");
        for (const WebBooking::CourtType& t : w.types)
            out += option(QString::number(t.typNr), t.name, t.typNr == w.typNr);
        out += QStringLiteral("</select> <button type=\"submit\">Show</button></form>");
    }
    // Without courts, neither the booking form nor the tables are written.
    if (w.courts.empty())
        return out + QStringLiteral("<p>No court can be booked online at the moment.</p>");

    // The booking form first: it is what the page is for, and a keyboard reaches it at once.
    out += QStringLiteral("<h2>Book a court</h2><form method=\"post\" action=\"/book\">%1"
                          "<label for=\"day\">Day</label><select id=\"day\" name=\"day\">")
               .arg(Html::tokenField(formToken));
    // Only the first rules.tage days can be chosen, even when w.days holds more.
    for (int d = 0; d < rules.tage && d < int(w.days.size()); ++d)
        out += option(QString::number(w.days[std::size_t(d)]), dayText(w.days[std::size_t(d)]),
                      w.days[std::size_t(d)] == choice.datum);
    out += QStringLiteral("</select><label for=\"court\">Court</label><select id=\"court\" name=\"court\">");
    for (const int platz : w.courts)
        out += option(QString::number(platz), QStringLiteral("Court %1").arg(platz), platz == choice.platz);
    out += QStringLiteral("</select><label for=\"from\">From</label><select id=\"from\" name=\"from\">");
    // Quarters run from firstQuarter to lastQuarter, both included.
    for (int q = w.firstQuarter; q <= w.lastQuarter; ++q)
        out += option(QString::number(q), WebBooking::quarterText(q), q == choice.firstQuarter);
    out += QStringLiteral(
               "</select><label for=\"quarters\">Quarters</label>"
               "<input id=\"quarters\" name=\"quarters\" type=\"number\" min=\"1\" max=\"%1\" value=\"%2\" "
               "required><button type=\"submit\">Book</button></form>")
               .arg(rules.viertelstunden)
               .arg(std::clamp(choice.quarters, 1, rules.viertelstunden));

    // Some five thousand cells: written piece by piece, not formatted one by one.
    QString cells;
    // Reserves about 40 characters per cell; 7 days, 60 quarters and 3 courts reserve 50,400.
    cells.reserve(int(w.days.size()) * (w.lastQuarter - w.firstQuarter + 1) * int(w.courts.size()) * 40);
    const QString typ = QString::number(w.typNr);
    for (const int datum : w.days) {
        // The heading's id labels its table through aria-labelledby.
        const QString id = QStringLiteral("day%1").arg(datum);
        const QString dayNumber = QString::number(datum);
        cells += QStringLiteral("<h2 id=\"%1\">%2</h2><div class=\"scroll\"><table aria-labelledby=\"%1\">"
                                "<thead><tr><th scope=\"col\">Time</th>")
                     .arg(id, escape(dayText(datum)));
        for (const int platz : w.courts)
            cells += QStringLiteral("<th scope=\"col\">Court %1</th>").arg(platz);
        cells += QLatin1String("</tr></thead><tbody>");
        // Days at or beyond tage days after the first are shown but get no links; with a first day
        // of 100 and tage 3, only days 100 to 102 link.
        const bool bookable = datum < w.days.front() + rules.tage;
        // Rows are quarters and columns are courts, in the order of w.courts.
        for (int q = w.firstQuarter; q <= w.lastQuarter; ++q) {
            const QString quarter = QString::number(q);
            cells += QLatin1String("<tr><th scope=\"row\">");
            cells += WebBooking::quarterText(q);
            cells += QLatin1String("</th>");
            for (const int platz : w.courts) {
                // A taken slot is never a link, even on a bookable day.
                if (w.isTaken(datum, platz, q)) {
                    cells += QLatin1String("<td class=\"taken\">taken</td>");
                } else if (bookable) {
                    // The link reopens the week with day, court and quarter preset in the booking
                    // form and jumps to its day select; & is written as &amp; inside the
                    // attribute.
                    cells += QLatin1String("<td class=\"free\"><a href=\"/week?type=");
                    cells += typ;
                    cells += QLatin1String("&amp;day=");
                    cells += dayNumber;
                    cells += QLatin1String("&amp;court=");
                    cells += QString::number(platz);
                    cells += QLatin1String("&amp;from=");
                    cells += quarter;
                    cells += QLatin1String("#day\">free</a></td>");
                } else {
                    cells += QLatin1String("<td class=\"free\">free</td>");
                }
            }
            cells += QLatin1String("</tr>");
        }
        cells += QLatin1String("</tbody></table></div>");
    }
    out += cells;
    return out;
}

QString mine(const std::vector<WebBooking::Booking>& bookings, const QString& formToken)
{
    // Without bookings, a link to the week page replaces the list.
    if (bookings.empty())
        return QStringLiteral("<p>You have no coming bookings.</p><p><a href=\"/week\">Book a court</a></p>");
    QString out = QStringLiteral("<ul class=\"bookings\">");
    for (const WebBooking::Booking& b : bookings) {
        out += QStringLiteral("<li>%1, court %2, %3 to %4 ")
                   .arg(escape(dayText(b.datum)))
                   .arg(b.platz)
                   .arg(timeOf(b.begin), timeOf(b.end));
        // Whether a booking may still be cancelled comes from WebBooking. The button's aria-label
        // names the booking, since every button shows just Cancel.
        if (b.cancellable)
            out += QStringLiteral(
                       "<form method=\"post\" action=\"/cancel\">%1"
                       "<input type=\"hidden\" name=\"number\" value=\"%2\">"
                       "<button type=\"submit\" aria-label=\"Cancel %3, court %4, %5\">Cancel</button>"
                       "</form>")
                       .arg(Html::tokenField(formToken))
                       .arg(b.reservierungsnummer)
                       .arg(escape(dayText(b.datum)))
                       .arg(b.platz)
                       .arg(timeOf(b.begin));
        else
            out += QStringLiteral("(too late to cancel online: please call the desk)");
        out += QStringLiteral("</li>");
    }
    return out + QStringLiteral("</ul>");
}

QString board(const std::vector<WebBooking::CourtNow>& courts, double now)
{
    // The heading shows the time of the day count now as HH:mm.
    QString out =
        QStringLiteral("<div><p>%1</p><table><thead><tr><th scope=\"col\">Court</th>"
                       "<th scope=\"col\">Now</th><th scope=\"col\">Next free</th></tr></thead><tbody>")
            .arg(DayCount::toDateTime(now).time().toString(QStringLiteral("HH:mm")));
    // The state and next-free texts are escaped before they go into the cells.
    for (const WebBooking::CourtNow& c : courts)
        out += QStringLiteral("<tr><th scope=\"row\">Court %1</th><td>%2</td><td>%3</td></tr>")
                   .arg(c.platz)
                   .arg(escape(c.state), escape(c.nextFree));
    return out + QStringLiteral("</tbody></table></div>");
}

} // namespace Pages
