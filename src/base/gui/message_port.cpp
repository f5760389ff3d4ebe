/*
 * Shows the program's message boxes modal to the whole application, each with OK as the default
 * button, and waits until the user closes them.
 */
#include "base/gui/message_port.h"

#include <QMessageBox>

namespace orvanix {

namespace {

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    // exec returns the value of the chosen standard button.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxes::inform(const QString& title, const QString& text) {
    show(QMessageBox::Information, title, text, QMessageBox::Ok);
}

bool MessageBoxes::confirm(const QString& title, const QString& text) {
    // True only when OK was chosen; any other button gives false.
    return show(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

}  // namespace orvanix
