#include "app/gui/row_view.h"

#include <array>

namespace orvanix {

namespace {

std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.constData()),
            static_cast<std::size_t>(text.size())};
}

}  // namespace

RowView::RowView(RowModel& rows, QObject* parent) : QSortFilterProxyModel(parent), rows_(rows) {
    setSourceModel(&rows);
    setDynamicSortFilter(true);
}

void RowView::setFilterWords(const QString& typed) {
    filter_ = RowFilter(units(typed));
    refilter();
}

void RowView::setMergeRepeats(bool merge) {
    if (merge == merge_) return;
    merge_ = merge;
    refilter();
}

// The shown rows are worked out again in one pass and the list lays them out
// once. Qt's own update after a filter change removes and inserts each run of
// rows apart, and the list takes every such step in time of its own length: a
// keystroke that hides every other row of 10,000 took a tenth of a second.
void RowView::refilter() {
    invalidate();
}

void RowView::orderBy(int column, Qt::SortOrder order) {
    sort(column, order);
}

int RowView::modelRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount()) return -1;
    return mapToSource(index(viewRow, 0)).row();
}

bool RowView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (merge_ && rows_.repeatsLink(sourceRow)) return false;
    if (filter_.empty()) return true;
    const QStringList& cells = rows_.cells(sourceRow);
    constexpr std::size_t kMostColumns = 32;
    std::array<std::u16string_view, kMostColumns> views;
    const std::size_t count = std::min(kMostColumns, static_cast<std::size_t>(cells.size()));
    for (std::size_t c = 0; c < count; ++c) views[c] = units(cells[static_cast<qsizetype>(c)]);
    return filter_.matches(std::span(views.data(), count));
}

// Qt shows a descending order by asking lessThan(right, left); the rows without a
// value must still come last, so the comparison takes the order into account.
bool RowView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const bool descending = sortOrder() == Qt::DescendingOrder;
    const QModelIndex& first = descending ? right : left;
    const QModelIndex& second = descending ? left : right;
    const int column = left.column();
    if (rows_.kind(column) != ColumnKind::text) {
        return compareKeys(rows_.key(first.row(), column), rows_.key(second.row(), column),
                           descending) < 0;
    }
    return compareTexts(units(rows_.cells(first.row())[column]),
                        units(rows_.cells(second.row())[column]), descending) < 0;
}

}  // namespace orvanix
