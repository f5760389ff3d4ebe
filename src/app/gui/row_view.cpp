#include "app/gui/row_view.h"

#include "app/gui/qstring_units.h"

#include <algorithm>
#include <array>

namespace orvanix {

RowView::RowView(RowModel& rows, QObject* parent) : QAbstractProxyModel(parent), rows_(rows) {
    setSourceModel(&rows);
    // Rows only ever come at the end of the model.
    connect(&rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsCame(first, last); });
    connect(&rows, &QAbstractItemModel::dataChanged, this, &RowView::cellsChanged);
    // Clearing the list; the model neither removes single rows nor moves them,
    // should it ever, everything is worked out again.
    const auto restart = [this] {
        shown_ = shownRows();
        placed_ = false;
        endResetModel();
    };
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::modelReset, this, restart);
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, restart);
    connect(&rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::layoutChanged, this, restart);
    shown_ = shownRows();
    placed_ = false;
}

void RowView::setFilterWords(const QString& typed) {
    filter_ = RowFilter(units(typed));
    relayout();
}

void RowView::setMergeRepeats(bool merge) {
    if (merge == merge_) return;
    merge_ = merge;
    relayout();
}

void RowView::orderBy(int column, Qt::SortOrder order) {
    column_ = column >= 0 && column < rows_.columnCount() ? column : -1;
    keySlot_ = rows_.keySlot(column_);
    order_ = order;
    relayout();
}

void RowView::sort(int column, Qt::SortOrder order) {
    orderBy(column, order);
}

int RowView::modelRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount()) return -1;
    return shown_[static_cast<std::size_t>(viewRow)];
}

QModelIndex RowView::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex RowView::parent(const QModelIndex&) const {
    return {};
}

int RowView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int RowView::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.columnCount();
}

bool RowView::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !shown_.empty();
}

// The captions stay whether or not any row is shown.
QVariant RowView::headerData(int section, Qt::Orientation orientation, int role) const {
    return rows_.headerData(section, orientation, role);
}

QModelIndex RowView::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this) return {};
    return rows_.index(modelRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex RowView::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &rows_) return {};
    if (!placed_ || place_.size() != static_cast<std::size_t>(rows_.rowCount())) placeAll();
    const int row = place_[static_cast<std::size_t>(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

void RowView::placeAll() const {
    place_.assign(static_cast<std::size_t>(rows_.rowCount()), -1);
    for (std::size_t viewRow = 0; viewRow < shown_.size(); ++viewRow) {
        place_[static_cast<std::size_t>(shown_[viewRow])] = static_cast<int>(viewRow);
    }
    placed_ = true;
}

bool RowView::keeps(int row) {
    if (!matches(row)) return false;
    if (merge_ && rows_.repeatsLink(row)) {
        ++merged_;
        return false;
    }
    return true;
}

bool RowView::matches(int row) const {
    if (filter_.empty()) return true;
    const QStringList& cells = rows_.cells(row);
    constexpr std::size_t kMostColumns = 32;
    std::array<std::u16string_view, kMostColumns> views;
    const std::size_t count = std::min(kMostColumns, static_cast<std::size_t>(cells.size()));
    for (std::size_t c = 0; c < count; ++c) views[c] = units(cells[static_cast<qsizetype>(c)]);
    return filter_.matches(std::span(views.data(), count));
}

// Whether model row `left` is shown before `right` in the chosen order: by the
// column's value, those without one last whichever the direction, and rows of
// equal value in the order they came.
bool RowView::before(int left, int right) const {
    const bool descending = order_ == Qt::DescendingOrder;
    const int order = keySlot_ >= 0 ? compareKeys(rows_.keyAt(left, keySlot_),
                                                  rows_.keyAt(right, keySlot_), descending)
                                    : compareTexts(units(rows_.cells(left)[column_]),
                                                   units(rows_.cells(right)[column_]), descending);
    return order != 0 ? order < 0 : left < right;
}

std::vector<int> RowView::shownRows() {
    merged_ = 0;
    std::vector<int> shown;
    const int count = rows_.rowCount();
    shown.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        if (keeps(row)) shown.push_back(row);
    }
    if (column_ >= 0) {
        std::sort(shown.begin(), shown.end(), [this](int a, int b) { return before(a, b); });
    }
    return shown;
}

void RowView::relayout() {
    emit layoutAboutToBeChanged();
    // What the selection and the current row stand for, in the model.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(from.size());
    for (const QModelIndex& index : from) sources.append(mapToSource(index));
    shown_ = shownRows();
    placeAll();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& source : sources) to.append(mapFromSource(source));
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// Rows `first` to `last` came at the end of the model: those kept go at the end of
// the shown rows, or with an order chosen each where it belongs, in runs of rows
// that land together.
void RowView::rowsCame(int first, int last) {
    std::vector<int> kept;
    for (int row = first; row <= last; ++row) {
        if (keeps(row)) kept.push_back(row);
    }
    placed_ = false;
    if (kept.empty()) return;
    if (column_ < 0) {
        const int at = rowCount();
        beginInsertRows({}, at, at + static_cast<int>(kept.size()) - 1);
        shown_.insert(shown_.end(), kept.begin(), kept.end());
        endInsertRows();
        return;
    }
    const auto order = [this](int a, int b) { return before(a, b); };
    std::sort(kept.begin(), kept.end(), order);
    // From the last run to the first, so the places found stay right.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // place, first kept row
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto place = static_cast<std::size_t>(
            std::upper_bound(shown_.begin(), shown_.end(), kept[k], order) - shown_.begin());
        if (runs.empty() || runs.back().first != place) runs.emplace_back(place, k);
    }
    for (std::size_t r = runs.size(); r-- > 0;) {
        const std::size_t place = runs[r].first;
        const std::size_t begin = runs[r].second;
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].second : kept.size();
        beginInsertRows({}, static_cast<int>(place), static_cast<int>(place + end - begin) - 1);
        shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(place),
                      kept.begin() + static_cast<std::ptrdiff_t>(begin),
                      kept.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
    }
}

// A changed cell may change whether its row is kept, where it goes, and (a link)
// which later rows repeat it: with a filter, merging or an order everything is
// worked out again; else the rows shown are the model's, one for one.
void RowView::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    if (!filter_.empty() || merge_ || column_ >= 0) {
        relayout();
        return;
    }
    emit dataChanged(index(topLeft.row(), topLeft.column()),
                     index(bottomRight.row(), bottomRight.column()), roles);
}

}  // namespace orvanix
