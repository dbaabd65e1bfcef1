#pragma once

#include "lights/lighthoursreport.h"
#include "ui/deskwindow.h"

#include <optional>

class QDateEdit;
class QPushButton;

// Chooses the date range of the light hours and previews or prints them. Each opening starts at
// the first of the current month and ends today.
class Tfrm_lichtstunden final : public DeskWindow {
    Q_OBJECT
public:
    explicit Tfrm_lichtstunden(QWidget* parent = nullptr);

    // The report the controls describe, counted up to the desk's now.
    LightHoursReport::Options options() const;

    QDateEdit* dp_vondatum = nullptr;
    QDateEdit* dp_bisdatum = nullptr;
    QPushButton* btn_preview = nullptr;
    QPushButton* btn_print = nullptr;
    QPushButton* btn_close = nullptr;

public slots:
    void btn_previewClick();
    void btn_printClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupInputs(QWidget* panel);
    // Null when the store failed; the failure has been shown.
    std::optional<Report::Document> produce();
};
