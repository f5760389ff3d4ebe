#pragma once

#include <QSortFilterProxyModel>

#include "app/gui/row_model.h"
#include "search/row_filter.h"

namespace orvanix {

// What a report list shows of its rows: those the filter words keep, without the
// repeats when merging, in the order of a column when one is chosen (else in the
// order they came). The rows themselves stay in the RowModel as they came.
class RowView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RowView(RowModel& rows, QObject* parent = nullptr);

    void setFilterWords(const QString& typed);
    void setMergeRepeats(bool merge);
    bool mergesRepeats() const { return merge_; }

    // Orders by `column` (-1: the order the rows came), keys without a value last.
    void orderBy(int column, Qt::SortOrder order);

    // The model row of a shown row, or -1.
    int modelRow(int viewRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void refilter();

    RowModel& rows_;
    RowFilter filter_;
    bool merge_ = false;
};

}  // namespace orvanix
