/*
 * Base for report dialogs. The constructor puts preview and print buttons beside the close button,
 * and each click asks the subclass's document() for the report through runAction. When runAction
 * reports a failure, nothing is previewed or printed. Subclasses build their input rows with
 * addDateRow.
 */
#include "ui/reportwindow.h"

#include "data/displayformat.h"
#include "platform/messages.h"
#include "report/printing.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

ReportWindow::ReportWindow(const QString& name, const QString& caption, QWidget* parent)
    : DeskWindow(name, caption, parent)
{
    btn_preview = addBottomButton(QStringLiteral("btn_preview"), QStringLiteral("&Preview"));
    btn_print = addBottomButton(QStringLiteral("btn_print"), QStringLiteral("P&rint"));
    btn_close = addCloseButton();
    connect(btn_preview, &QPushButton::clicked, this, &ReportWindow::btn_previewClick);
    connect(btn_print, &QPushButton::clicked, this, &ReportWindow::btn_printClick);
}

QDateEdit* ReportWindow::addDateRow(QGridLayout* grid, const QString& caption, const QString& name)
{
    QWidget* panel = grid->parentWidget();
    auto* edit = new QDateEdit(panel);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(DisplayFormat::dateFormat());
    auto* label = new QLabel(caption, panel);
    label->setBuddy(edit);
    // The first row goes to 0 whatever rowCount() reports for an empty grid; each later row goes
    // below the last one used.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->setColumnStretch(1, 1);
    return edit;
}

std::optional<Report::Document> ReportWindow::produce()
{
    Report::Document doc;
    // runAction has already reported the failure; the empty optional tells both buttons to do
    // nothing more.
    if (!runAction([&] { doc = document(); }))
        return std::nullopt;
    return doc;
}

void ReportWindow::btn_previewClick()
{
    if (const auto doc = produce())
        Printing::preview(*doc, this);
}

void ReportWindow::btn_printClick()
{
    if (const auto doc = produce())
        if (!Printing::print(*doc))
            Messages::error(QStringLiteral("The report could not be printed."));
}
