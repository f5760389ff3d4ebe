#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QObject;
class QWidget;

namespace orvanix {

class MessagePort;
class ShellPort;

// What the pages ask of the window that holds them: its status bar, its popup
// menus, the page shown, the desktop and the message boxes. The main window
// gives it; the pages never look into the window for anything else.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The window itself: the owner of what a page makes beside its controls
    // (dialogs, shortcuts, helpers) and where workers send their requests.
    virtual QWidget& widget() = 0;

    virtual ShellPort& shell() = 0;
    // The window's message boxes (not those of the site list).
    virtual MessagePort& messages() = 0;

    // The status bar's parts, their tooltips and its progress bar.
    virtual void setStatusPart(int part, const QString& text) = 0;
    virtual void setStatusPartToolTip(int part, const QString& text) = 0;
    virtual void showProgress(int done, int planned) = 0;
    virtual void hideProgress() = 0;

    // Opens a popup menu (one a page built and handed back) beside the pointer.
    virtual void popUp(QMenu& menu) = 0;
    // Opens a popup menu at a global position.
    virtual void popUpAt(QMenu& menu, QPoint position) = 0;
    // Runs `act` with the menu about to open just before it opens, while
    // `receiver` lives.
    virtual void beforePopUp(QObject* receiver, std::function<void(const QMenu&)> act) = 0;

    // The index of the page shown.
    virtual int currentPage() const = 0;
};

}  // namespace orvanix
