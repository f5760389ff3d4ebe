#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <vector>

#include "search/result_keys.h"

namespace orvanix {

// What a list knows about its columns beyond their captions.
struct ListColumns {
    QStringList captions;
    // How each column is ordered; columns beyond the list are text.
    std::vector<ColumnKind> kinds;
    // The column whose repeats "合并重复" hides; -1: none.
    int linkColumn = -1;
};

// The rows of one report list: plain text cells, appended at the end, kept in
// the order they came (row numbers and menus refer to that order). Beside each
// row it keeps what ordering and merging need, worked out once when the row
// comes: the sort key of every typed column, and whether its link repeats an
// earlier row's.
class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowModel(ListColumns columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Appends a row whose first cell is `first`; returns its index.
    int appendRow(const QString& first);
    // Appends whole rows at once; each is cut or padded to the list's columns.
    void appendRows(std::vector<QStringList> rows);
    // Sets one cell; a row or column out of range is ignored.
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    // The cells of a row, unchecked: 0 <= row < rowCount().
    const QStringList& cells(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    void clear();

    const ListColumns& columns() const { return columns_; }
    ColumnKind kind(int column) const;
    // Where a typed column's sort key (see sortKey) sits among a row's keys; -1
    // for a text column.
    int keySlot(int column) const;
    // The key in `slot` (from keySlot) of a row, unchecked: 0 <= row < rowCount().
    // Ordering asks for it many times per row.
    double keyAt(int row, int slot) const {
        return keys_[static_cast<std::size_t>(row) * static_cast<std::size_t>(keysPerRow_) +
                     static_cast<std::size_t>(slot)];
    }
    // Whether the row's link is not empty and an earlier row's points at the same
    // thing (see linkIdentity).
    bool repeatsLink(int row) const { return repeats_[static_cast<std::size_t>(row)] != 0; }

private:
    void keyRow(std::size_t row);
    void markRepeats();

    ListColumns columns_;
    std::vector<int> keySlot_;  // per column: its place in a row's keys, or -1
    int keysPerRow_ = 0;
    std::vector<QStringList> rows_;
    std::vector<double> keys_;  // keysPerRow_ per row, row after row
    std::vector<char> repeats_;
    QSet<QString> links_;  // the identities of the links seen
};

}  // namespace orvanix
