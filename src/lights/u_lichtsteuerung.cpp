/*
 * Edits each court's relay output and light settings, and the lighting parameters. Moving through
 * the court grid or navigator refreshes the output box, the automatic flag and the run-up and
 * run-down minutes through showLine. Choosing an output only edits the current row, and Take over
 * stores it; the flag and minutes are written into the row as they change. The test buttons switch
 * the stored output of the current court. The right box maps the Kennzahlen row onto controls and
 * stores it, along with the session's wait time, on its own Take over.
 */
#include "lights/u_lichtsteuerung.h"

#include "data/recordset.h"
#include "data/recordsetmodel.h"
#include "data/session.h"
#include "data/store.h"
#include "lights/headerpanel.h"
#include "lights/lightline.h"
#include "lights/relays.h"
#include "platform/messages.h"
#include "ui/fieldcontrols.h"
#include "ui/fieldform.h"
#include "ui/recordgrid.h"
#include "ui/recordnavigator.h"
#include "ui/storeaction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

// The record sets and models exist before the setup functions, which hand the models to the grid
// and the form.
Tfrm_lichtsteuerung::Tfrm_lichtsteuerung(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_lichtsteuerung"), QStringLiteral("Switch Courts Settings"), parent)
{
    setHelpTopic(2100);
    resize(620, 440);
    tische_ = new RecordSet(this);
    tischeModel_ = new RecordSetModel(tische_, this);
    kennzahlen_ = new RecordSet(this);
    kennzahlenModel_ = new RecordSetModel(kennzahlen_, this);

    auto* layout = new QVBoxLayout(body());
    layout->addWidget(makeHeaderPanel(windowTitle(), body()));
    auto* columns = new QHBoxLayout;
    columns->addWidget(setupCourts(), 1);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(setupAssignment());
    boxes->addWidget(setupParameters());
    boxes->addStretch();
    columns->addLayout(boxes);
    layout->addLayout(columns, 1);
    btn_close = addCloseButton();
}

QWidget* Tfrm_lichtsteuerung::setupCourts()
{
    auto* area = new QWidget(body());
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    tischeModel_->setColumns({{QStringLiteral("Tischnummer"), QStringLiteral("Court Number"), 100,
                               Qt::AlignRight | Qt::AlignVCenter, GridColumn::Display::Plain, true},
                              {QStringLiteral("Anschluss"), QStringLiteral("Switch Nr."), 90,
                               Qt::AlignRight | Qt::AlignVCenter, GridColumn::Display::Plain, true}});
    gr_anschluss =
        new RecordGrid(QStringLiteral("gr_anschluss"), QStringLiteral("Courts and their switches"), area);
    gr_anschluss->setRecords(tischeModel_);
    gr_anschluss->setWholeRowSelection(true);
    // The grid never edits, so the output is changed only through the choice box on the right.
    gr_anschluss->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_anschluss->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(gr_anschluss, 1);
    navigator = new RecordNavigator(area);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setRecords(tische_);
    navigator->setGrid(gr_anschluss);
    navigator->setVisibleButtons(RecordNavigator::First | RecordNavigator::Prior | RecordNavigator::Next |
                                 RecordNavigator::Last);
    layout->addWidget(navigator, 0, Qt::AlignLeft);
    // Moving to another row, a change in the row and a reset all refresh the controls on the
    // right.
    connect(tische_, &RecordSet::currentChanged, this, &Tfrm_lichtsteuerung::showLine);
    connect(tische_, &RecordSet::rowChanged, this, &Tfrm_lichtsteuerung::showLine);
    connect(tische_, &RecordSet::reset, this, &Tfrm_lichtsteuerung::showLine);
    return area;
}

QWidget* Tfrm_lichtsteuerung::setupAssignment()
{
    auto* box = new QGroupBox(body());
    auto* layout = new QGridLayout(box);
    lbl_box1 = new QLabel(QStringLiteral("Assign court to a switch (relais) on the modul"), box);
    lbl_box1->setObjectName(QStringLiteral("lbl_box1"));
    layout->addWidget(lbl_box1, 0, 0, 1, 3);
    auto* label = new QLabel(QStringLiteral("S&witch"), box);
    cb_line = new ChoiceBox(box);
    cb_line->setObjectName(QStringLiteral("cb_line"));
    // Offers outputs 1 to 40, each item carrying its number as data, which lineChosen writes into
    // Anschluss.
    for (int output = 1; output <= 40; ++output)
        cb_line->addItem(QString::number(output), output);
    label->setBuddy(cb_line);
    layout->addWidget(label, 1, 0);
    layout->addWidget(cb_line, 1, 1);
    // activated fires only on a user's choice, not when showLine sets the value, and showLine also
    // blocks the box's signals.
    connect(cb_line, &QComboBox::activated, this, &Tfrm_lichtsteuerung::lineChosen);
    auto button = [&](QPushButton*& member, const char* name, const QString& caption, int row, int column) {
        member = new QPushButton(caption, box);
        member->setObjectName(QLatin1String(name));
        layout->addWidget(member, row, column);
    };
    button(btn_uebernehmen, "btn_uebernehmen", QStringLiteral("&Take over"), 1, 2);
    button(btn_delete, "btn_delete", QStringLiteral("&Delete"), 2, 2);
    button(btn_lichtein, "btn_lichtein", QStringLiteral("Bulb&on"), 2, 0);
    button(btn_lichtaus, "btn_lichtaus", QStringLiteral("Bulbo&ff"), 2, 1);
    button(btn_automatisch, "btn_automatisch", QStringLiteral("Assign a&utomatical"), 3, 0);
    // The button is re-added so that it spans the three columns of row 3.
    layout->removeWidget(btn_automatisch);
    layout->addWidget(btn_automatisch, 3, 0, 1, 3);
    cb_lichtautomatik = new QCheckBox(QStringLiteral("switch with bookings"), box);
    cb_lichtautomatik->setObjectName(QStringLiteral("cb_lichtautomatik"));
    layout->addWidget(cb_lichtautomatik, 4, 0, 1, 3);
    // clicked, unlike toggled, fires only on a user click, so a setChecked in showLine writes
    // nothing back.
    connect(cb_lichtautomatik, &QCheckBox::clicked, this,
            [this](bool on) { settingChanged(QStringLiteral("Lichtautomatik"), on); });
    auto minutes = [&](QSpinBox*& member, const char* name, const QString& caption, const QString& field,
                       int row) {
        auto* label = new QLabel(caption, box);
        member = new QSpinBox(box);
        member->setObjectName(QLatin1String(name));
        // The range 0..30 and the start value 5 match the clamp and the default the schedule uses
        // for these fields.
        member->setRange(0, 30);
        member->setValue(5);
        label->setBuddy(member);
        layout->addWidget(label, row, 0);
        layout->addWidget(member, row, 1);
        const QSpinBox* spin = member;
        // Every step of the spin box writes the field at once; showLine blocks these signals while
        // it loads a row.
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int value) { settingChanged(field, value); });
    };
    minutes(se_vorlauf, "se_vorlauf", QStringLiteral("run-up [min] :"), QStringLiteral("Vorlauf"), 5);
    minutes(se_nachlauf, "se_nachlauf", QStringLiteral("run-down [min] :"), QStringLiteral("Nachlauf"), 6);
    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_uebernehmenClick);
    connect(btn_delete, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_deleteClick);
    connect(btn_lichtein, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_lichteinClick);
    connect(btn_lichtaus, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_lichtausClick);
    connect(btn_automatisch, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_automatischClick);
    return box;
}

QWidget* Tfrm_lichtsteuerung::setupParameters()
{
    auto* box = new QGroupBox(body());
    auto* layout = new QGridLayout(box);
    lbl_box2 = new QLabel(QStringLiteral("Activate lightning and select ComPort"), box);
    lbl_box2->setObjectName(QStringLiteral("lbl_box2"));
    layout->addWidget(lbl_box2, 0, 0, 1, 2);
    // The port items carry the indices 0..3 under the names com1..com4.
    QVector<std::pair<QString, QVariant>> ports;
    for (int port = 0; port < 4; ++port)
        ports.push_back({QStringLiteral("com%1").arg(port + 1), port});
    QVector<std::pair<QString, QVariant>> pauses;
    for (int ms : {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
        pauses.push_back({QString::number(ms), ms});
    // A blank last item carries a null value, for a wait time that is unset.
    pauses.push_back({QString(), QVariant()});
    parameters_ = new FieldForm(kennzahlenModel_, box);
    // The form maps these three Kennzahlen fields onto controls, which are then fetched back by
    // name to fill the members.
    parameters_->build(layout,
                       {{QStringLiteral("dcb_lichtsteuerungein"), QStringLiteral("Activate &Lighting"),
                         QStringLiteral("Lichtschaltung"), FormField::Kind::Boolean},
                        {QStringLiteral("cb_comport"), QStringLiteral("Com&Port :"),
                         QStringLiteral("ComPort"), FormField::Kind::Choice, ports},
                        {QStringLiteral("cb_wartezeit"), QStringLiteral("Waitin&gtime [msec] :"),
                         QStringLiteral("Wartezeit"), FormField::Kind::Choice, pauses}},
                       1);
    dcb_lichtsteuerungein =
        qobject_cast<QCheckBox*>(parameters_->control(QStringLiteral("dcb_lichtsteuerungein")));
    cb_comport = qobject_cast<ChoiceBox*>(parameters_->control(QStringLiteral("cb_comport")));
    cb_wartezeit = qobject_cast<ChoiceBox*>(parameters_->control(QStringLiteral("cb_wartezeit")));
    btn_uebernehmen1 = new QPushButton(QStringLiteral("Ta&ke over"), box);
    btn_uebernehmen1->setObjectName(QStringLiteral("btn_uebernehmen1"));
    btn_uebernehmen1->setAccessibleName(QStringLiteral("Take over parameters"));
    layout->addWidget(btn_uebernehmen1, 4, 1);
    connect(btn_uebernehmen1, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::btn_uebernehmen1Click);
    return box;
}

void Tfrm_lichtsteuerung::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    // Spontaneous shows, and any show with the courts already open, load nothing.
    if (event->spontaneous() || tische_->isOpen())
        return;
    runAction([this] {
        tische_->openTable(QStringLiteral("Tische"), QStringLiteral("Tischnummer"));
        kennzahlen_->openQuery(QStringLiteral("select * from Kennzahlen"));
        // Puts the parameter controls on the first Kennzahlen row.
        parameters_->mapper()->toFirst();
    });
    // Runs after loading, so the controls show the first court; showLine also copes with a table
    // that is not open.
    showLine();
}

void Tfrm_lichtsteuerung::closeEvent(QCloseEvent* event)
{
    DeskWindow::closeEvent(event);
    // The tables are closed only when the close is accepted.
    if (!event->isAccepted())
        return;
    tische_->close();
    kennzahlen_->close();
}

void Tfrm_lichtsteuerung::showLine()
{
    // Every control is filled with its signals blocked, so loading a row never writes back into
    // it.
    const QSignalBlocker quiet(cb_line);
    const bool court = tische_->isOpen() && !tische_->isEmpty();
    // An empty or unopened table clears the output box.
    cb_line->setValue(court ? tische_->field(QStringLiteral("Anschluss")).variant() : QVariant());
    // An installation made before the light settings has none to show or store.
    const bool settings = court && tische_->fieldIndex(QStringLiteral("Lichtautomatik")) >= 0 &&
                          tische_->fieldIndex(QStringLiteral("Vorlauf")) >= 0 &&
                          tische_->fieldIndex(QStringLiteral("Nachlauf")) >= 0;
    const QSignalBlocker quietCheck(cb_lichtautomatik);
    const QSignalBlocker quietRunUp(se_vorlauf);
    const QSignalBlocker quietRunDown(se_nachlauf);
    // The three light controls are usable only when a court is current and the table has all three
    // light columns.
    for (QWidget* control : {static_cast<QWidget*>(cb_lichtautomatik), static_cast<QWidget*>(se_vorlauf),
                             static_cast<QWidget*>(se_nachlauf)})
        control->setEnabled(settings);
    // An empty minutes field shows as 5, as in the schedule; a stored value is not clamped here,
    // but the spin box range bounds it, so 45 shows as 30.
    auto minutes = [&](const QString& field) {
        const FieldValue value = tische_->field(field);
        return value.isEmpty() ? 5 : value.asInteger();
    };
    cb_lichtautomatik->setChecked(settings && tische_->field(QStringLiteral("Lichtautomatik")).asBoolean());
    se_vorlauf->setValue(settings ? minutes(QStringLiteral("Vorlauf")) : 5);
    se_nachlauf->setValue(settings ? minutes(QStringLiteral("Nachlauf")) : 5);
}

void Tfrm_lichtsteuerung::settingChanged(const QString& field, const QVariant& value)
{
    // With the table closed or empty, a change writes nothing.
    if (!tische_->isOpen() || tische_->isEmpty())
        return;
    runAction([&] { tische_->setField(field, value); });
}

void Tfrm_lichtsteuerung::lineChosen()
{
    if (!tische_->isOpen() || tische_->isEmpty())
        return;
    // Choosing only edits the row; "Take over" stores it.
    runAction([this] { tische_->setField(QStringLiteral("Anschluss"), cb_line->value()); });
}

void Tfrm_lichtsteuerung::btn_uebernehmenClick()
{
    // Stores the current row only if it is in edit, as after choosing an output.
    if (tische_->state() != RecordSet::State::Edit)
        return;
    try {
        tische_->post();
    } catch (const StoreError&) {
        // The row stays in edit; the test buttons say so until it is stored.
    }
}

void Tfrm_lichtsteuerung::btn_deleteClick()
{
    // Clears the current court's output and stores it at once, with no Take over needed.
    if (!tische_->isOpen() || tische_->isEmpty())
        return;
    runAction([this] {
        tische_->edit();
        tische_->setField(QStringLiteral("Anschluss"), QVariant());
        tische_->post();
    });
}

void Tfrm_lichtsteuerung::testSwitch(bool on)
{
    if (!tische_->isOpen() || tische_->isEmpty())
        return;
    // An unstored row is refused, so the relay tested is always the one stored.
    if (tische_->state() == RecordSet::State::Edit) {
        Messages::information(QStringLiteral("First click the take over button !"));
        return;
    }
    const FieldValue anschluss = tische_->field(QStringLiteral("Anschluss"));
    // A court without an output gets a message instead of a switch.
    if (anschluss.isEmpty()) {
        Messages::information(QStringLiteral("No relais assigned !"));
        return;
    }
    StoreAction::runRefusable([&] { return LightLine::switchOutput(anschluss.asInteger(), on); });
}

void Tfrm_lichtsteuerung::btn_lichteinClick()
{
    testSwitch(true);
}

void Tfrm_lichtsteuerung::btn_lichtausClick()
{
    testSwitch(false);
}

// Numbers the courts in table order, storing each row on its own: the first row gets output 1, the
// second gets 2, and so on; courts past the 40th keep their old output.
void Tfrm_lichtsteuerung::btn_automatischClick()
{
    if (!tische_->isOpen())
        return;
    runAction([this] {
        // Starts from the first row whatever row was current.
        tische_->first();
        for (int output = 1; !tische_->eof() && output <= 40; ++output) {
            tische_->edit();
            tische_->setField(QStringLiteral("Anschluss"), output);
            tische_->post();
            tische_->next();
        }
    });
}

// Writes the form controls into Kennzahlen and stores the row; a failed post leaves
// Session::Wartezeit unchanged.
void Tfrm_lichtsteuerung::btn_uebernehmen1Click()
{
    if (!kennzahlen_->isOpen() || kennzahlen_->isEmpty())
        return;
    try {
        parameters_->writeControls();
        // Nothing changed is nothing to store: Wartezeit stays as it is.
        if (kennzahlen_->state() != RecordSet::State::Edit)
            return;
        kennzahlen_->post();
        // Reached only after a successful post, because post throws before this line on failure.
        Session::Wartezeit = kennzahlen_->field(QStringLiteral("Wartezeit")).asInteger();
    } catch (const StoreError&) {
    }
}
