#pragma once

#include "report/report.h"
#include "ui/deskwindow.h"

#include <optional>

class QDateEdit;
class QGridLayout;
class QPushButton;

// A window that chooses what a report covers and previews or prints it: "&Preview", "P&rint" and
// the close button in its bottom row. A store failure while the report is made is shown and
// nothing is previewed or printed.
class ReportWindow : public DeskWindow {
    Q_OBJECT
public:
    ReportWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

    QPushButton* btn_preview = nullptr;
    QPushButton* btn_print = nullptr;
    QPushButton* btn_close = nullptr;

public slots:
    void btn_previewClick();
    void btn_printClick();

protected:
    // The report the controls describe. Throws StoreError.
    virtual Report::Document document() const = 0;
    // A date picker in the system's short form, with its label as buddy, on the grid's next row.
    static QDateEdit* addDateRow(QGridLayout* grid, const QString& caption, const QString& name);

private:
    std::optional<Report::Document> produce();
};
