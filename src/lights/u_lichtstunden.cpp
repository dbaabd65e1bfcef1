#include "lights/u_lichtstunden.h"

#include "data/daycount.h"
#include "data/displayformat.h"
#include "platform/messages.h"
#include "report/printing.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

QDateEdit* datePicker(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(DisplayFormat::dateFormat());
    return edit;
}

} // namespace

Tfrm_lichtstunden::Tfrm_lichtstunden(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_lichtstunden"), QStringLiteral("Light hours"), parent)
{
    setupInputs(body());
    btn_preview = addBottomButton(QStringLiteral("btn_preview"), QStringLiteral("&Preview"));
    btn_print = addBottomButton(QStringLiteral("btn_print"), QStringLiteral("P&rint"));
    btn_close = addCloseButton();
    connect(btn_preview, &QPushButton::clicked, this, &Tfrm_lichtstunden::btn_previewClick);
    connect(btn_print, &QPushButton::clicked, this, &Tfrm_lichtstunden::btn_printClick);
    setFixedDialogSize(QSize(360, 150));
}

void Tfrm_lichtstunden::setupInputs(QWidget* panel)
{
    auto* grid = new QGridLayout(panel);
    dp_vondatum = datePicker(QStringLiteral("dp_vondatum"), panel);
    dp_bisdatum = datePicker(QStringLiteral("dp_bisdatum"), panel);
    const std::pair<QString, QWidget*> rows[] = {{QStringLiteral("from Date :"), dp_vondatum},
                                                 {QStringLiteral("to Date :"), dp_bisdatum}};
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->setColumnStretch(1, 1);
}

void Tfrm_lichtstunden::showEvent(QShowEvent* event)
{
    DeskWindow::showEvent(event);
    if (event->spontaneous())
        return;
    const QDate today = DayCount::toDate(DayCount::today());
    dp_vondatum->setDate(QDate(today.year(), today.month(), 1));
    dp_bisdatum->setDate(today);
}

LightHoursReport::Options Tfrm_lichtstunden::options() const
{
    LightHoursReport::Options o;
    o.vonDatum = DayCount::fromDate(dp_vondatum->date());
    o.bisDatum = DayCount::fromDate(dp_bisdatum->date());
    o.now = DayCount::now();
    return o;
}

std::optional<Report::Document> Tfrm_lichtstunden::produce()
{
    Report::Document doc;
    if (!runAction([&] { doc = LightHoursReport::document(options()); }))
        return std::nullopt;
    return doc;
}

void Tfrm_lichtstunden::btn_previewClick()
{
    if (const auto doc = produce())
        Printing::preview(*doc, this);
}

void Tfrm_lichtstunden::btn_printClick()
{
    if (const auto doc = produce())
        if (!Printing::print(*doc))
            Messages::error(QStringLiteral("The report could not be printed."));
}
