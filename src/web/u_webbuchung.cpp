/*
 * Lets the administrator edit the web booking rules and choose which of courts 1 to 12 members may
 * book online. A show that is not spontaneous reads the rules and courts inside runAction and
 * fills the fields. Save builds a Rules value from the fields and has WebRules::refusal judge it,
 * then stores the rules and the enabled courts' boxes together. The Save button is enabled only
 * when WebAccess::kept finds the web tables, so an installation without them can show the window
 * but not store anything.
 */
#include "web/u_webbuchung.h"

#include "platform/messages.h"
#include "web/webaccess.h"
#include "web/webrules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// An hour as the clock shows it: "07:00".
class HourBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Pads the hour to two digits: 7 becomes "07:00" and 24 becomes "24:00".
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1:00").arg(value, 2, 10, QLatin1Char('0'));
    }
    int valueFromText(const QString& text) const override
    {
        return text.section(QLatin1Char(':'), 0, 0).toInt();
    }
    // "8", "08" and "08:00" all read as eight o'clock while typing.
    QValidator::State validate(QString& input, int&) const override
    {
        bool whole = false;
        // toInt fails for letters or an empty hour part, and whole then stays false.
        const int hour = input.section(QLatin1Char(':'), 0, 0).toInt(&whole);
        if (!whole)
            return input.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
        // A number outside the range, such as 30, is Intermediate rather than Invalid, so the
        // typing is kept but the value is not taken until it fits.
        return hour >= minimum() && hour <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
};

// Creates a plain spin box, or an HourBox when hour is set, with the inclusive range from..to and
// an object name for finding it later.
QSpinBox* spin(const char* name, int from, int to, QWidget* parent, bool hour = false)
{
    auto* box = hour ? new HourBox(parent) : new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(from, to);
    return box;
}

} // namespace

Tfrm_webbuchung::Tfrm_webbuchung(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_webbuchung"), QStringLiteral("Web booking"), parent)
{
    auto* column = new QVBoxLayout(body());
    auto* form = new QFormLayout();
    column->addLayout(form);
    // These ranges match the ones WebRules::refusal accepts, so on Save only the rule that the
    // first hour lies before the last can still refuse.
    ed_tage = spin("ed_tage", 1, 365, body());
    ed_viertelstunden = spin("ed_viertelstunden", 1, 96, body());
    ed_stornostunden = spin("ed_stornostunden", 0, 720, body());
    // The first hour runs 0 to 23 and the last to 24, since 24:00 ends the day.
    ed_erste = spin("ed_erste", 0, 23, body(), true);
    ed_letzte = spin("ed_letzte", 1, 24, body(), true);
    ed_adresse = new QLineEdit(body());
    ed_adresse->setObjectName(QStringLiteral("ed_adresse"));
    // 100 matches refusal's limit, which counts the trimmed address.
    ed_adresse->setMaxLength(100);
    ed_adresse->setPlaceholderText(QStringLiteral("https://courts.example-hall.org"));
    // QFormLayout makes each label the buddy of its field: a screen reader names the field by it.
    form->addRow(QStringLiteral("days ahead :"), ed_tage);
    form->addRow(QStringLiteral("quarters per member and day :"), ed_viertelstunden);
    form->addRow(QStringLiteral("cancel up to hours before :"), ed_stornostunden);
    form->addRow(QStringLiteral("first online hour :"), ed_erste);
    form->addRow(QStringLiteral("last online hour ends :"), ed_letzte);
    form->addRow(QStringLiteral("web address :"), ed_adresse);

    auto* courts = new QGroupBox(QStringLiteral("bookable online"), body());
    auto* grid = new QGridLayout(courts);
    for (int i = 0; i < 12; ++i) {
        cb_platz[std::size_t(i)] = new QCheckBox(QStringLiteral("Court %1").arg(i + 1), courts);
        cb_platz[std::size_t(i)]->setObjectName(QStringLiteral("cb_platz%1").arg(i + 1));
        // Four boxes go to a row: court 6 (i = 5) lands in row 1, column 1.
        grid->addWidget(cb_platz[std::size_t(i)], i / 4, i % 4);
    }
    column->addWidget(courts);

    btn_speichern = addBottomButton(QStringLiteral("btn_speichern"), QStringLiteral("&Save"));
    btn_close = addCloseButton();
    connect(btn_speichern, &QPushButton::clicked, this, &Tfrm_webbuchung::btn_speichernClick);
    setFixedDialogSize(QSize(520, 400));
}

void Tfrm_webbuchung::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    // A spontaneous show, such as restoring a minimised window, keeps what the user has typed
    // instead of reading the rules again.
    if (event->spontaneous())
        return;
    WebRules::Rules rules;
    QList<WebRules::Court> courts;
    // kept starts false, so Save stays off unless WebAccess::kept answered inside the action.
    bool kept = false;
    runAction([&] {
        kept = WebAccess::kept();
        rules = WebRules::load();
        courts = WebRules::courts();
    });
    ed_tage->setValue(rules.tage);
    ed_viertelstunden->setValue(rules.viertelstunden);
    ed_stornostunden->setValue(rules.stornostunden);
    ed_erste->setValue(rules.erste);
    ed_letzte->setValue(rules.letzte);
    ed_adresse->setText(rules.adresse);
    // Every box is first cleared and disabled, and only courts the table holds come back enabled,
    // so a missing court can neither be ticked nor saved.
    for (QCheckBox* box : cb_platz) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    for (const WebRules::Court& c : std::as_const(courts)) {
        // courts() returns only numbers 1 to 12, so c.platz - 1 indexes the 12 boxes.
        cb_platz[std::size_t(c.platz - 1)]->setEnabled(true);
        cb_platz[std::size_t(c.platz - 1)]->setChecked(c.online);
    }
    btn_speichern->setEnabled(kept);
    if (!kept)
        Messages::information(
            QStringLiteral("This installation has no web booking yet: courtoria-install --upgrade "
                           "adds it."));
}

void Tfrm_webbuchung::btn_speichernClick()
{
    WebRules::Rules rules{ed_tage->value(),  ed_viertelstunden->value(), ed_stornostunden->value(),
                          ed_erste->value(), ed_letzte->value(),         ed_adresse->text().trimmed()};
    // Refused before runAction so the reason appears as a plain message; save checks again and
    // would throw.
    if (const QString why = WebRules::refusal(rules); !why.isEmpty()) {
        Messages::information(why);
        return;
    }
    QList<WebRules::Court> courts;
    // Only enabled boxes go to save, so Webbuchbar is written just for courts the table holds.
    for (int i = 0; i < 12; ++i)
        if (cb_platz[std::size_t(i)]->isEnabled())
            courts << WebRules::Court{i + 1, cb_platz[std::size_t(i)]->isChecked()};
    const bool saved = runAction([&] { WebRules::save(rules, courts); });
    // When the action fails, the window stays open and keeps the user's entries.
    if (saved)
        close();
}
