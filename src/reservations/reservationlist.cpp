/*
 * Supplies the reservation list with the court range a selector value covers, the colour and
 * existence of each court button read from the Tische and Tischfarben tables, and a table model
 * over one day's CourtReservation lines. setLines swaps the lines and their series in one model
 * reset. data then maps each column to a field of the line, gives the Bezahlt column a green or
 * yellow background with contrasting text, and gives each line of a known series a tool tip.
 */
#include "reservations/reservationlist.h"

#include "data/displayformat.h"
#include "data/query.h"

CourtRange courtRangeOf(int court)
{
    // Empty braces keep CourtRange's defaults, 1 to courtCount.
    if (court == allCourts)
        return {};
    return {court, court};
}

std::array<CourtButtonState, courtCount + 1> courtButtonStates()
{
    std::array<CourtButtonState, courtCount + 1> states{};
    // Index 0 is the all-courts button and always exists; an index with no Tische row keeps the
    // default silver and exists = false.
    states[0] = {allCourtsColour, true};
    Query courts(QStringLiteral("select Tische.Tischnummer, Tischfarben.Tischfarbe, Tischfarben.TypNr "
                                "from Tische left join Tischfarben on Tischfarben.TypNr = Tische.TypNr "
                                "where Tische.Tischnummer between 1 and :pbis order by Tische.Tischnummer"));
    courts.setParam(QStringLiteral("pbis"), courtCount);
    for (courts.open(); !courts.eof(); courts.next()) {
        const int court = courts.field(0).asInteger();
        // The left join leaves TypNr empty when the court's type has no Tischfarben row; such a
        // court still exists and shows white.
        const bool typed = !courts.field(2).isEmpty();
        // The query returns only courts 1 to courtCount, so each court number is a valid index
        // into this array of courtCount + 1.
        states[std::size_t(court)] = {
            typed ? colourFromStored(courts.field(1).asInteger()) : untypedCourtColour, true};
    }
    courts.close();
    return states;
}

ReservationListModel::ReservationListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

const GridColumns& ReservationListModel::gridColumns()
{
    using Display = GridColumn::Display;
    // Built once on first use and shared by columnCount, headerData and data; the entry order must
    // match the Column enum, since data looks entries up by column number.
    static const GridColumns columns{
        {QStringLiteral("Reservierer"), QStringLiteral("Reservator"), 190},
        {QStringLiteral("Platz"), QStringLiteral("Court"), 50, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Startzeit"), QStringLiteral("Begin"), 80, Qt::AlignCenter},
        {QStringLiteral("Dauer"), QStringLiteral("Quaters"), 60, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Bezahlt"), QStringLiteral("Payed"), 60, Qt::AlignLeft | Qt::AlignVCenter,
         Display::Flag, true, QColor(0, 128, 0), QColor(255, 255, 0)},
        {QStringLiteral("Seriennummer"), QStringLiteral("Series"), 50, Qt::AlignRight | Qt::AlignVCenter},
    };
    return columns;
}

void ReservationListModel::setLines(const QList<CourtReservation>& lines,
                                    const QHash<int, Series::Info>& series)
{
    // The reset tells attached views that every row may have changed.
    beginResetModel();
    lines_ = lines;
    series_ = series;
    endResetModel();
}

int ReservationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

int ReservationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(gridColumns().size());
}

QVariant ReservationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    const CourtReservation& line = lines_[index.row()];
    const GridColumn& column = gridColumns()[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        switch (Column(index.column())) {
        case Reservator: return line.reservierer;
        case Court: return line.platz;
        case Begin: return startTimeText(line.start());
        case Quarters: return line.dauer;
        case Paid: return DisplayFormat::logical(line.bezahlt);
        // Series number 0 marks a single booking, which shows an empty cell rather than 0.
        case SeriesNumber: return line.seriennummer > 0 ? QVariant(line.seriennummer) : QVariant(QString());
        }
        return {};
    case Qt::ToolTipRole: {
        // Only lines whose series number was passed to setLines get a tool tip; a number missing
        // from the hash shows none.
        const auto series = series_.constFind(line.seriennummer);
        if (line.seriennummer > 0 && series != series_.cend())
            return Series::describe(*series, line);
        return {};
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.alignment);
    case Qt::BackgroundRole:
        if (column.display == GridColumn::Display::Flag)
            return line.bezahlt ? column.trueColour : column.falseColour;
        return {};
    case Qt::ForegroundRole:
        // Dark text on the yellow, light on the green, whatever the desk's colour scheme.
        if (column.display == GridColumn::Display::Flag)
            return line.bezahlt ? QColor(Qt::white) : QColor(Qt::black);
        return {};
    default: return {};
    }
}

QVariant ReservationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < gridColumns().size()) {
        if (role == Qt::DisplayRole)
            return gridColumns()[section].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(gridColumns()[section].alignment);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
