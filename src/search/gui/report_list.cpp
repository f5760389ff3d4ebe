#include "search/gui/report_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "search/gui/paint_throttle.h"
#include "search/gui/row_view.h"

namespace orvanix {

ReportList::ReportList(const QString& name, ListColumns columns, QWidget* parent)
    : QTableView(parent),
      model_(new RowModel(std::move(columns), this)),
      view_(new RowView(*model_, this)) {
    setObjectName(name);
    setModel(view_);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; the arrows move between rows.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolled by pixels, the view asks its hidden row header for no row's position
    // when rows come: per row it would work out every row's position again for
    // each page, which at 100,000 rows costs more than listing the page.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultSectionSize(100);
    horizontalHeader()->resizeSection(0, 48);
    if (model_->columnCount() > 2) horizontalHeader()->resizeSection(1, 220);  // names are long
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportList::onHeaderClicked);
    connect(view_, &RowView::rowsPlacedAmong, this, &ReportList::unselectPlaced);
}

// New rows placed inside a selected run of rows come in unselected, as rows
// inserted there would: the selection holds what the user chose.
void ReportList::unselectPlaced(const std::vector<int>& places) {
    QItemSelectionModel* selection = selectionModel();
    if (!selection->hasSelection()) return;
    QItemSelection placed;
    for (const int row : places) {
        if (selection->isRowSelected(row, {})) {
            placed.select(view_->index(row, 0), view_->index(row, view_->columnCount() - 1));
        }
    }
    if (!placed.isEmpty()) selection->select(placed, QItemSelectionModel::Deselect);
}

PaintThrottle& ReportList::paintThrottle() {
    if (!throttle_) throttle_ = new PaintThrottle(*this);
    return *throttle_;
}

int ReportList::currentRow() const {
    const auto index = currentIndex();
    return index.isValid() ? view_->modelRow(index.row()) : -1;
}

QPoint ReportList::menuPosition() const {
    QRect row = visualRect(currentIndex());
    if (!row.isValid() || !viewport()->rect().intersects(row)) row = QRect(0, 0, 0, 0);
    // The row stays readable above the menu.
    return viewport()->mapToGlobal(QPoint(row.left() + 8, row.bottom() + 1));
}

std::vector<int> ReportList::selectedRows() const {
    std::vector<int> viewRows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        viewRows.push_back(index.row());
    }
    std::sort(viewRows.begin(), viewRows.end());
    std::vector<int> rows;
    rows.reserve(viewRows.size());
    for (const int row : viewRows) rows.push_back(view_->modelRow(row));
    return rows;
}

std::vector<int> ReportList::shownRows() const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(view_->rowCount()));
    for (int row = 0; row < view_->rowCount(); ++row) rows.push_back(view_->modelRow(row));
    return rows;
}

void ReportList::orderBy(int column, Qt::SortOrder order) {
    orderColumn_ = column;
    order_ = order;
    view_->orderBy(column, order);
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0) horizontalHeader()->setSortIndicator(column, order);
}

void ReportList::onHeaderClicked(int column) {
    if (!claim_ || !claim_(column)) {
        const bool reverse = column == orderColumn_ && order_ == Qt::AscendingOrder;
        orderBy(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    emit headerClicked(column);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        // A right click also makes the row under the pointer current, as report
        // lists do; a right click inside the selection keeps the selection.
        const auto index = indexAt(event->position().toPoint());
        if (!index.isValid()) return;
        if (selectionModel()->isRowSelected(index.row(), {})) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        } else {
            setCurrentIndex(index);
        }
    }
}

void ReportList::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit rightClicked();
    if (event->button() == Qt::LeftButton) emit leftClicked();
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        emit menuKeyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace orvanix
