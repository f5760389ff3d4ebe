#include "search/gui/row_view.h"

#include "base/gui/qstring_units.h"

#include <algorithm>

namespace orvanix {

RowView::RowView(RowModel& rows, QObject* parent)
    : QAbstractProxyModel(parent), rows_(rows), modelRows_(rows), arrangement_(modelRows_) {
    setSourceModel(&rows);
    // Rows only ever come at the end of the model.
    connect(&rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsCame(first, last); });
    connect(&rows, &QAbstractItemModel::dataChanged, this, &RowView::cellsChanged);
    // Clearing the list; the model neither removes single rows nor moves them,
    // should it ever, everything is worked out again.
    const auto restart = [this] {
        arrangement_.rearrange();
        placed_ = false;
        endResetModel();
    };
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::modelReset, this, restart);
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, restart);
    connect(&rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &RowView::beginResetModel);
    connect(&rows, &QAbstractItemModel::layoutChanged, this, restart);
    arrangement_.rearrange();
    placed_ = false;
}

void RowView::setFilterWords(const QString& typed) {
    Arrangement arrangement = arrangement_.arrangement();
    arrangement.filter = RowFilter(units(typed));
    rearranged(std::move(arrangement));
}

void RowView::setMergeRepeats(bool merge) {
    if (merge == mergesRepeats()) return;
    Arrangement arrangement = arrangement_.arrangement();
    arrangement.merge = merge;
    rearranged(std::move(arrangement));
}

void RowView::orderBy(int column, Qt::SortOrder order) {
    Arrangement arrangement = arrangement_.arrangement();
    arrangement.column = column >= 0 && column < rows_.columnCount() ? column : -1;
    arrangement.kind = rows_.kind(arrangement.column);
    arrangement.descending = order == Qt::DescendingOrder;
    rearranged(std::move(arrangement));
}

void RowView::sort(int column, Qt::SortOrder order) {
    orderBy(column, order);
}

int RowView::modelRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount()) return -1;
    return arrangement_.shown()[static_cast<std::size_t>(viewRow)];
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
    return parent.isValid() ? 0 : static_cast<int>(arrangement_.shown().size());
}

int RowView::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.columnCount();
}

bool RowView::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !arrangement_.shown().empty();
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
    const std::vector<int>& shown = arrangement_.shown();
    for (std::size_t viewRow = 0; viewRow < shown.size(); ++viewRow) {
        place_[static_cast<std::size_t>(shown[viewRow])] = static_cast<int>(viewRow);
    }
    placed_ = true;
}

void RowView::ModelRows::cells(int row, std::vector<std::u16string_view>& cells) const {
    const QStringList& texts = rows_.cells(row);
    cells.resize(static_cast<std::size_t>(texts.size()));
    for (qsizetype k = 0; k < texts.size(); ++k)
        cells[static_cast<std::size_t>(k)] = units(texts[k]);
}

std::u16string_view RowView::ModelRows::cell(int row, int column) const {
    return units(rows_.cells(row)[column]);
}

double RowView::ModelRows::key(int row, int column) const {
    return rows_.keyAt(row, rows_.keySlot(column));
}

void RowView::rearranged(Arrangement arrangement) {
    relayout([&] { arrangement_.arrange(std::move(arrangement)); });
}

template <typename Work>
void RowView::relayout(Work&& work) {
    emit layoutAboutToBeChanged();
    // What the selection and the current row stand for, in the model.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(from.size());
    for (const QModelIndex& index : from) sources.append(mapToSource(index));
    work();
    placeAll();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& source : sources) to.append(mapFromSource(source));
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// Rows `first` to `last` came at the end of the model. To a view the kept ones
// come at its end; with an order the rows from the first new one's place on then
// change their cells.
void RowView::rowsCame(int first, int last) {
    placed_ = false;
    std::vector<int> kept = arrangement_.keptOf(first, last);
    if (kept.empty()) return;
    const int before = rowCount();
    beginInsertRows({}, before, before + static_cast<int>(kept.size()) - 1);
    const std::vector<int> places = arrangement_.place(std::move(kept));
    endInsertRows();
    if (places.front() >= before) return;
    followPlaces(places);
    emit dataChanged(index(places.front(), 0), index(before - 1, columnCount() - 1),
                     {Qt::DisplayRole});
    emit rowsPlacedAmong(places);
}

void RowView::followPlaces(const std::vector<int>& places) {
    const QModelIndexList from = persistentIndexList();
    if (from.isEmpty()) return;
    // The new rows' places before them: place k of the new rows had k new rows
    // before it.
    std::vector<int> among(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        among[k] = places[k] - static_cast<int>(k);
    }
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        const auto moved =
            std::upper_bound(among.begin(), among.end(), index.row()) - among.begin();
        to.append(createIndex(index.row() + static_cast<int>(moved), index.column()));
    }
    changePersistentIndexList(from, to);
}

// A changed cell may change whether its row is kept, where it goes, and (a link)
// which later rows repeat it: with a filter, merging or an order everything is
// worked out again; else the rows shown are the model's, one for one.
void RowView::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    const Arrangement& arrangement = arrangement_.arrangement();
    if (!arrangement.filter.empty() || arrangement.merge || arrangement_.ordered()) {
        relayout([this] { arrangement_.rearrange(); });
        return;
    }
    emit dataChanged(index(topLeft.row(), topLeft.column()),
                     index(bottomRight.row(), bottomRight.column()), roles);
}

}  // namespace orvanix
