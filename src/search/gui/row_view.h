#pragma once

#include <QAbstractProxyModel>
#include <vector>

#include "search/gui/row_model.h"
#include "search/row_arrangement.h"

namespace orvanix {

// What a report list shows of its rows: those the filter words keep, without the
// repeats when merging, in the order of a column when one is chosen (else in the
// order they came). The rows themselves stay in the RowModel as they came; the
// arrangement is the one the companion uses too.
//
// Rows only ever come at the end of the model, a page at a time. Views hear of a
// page as rows added at their end: in a list with an order, the rows at and after
// the first new row's place then say their cells changed, and whatever stood for a
// shown row (selection, current row) moves with it. A view never has rows inserted
// among 100,000 others, which would move its per-row state every time.
// A change of the filter, the merging or the order works the shown rows out again
// as one new layout.
class RowView : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit RowView(RowModel& rows, QObject* parent = nullptr);

    void setFilterWords(const QString& typed);
    void setMergeRepeats(bool merge);
    bool mergesRepeats() const { return arrangement_.arrangement().merge; }
    // The rows the filter keeps that merging hides, as repeats of an earlier link.
    int mergedRows() const { return arrangement_.merged(); }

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

signals:
    // New rows of an ordered list took these places (ascending) among the shown
    // rows, some of them before rows shown already: a selection around such a
    // place holds the new row too, unless whoever keeps it takes the row out.
    void rowsPlacedAmong(const std::vector<int>& places);

private:
    // The model's rows as the arrangement reads them.
    class ModelRows final : public ArrangedRows {
    public:
        explicit ModelRows(const RowModel& rows) : rows_(rows) {}
        int rowCount() const override { return rows_.rowCount(); }
        void cells(int row, std::vector<std::u16string_view>& cells) const override;
        std::u16string_view cell(int row, int column) const override;
        double key(int row, int column) const override;
        bool repeatsLink(int row) const override { return rows_.repeatsLink(row); }

    private:
        const RowModel& rows_;
    };

    void rearranged(Arrangement arrangement);
    // The shown rows worked out again by `work`, as one layout change.
    template <typename Work>
    void relayout(Work&& work);
    void placeAll() const;
    void rowsCame(int first, int last);
    // Moves what stands for shown rows to where they stand after new rows took
    // `places` (ascending) among rows shown before.
    void followPlaces(const std::vector<int>& places);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                      const QList<int>& roles);

    RowModel& rows_;
    ModelRows modelRows_;
    RowArrangement arrangement_;
    mutable std::vector<int> place_;  // model row -> view row or -1, made when asked
    mutable bool placed_ = true;
};

}  // namespace orvanix
