/*
 * Lets the user pick one date, reset to today when the program shows the window, and hands its day
 * count to SeasonPlan for the report that ReportWindow previews or prints.
 */
#include "reservations/u_saisonplan.h"

#include "data/daycount.h"
#include "reservations/seasonplan.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QShowEvent>

Tfrm_saisonplan::Tfrm_saisonplan(QWidget* parent)
    : ReportWindow(QStringLiteral("frm_saisonplan"), QStringLiteral("Season bookings"), parent)
{
    auto* grid = new QGridLayout(body());
    dp_datum = addDateRow(grid, QStringLiteral("running on :"), QStringLiteral("dp_datum"));
    setFixedDialogSize(QSize(360, 120));
}

void Tfrm_saisonplan::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // Shows that the system sends, such as restoring the window, keep the date already chosen.
    if (!event->spontaneous())
        dp_datum->setDate(DayCount::toDate(DayCount::today()));
}

Report::Document Tfrm_saisonplan::document() const
{
    return SeasonPlan::document(DayCount::fromDate(dp_datum->date()));
}
