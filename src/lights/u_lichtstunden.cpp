/*
 * Report window whose two date fields give the range of the light hours report; each real opening
 * resets them to run from the first of the current month through today.
 */
#include "lights/u_lichtstunden.h"

#include "data/daycount.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QShowEvent>

Tfrm_lichtstunden::Tfrm_lichtstunden(QWidget* parent)
    : ReportWindow(QStringLiteral("frm_lichtstunden"), QStringLiteral("Light hours"), parent)
{
    auto* grid = new QGridLayout(body());
    dp_vondatum = addDateRow(grid, QStringLiteral("from Date :"), QStringLiteral("dp_vondatum"));
    dp_bisdatum = addDateRow(grid, QStringLiteral("to Date :"), QStringLiteral("dp_bisdatum"));
    setFixedDialogSize(QSize(360, 150));
}

void Tfrm_lichtstunden::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // A spontaneous show from the window system keeps the chosen range.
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
    // now is taken each time the options are built for a document, not when the window opened.
    o.now = DayCount::now();
    return o;
}

Report::Document Tfrm_lichtstunden::document() const
{
    return LightHoursReport::document(options());
}
