#pragma once

#include "ui/deskwindow.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The rules of web booking, for the administrator: days ahead, quarters per member and day, the
// cancelling deadline, the online hours, the courts members may book and the address of the
// pages. Read when shown, stored by "&Save".
class Tfrm_webbuchung final : public DeskWindow {
    Q_OBJECT
public:
    explicit Tfrm_webbuchung(QWidget* parent = nullptr);

    QSpinBox* ed_tage = nullptr;
    QSpinBox* ed_viertelstunden = nullptr;
    QSpinBox* ed_stornostunden = nullptr;
    QSpinBox* ed_erste = nullptr;
    QSpinBox* ed_letzte = nullptr;
    QLineEdit* ed_adresse = nullptr;
    std::array<QCheckBox*, 12> cb_platz{};
    QPushButton* btn_speichern = nullptr;
    QPushButton* btn_close = nullptr;

public slots:
    void btn_speichernClick();

protected:
    void showEvent(QShowEvent* event) override;
};
