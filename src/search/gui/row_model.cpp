/*
 * Stores a report list's rows as plain QString cells and serves them to Qt views, with each shown
 * cell's remembered secrets hidden. When rows are appended, each row is padded or cut to the
 * column count. Its typed columns get numeric sort keys packed into one flat vector, and its
 * link's identity goes into a set so that later rows with the same identity are flagged as
 * repeats. Changing a cell works out that row's keys again. Changing the link column works out
 * every repeat flag again from the first row, because earlier links decide which later rows
 * repeat.
 */
#include "search/gui/row_model.h"

#include "base/gui/qstring_units.h"
#include "search/link_identity.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

// Links that point at the same thing (one magnet hash, one netdisk share) count
// as one link, however each is written.
QString identityOf(const QString& link) {
    return QString::fromStdString(linkIdentity(link.toStdString()));
}

// A cell as the list shows it: every remembered secret (an indexer's key in a
// link) written as "***".
QString shownText(const QString& cell) {
    const QByteArray bytes = cell.toUtf8();
    const std::string hidden = hideSecrets(std::string_view(bytes.constData(), bytes.size()));
    // Returning the original QString when nothing changed avoids a second UTF-8 conversion.
    if (hidden == std::string_view(bytes.constData(), bytes.size())) return cell;  // nothing hidden
    return QString::fromUtf8(hidden.data(), static_cast<qsizetype>(hidden.size()));
}

}  // namespace

RowModel::RowModel(ListColumns columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    // Each typed column takes the next slot in column order. For example, kinds {text, size, text,
    // date} give slots {-1, 0, -1, 1} and keysPerRow_ 2. Columns beyond kinds count as text
    // through kind().
    keySlot_.assign(static_cast<std::size_t>(columns_.captions.size()), -1);
    for (std::size_t c = 0; c < keySlot_.size(); ++c) {
        if (kind(static_cast<int>(c)) != ColumnKind::text) keySlot_[c] = keysPerRow_++;
    }
}

int RowModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.captions.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    // Display and tooltip show the same hidden form; every other role gets an empty QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    // A link may carry an indexer's key: the row keeps it (copying and sending
    // need the whole link), the list shows "***" in its place.
    return shownText(cell(index.row(), index.column()));
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columns_.captions.size()) return {};
    return columns_.captions[section];
}

ColumnKind RowModel::kind(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < columns_.kinds.size()
               ? columns_.kinds[static_cast<std::size_t>(column)]
               : ColumnKind::text;
}

int RowModel::keySlot(int column) const {
    // Columns outside the captions have no slot, so out-of-range asks get -1 like text columns.
    return column >= 0 && column < columnCount() ? keySlot_[static_cast<std::size_t>(column)] : -1;
}

void RowModel::keyRow(std::size_t row) {
    const QStringList& cells = rows_[row];
    for (std::size_t c = 0; c < keySlot_.size(); ++c) {
        if (const int slot = keySlot_[c]; slot >= 0) {
            // Keys are stored row after row: slot s of row r sits at r*keysPerRow_+s, the same sum
            // keyAt uses. keys_ must already be sized to cover this row.
            keys_[row * static_cast<std::size_t>(keysPerRow_) + static_cast<std::size_t>(slot)] =
                sortKey(kind(static_cast<int>(c)), units(cells[static_cast<qsizetype>(c)]));
        }
    }
}

int RowModel::appendRow(const QString& first) {
    QStringList cells(columns_.captions.size());
    // With no columns the row stays empty, but appendRows still adds it, so the returned index is
    // still the new last row.
    if (!cells.isEmpty()) cells[0] = first;
    appendRows({std::move(cells)});
    return rowCount() - 1;
}

void RowModel::appendRows(std::vector<QStringList> rows) {
    if (rows.empty()) return;
    const std::size_t first = rows_.size();
    // Views must hear of the insertion, rows first to first+n-1, before rows_ grows.
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + rows.size()) - 1);
    // keys_ grows once for the whole batch, so keyRow can write each new row's slots by index.
    keys_.resize((first + rows.size()) * static_cast<std::size_t>(keysPerRow_));
    for (QStringList& cells : rows) {
        // Padding with empty strings gives every row exactly one cell per caption, which cell(),
        // cells() and keyRow index into.
        cells.resize(columns_.captions.size());
        const std::size_t row = rows_.size();
        rows_.push_back(std::move(cells));
        keyRow(row);
        bool repeats = false;
        if (columns_.linkColumn >= 0 && columns_.linkColumn < columns_.captions.size()) {
            const QString& link = rows_[row][columns_.linkColumn];
            if (!link.isEmpty()) {
                const qsizetype before = links_.size();
                links_.insert(identityOf(link));
                // A QSet keeps its size when the identity is already there, so an unchanged size
                // means an earlier row, possibly one of this batch, had the same link. An empty
                // link is never a repeat.
                repeats = links_.size() == before;
            }
        }
        repeats_.push_back(repeats ? 1 : 0);
    }
    endInsertRows();
}

// Works the repeats out again from the first row on, after a link changed.
void RowModel::markRepeats() {
    links_.clear();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Reached only from setCell when the changed column is the link column, which setCell has
        // already checked is in range.
        const QString& link = rows_[row][columns_.linkColumn];
        const qsizetype before = links_.size();
        if (!link.isEmpty()) links_.insert(identityOf(link));
        // The first row with an identity is never a repeat. For example, links A, B, A2, where A2
        // has A's identity, give flags 0, 0, 1.
        repeats_[row] = !link.isEmpty() && links_.size() == before ? 1 : 0;
    }
}

void RowModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    rows_[static_cast<std::size_t>(row)][column] = text;
    // The whole row's keys are worked out again even for a text column, which keeps keys_ in step
    // with the cells.
    keyRow(static_cast<std::size_t>(row));
    if (column == columns_.linkColumn) {
        // The count starts at row 0, because the changed row's own flag depends on every earlier
        // link.
        markRepeats();
        // Rows after it may now repeat it, or no longer.
        emit dataChanged(index(row, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::DisplayRole});
        return;
    }
    const auto at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

QString RowModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return rows_[static_cast<std::size_t>(row)][column];
}

void RowModel::clear() {
    // An empty model emits no reset.
    if (rows_.empty()) return;
    // One reset drops everything. The identity set is cleared too, so old links do not mark new
    // rows as repeats.
    beginResetModel();
    rows_.clear();
    keys_.clear();
    repeats_.clear();
    links_.clear();
    endResetModel();
}

}  // namespace orvanix
