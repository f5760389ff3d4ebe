#pragma once

#include <QAbstractProxyModel>
#include <vector>

#include "app/gui/row_model.h"
#include "search/row_filter.h"

namespace orvanix {

// What a report list shows of its rows: those the filter words keep, without the
// repeats when merging, in the order of a column when one is chosen (else in the
// order they came). The rows themselves stay in the RowModel as they came.
//
// Rows only ever come at the end of the model, a page at a time, so the rows of a
// page are placed here in one step: at the end when no order is chosen, else each
// where it belongs. A change of the filter, the merging or the order works the
// shown rows out again as one new layout.
class RowView : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit RowView(RowModel& rows, QObject* parent = nullptr);

    void setFilterWords(const QString& typed);
    void setMergeRepeats(bool merge);
    bool mergesRepeats() const { return merge_; }
    // The rows the filter keeps that merging hides, as repeats of an earlier link.
    int mergedRows() const { return merged_; }

    // Orders by `column` (-1: the order the rows came), keys without a value last.
    void orderBy(int column, Qt::SortOrder order);

    // The model row of a shown row, or -1.
    int modelRow(int viewRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // Whether a row is shown; one the filter keeps but merging hides is counted.
    bool keeps(int row);
    bool matches(int row) const;
    bool before(int left, int right) const;
    // The shown rows worked out again, as one layout change.
    void relayout();
    std::vector<int> shownRows();
    void placeAll() const;
    void rowsCame(int first, int last);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                      const QList<int>& roles);

    RowModel& rows_;
    RowFilter filter_;
    bool merge_ = false;
    int merged_ = 0;
    int column_ = -1;
    int keySlot_ = -1;  // the ordering column's place among a row's keys, if typed
    Qt::SortOrder order_ = Qt::AscendingOrder;
    std::vector<int> shown_;          // view row -> model row
    mutable std::vector<int> place_;  // model row -> view row or -1, made when asked
    mutable bool placed_ = true;
};

}  // namespace orvanix
