/*
 * Edits the switch plan, one row per output, in a grid whose group cell is picked from 0 to 4, and
 * switches all outputs or one of groups 1 to 4 with On and Off buttons. Rows whose output a court
 * uses are painted lime, and the group cell takes its group's colour. A pending edit is stored
 * when focus leaves the grid, before a group is switched and before the window closes, so a switch
 * follows the groups as stored. Court outputs and the plan are loaded on the first real show.
 */
#include "lights/u_gruppensteuerung.h"

#include "data/query.h"
#include "data/recordset.h"
#include "data/recordsetmodel.h"
#include "data/store.h"
#include "lights/headerpanel.h"
#include "lights/lightline.h"
#include "lights/relays.h"
#include "ui/recordgrid.h"
#include "ui/storeaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// The switch plan with the colours of court outputs and groups.
class SwitchPlanModel final : public RecordSetModel {
public:
    using RecordSetModel::RecordSetModel;

    // Outputs that some court uses; their rows get a lime background.
    void setCourtOutputs(QSet<int> outputs) { courtOutputs_ = std::move(outputs); }

    // Only the background role is computed here. For example, a row with Anschluss 7, used by a
    // court and in group 3, is lime in its Switch and Name cells and red in its Group cell.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::BackgroundRole || !index.isValid())
            return RecordSetModel::data(index, role);
        const RecordSet* plan = records();
        const int anschluss =
            FieldValue(plan->valueAt(index.row(), plan->fieldIndex(QStringLiteral("Anschluss")))).asInteger();
        QVariant colour;
        if (courtOutputs_.contains(anschluss))
            colour = QColor(Qt::green); // lime
        // The group colour wins in its own cell; group 0 or a number outside 1..4 gives an invalid
        // colour, which leaves lime or no fill.
        if (index.column() == columnOf(QStringLiteral("Gruppen"))) {
            const QColor group = Tfrm_gruppensteuerung::groupColour(
                FieldValue(plan->valueAt(index.row(), plan->fieldIndex(QStringLiteral("Gruppen"))))
                    .asInteger());
            if (group.isValid())
                colour = group;
        }
        return colour;
    }

private:
    QSet<int> courtOutputs_;
};

namespace {

// The group cell picks from 0 to 4.
class GroupPickList final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setAccessibleName(QStringLiteral("Group"));
        for (int g = 0; g <= 4; ++g)
            box->addItem(QString::number(g));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A stored value outside 0..4 finds no item (-1) and leaves the box without a selection.
        box->setCurrentIndex(box->findText(FieldValue(index.data(Qt::EditRole)).asString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* box = static_cast<QComboBox*>(editor);
        // Without a selection the cell keeps its value; otherwise the chosen text is written as an
        // integer.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText().toInt());
    }
};

// A null widget, which focusChanged gives when focus comes from or goes to no widget, counts as
// outside.
bool inside(const QWidget* widget, const QWidget* area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

// 0, the All panel, and any other number give an invalid QColor, which callers test with isValid.
QColor Tfrm_gruppensteuerung::groupColour(int gruppe)
{
    switch (gruppe) {
    case 1: return QColor(Qt::yellow);
    case 2: return QColor(Qt::cyan); // aqua
    case 3: return QColor(Qt::red);
    case 4: return QColor(0, 128, 0); // green
    default: return {};
    }
}

Tfrm_gruppensteuerung::Tfrm_gruppensteuerung(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_gruppensteuerung"), QStringLiteral("Switch Groups"), parent)
{
    setHelpTopic(2200);
    resize(640, 520);
    schaltplan_ = new RecordSet(this);
    // The plan has one row per output, installed once: no row is ever added.
    schaltplan_->beforeInsert = [] { return false; };
    model_ = new SwitchPlanModel(schaltplan_, this);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(makeHeaderPanel(windowTitle(), body()));
    setupGrid();
    auto* row = new QHBoxLayout;
    row->addWidget(gr_schaltplan, 1);
    row->addWidget(setupButtons());
    layout->addLayout(row, 1);
    btn_close = addCloseButton();
    // Moving between cells or into a cell editor stays inside the grid and stores nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (inside(old, gr_schaltplan) && !inside(now, gr_schaltplan))
            gr_schaltplanExit();
    });
}

void Tfrm_gruppensteuerung::setupGrid()
{
    // Order matters, because the pick list below is set on column index 2, Gruppen.
    model_->setColumns(
        {{QStringLiteral("Anschluss"), QStringLiteral("Switch"), 60, Qt::AlignRight | Qt::AlignVCenter,
          GridColumn::Display::Plain, true},
         {QStringLiteral("Bezeichnung"), QStringLiteral("Name of Switch"), 220},
         {QStringLiteral("Gruppen"), QStringLiteral("Group"), 60, Qt::AlignRight | Qt::AlignVCenter}});
    gr_schaltplan = new RecordGrid(QStringLiteral("gr_schaltplan"), QStringLiteral("Switch plan"), body());
    gr_schaltplan->setRecords(model_);
    gr_schaltplan->setItemDelegateForColumn(2, new GroupPickList(gr_schaltplan));
    gr_schaltplan->horizontalHeader()->setStretchLastSection(true);
}

QWidget* Tfrm_gruppensteuerung::setupButtons()
{
    auto* column = new QWidget(body());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    struct Group {
        int number; // 0: all outputs
        QPushButton** on;
        QPushButton** off;
        const char* name;
    };
    const Group groups[] = {{0, &sw_alleon, &sw_alleoff, "alle"},
                            {1, &sw_gruppe1on, &sw_gruppe1off, "gruppe1"},
                            {2, &sw_gruppe2on, &sw_gruppe2off, "gruppe2"},
                            {3, &sw_gruppe3on, &sw_gruppe3off, "gruppe3"},
                            {4, &sw_gruppe4on, &sw_gruppe4off, "gruppe4"}};
    for (const Group& g : groups) {
        const QString title =
            g.number == 0 ? QStringLiteral("All") : QStringLiteral("Group %1").arg(g.number);
        auto* panel = new QGroupBox(title, column);
        panel->setObjectName(QStringLiteral("pnl_%1").arg(QLatin1String(g.name)));
        const QColor colour = groupColour(g.number);
        if (colour.isValid()) {
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, colour);
            // The green (0,128,0) has lightness 64 and gets white text; yellow, aqua and red have
            // lightness 127 and get black.
            palette.setColor(QPalette::WindowText, colour.lightness() < 100 ? Qt::white : Qt::black);
            panel->setPalette(palette);
            panel->setAutoFillBackground(true);
        }
        auto* buttons = new QHBoxLayout(panel);
        for (const bool on : {true, false}) {
            auto* button = new QPushButton(on ? QStringLiteral("On") : QStringLiteral("Off"), panel);
            button->setObjectName(QStringLiteral("sw_%1%2").arg(QLatin1String(g.name), on ? "on" : "off"));
            button->setAccessibleName(title + (on ? QStringLiteral(" on") : QStringLiteral(" off")));
            // Resets the button to the application palette so the panel's fill does not carry onto
            // it.
            button->setPalette(QApplication::palette(button));
            buttons->addWidget(button);
            *(on ? g.on : g.off) = button;
            // The group number and direction are copied into each lambda.
            connect(button, &QPushButton::clicked, this, [this, n = g.number, on] { switchGroup(n, on); });
        }
        layout->addWidget(panel);
    }
    layout->addStretch();
    return column;
}

void Tfrm_gruppensteuerung::switchGroup(int gruppe, bool on)
{
    // A group changed in the grid counts once it is stored.
    gr_schaltplanExit();
    StoreAction::runRefusable([gruppe, on] { return LightLine::switchGroup(gruppe, on); });
}

// A cell editor that is still open is committed first, so its value reaches the row before the
// edit state is tested.
void Tfrm_gruppensteuerung::gr_schaltplanExit()
{
    if (!schaltplan_->isOpen())
        return;
    gr_schaltplan->commitEditor();
    // Committing may have just put the row into edit, and only then is a post needed.
    if (schaltplan_->state() != RecordSet::State::Edit)
        return;
    try {
        schaltplan_->post();
    } catch (const StoreError&) {
        // The row stays in edit for the desk to correct.
    }
}

// Spontaneous shows from the window system, and any show with the plan already open, load nothing.
void Tfrm_gruppensteuerung::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    if (event->spontaneous() || schaltplan_->isOpen())
        return;
    runAction([this] {
        QSet<int> outputs;
        // Court outputs are set before the plan opens, so the first paint already colours them.
        Query used(
            QStringLiteral("select Anschluss from Tische where Anschluss is not NULL order by Anschluss"));
        used.open();
        for (; !used.eof(); used.next()) {
            const int n = used.field(QStringLiteral("Anschluss")).asInteger();
            // Outputs outside 0..47 are dropped and never colour a row.
            if (n >= 0 && n <= 47)
                outputs.insert(n);
        }
        used.close();
        model_->setCourtOutputs(outputs);
        schaltplan_->openTable(QStringLiteral("Schaltplan"), QStringLiteral("Anschluss"));
    });
}

// The pending edit is stored before closing is decided; a refused close leaves the plan open.
void Tfrm_gruppensteuerung::closeEvent(QCloseEvent* event)
{
    gr_schaltplanExit();
    DeskWindow::closeEvent(event);
    if (event->isAccepted())
        schaltplan_->close();
}
