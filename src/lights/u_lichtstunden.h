#pragma once

#include "lights/lighthoursreport.h"
#include "ui/reportwindow.h"

class QDateEdit;

// Chooses the date range of the light hours and previews or prints them. Each opening starts at
// the first of the current month and ends today.
class Tfrm_lichtstunden final : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_lichtstunden(QWidget* parent = nullptr);

    // The report the controls describe, counted up to the desk's now.
    LightHoursReport::Options options() const;

    QDateEdit* dp_vondatum = nullptr;
    QDateEdit* dp_bisdatum = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    Report::Document document() const override;
};
