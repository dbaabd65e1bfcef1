/*
 * The reservation dialog for one day: a one-column quarter-hour grid of that day's courts, on
 * which the desk marks free quarters. It also has a player tab and a member tab, the member tab
 * fillable from a smart card, plus a weekly option. openFor leaves the scheduler column and hour
 * in hidden edits. showEvent reads them to set the date, reload the occupancy and scroll to the
 * hour. BitBtn2Click collects the marks and the player, and saveSingle or saveSeries stores them;
 * when another desk booked a quarter meanwhile, they reload the day and keep the marks still free.
 * Closing refreshes the scheduler's column and the court plan.
 */
#include "reservations/u_reservieren.h"

#include "cards/membercard.h"
#include "cards/tsmartcard.h"
#include "courts/u_courts.h"
#include "data/calculations.h"
#include "data/daycount.h"
#include "data/displayformat.h"
#include "data/query.h"
#include "data/recordset.h"
#include "data/session.h"
#include "data/store.h"
#include "platform/messages.h"
#include "reservations/lookupbox.h"
#include "reservations/occupancy.h"
#include "reservations/quartergrid.h"
#include "reservations/reservationstore.h"
#include "reservations/schedule.h"
#include "reservations/series.h"
#include "reservations/u_scheduler.h"
#include "ui/fieldcontrols.h"
#include "ui/forms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The grid shows a single day, and every cell access below goes through this column.
constexpr int reservationColumn = 1;

// The value is a percentage from 0 to 100 with two decimals. The C locale keeps the decimal point
// the same on every system.
QDoubleSpinBox* discountField(const char* name, QWidget* parent)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(0, 100);
    field->setDecimals(2);
    field->setToolTip(QStringLiteral("discount"));
    field->setAccessibleName(QStringLiteral("discount"));
    field->setLocale(QLocale::c());
    return field;
}

} // namespace

Tfrm_reservieren::Tfrm_reservieren(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_reservieren"), QStringLiteral("Reservation"), parent)
{
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* top = new QWidget(body());
    // The grid is created before setupTopBar, because the top bar places its labels from the
    // grid's geometry.
    grid_ = new QuarterGrid(QuarterGeometry::reservation());
    setupTopBar(top);
    layout->addWidget(top);

    grid_->setObjectName(QStringLiteral("pnl_tagesstunden"));
    grid_->setAccessibleName(QStringLiteral("Court quarter-hours of the day"));
    sb_reservieren = new QScrollArea(body());
    sb_reservieren->setObjectName(QStringLiteral("sb_reservieren"));
    sb_reservieren->setWidget(grid_);
    sb_reservieren->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sb_reservieren->setFrameShape(QFrame::NoFrame);
    layout->addWidget(sb_reservieren, 1);
    connect(grid_, &QuarterGrid::quarterReleased, this, &Tfrm_reservieren::sh_standardMouseUp);
    grid_->columnTitle = [this](int) { return lbl_wochentag1->text() + QLatin1Char(' ') + lbl_tag1->text(); };
    // The tool tip of a booked quarter reads the booking at the moment it is shown. A store error
    // inside runAction leaves the text empty, so no tip appears.
    grid_->bookingText = [this](int, int hour, int court, int quarter) {
        QString text;
        runAction([&] {
            if (const auto booking = Schedule::bookingAt(datum_, Slot{hour, quarter, court}))
                text = Schedule::bookingText(*booking);
        });
        return text;
    };

    pc_player = new QTabWidget(body());
    pc_player->setObjectName(QStringLiteral("pc_player"));
    setupPlayerPage();
    setupMemberPage();
    layout->addWidget(pc_player);
    auto* seriesRow = new QWidget(body());
    setupSeriesRow(seriesRow);
    layout->addWidget(seriesRow);

    BitBtn2 = addBottomButton(QStringLiteral("BitBtn2"), QStringLiteral("&Add Reservation"));
    btn_close = addCloseButton();
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_reservieren::BitBtn2Click);
    pb_speichern = new QProgressBar(this);
    pb_speichern->setObjectName(QStringLiteral("pb_speichern"));
    // The range is the court count because a single save reports its progress per court;
    // saveSeries switches the range to its own date count while it stores and switches it back
    // afterwards.
    pb_speichern->setRange(0, courtCount);
    pb_speichern->setValue(0);
    pb_speichern->setTextVisible(false);
    pb_speichern->setAccessibleName(QStringLiteral("Saving"));
    layout->addWidget(pb_speichern);

    // These hidden edits carry the column and hour from openFor to showEvent, which clamps them to
    // 1..7 and 1..24.
    ed_tag = new QLineEdit(this);
    ed_tag->setObjectName(QStringLiteral("ed_tag"));
    ed_tag->hide();
    ed_stunde = new QLineEdit(this);
    ed_stunde->setObjectName(QStringLiteral("ed_stunde"));
    ed_stunde->hide();

    // As wide as the hour labels, the hour cells and a scroll bar; as high as the day heading,
    // three hours of slots and the player inputs with the buttons below them.
    setFixedDialogSize(
        QSize(grid_->width() + sb_reservieren->verticalScrollBar()->sizeHint().width() + 24, 690));
}

void Tfrm_reservieren::setupTopBar(QWidget* top)
{
    const QuarterGeometry& g = grid_->geometry();
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heads = new QWidget(top);
    heads->setFixedHeight(22);
    column->addWidget(heads);
    column->addWidget(new CourtStrip(g, false, top));

    lbl_uhr = new QLabel(heads);
    lbl_uhr->setObjectName(QStringLiteral("lbl_uhr"));
    lbl_uhr->setGeometry(0, 0, g.labelWidth, 22);
    // The day's labels are placed over the grid column's first cell, so they line up with the
    // quarters below.
    const QRect cell = g.cellRect(reservationColumn, 1);
    lbl_wochentag1 = new QLabel(heads);
    lbl_wochentag1->setObjectName(QStringLiteral("lbl_wochentag1"));
    lbl_wochentag1->setGeometry(cell.left() + 2, 0, 40, 22);
    lbl_wochentag1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    lbl_tag1 = new QLabel(heads);
    lbl_tag1->setObjectName(QStringLiteral("lbl_tag1"));
    lbl_tag1->setGeometry(cell.left() + 44, 0, cell.width() - 46, 22);
    lbl_tag1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &Tfrm_reservieren::tickClock);
    // The clock ticks every second; tickClock updates it only while the dialog is visible.
    clock->start(1000);
}

void Tfrm_reservieren::setupPlayerPage()
{
    ts_normal = new QWidget(pc_player);
    ts_normal->setObjectName(QStringLiteral("ts_normal"));
    auto* form = new QGridLayout(ts_normal);
    ed_name = new LookupBox(ts_normal);
    ed_name->setObjectName(QStringLiteral("ed_name"));
    ed_name->setToolTip(QStringLiteral("F5 = Dropdownlist"));
    ed_name->setMaxLength(30);
    // The info-tip background; a style sheet knows no palette role for it.
    QPalette infoTip = ed_name->palette();
    infoTip.setColor(QPalette::Base, infoTip.color(QPalette::ToolTipBase));
    ed_name->setPalette(infoTip);
    // The list is filled only when the desk opens it. Each item carries its phone number, which
    // activating the item copies into the phone field.
    ed_name->fill = [this] { loadNames(); };
    connect(ed_name, &QComboBox::activated, this,
            [this](int index) { ed_telefon->setText(ed_name->itemData(index).toString()); });
    ed_telefon = new QLineEdit(ts_normal);
    ed_telefon->setObjectName(QStringLiteral("ed_telefon"));
    ed_telefon->setMaxLength(20);
    ed_telefon->setStyleSheet(QStringLiteral("background: rgb(192, 220, 192);"));
    ed_prozente = discountField("ed_prozente", ts_normal);
    btn_hinzufuegen = new QPushButton(QStringLiteral("Add to List"), ts_normal);
    btn_hinzufuegen->setObjectName(QStringLiteral("btn_hinzufuegen"));
    btn_hinzufuegen->setAutoDefault(false);
    connect(btn_hinzufuegen, &QPushButton::clicked, this, &Tfrm_reservieren::btn_hinzufuegenClick);
    auto* nameLabel = new QLabel(QStringLiteral("Name :"), ts_normal);
    nameLabel->setBuddy(ed_name);
    auto* phoneLabel = new QLabel(QStringLiteral("Tel.:"), ts_normal);
    phoneLabel->setBuddy(ed_telefon);
    form->addWidget(nameLabel, 0, 0);
    form->addWidget(ed_name, 0, 1);
    form->addWidget(ed_prozente, 0, 2);
    form->addWidget(phoneLabel, 1, 0);
    form->addWidget(ed_telefon, 1, 1);
    form->addWidget(btn_hinzufuegen, 1, 2);
    form->setColumnStretch(1, 1);
    pc_player->addTab(ts_normal, QStringLiteral("Input Player"));
}

void Tfrm_reservieren::setupMemberPage()
{
    ts_member = new QWidget(pc_player);
    ts_member->setObjectName(QStringLiteral("ts_member"));
    auto* form = new QGridLayout(ts_member);
    ed_mitglied = new LookupBox(ts_member);
    ed_mitglied->setObjectName(QStringLiteral("ed_mitglied"));
    ed_mitglied->setToolTip(QStringLiteral("F5 = Dropdownlist"));
    ed_mitglied->setMaxLength(30);
    ed_mitglied->fill = [this] { loadMembers(); };
    connect(ed_mitglied, &QComboBox::activated, this, [this](int index) {
        // Each member item carries the list [number, discount] from loadMembers; value() gives an
        // empty variant if an entry is missing, so a malformed item cannot index out of range.
        const QVariantList member = ed_mitglied->itemData(index).toList();
        ed_mitgliedsnummer->setText(member.value(0).toString());
        ed_prozentemitglied->setValue(member.value(1).toDouble());
    });
    ed_mitgliedsnummer = new QLineEdit(ts_member);
    ed_mitgliedsnummer->setObjectName(QStringLiteral("ed_mitgliedsnummer"));
    ed_mitgliedsnummer->setAccessibleName(QStringLiteral("Member number"));
    ed_prozentemitglied = discountField("ed_prozentemitglied", ts_member);
    lbl_status = new QLabel(QStringLiteral("Cardstatus"), ts_member);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    // The card status stays hidden until showEvent turns on the reader for member cards.
    lbl_status->hide();
    sc_reader = new TSmartCard(this);
    sc_reader->setObjectName(QStringLiteral("sc_reader"));
    sc_reader->setStatusLabel(lbl_status);
    sc_reader->OnCardActive = [this](int device) { sc_readerCardActive(device); };
    auto* nameLabel = new QLabel(QStringLiteral("Name :"), ts_member);
    nameLabel->setBuddy(ed_mitglied);
    form->addWidget(nameLabel, 0, 0);
    form->addWidget(ed_mitglied, 0, 1);
    form->addWidget(ed_prozentemitglied, 0, 2);
    form->addWidget(ed_mitgliedsnummer, 1, 1);
    form->addWidget(lbl_status, 1, 2);
    form->setColumnStretch(1, 1);
    pc_player->addTab(ts_member, QStringLiteral("Member"));
}

void Tfrm_reservieren::setupSeriesRow(QWidget* row)
{
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 4, 0);
    cb_woechentlich = new QCheckBox(QStringLiteral("weekly until"), row);
    cb_woechentlich->setObjectName(QStringLiteral("cb_woechentlich"));
    connect(cb_woechentlich, &QCheckBox::clicked, this, &Tfrm_reservieren::cb_woechentlichClick);
    ed_letztesdatum = new DayCountEdit(row);
    ed_letztesdatum->setObjectName(QStringLiteral("ed_letztesdatum"));
    ed_letztesdatum->setEnabled(false);
    auto* lastLabel = new QLabel(QStringLiteral("last date :"), row);
    lastLabel->setObjectName(QStringLiteral("lbl_letztesdatum"));
    lastLabel->setBuddy(ed_letztesdatum);
    line->addWidget(cb_woechentlich);
    line->addSpacing(12);
    line->addWidget(lastLabel);
    line->addWidget(ed_letztesdatum);
    line->addStretch(1);
}

void Tfrm_reservieren::cb_woechentlichClick()
{
    const bool weekly = cb_woechentlich->isChecked();
    ed_letztesdatum->setEnabled(weekly);
    // Checking the box proposes twelve weeks on from the dialog's day; unchecking it clears the
    // last date and disables the field.
    ed_letztesdatum->setDayCount(weekly ? QVariant(Series::defaultLastDate(datum_)) : QVariant());
}

void Tfrm_reservieren::tickClock()
{
    if (isVisible())
        lbl_uhr->setText(
            DayCount::toDateTime(DayCount::now()).time().toString(QStringLiteral("hh:mm:ss ap")));
}

int Tfrm_reservieren::openFor(int column, int hour)
{
    // The column and hour are parked here because showEvent, not this method, sets up the day. The
    // return value is the result of showModal.
    ed_tag->setText(QString::number(column));
    ed_stunde->setText(QString::number(hour));
    return showModal();
}

void Tfrm_reservieren::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    // A spontaneous show, such as a window coming back from minimised, keeps what the desk has
    // already entered instead of resetting it.
    if (event->spontaneous())
        return;
    if (Session::KartenleserAktiv && Session::KarteFuerMitglieder) {
        try {
            sc_reader->setActive(true);
        } catch (const SmartCardError& e) {
            // A reader that fails to start is reported, and the dialog still opens for manual
            // entry.
            Messages::error(e.message());
        }
        lbl_status->show();
        sc_reader->setLanguage(SmartCard::Language::English);
    }
    pc_player->setCurrentWidget(ts_normal);
    ed_mitgliedsnummer->clear();
    ed_mitglied->setEditText(QString());
    ed_name->setEditText(QString());
    ed_telefon->clear();
    pb_speichern->setValue(0);
    cb_woechentlich->setChecked(false);
    // Unchecking alone does not emit clicked, so the handler is called directly to disable and
    // clear the last date.
    cb_woechentlichClick();
    ed_name->setFocus();
    // The column date has to be set before loadDay, which reads datum_. Without a scheduler, the
    // dialog books today.
    const int column = std::clamp(ed_tag->text().toInt(), 1, Schedule::weekDays);
    if (Tfrm_scheduler* scheduler = forms().scheduler) {
        datum_ = scheduler->columnDate(column);
        lbl_tag1->setText(scheduler->lbl_tag[std::size_t(column)]->text());
        lbl_wochentag1->setText(scheduler->lbl_wochentag[std::size_t(column)]->text());
    } else {
        datum_ = DayCount::today();
        const Schedule::DayHeading heading = Schedule::dayHeading(datum_);
        lbl_tag1->setText(heading.date);
        lbl_wochentag1->setText(heading.weekday);
    }
    tickClock();
    loadDay();
    // An installation made before season bookings books single ones only.
    bool seriesKept = false;
    // A store that cannot answer leaves seriesKept false, so the weekly option is simply disabled.
    runAction([&] { seriesKept = Series::kept(); });
    cb_woechentlich->setEnabled(seriesKept);
    cb_woechentlich->setToolTip(
        seriesKept ? QString()
                   : QStringLiteral("This installation has no weekly reservations yet: courtoria-install "
                                    "--upgrade adds them."));
    const int hour = std::clamp(ed_stunde->text().toInt(), 1, 24);
    // The chosen hour scrolls to the top: for hour 19 this is 18 cell pitches plus 1. The scroll
    // is set again after setCurrent so that the position holds whatever setCurrent did to it.
    sb_reservieren->verticalScrollBar()->setValue(grid_->geometry().cellPitchY * (hour - 1) + 1);
    grid_->setCurrent({reservationColumn, hour, 1, 1});
    sb_reservieren->verticalScrollBar()->setValue(grid_->geometry().cellPitchY * (hour - 1) + 1);
}

void Tfrm_reservieren::loadDay()
{
    // Every quarter starts free, including any left marked from an earlier opening.
    grid_->resetColumn(reservationColumn, Belegung::frei);
    runAction([this] {
        const CourtSet courts = fPlaetze();
        for (int hour = 1; hour <= 24; ++hour)
            for (int court = 1; court <= courtCount; ++court)
                if (!containsCourt(courts, court))
                    for (int quarter = 1; quarter <= 4; ++quarter) {
                        Tplatzviertelstunde& q = grid_->cell(reservationColumn, hour).quarter(court, quarter);
                        // Both the current and the base state are set, so deselecting such a
                        // quarter never turns it free.
                        q.belegung = q.basis = Belegung::keinplatz;
                    }
        // If any store call fails inside runAction, the column keeps what it was set to before
        // that point.
        grid_->colourColumn(reservationColumn, datum_, fBelegung(datum_, datum_));
    });
}

std::vector<Slot> Tfrm_reservieren::markedSlots() const
{
    std::vector<Slot> marked;
    // The result is ordered by court, then hour, then quarter, so each court's quarters lie
    // together.
    for (int court = 1; court <= courtCount; ++court)
        for (int hour = 1; hour <= 24; ++hour)
            for (int quarter = 1; quarter <= 4; ++quarter)
                if (grid_->cell(reservationColumn, hour).quarter(court, quarter).belegung ==
                    Belegung::gewaehlt)
                    marked.push_back(Slot{hour, quarter, court});
    return marked;
}

bool Tfrm_reservieren::refreshDay()
{
    // The marks are read before loadDay resets the column, since the reset would otherwise erase
    // them.
    const std::vector<Slot> marked = markedSlots();
    loadDay();
    bool dropped = false;
    for (const Slot& slot : marked) {
        Tplatzviertelstunde& q =
            grid_->cell(reservationColumn, slot.stunde).quarter(slot.platz, slot.viertelstunde);
        // Only quarters that are still free get their mark back. A quarter now booked, or on a
        // court that no longer exists, loses its mark, and the method then returns true.
        if (q.belegung == Belegung::frei) {
            q.belegung = Belegung::gewaehlt;
            grid_->updateQuarter(reservationColumn, slot.stunde, slot.platz, slot.viertelstunde);
        } else {
            dropped = true;
        }
    }
    return dropped;
}

void Tfrm_reservieren::sh_standardMouseUp(int hour, int court, int quarter, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    Tplatzviertelstunde& q = grid_->cell(reservationColumn, hour).quarter(court, quarter);
    switch (q.belegung) {
    // Deselecting restores the base state rather than free.
    case Belegung::gewaehlt: q.belegung = q.basis; break;
    case Belegung::frei: q.belegung = Belegung::gewaehlt; break;
    case Belegung::reserviert1:
    case Belegung::reserviert2:
    case Belegung::bezahlt: Messages::information(QStringLiteral("Quater already reserved !")); return;
    case Belegung::keinplatz: Messages::information(QStringLiteral("Court does not exist !")); return;
    }
    grid_->updateQuarter(reservationColumn, hour, court, quarter);
}

void Tfrm_reservieren::loadNames()
{
    ed_name->clear();
    runAction([this] {
        // Each name item carries its phone number as item data, which the activated handler on the
        // player page copies into the phone field.
        Query names(QStringLiteral("select * from Namen order by Name"));
        for (names.open(); !names.eof(); names.next())
            ed_name->addItem(names.field(QStringLiteral("Name")).asString(),
                             names.field(QStringLiteral("Telefonnummer")).asString());
    });
}

void Tfrm_reservieren::loadMembers()
{
    ed_mitglied->clear();
    runAction([this] {
        // A member without a first name is still listed under his surname.
        Query members(QStringLiteral("select coalesce(Nachname,'')||'   '||coalesce(Vorname,'') name,"
                                     "Mitgliedsnummer,Rabatt from Mitglieder order by name"));
        for (members.open(); !members.eof(); members.next())
            ed_mitglied->addItem(members.field(0).asString(),
                                 QVariantList{members.field(1).asInteger(), members.field(2).asFloat()});
    });
}

namespace {

// Whether the list already holds the name, so that a refused name is told apart from a store that
// failed; a store that cannot answer holds nothing known.
bool nameListed(const QString& name)
{
    try {
        Query listed(QStringLiteral("select count(*) from Namen where Name = :pname"));
        listed.setParam(QStringLiteral("pname"), name);
        listed.open();
        // Any store error during this check counts as not listed, which sends the caller down the
        // error path.
        return listed.field(0).asInteger() > 0;
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace

void Tfrm_reservieren::btn_hinzufuegenClick()
{
    RecordSet names;
    try {
        // The condition matches no row, so the query opens an empty set with the columns of Namen,
        // into which the new name is appended.
        names.openQuery(QStringLiteral("select * from Namen where 1= 3"));
        names.append();
        names.setField(QStringLiteral("Name"), ed_name->currentText());
        names.setField(QStringLiteral("Telefonnummer"), ed_telefon->text());
        names.post();
    } catch (const StoreError& e) {
        names.close();
        // A full disk or a locked table is not a name taken: the desk reads what went wrong.
        if (nameListed(ed_name->currentText()))
            Messages::information(QStringLiteral("Name already exists !"));
        else
            Messages::error(e.message());
        return;
    }
    names.close();
    Messages::information(QStringLiteral("Name added"));
}

void Tfrm_reservieren::BitBtn2Click()
{
    NewReservation reservation;
    reservation.datum = datum_;
    if (pc_player->currentWidget() == ts_member) {
        bool whole = false;
        // The member number must parse as a whole number. An empty field, left when no member was
        // picked, fails here.
        reservation.mitgliedsnummer = ed_mitgliedsnummer->text().trimmed().toInt(&whole);
        if (!whole) {
            Messages::information(QStringLiteral("no member selected !"));
            ed_mitglied->setFocus();
            return;
        }
        reservation.reservierer = ed_mitglied->currentText();
        reservation.prozente = ed_prozentemitglied->value();
    } else {
        // An empty name is allowed only after the desk confirms it.
        if (ed_name->currentText().trimmed().isEmpty() &&
            !Messages::ask(QStringLiteral("Reservate with no name ?"))) {
            ed_name->setFocus();
            return;
        }
        reservation.reservierer = ed_name->currentText();
        reservation.mitgliedsnummer = keinMitglied;
        reservation.prozente = ed_prozente->value();
    }
    pb_speichern->setValue(0);
    reservation.selected = markedSlots();
    if (reservation.selected.empty()) {
        Messages::information(QStringLiteral("Empty reservation.No quaters are selected !"));
        return;
    }
    // The dialog closes only after a successful save; on failure it stays open with its marks.
    if (cb_woechentlich->isChecked() ? saveSeries(reservation) : saveSingle(reservation))
        close();
}

bool Tfrm_reservieren::saveSingle(const NewReservation& reservation)
{
    // One transaction: a failure leaves no row of this booking and the dialog open with its marks.
    try {
        // Each finished court advances the progress bar.
        storeReservation(reservation, [this](int court) { pb_speichern->setValue(court); });
    } catch (const StoreError& e) {
        // The quarter key refuses the whole save when another desk booked a marked quarter since
        // the day was read; the desk then sees that quarter booked, its other marks kept.
        bool taken = false;
        // refreshDay tells a clash from another failure: a mark lost on reload means a quarter was
        // taken in the meantime.
        runAction([&] { taken = refreshDay(); });
        if (taken)
            Messages::information(QStringLiteral("Quater already reserved !"));
        else
            Messages::error(e.message());
        return false;
    }
    return true;
}

bool Tfrm_reservieren::saveSeries(const NewReservation& reservation)
{
    // Text still being typed is committed first, so the date read next is the one the desk sees.
    ed_letztesdatum->finishTyping();
    const QVariant last = ed_letztesdatum->dayCount();
    const QString refusal = last.isValid()
                                ? Series::lastDateRefusal(datum_, int(last.toDouble()))
                                : QStringLiteral("Please enter the last date of the weekly reservation.");
    if (!refusal.isEmpty()) {
        Messages::information(refusal);
        ed_letztesdatum->setFocus();
        return false;
    }
    // The dates are ascending, and takenDates keeps their order, which is what set_difference
    // needs for the free dates.
    const std::vector<int> dates = Series::weeklyDates(datum_, int(last.toDouble()));
    std::vector<int> taken;
    std::vector<int> skipped; // the dates the desk agreed to leave out
    for (;;) {
        if (!runAction([&] { taken = Series::takenDates(dates, reservation.selected); }))
            return false;
        // When every date is taken, the desk is only told; there is nothing left to offer.
        if (taken.size() == dates.size()) {
            Messages::information(Series::takenQuestion(taken, dates.size()));
            return false;
        }
        // A date taken since the desk last agreed is asked for again; the same dates are not.
        if (taken != skipped && !taken.empty() && !Messages::ask(Series::takenQuestion(taken, dates.size())))
            return false;
        skipped = taken;
        std::vector<int> free;
        std::set_difference(dates.begin(), dates.end(), taken.begin(), taken.end(), std::back_inserter(free));
        pb_speichern->setRange(0, int(free.size()));
        pb_speichern->setValue(0);
        try {
            Series::storeSeries(reservation, free, [this](int stored) { pb_speichern->setValue(stored); });
            pb_speichern->setRange(0, courtCount);
            return true;
        } catch (const StoreError& e) {
            pb_speichern->setRange(0, courtCount);
            pb_speichern->setValue(0);
            // Another desk booked one of the quarters on some date meanwhile: nothing of the
            // series was written; the dates are looked at again. Any other failure ends the save.
            std::vector<int> now;
            // If none of the free dates is taken now, the failure was not a clash, so the store's
            // message is shown and the save ends.
            runAction([&] { now = Series::takenDates(free, reservation.selected); });
            if (now.empty()) {
                Messages::error(e.message());
                return false;
            }
            runAction([&] { refreshDay(); });
        }
    }
}

void Tfrm_reservieren::sc_readerCardActive(int)
{
    // Switching to the member tab first makes the BitBtn2Click call below take the member branch.
    pc_player->setCurrentWidget(ts_member);
    // A terminal error ends the card's handling through the component, before anything is saved.
    const QByteArray answer = sc_reader->CardCommand("Card,MemRead,20,70");
    MemberCardCheck check;
    if (!runAction([&] { check = identifyMember(answer); }))
        return;
    // A card that identifies no member shows why and books nothing.
    if (!check.member) {
        Messages::information(check.failure);
        return;
    }
    ed_mitglied->setEditText(check.member->Nachname + QStringLiteral("  ") + check.member->Vorname);
    ed_mitgliedsnummer->setText(QString::number(check.member->Mitgliedsnummer));
    ed_prozentemitglied->setValue(check.member->Rabatt);
    // Reading a valid card books the marked quarters straight away, as a press of Add Reservation
    // would.
    BitBtn2Click();
}

void Tfrm_reservieren::hideEvent(QHideEvent* event)
{
    // Every way of closing ends the terminal session, so that no card reaches a hidden dialog.
    sc_reader->setActive(false);
    DeskWindow::hideEvent(event);
}

void Tfrm_reservieren::closeEvent(QCloseEvent* event)
{
    if (Tfrm_scheduler* scheduler = forms().scheduler)
        scheduler->refreshColumn(std::clamp(ed_tag->text().toInt(), 1, Schedule::weekDays));
    refreshCourtPlan();
    DeskWindow::closeEvent(event);
}
