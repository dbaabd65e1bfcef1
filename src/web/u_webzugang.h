#pragma once

#include "report/report.h"
#include "ui/deskwindow.h"

class QLabel;
class QPushButton;

// A member's new web access code, shown once at the desk with the address to visit and how long
// it holds, and printed for him on a sheet of its own. Only its hash is stored: once this window
// closes, nobody can read the code again.
class Tfrm_webzugang final : public DeskWindow {
    Q_OBJECT
public:
    explicit Tfrm_webzugang(QWidget* parent = nullptr);

    struct Sheet {
        int mitgliedsnummer = 0;
        QString name;
        QString code;
        int validUntil = 0; // day count
        QString adresse;
    };
    // The lines the window shows and the sheet prints, in order.
    static QStringList lines(const Sheet& sheet);
    static Report::Document document(const Sheet& sheet);

    // Shows the sheet modally.
    void showFor(const Sheet& sheet);

    QLabel* lbl_zugang = nullptr;
    QPushButton* btn_print = nullptr;
    QPushButton* btn_close = nullptr;

public slots:
    void btn_printClick();

private:
    Sheet sheet_;
};
