#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "base/gui/tab_control.h"

class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;

namespace orvanix {

// Makers of the window's controls at their fixed design positions, shared by the
// folders that build the window's pages.

// A new page of `tabs` with the caption `title` (UTF-8), named "page<N>" after
// its index. Its controls are placed in the tab control's coordinates.
QWidget* designPage(QTabWidget& tabs, const char* title);

// Whether `parent` is a page made by designPage.
bool isDesignPage(const QWidget* parent);

// Creates a named control at its design rectangle: on a design page in the tab
// control's coordinates, elsewhere in its parent's.
template <typename T>
T* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    if (isDesignPage(parent)) {
        TabControl::placeByDesign(widget, QRect(x, y, w, h));
    } else {
        widget->setGeometry(x, y, w, h);
    }
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w = 64,
              int h = 24);
QComboBox* combo(QWidget* parent, const char* name, const QStringList& texts, int x, int y, int w,
                 int h);
QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                    int h);

// A popup menu owned by `owner`, named and titled `caption` (UTF-8); its items
// are added by its maker, who hands them back.
QMenu* popupMenu(QWidget* owner, const char* caption);

// UTF-8 texts as a list.
QStringList texts(std::initializer_list<const char*> utf8);

// What a screen reader calls a control: `caption` (UTF-8) without a closing colon.
void setAccessibleCaption(QWidget& widget, const char* caption);

template <typename T>
T* named(T* widget, const char* caption) {
    setAccessibleCaption(*widget, caption);
    return widget;
}

// A control and the label that captions it: on Linux a combo box is called by its
// label (the bus's "labelled by"), as its own name there is its current item.
template <typename T>
T* labelled(T* widget, QLabel* caption) {
    caption->setBuddy(widget);
    return named(widget, caption->text().toUtf8().constData());
}

}  // namespace orvanix
