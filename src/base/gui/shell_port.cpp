#include "base/gui/shell_port.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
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

QString DesktopShell::saveFolder() const {
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) return lastFolder_;
    // Not the program's folder, which an installed program's user cannot write.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString DesktopShell::saveFileName(const QString& title, const QString& filters) {
    // Qt's own dialog, which speaks the program's language and looks alike on every desktop.
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, saveFolder(), filters,
                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty()) lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace orvanix
