#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>

#include "search/gui/report_list.h"

namespace orvanix {

// A control of the window by its object name, as a user's tools see it; nullptr
// when there is none of that type.
template <typename T>
T* findControl(const QWidget& window, const QString& name) {
    return window.findChild<T*>(name);
}

// A result list by its object name.
inline ReportList& findReportList(const QWidget& window, const QString& name) {
    return *findControl<ReportList>(window, name);
}

// An item of one of the window's popup menus, both by caption, as a user picks
// it; nullptr when there is none.
inline QAction* findMenuItem(const QWidget& window, const QString& menu, const QString& item) {
    const QMenu* found = findControl<QMenu>(window, menu);
    if (found == nullptr) return nullptr;
    for (QAction* action : found->actions()) {
        if (!action->isSeparator() && action->text() == item) return action;
    }
    return nullptr;
}

}  // namespace orvanix
