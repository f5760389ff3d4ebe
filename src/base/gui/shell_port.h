#pragma once

#include <QPoint>
#include <QString>

namespace orvanix {

// What the program asks of the desktop: opening links, the clipboard and the
// pointer position. Tests put a recording fake in its place.
class ShellPort {
public:
    virtual ~ShellPort() = default;
    // Hands an address to the desktop's open service (browser, magnet handler).
    virtual void open(const QString& address) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QPoint pointerPosition() = 0;
    // The file the user picks to save into (a file dialog with `filters`, as
    // "Name (*.ext);;..."); empty when the user cancels. The dialog opens in the
    // folder the last file was picked in, at first the user's documents folder.
    virtual QString saveFileName(const QString& title, const QString& filters) = 0;
};

// The real desktop.
class DesktopShell : public ShellPort {
public:
    void open(const QString& address) override;
    void setClipboardText(const QString& text) override;
    QPoint pointerPosition() override;
    QString saveFileName(const QString& title, const QString& filters) override;

    // Where the next file dialog opens.
    QString saveFolder() const;

private:
    QString lastFolder_;
};

}  // namespace orvanix
