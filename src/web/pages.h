#pragma once

#include "web/html.h"
#include "web/webbooking.h"

// The body of each page of the members' booking; every value escaped.
namespace Pages {

QString login(const QString& formToken, const QString& memberNumber);
QString newPassword(const QString& formToken);
// The booking form, preset to a day, court and first quarter where the member chose a free one.
struct Choice {
    int datum = 0;
    int platz = 0;
    int firstQuarter = -1;
    int quarters = 4;
};
QString week(const WebBooking::Week& week, const QString& formToken, const Choice& choice);
QString mine(const std::vector<WebBooking::Booking>& bookings, const QString& formToken);
QString board(const std::vector<WebBooking::CourtNow>& courts, double now);

// "Tue 12 Jan" for a day count.
QString dayText(int datum);

} // namespace Pages
