#pragma once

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

}  // namespace orvanix
