#pragma once

#include "ui/reportwindow.h"

class QDateEdit;

// Chooses the day whose running season bookings the season plan lists, and previews or prints
// it. Each opening starts at today.
class Tfrm_saisonplan final : public ReportWindow {
    Q_OBJECT
public:
    explicit Tfrm_saisonplan(QWidget* parent = nullptr);

    QDateEdit* dp_datum = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    Report::Document document() const override;
};
