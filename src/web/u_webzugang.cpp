/*
 * Shows a member's freshly made web access code at the desk and prints it on a page of its own.
 * lines turns a Sheet into text lines, which the window's label and the printed document both use.
 * showFor keeps the sheet, so the Print button prints what is shown.
 */
#include "web/u_webzugang.h"

#include "data/displayformat.h"
#include "platform/messages.h"
#include "report/printing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_webzugang::Tfrm_webzugang(QWidget* parent)
    : DeskWindow(QStringLiteral("frm_webzugang"), QStringLiteral("Web access"), parent)
{
    auto* column = new QVBoxLayout(body());
    lbl_zugang = new QLabel(body());
    lbl_zugang->setObjectName(QStringLiteral("lbl_zugang"));
    // Plain text, so a name or address is shown as typed and never read as markup.
    lbl_zugang->setTextFormat(Qt::PlainText);
    lbl_zugang->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Focusable, so the code can also be selected and copied by keyboard.
    lbl_zugang->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(lbl_zugang);
    btn_print = addBottomButton(QStringLiteral("btn_print"), QStringLiteral("P&rint"));
    btn_close = addCloseButton();
    connect(btn_print, &QPushButton::clicked, this, &Tfrm_webzugang::btn_printClick);
    setFixedDialogSize(QSize(460, 230));
}

QStringList Tfrm_webzugang::lines(const Sheet& s)
{
    // Index 1 holds the code, which document prints larger and in bold. An empty address gives a
    // general pointer to the booking page instead.
    return {QStringLiteral("Web access for %1, member number %2").arg(s.name).arg(s.mitgliedsnummer),
            QStringLiteral("Access code: %1").arg(s.code),
            QStringLiteral("Valid until: %1").arg(DisplayFormat::date(s.validUntil)),
            QStringLiteral("Visit: %1")
                .arg(s.adresse.isEmpty() ? QStringLiteral("the hall's booking page") : s.adresse),
            QStringLiteral("Log in with your member number and this code, then choose your own password.")};
}

Report::Document Tfrm_webzugang::document(const Sheet& sheet)
{
    Report::Definition d;
    d.name = QStringLiteral("Web access");
    d.paper = QSizeF(210, 297);
    d.margins = QMarginsF(0, 20, 0, 20);
    d.title = Report::Band(QStringLiteral("title"), 90);
    const QStringList texts = lines(sheet);
    d.title.elements << Report::Element::label(QStringLiteral("lbl_title"), 20, 0,
                                               QStringLiteral("Web access"), Report::Font::sized(18, true));
    for (int i = 0; i < texts.size(); ++i)
        d.title.elements << Report::Element::label(QStringLiteral("lbl_line%1").arg(i), 20, 14 + i * 10,
                                                   texts[i], Report::Font::sized(i == 1 ? 16 : 11, i == 1));
    d.pageHeader.visible = false;
    d.pageFooter.visible = false;
    // Report::layout receives no rows; the sheet is the title band alone.
    d.printWithoutRows = true;
    return Report::layout(d, {});
}

void Tfrm_webzugang::showFor(const Sheet& sheet)
{
    // Kept for btn_printClick, which prints after the label has been shown.
    sheet_ = sheet;
    lbl_zugang->setText(lines(sheet).join(QLatin1Char('\n')));
    // Joined with blanks, so a screen reader reads the whole sheet as one run of text.
    lbl_zugang->setAccessibleName(lines(sheet).join(QLatin1Char(' ')));
    showModal();
}

void Tfrm_webzugang::btn_printClick()
{
    // The error appears only when print reports failure.
    if (!Printing::print(document(sheet_)))
        Messages::error(QStringLiteral("The access code could not be printed."));
}
