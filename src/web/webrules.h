#pragma once

#include <QList>
#include <QString>

// The rules of web booking, edited at the desk by the administrator: how many days ahead members
// may book, how many quarters a member may book on one day, up to how many hours before its start
// a booking can be cancelled, the first and the last online hour, and which courts are bookable.
namespace WebRules {

struct Rules {
    int tage = 7;
    int viertelstunden = 8;
    int stornostunden = 24;
    int erste = 7;   // the first online hour begins at erste:00
    int letzte = 22; // the last ends at letzte:00
    QString adresse; // where members find the pages, as the hall's proxy serves them
    bool operator==(const Rules&) const = default;
};

// The stored rules; the defaults where the row or a field is missing. Throws StoreError, also on
// an installation without the table (WebAccess::kept()).
Rules load();
// Why the rules cannot be stored, or an empty text.
QString refusal(const Rules& rules);

struct Court {
    int platz = 0;
    bool online = true;
};
// Every court 1 to 12 of Tische with whether members may book it (empty reads as yes).
QList<Court> courts();

// The rules, and whether each of the courts is bookable online, in one transaction. Throws
// StoreError, also for rules that refusal() refuses.
void save(const Rules& rules, const QList<Court>& courts = {});

} // namespace WebRules
