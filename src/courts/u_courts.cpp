/*
 * Builds the court plan window. A green floor holds one tile widget per court from 1 to 12, with a
 * right panel of light switches and options and a bottom bar of hints and the light-line state.
 * Tiles are made from CourtPlan::tileLooks when the window is shown. The window's event filter
 * takes each tile's mouse and context-menu events and writes the tile's number into the hidden
 * ed_courtnummer. Drags, menu actions and light switches read their court from that text, and
 * moves over the floor clear it. A one-minute timer refreshes every tile's markers and times
 * through CourtStateQueries. Tile places are written to Tische when "fix courts" is checked and
 * when the window closes.
 */
#include "courts/u_courts.h"

#include "courts/courtrecords.h"
#include "courts/tcourt.h"
#include "courts/u_kenngroessen.h"
#include "courts/u_preissetzen.h"
#include "courts/u_tischerzeugen.h"
#include "data/daycount.h"
#include "data/store.h"
#include "lights/lightline.h"
#include "lights/relaywatch.h"
#include "platform/messages.h"
#include "platform/usersettings.h"
#include "ui/forms.h"
#include "ui/pictures.h"
#include "ui/storeaction.h"
#include "ui/textfit.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The user-settings group and keys under which the two check boxes keep their state between
// sessions.
const QString settingsGroup = QStringLiteral("frm_courts");
const QString maximizedKey = QStringLiteral("cb_max.Checked");
const QString fixedKey = QStringLiteral("cb_fix.Checked");

// Without auto-fill, a plain QWidget does not paint its palette's Window colour, and the colour
// would not show.
void paint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Buttons are made without auto-default. The name may be empty because the group buttons set their
// numbered names afterwards.
QPushButton* plainButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Null when the form does not exist or is not a DeskWindow, so callers check before use.
DeskWindow* deskWindow(const char* name)
{
    return qobject_cast<DeskWindow*>(Forms::window(QLatin1String(name)));
}

// The floor takes the clicks on the green background and forgets the court under the mouse.
class CourtFloor final : public QWidget {
public:
    // Mouse tracking delivers moves without a pressed button, which is how a pointer leaving a
    // tile for the floor clears the court number.
    CourtFloor(Tfrm_courts* plan, QWidget* parent)
        : QWidget(parent)
        , plan_(plan)
    {
        setObjectName(QStringLiteral("pnl_floor"));
        setAccessibleName(QStringLiteral("click the green background to add a court"));
        paint(this, QColor(0, 128, 0));
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            plan_->floorClick();
    }
    // Only a left-button drag with no modifiers keeps ed_courtnummer; any other move over the
    // floor clears it, so menu actions stop pointing at a tile the mouse has left.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A fast drag that leaves its tile keeps its court.
        if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
            plan_->ed_courtnummer->clear();
    }

private:
    // The plan window whose floorClick and ed_courtnummer the floor uses.
    Tfrm_courts* plan_;
};

} // namespace

// The right panel must be built before the check boxes are read and connected below. The timer
// starts at once, but it only reaches tiles that exist, so nothing is refreshed until the first
// show builds them.
Tfrm_courts::Tfrm_courts(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_courts"), QStringLiteral("Court Center"), parent)
{
    resize(900, 640);
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    floor_ = new CourtFloor(this, body());
    grid->addWidget(floor_, 0, 0);
    grid->addWidget(setupRightPanel(), 0, 1);
    grid->addWidget(setupBottomPanel(), 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    if (QLayout* outer = layout())
        outer->setContentsMargins(0, 0, 4, 4);

    // The hidden line edit is the one place the current court is kept, as text; an empty text
    // means no court.
    ed_courtnummer = new QLineEdit(body());
    ed_courtnummer->setObjectName(QStringLiteral("ed_courtnummer"));
    ed_courtnummer->hide();
    setupMenu();
    btn_close = addCloseButton();

    const std::pair<Qt::Key, void (Tfrm_courts::*)()> keys[] = {
        {Qt::Key_F2, &Tfrm_courts::btn_reservationsClick},
        {Qt::Key_F4, &Tfrm_courts::btn_schedulerClick},
    };
    for (const auto& [key, slot] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, slot);
    }

    // The stored values are set before the toggled handlers are connected, so loading them neither
    // writes the settings back nor stores tile places while there are no tiles yet.
    cb_max->setChecked(UserSettings::value(settingsGroup, maximizedKey, true).toBool());
    cb_fix->setChecked(UserSettings::value(settingsGroup, fixedKey, false).toBool());
    connect(cb_max, &QCheckBox::toggled, this,
            [](bool on) { UserSettings::setValue(settingsGroup, maximizedKey, on); });
    // Checking "fix courts" stores the current places at once; unchecking only records the
    // setting.
    connect(cb_fix, &QCheckBox::toggled, this, [this](bool on) {
        UserSettings::setValue(settingsGroup, fixedKey, on);
        if (on)
            runAction([this] { storeTilePlaces(); });
    });

    // 60000 ms: the running times and markers change once a minute.
    tm_laufzeit = new QTimer(this);
    tm_laufzeit->setObjectName(QStringLiteral("tm_laufzeit"));
    tm_laufzeit->setInterval(60000);
    connect(tm_laufzeit, &QTimer::timeout, this, [this] { runAction([this] { tm_laufzeitTimer(); }); });
    tm_laufzeit->start();
}

// The fixed width of 110 is the panel share that CourtPlan::clearRight keeps free of tiles.
QWidget* Tfrm_courts::setupRightPanel()
{
    auto* panel = new QWidget(body());
    panel->setObjectName(QStringLiteral("pnl_right"));
    panel->setFixedWidth(110);
    QFont small = panel->font();
    small.setPointSize(8);
    panel->setFont(small);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 4, 2, 4);

    sw_alleon = plainButton("sw_alleon", QStringLiteral("all on"), panel);
    sw_alleoff = plainButton("sw_alleoff", QStringLiteral("all off"), panel);
    sw_alleon->setIcon(Pictures::toolIcon(Pictures::Tool::Lights));
    sw_alleoff->setIcon(Pictures::toolIcon(Pictures::Tool::LightOff));
    sw_alleon->setToolTip(QStringLiteral("all lights on"));
    sw_alleoff->setToolTip(QStringLiteral("all lights off"));
    // Group 0 is used for the all-on and all-off buttons; the four coloured groups pass their
    // numbers 1 to 4.
    connect(sw_alleon, &QPushButton::clicked, this, [this] { switchGroup(0, true); });
    connect(sw_alleoff, &QPushButton::clicked, this, [this] { switchGroup(0, false); });
    column->addWidget(sw_alleon);
    column->addWidget(sw_alleoff);

    const struct {
        QColor colour;
        QString hint;
    } groups[] = {{Qt::yellow, QStringLiteral("Gruppe 1 ")},
                  {Qt::cyan, QStringLiteral("Gruppe 2")},
                  {Qt::red, QString()},
                  {Qt::green, QString()}};
    // The group buttons are kept at their group number n, and groups[n - 1] gives that group's
    // colour and hint.
    for (int n = 1; n <= 4; ++n) {
        auto* group = new QWidget(panel);
        group->setObjectName(QStringLiteral("pnl_gruppe%1").arg(n));
        paint(group, groups[n - 1].colour);
        group->setToolTip(groups[n - 1].hint);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(3, 3, 3, 3);
        sw_gruppeon[n] = plainButton("", QStringLiteral("on"), group);
        sw_gruppeon[n]->setObjectName(QStringLiteral("sw_gruppe%1on").arg(n));
        sw_gruppeon[n]->setAccessibleName(QStringLiteral("group %1 on").arg(n));
        sw_gruppeoff[n] = plainButton("", QStringLiteral("off"), group);
        sw_gruppeoff[n]->setObjectName(QStringLiteral("sw_gruppe%1off").arg(n));
        sw_gruppeoff[n]->setAccessibleName(QStringLiteral("group %1 off").arg(n));
        // A zero minimum width lets the two buttons share the narrow group row.
        for (QPushButton* b : {sw_gruppeon[n], sw_gruppeoff[n]})
            b->setMinimumWidth(0);
        connect(sw_gruppeon[n], &QPushButton::clicked, this, [this, n] { switchGroup(n, true); });
        connect(sw_gruppeoff[n], &QPushButton::clicked, this, [this, n] { switchGroup(n, false); });
        row->addWidget(sw_gruppeon[n]);
        row->addWidget(sw_gruppeoff[n]);
        column->addWidget(group);
    }

    btn_schalttafel = plainButton("btn_schalttafel", QString(), panel);
    btn_schalttafel->setIcon(Pictures::toolIcon(Pictures::Tool::Lights));
    btn_schalttafel->setIconSize(QSize(32, 32));
    btn_schalttafel->setToolTip(QStringLiteral("switch panel"));
    btn_schalttafel->setAccessibleName(QStringLiteral("switch panel"));
    connect(btn_schalttafel, &QPushButton::clicked, this, &Tfrm_courts::btn_schalttafelClick);
    column->addWidget(btn_schalttafel);

    // Checked by default here; the constructor then replaces this with the stored setting.
    cb_max = new QCheckBox(QStringLiteral("open maximized"), panel);
    cb_max->setObjectName(QStringLiteral("cb_max"));
    cb_max->setChecked(true);
    cb_fix = new QCheckBox(QStringLiteral("fix courts"), panel);
    cb_fix->setObjectName(QStringLiteral("cb_fix"));
    // The panel keeps its width, which the tiles' clamping counts on; the captions shrink to it.
    for (QCheckBox* box : {cb_max, cb_fix})
        TextFit::shrinkToWidth(box, panel->maximumWidth() - column->contentsMargins().left() -
                                        column->contentsMargins().right());
    column->addWidget(cb_max);
    column->addWidget(cb_fix);
    btn_scheduler = plainButton("btn_scheduler", QStringLiteral("Scheduler  [F4]"), panel);
    btn_reservations = plainButton("btn_reservations", QStringLiteral("Reservations [F2]"), panel);
    connect(btn_scheduler, &QPushButton::clicked, this, &Tfrm_courts::btn_schedulerClick);
    connect(btn_reservations, &QPushButton::clicked, this, &Tfrm_courts::btn_reservationsClick);
    column->addWidget(btn_scheduler);
    column->addWidget(btn_reservations);
    column->addStretch();

    // The legend of the two markers.
    const struct {
        const char* name;
        QColor colour;
        QString text;
    } legend[] = {{"pnl_legendplayers", Qt::red, QStringLiteral("players on court")},
                  {"pnl_legendnotcalc", Qt::yellow, QStringLiteral("not calculated\nreservation")}};
    // Each entry is a small coloured square beside its caption, matching the markers a tile shows.
    for (const auto& entry : legend) {
        auto* row = new QHBoxLayout;
        QFrame* square = markerPanel(QLatin1String(entry.name), entry.colour, panel);
        square->setFixedSize(11, 12);
        row->addWidget(square, 0, Qt::AlignTop);
        auto* text = new QLabel(entry.text, panel);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return panel;
}

QWidget* Tfrm_courts::setupBottomPanel()
{
    auto* panel = new QWidget(body());
    panel->setObjectName(QStringLiteral("pnl_bottom"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 0);
    const QString hints[] = {QStringLiteral("click the green background to add a court"),
                             QStringLiteral("rightclick a court for actionsmenü"),
                             QStringLiteral("press the F4 key to show the scheduler")};
    for (const QString& hint : hints) {
        auto* label = new QLabel(hint, panel);
        row->addWidget(label);
        row->addSpacing(16);
    }
    row->addStretch();
    // The lights follow the bookings only while the line works: the desk must see when it does not.
    lbl_lichtleitung = new QLabel(panel);
    lbl_lichtleitung->setObjectName(QStringLiteral("lbl_lichtleitung"));
    lbl_lichtleitung->setTextFormat(Qt::PlainText);
    QFont bold = lbl_lichtleitung->font();
    bold.setBold(true);
    lbl_lichtleitung->setFont(bold);
    row->addWidget(lbl_lichtleitung);
    // Connected first and then called once, so the label is right from the start and follows every
    // later change.
    connect(&RelayWatch::instance(), &RelayWatch::lineChanged, this, &Tfrm_courts::showLineState);
    showLineState();
    return panel;
}

// An invalid lostSince means the line works, so the label is hidden and emptied. A loss at 14:05
// reads "Lights: no connection since 14:05".
void Tfrm_courts::showLineState()
{
    const QDateTime& lost = RelayWatch::instance().lostSince();
    lbl_lichtleitung->setVisible(lost.isValid());
    lbl_lichtleitung->setText(
        lost.isValid()
            ? QStringLiteral("Lights: no connection since %1").arg(lost.toString(QStringLiteral("HH:mm")))
            : QString());
}

// Each entry is connected to its slot. The slots take their court from ed_courtnummer, which the
// tile set before the menu opened.
void Tfrm_courts::setupMenu()
{
    pm_courts = new QMenu(this);
    pm_courts->setObjectName(QStringLiteral("pm_courts"));
    auto entry = [this](const char* name, const QString& caption, void (Tfrm_courts::*slot)()) {
        QAction* action = pm_courts->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnu_calculate =
        entry("mnu_calculate", QStringLiteral("calculate court"), &Tfrm_courts::mnu_calculateClick);
    pm_courts->addSeparator();
    mnu_courtreservations = entry("mnu_courtreservations", QStringLiteral("court reservations"),
                                  &Tfrm_courts::mnu_courtreservationsClick);
    pm_courts->addSeparator();
    mnu_prices =
        entry("mnu_prices", QStringLiteral("price and courtdefinition"), &Tfrm_courts::mnu_pricesClick);
    pm_courts->addSeparator();
    mnu_parameters = entry("mnu_parameters", QStringLiteral("parameters"), &Tfrm_courts::mnu_parametersClick);
    pm_courts->addSeparator();
    mnu_deletecourt = entry("mnu_deletecourt", QStringLiteral("destroy court and its reservations"),
                            &Tfrm_courts::mnu_deletecourtClick);
    pm_courts->addSeparator();
    mnu_bulpon = entry("mnu_bulpon", QStringLiteral("bulbon"), &Tfrm_courts::mnu_bulponClick);
    mnu_bulpon->setIcon(Pictures::toolIcon(Pictures::Tool::Lights));
    bulpoff1 = entry("bulpoff1", QStringLiteral("bulboff"), &Tfrm_courts::bulpoff1Click);
    bulpoff1->setIcon(Pictures::toolIcon(Pictures::Tool::LightOff));
}

// tiles_ is indexed by the court number itself; numbers outside 1 to 12, and courts without a
// tile, give null.
tcourt* Tfrm_courts::tile(int court) const
{
    if (court < CourtPlan::firstCourt || court > CourtPlan::lastCourt)
        return nullptr;
    return tiles_[std::size_t(court)];
}

// An existing tile for the court is deleted and replaced. The event filter routes the new tile's
// mouse and menu events through eventFilter. Courts outside 1 to 12 get no tile and null.
tcourt* Tfrm_courts::addTile(const CourtPlan::TileLook& look)
{
    if (look.court < CourtPlan::firstCourt || look.court > CourtPlan::lastCourt)
        return nullptr;
    removeTile(look.court);
    auto* created = new tcourt(floor_);
    created->move(look.place);
    created->setLook(look);
    created->setContextMenuPolicy(Qt::DefaultContextMenu);
    created->setMouseTracking(true);
    created->installEventFilter(this);
    created->show();
    tiles_[std::size_t(look.court)] = created;
    return created;
}

// The slot is cleared before the delete, so tile() never hands out a deleted tile.
void Tfrm_courts::removeTile(int court)
{
    if (tcourt* old = tile(court)) {
        tiles_[std::size_t(court)] = nullptr;
        delete old;
    }
}

void Tfrm_courts::removeAllTiles()
{
    for (int court = CourtPlan::firstCourt; court <= CourtPlan::lastCourt; ++court)
        removeTile(court);
}

// Places are the tiles' positions on the floor; courts without a tile are not written.
void Tfrm_courts::storeTilePlaces()
{
    std::map<int, QPoint> places;
    for (int court = CourtPlan::firstCourt; court <= CourtPlan::lastCourt; ++court)
        if (const tcourt* t = tile(court))
            places[court] = t->pos();
    CourtPlan::storeTilePlaces(places);
}

// Only courts without a tile get a new one, so a repeated show adds nothing twice. A court whose
// type was not found is announced and still added with the default look. The refresh at the end
// fills the markers without waiting for the timer.
void Tfrm_courts::showTiles()
{
    std::vector<int> have;
    for (int court = CourtPlan::firstCourt; court <= CourtPlan::lastCourt; ++court)
        if (tile(court))
            have.push_back(court);
    for (const CourtPlan::TileLook& look : CourtPlan::tileLooks(have)) {
        if (!look.typeFound)
            Messages::information(QStringLiteral("courtcolor is not defined!"));
        addTile(look);
    }
    tm_laufzeitTimer();
}

// One moment is taken for all courts, so every tile's marks and times agree.
void Tfrm_courts::tm_laufzeitTimer()
{
    const double now = DayCount::now();
    for (int court = CourtPlan::firstCourt; court <= CourtPlan::lastCourt; ++court)
        if (tcourt* t = tile(court))
            t->showTimes(states_.tileTimes(court, now));
}

bool Tfrm_courts::eventFilter(QObject* watched, QEvent* event)
{
    auto* t = qobject_cast<tcourt*>(watched);
    // Only tiles on this floor are handled here; everything else keeps the base class's filtering.
    if (!t || t->parent() != floor_)
        return DeskWindow::eventFilter(watched, event);
    // The tile's mouse events end at the tile: passed on, the floor would take a press for a
    // click on the green background and a move for leaving the court.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press point is in the tile's own coordinates; tileMouseMove measures each drag step
        // from it.
        pressed_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove: tileMouseMove(t, static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::ContextMenu:
        openCourtMenu(t, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    // Other events reach the tile as usual.
    default: return false;
    }
}

// The court number is set on every move, even when courts are fixed, so the menu and lights always
// target the tile under the mouse.
void Tfrm_courts::tileMouseMove(tcourt* t, QMouseEvent* event)
{
    ed_courtnummer->setText(QString::number(t->tag()));
    t->setCursor(Qt::PointingHandCursor);
    if (cb_fix->isChecked() || event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier ||
        ed_courtnummer->text().isEmpty())
        return;
    tcourt* moving = tile(ed_courtnummer->text().toInt());
    if (!moving)
        return;
    const QPoint at = event->position().toPoint();
    // The tile moves along with the mouse, so the pointer's position within the tile minus the
    // press point is the step since the last event. Pressed at (10,10) and now at (15,12), the
    // tile moves by (5,2) before clamping to the window size.
    moving->move(CourtPlan::clampTile(moving->pos() + (at - pressed_), size()));
}

void Tfrm_courts::openCourtMenu(tcourt* t, const QPoint& globalPos)
{
    // The keyboard's menu key reaches the focused tile without a mouse move before it.
    ed_courtnummer->setText(QString::number(t->tag()));
    pm_courts->popup(globalPos);
}

// Only shows the program itself triggers build the tiles; spontaneous ones from the window system,
// such as a restore, are skipped.
void Tfrm_courts::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (cb_max->isChecked())
        setWindowState(windowState() | Qt::WindowMaximized);
    cb_fix->setFocus();
    runAction([this] { showTiles(); });
}

// Places are stored on every close, whether or not the courts are fixed.
void Tfrm_courts::closeEvent(QCloseEvent* event)
{
    runAction([this] { storeTilePlaces(); });
    DeskWindow::closeEvent(event);
}

void Tfrm_courts::floorClick()
{
    if (forms().tischerzeugen)
        forms().tischerzeugen->showModal();
}

// The court number is copied into the billing window's ed_court field, when it has one, before it
// opens.
void Tfrm_courts::mnu_calculateClick()
{
    DeskWindow* billing = deskWindow("frm_abrechnung");
    if (!billing)
        return;
    if (auto* court = billing->findChild<QLineEdit*>(QStringLiteral("ed_court")))
        court->setText(ed_courtnummer->text());
    billing->showModal();
}

// The reservation list is called by method name with today's date and the current court; a missing
// window or method is simply not called.
void Tfrm_courts::mnu_courtreservationsClick()
{
    if (QWidget* list = Forms::window(QStringLiteral("frm_reservierungsliste")))
        QMetaObject::invokeMethod(list, "showFor", Q_ARG(QDate, DayCount::currentMoment().date()),
                                  Q_ARG(int, ed_courtnummer->text().toInt()));
}

void Tfrm_courts::btn_reservationsClick()
{
    // Here -1 is passed where the menu entry passes the court number.
    if (QWidget* list = Forms::window(QStringLiteral("frm_reservierungsliste")))
        QMetaObject::invokeMethod(list, "showFor", Q_ARG(QDate, DayCount::currentMoment().date()),
                                  Q_ARG(int, -1));
}

void Tfrm_courts::btn_schedulerClick()
{
    if (DeskWindow* scheduler = deskWindow("frm_scheduler"))
        scheduler->showIndependent();
}

void Tfrm_courts::btn_schalttafelClick()
{
    if (DeskWindow* panel = deskWindow("frm_schalttafel"))
        panel->showModal();
}

void Tfrm_courts::mnu_pricesClick()
{
    if (forms().preissetzen)
        forms().preissetzen->showModal();
}

void Tfrm_courts::mnu_parametersClick()
{
    if (forms().kenngroessen)
        forms().kenngroessen->showModal();
}

// The court's records are destroyed before its tile is removed. The scheduler is then asked to
// refresh its day, and a StoreError from that refresh is dropped here. The court number is cleared
// in every case.
void Tfrm_courts::mnu_deletecourtClick()
{
    bool number = false;
    const int court = ed_courtnummer->text().toInt(&number);
    if (!number) {
        Messages::information(CourtRecords::cannotDestroy);
        return;
    }
    runAction([&] {
        if (!CourtRecords::courtExists(court)) {
            Messages::information(CourtRecords::notFound);
            return;
        }
        if (!Messages::ask(CourtRecords::destroyQuestion))
            return;
        CourtRecords::destroyCourt(court);
        removeTile(court);
        if (QWidget* scheduler = Forms::window(QStringLiteral("frm_scheduler"))) {
            try {
                QMetaObject::invokeMethod(scheduler, "dp_datumCloseUp");
            } catch (const StoreError&) {
            }
        }
    });
    ed_courtnummer->clear();
}

// Group 0 comes from the all-on and all-off buttons, 1 to 4 from the coloured group rows.
void Tfrm_courts::switchGroup(int gruppe, bool on)
{
    StoreAction::runRefusable([gruppe, on] { return LightLine::switchGroup(gruppe, on); });
}

void Tfrm_courts::mnu_bulponClick()
{
    // An empty or non-numeric court text makes switchLight return an empty string without
    // switching.
    StoreAction::runRefusable([this] { return CourtPlan::switchLight(ed_courtnummer->text(), true); });
}

void Tfrm_courts::bulpoff1Click()
{
    StoreAction::runRefusable([this] { return CourtPlan::switchLight(ed_courtnummer->text(), false); });
}

// Does nothing when the plan window does not exist; a StoreError during the refresh is dropped,
// and the timer tries again a minute later.
void refreshCourtPlan()
{
    Tfrm_courts* courts = forms().courts;
    if (!courts)
        return;
    try {
        courts->tm_laufzeitTimer();
    } catch (const StoreError&) {
    }
}
