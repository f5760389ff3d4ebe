#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QAction;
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

    // An item of a popup menu, both by caption; nullptr when there is none.
    virtual QAction* menuAction(const QString& menuCaption, const QString& itemCaption) const = 0;
    // Opens a popup menu beside the pointer.
    virtual void popUp(const QString& menuCaption) = 0;
    // Opens a popup menu at a global position.
    virtual void popUpAt(const QString& menuCaption, QPoint position) = 0;
    // Runs `act` with a menu's caption just before that menu opens, while
    // `receiver` lives.
    virtual void beforePopUp(QObject* receiver, std::function<void(const QString&)> act) = 0;

    // The index of the page shown.
    virtual int currentPage() const = 0;
};

}  // namespace orvanix
