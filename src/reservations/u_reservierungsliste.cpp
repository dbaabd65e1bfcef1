/*
 * Lists the bookings of one day in a read-only table, for one court or all courts, sorted by
 * reservator or by court, and cancels the selected booking or its series. The shown day lives in
 * the date edit and the shown court as a number in the hidden label lbl_platz; loadList reads both
 * together with the sort choice and refills the model, and every change of day, court or sort
 * order runs it. Each show started by the program runs formShow, which reads the court states,
 * reloads the list and repaints the court buttons. Closing a shown window refreshes the court plan
 * and the scheduler and then empties the model.
 */
#include "reservations/u_reservierungsliste.h"

#include "courts/u_courts.h"
#include "data/calculations.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "platform/messages.h"
#include "platform/usersettings.h"
#include "reservations/series.h"
#include "reservations/u_scheduler.h"
#include "ui/forms.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Key under which the sort choice is kept per window, so it survives to the next session.
const QString sortSetting = QStringLiteral("rg_sortierung");

// Readable text on any court colour: dark on light buttons, light on dark ones.
QColor textOn(const QColor& background)
{
    // Example: a background with lightness 0.6 gets black text, one with lightness 0.3 gets white
    // text.
    return background.lightnessF() > 0.45 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

Tfrm_reservierungsliste::Tfrm_reservierungsliste(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_reservierungsliste"), QStringLiteral("Reservationlist"), parent)
{
    resize(560, 520);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    setupSortChoice(body());
    layout->addWidget(rg_sortierung);
    setupGrid(body());
    // Stretch factor 1 gives the table all spare height; the sort box and the day panel keep their
    // natural size.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(setupDayAndCourts(body()));
    setupButtons();
}

void Tfrm_reservierungsliste::setupSortChoice(QWidget* parent)
{
    rg_sortierung = new QGroupBox(parent);
    rg_sortierung->setObjectName(QStringLiteral("rg_sortierung"));
    rg_sortierung->setAccessibleName(QStringLiteral("Sort order"));
    auto* columns = new QHBoxLayout(rg_sortierung);
    sortButtons_ = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("order by reservator"), QStringLiteral("order by court")};
    for (int i = 0; i < 2; ++i) {
        auto* choice = new QRadioButton(captions[i], rg_sortierung);
        choice->setObjectName(QStringLiteral("rg_sortierung_%1").arg(i));
        sortButtons_->addButton(choice, i);
        columns->addWidget(choice, 1);
    }
    // A stored value other than 1, including a missing or garbled one, falls back to 0, the order
    // by reservator.
    const int kept = UserSettings::value(objectName(), sortSetting, 0).toInt();
    sortButtons_->button(kept == 1 ? 1 : 0)->setChecked(true);
    // idClicked comes only from user clicks, not from the setChecked above, so building the window
    // neither stores nor loads anything.
    connect(sortButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        UserSettings::setValue(objectName(), sortSetting, id);
        rg_sortierungClick();
    });
}

void Tfrm_reservierungsliste::setupGrid(QWidget* parent)
{
    model_ = new ReservationListModel(this);
    DBGrid1 = new QTableView(parent);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Reservations"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is one text line high plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Column i of the table takes the width of entry i in the model's column table.
    const GridColumns& columns = ReservationListModel::gridColumns();
    for (int i = 0; i < columns.size(); ++i)
        DBGrid1->setColumnWidth(i, columns[i].width);
}

QWidget* Tfrm_reservierungsliste::setupDayAndCourts(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnl_unten"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 4, 0, 0);

    lbl_hinweis = new QLabel(QStringLiteral("click a court to show reservations of this court"), panel);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    rows->addWidget(lbl_hinweis);

    auto* day = new QHBoxLayout;
    lbl_wochentag1 = new QLabel(panel);
    lbl_wochentag1->setObjectName(QStringLiteral("lbl_wochentag1"));
    lbl_wochentag1->setMinimumWidth(28);
    ed_datum = new QDateEdit(DayCount::currentMoment().date(), panel);
    ed_datum->setObjectName(QStringLiteral("ed_datum"));
    ed_datum->setAccessibleName(QStringLiteral("Date"));
    ed_datum->setCalendarPopup(true);
    ed_datum->setDisplayFormat(DisplayFormat::dateFormat());
    btn_daybefore = new QPushButton(QStringLiteral("<"), panel);
    btn_daybefore->setObjectName(QStringLiteral("btn_daybefore"));
    btn_daybefore->setToolTip(QStringLiteral("prior day"));
    btn_nextday = new QPushButton(QStringLiteral(">"), panel);
    btn_nextday->setObjectName(QStringLiteral("btn_nextday"));
    btn_nextday->setToolTip(QStringLiteral("next day"));
    for (QPushButton* b : {btn_daybefore, btn_nextday}) {
        b->setAutoDefault(false);
        b->setFixedWidth(28);
    }
    // The hidden label holds the shown court; it starts at allCourts, so the first list covers
    // every court.
    lbl_platz = new QLabel(QString::number(allCourts), panel);
    lbl_platz->setObjectName(QStringLiteral("lbl_platz"));
    lbl_platz->hide();
    day->addWidget(lbl_wochentag1);
    day->addWidget(ed_datum);
    day->addWidget(btn_daybefore);
    day->addWidget(btn_nextday);
    day->addStretch();
    rows->addLayout(day);
    connect(ed_datum, &QDateEdit::dateChanged, this, &Tfrm_reservierungsliste::ed_datumChange);
    connect(btn_daybefore, &QPushButton::clicked, this, &Tfrm_reservierungsliste::btn_daybeforeClick);
    connect(btn_nextday, &QPushButton::clicked, this, &Tfrm_reservierungsliste::btn_nextdayClick);

    auto* courts = new QHBoxLayout;
    courts->setSpacing(2);
    pnl_all = new QPushButton(QStringLiteral("all courts"), panel);
    pnl_all->setObjectName(QStringLiteral("pnl_all"));
    connect(pnl_all, &QPushButton::clicked, this, &Tfrm_reservierungsliste::pnl_allClick);
    courts->addWidget(pnl_all);
    // This loop fills pnl_court only from index 1; court 0 is served by pnl_all through
    // courtButton.
    for (int court = 1; court <= courtCount; ++court) {
        auto* b = new QPushButton(QString::number(court), panel);
        b->setObjectName(QStringLiteral("pnl_%1").arg(court));
        // The caption is a bare number and the state a colour: say what the button is.
        b->setAccessibleName(QStringLiteral("Court %1").arg(court));
        b->setFixedWidth(30);
        connect(b, &QPushButton::clicked, this, [this, court] { pnl_courtClick(court); });
        courts->addWidget(b);
        pnl_court[std::size_t(court)] = b;
    }
    courts->addStretch();
    // Starting at 0 includes the all-courts button, since courtButton maps 0 to pnl_all.
    for (int court = 0; court <= courtCount; ++court) {
        QPushButton* b = courtButton(court);
        b->setAutoDefault(false);
        // Checked marks the court the list shows, for those who do not see the red.
        b->setCheckable(true);
        // These are only starting colours; formShow repaints every button from the court states it
        // reads.
        paintCourtButton(court, court == 0 ? allCourtsColour : noCourtColour);
    }
    rows->addLayout(courts);
    return panel;
}

void Tfrm_reservierungsliste::setupButtons()
{
    BitBtn1 = addBottomButton(QStringLiteral("BitBtn1"), QStringLiteral("Delete Reservation"), true);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_reservierungsliste::BitBtn1Click);
    btn_close = addBottomButton(QStringLiteral("btn_close"), QStringLiteral("&Close"));
    // Closing goes through closeEvent, which refreshes the other windows.
    connect(btn_close, &QPushButton::clicked, this, &QDialog::close);
}

void Tfrm_reservierungsliste::showFor(const QDate& day, int court)
{
    // A court outside 1 to courtCount is stored as allCourts.
    lbl_platz->setText(QString::number(court >= 1 && court <= courtCount ? court : allCourts));
    {
        // One load for both values, not one for the date with the court not yet set.
        const QSignalBlocker quiet(ed_datum);
        ed_datum->setDate(day);
    }
    // A hidden window loads in showEvent, so the reload is needed here only when the window is
    // already visible.
    if (isVisible())
        formShow();
    showIndependent();
}

int Tfrm_reservierungsliste::sortIndex() const
{
    // Any id other than 1, including -1 when no button is checked, counts as the order by
    // reservator.
    return sortButtons_->checkedId() == 1 ? 1 : 0;
}

int Tfrm_reservierungsliste::court() const
{
    bool ok = false;
    const int n = lbl_platz->text().toInt(&ok);
    // Example: the texts "0", "99" or "" all give allCourts, while "3" gives court 3 when
    // courtCount is at least 3.
    return ok && n >= 1 && n <= courtCount ? n : allCourts;
}

QPushButton* Tfrm_reservierungsliste::courtButton(int court) const
{
    // Both 0 and allCourts stand for the all-courts button.
    return court == 0 || court == allCourts ? pnl_all : pnl_court[std::size_t(court)];
}

void Tfrm_reservierungsliste::paintCourtButton(int court, const QColor& colour)
{
    QPushButton* b = courtButton(court);
    // The focus rule gives a 2-pixel black border, so keyboard focus stays visible over any court
    // colour.
    b->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #808080; "
                       "padding: 3px 6px; } QPushButton:focus { border: 2px solid #000000; }")
            .arg(colour.name(), textOn(colour).name()));
    // Keeps the painted colour readable from the button itself.
    b->setProperty("courtColour", colour);
}

void Tfrm_reservierungsliste::selectCourtButton(int court)
{
    // allCourts is shown on slot 0, the all-courts button.
    const int shown = court == allCourts ? 0 : court;
    for (int i = 0; i <= courtCount; ++i) {
        // Repainting every button in its state colour removes the previous selection colour;
        // callers then paint the chosen court in selectedCourtColour.
        paintCourtButton(i, courts_[std::size_t(i)].colour);
        courtButton(i)->setChecked(i == shown);
    }
}

void Tfrm_reservierungsliste::formShow()
{
    // Resetting first means that if the read below does not assign courts_, slot 0 still has the
    // all-courts colour and counts as existing, while every court entry keeps its defaults.
    courts_ = {};
    courts_[0] = {allCourtsColour, true};
    runAction([this] { courts_ = courtButtonStates(); });
    // The window is visible here, so this also loads the list.
    ed_datumChange();
    selectCourtButton(court());
    paintCourtButton(court(), selectedCourtColour);
}

void Tfrm_reservierungsliste::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    // A show by the window system, such as restoring a minimised window, keeps the list as it is.
    if (!event->spontaneous())
        formShow();
}

void Tfrm_reservierungsliste::ed_datumChange()
{
    // The weekday label follows the date even while the window is hidden.
    lbl_wochentag1->setText(Wochentagskuerzel[std::size_t(dayOfWeek(DayCount::fromDate(ed_datum->date())))]);
    // Hidden, the window holds no list; showing it loads one.
    if (isVisible())
        loadList();
}

void Tfrm_reservierungsliste::btn_daybeforeClick()
{
    // setDate emits dateChanged, which reaches ed_datumChange and reloads the list.
    ed_datum->setDate(ed_datum->date().addDays(-1));
}

void Tfrm_reservierungsliste::btn_nextdayClick()
{
    ed_datum->setDate(ed_datum->date().addDays(1));
}

void Tfrm_reservierungsliste::pnl_courtClick(int court)
{
    selectCourtButton(court);
    // A court that does not exist is still checked and listed, but it is not painted in the
    // selection colour.
    if (!courts_[std::size_t(court)].exists)
        Messages::information(QStringLiteral("Court does not exist !"));
    else
        paintCourtButton(court, selectedCourtColour);
    lbl_platz->setText(QString::number(court));
    loadList();
}

void Tfrm_reservierungsliste::pnl_allClick()
{
    selectCourtButton(allCourts);
    paintCourtButton(allCourts, selectedCourtColour);
    lbl_platz->setText(QString::number(allCourts));
    loadList();
}

void Tfrm_reservierungsliste::rg_sortierungClick()
{
    loadList();
}

void Tfrm_reservierungsliste::loadList()
{
    const CourtRange range = courtRangeOf(court());
    const int day = DayCount::fromDate(ed_datum->date());
    const ListOrder order = sortIndex() == 1 ? ListOrder::byCourt : ListOrder::byReservator;
    QList<CourtReservation> lines;
    QHash<int, Series::Info> series;
    // Both reads run in one action, so the series details always belong to the lines read in it.
    runAction([&] {
        lines = courtReservationsOfDay(day, range.von, range.bis, order);
        series = Series::infos(lines);
    });
    model_->setLines(lines, series);
    // Selecting the first row gives the delete button a target; an empty list leaves no row
    // selected.
    if (!lines.isEmpty())
        DBGrid1->setCurrentIndex(model_->index(0, 0));
}

void Tfrm_reservierungsliste::refreshLines(int datum)
{
    // A datum of 0 matches any day; otherwise only a change on the shown day reloads, and a hidden
    // window is skipped because it holds no list.
    if (!isVisible() || (datum != 0 && datum != DayCount::fromDate(ed_datum->date())))
        return;
    const int row = DBGrid1->currentIndex().row();
    const bool had = row >= 0 && row < model_->lines().size();
    const CourtReservation current = had ? model_->line(row) : CourtReservation{};
    loadList();
    if (!had)
        return;
    const QList<CourtReservation>& lines = model_->lines();
    // The line with the same reservation number and court is selected again; if several lines
    // match, the last one wins, and if none match, the first row chosen by loadList stays
    // selected.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].reservierungsnummer == current.reservierungsnummer && lines[i].platz == current.platz)
            DBGrid1->setCurrentIndex(model_->index(i, 0));
}

void Tfrm_reservierungsliste::BitBtn1Click()
{
    if (model_->lines().isEmpty())
        return;
    // With no current row (-1), the first line is taken.
    const int row = std::max(DBGrid1->currentIndex().row(), 0);
    const CourtReservation line = model_->line(row);
    // A series number above 0 marks a date of a series.
    if (line.seriennummer > 0) {
        enum { ThisDate, WholeSeries, Abort };
        const int chosen = Messages::choose(
            QStringLiteral("This reservation belongs to a series. Cancel only this date ?"),
            {QStringLiteral("This date"), QStringLiteral("Whole series"), QStringLiteral("Abort")});
        if (chosen == Abort)
            return;
        if (chosen == WholeSeries) {
            // Past dates stay, for billing and statistics.
            runAction([&] {
                // Only dates from today on are cancelled, stamped with the current time.
                Series::cancelFrom(line.seriennummer, line.platz, DayCount::today(), DayCount::now());
            });
            loadList();
            return;
        }
    }
    // Only Yes cancels: a question closed without an answer must not delete a booking. A date of a
    // series was asked for already, unless it is paid.
    const QString question =
        line.bezahlt
            ? QStringLiteral("The reservation which you want to delete is already payed !\n\nCancel ?")
            : QStringLiteral("Delete actual selected reservation ?");
    // Example: a paid line is always asked about, and so is an unpaid single booking; an unpaid
    // series date for which "This date" was chosen is cancelled without a second question.
    if ((line.bezahlt || line.seriennummer == 0) && !Messages::ask(question))
        return;
    runAction([&] { cancelReservation(line, DayCount::now()); });
    loadList();
}

void Tfrm_reservierungsliste::refreshOtherWindows()
{
    // A cancelled booking must lose its "players on court" marker now, not at the next minute.
    refreshCourtPlan();
    if (Tfrm_scheduler* scheduler = forms().scheduler) {
        // A failed refresh of another window must not keep this one from closing.
        try {
            scheduler->dp_datumCloseUp();
        } catch (...) {
        }
    }
}

void Tfrm_reservierungsliste::closeEvent(QCloseEvent* event)
{
    // Read before the base close hides the window, which would make isVisible false.
    const bool wasShown = isVisible();
    DeskWindow::closeEvent(event);
    // A refused close, or closing a window that was never shown, leaves the other windows and the
    // list untouched.
    if (!wasShown || !event->isAccepted())
        return;
    refreshOtherWindows();
    // Emptying the model means a later show does not display old lines before formShow reloads
    // them.
    model_->setLines({});
}
