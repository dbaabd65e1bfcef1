/*
 * Installs the dialogs through which Messages shows its texts and asks its choices. When
 * COURTORIA_UNATTENDED is set, both handlers are replaced with empty ones and no box is ever
 * built. Otherwise a choice becomes a question box with one button per caption, and each message
 * kind becomes a standard Qt box parented to the active window, whose clicked button is mapped
 * back to an index or a Messages::Answer.
 */
#include "app/messagebox.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void installMessageBoxes()
{
    // Only whether the variable is set counts, not its value, so even an empty value takes this
    // branch.
    if (qEnvironmentVariableIsSet("COURTORIA_UNATTENDED")) {
        Messages::setHandler({});
        Messages::setChoiceHandler({});
        return;
    }
    // The last caption gets the reject role and is also the default and escape button, so Enter or
    // Escape pick it: with {"Save", "Discard", "Cancel"}, Escape returns 2. The handler returns
    // the clicked caption's index, and -1 if the clicked button is not among the shown ones.
    Messages::setChoiceHandler([](const QString& text, const QStringList& buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Courtoria"), text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QList<QPushButton*> shown;
        for (const QString& caption : buttons)
            shown << box.addButton(caption, caption == buttons.last() ? QMessageBox::RejectRole
                                                                      : QMessageBox::AcceptRole);
        // An empty caption list leaves no default or escape button to set.
        if (!shown.isEmpty()) {
            box.setDefaultButton(shown.last());
            box.setEscapeButton(shown.last());
        }
        box.exec();
        return int(shown.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    });
    Messages::setHandler([](Messages::Kind kind, const QString& text) {
        QWidget* parent = QApplication::activeWindow();
        const QString title = QStringLiteral("Courtoria");
        switch (kind) {
        case Messages::Kind::Information:
            QMessageBox::information(parent, title, text);
            return Messages::Answer::Ok;
        case Messages::Kind::Warning: QMessageBox::warning(parent, title, text); return Messages::Answer::Ok;
        case Messages::Kind::Error: QMessageBox::critical(parent, title, text); return Messages::Answer::Ok;
        case Messages::Kind::Question:
        case Messages::Kind::InformationQuestion: {
            QMessageBox box(kind == Messages::Kind::Question ? QMessageBox::Question
                                                             : QMessageBox::Information,
                            title, text, QMessageBox::Yes | QMessageBox::No, parent);
            // No is the default, so pressing Enter declines rather than agrees.
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? Messages::Answer::Yes : Messages::Answer::No;
        }
        // Only a click on Retry answers Yes; Quit and any other way of closing the box answer No.
        case Messages::Kind::RetryQuestion: {
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, parent);
            QPushButton* retry = box.addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole);
            box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
            box.setDefaultButton(retry);
            box.exec();
            return box.clickedButton() == retry ? Messages::Answer::Yes : Messages::Answer::No;
        }
        }
        // Reached only for a kind that none of the cases above handles.
        return Messages::Answer::Ok;
    });
}
