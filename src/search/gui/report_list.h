#pragma once

#include <QTableView>
#include <functional>
#include <vector>

#include "search/gui/row_model.h"

namespace orvanix {

class ListFilterBar;
class PaintThrottle;
class RowView;

// A report-style list: column headers, whole-row selection (several rows with
// Shift and Ctrl), one model. A table view, which takes appended rows without
// laying out the rows before them again. A click on a header orders the rows by
// that column, another click reverses it. The strip that filters the rows and
// merges repeats sits above it in its panel (ReportPanel).
class ReportList : public QTableView {
    Q_OBJECT
public:
    ReportList(const QString& name, ListColumns columns, QWidget* parent);

    // The rows as they came.
    RowModel& rows() { return *model_; }
    // What is shown of them.
    RowView& view() { return *view_; }
    // The strip above the list; set by the panel that holds both.
    ListFilterBar& filterBar() { return *bar_; }
    void setFilterBar(ListFilterBar& bar) { bar_ = &bar; }

    // What lets the rows repaint at most every few tens of milliseconds while a
    // search streams rows in; made on first use.
    PaintThrottle& paintThrottle();

    // The model row of the current row, or -1.
    int currentRow() const;
    // Where a menu opened from the keyboard goes: below the current row's first
    // shown cell, else the top left of the rows; in global coordinates.
    QPoint menuPosition() const;
    // The model rows of the selected rows, in the order they are shown.
    std::vector<int> selectedRows() const;
    // The model rows shown, in the order they are shown.
    std::vector<int> shownRows() const;

    // Lets the list's owner take header clicks: a click on a column `claim`
    // returns true for leaves the order to the owner, which does what that header
    // means. headerClicked follows every click all the same.
    void setHeaderClaim(std::function<bool(int column)> claim) { claim_ = std::move(claim); }
    // Orders the shown rows by a column (-1: as they came).
    void orderBy(int column, Qt::SortOrder order);
    int orderColumn() const { return orderColumn_; }

signals:
    // A right click anywhere in the list's client area.
    void rightClicked();
    // A left click in the client area.
    void leftClicked();
    // A click on a column header, with its 0-based index.
    void headerClicked(int column);
    // Ctrl+C (the platform's copy keys) in the list.
    void copyRequested();
    // The Menu key or Shift+F10 in the list: the row menu, on the current row.
    void menuKeyPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onHeaderClicked(int column);
    void unselectPlaced(const std::vector<int>& places);

    RowModel* model_;
    RowView* view_;
    ListFilterBar* bar_ = nullptr;
    PaintThrottle* throttle_ = nullptr;
    std::function<bool(int column)> claim_;
    int orderColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

}  // namespace orvanix
