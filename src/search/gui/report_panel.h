#pragma once

#include <QWidget>

#include "search/gui/row_model.h"

namespace orvanix {

class ListFilterBar;
class ReportList;

// A result list with its filter strip above it, in the rectangle the page gives
// the list: the strip is a control of its own beside the list (not laid over the
// list's header), so the keyboard and screen readers reach it as they reach the
// list.
class ReportPanel : public QWidget {
    Q_OBJECT
public:
    // `listName` names the list; the panel is named after it.
    ReportPanel(const QString& listName, ListColumns columns, QWidget* parent);

    ReportList& list() { return *list_; }
    ListFilterBar& filterBar() { return *bar_; }

    // The panel's object name for a list's.
    static QString nameFor(const QString& listName);

private:
    ReportList* list_;
    ListFilterBar* bar_;
};

}  // namespace orvanix
