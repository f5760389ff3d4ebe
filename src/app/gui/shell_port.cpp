/*
 * Carries out DesktopShell's desktop actions through Qt. These are opening an address with the
 * desktop's handler, putting text on the clipboard, reading the pointer's screen position and
 * asking for a file name to save to.
 */
#include "app/gui/shell_port.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace orvanix {

void DesktopShell::open(const QString& address) {
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void DesktopShell::setClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

QPoint DesktopShell::pointerPosition() {
    return QCursor::pos();
}

QString DesktopShell::saveFileName(const QString& title, const QString& filters) {
    // The dialog sits over the active window; it returns an empty string when cancelled.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, QString(), filters);
}

}  // namespace orvanix
