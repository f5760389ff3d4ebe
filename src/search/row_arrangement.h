#pragma once

#include <string_view>
#include <vector>

#include "search/result_keys.h"
#include "search/row_filter.h"

namespace orvanix {

// What an arrangement reads of a list's rows, each by its number in the order the
// rows came. The window's list answers from its model, the companion from the
// rows it collected.
class ArrangedRows {
public:
    virtual int rowCount() const = 0;
    // The row's cells for the filter's words, into `cells` (the caller's own: a long
    // list is read by several threads at once, each with its own).
    virtual void cells(int row, std::vector<std::u16string_view>& cells) const = 0;
    // One cell, for ordering by a text column.
    virtual std::u16string_view cell(int row, int column) const = 0;
    // The key (sortKey) of a typed column's cell.
    virtual double key(int row, int column) const = 0;
    // Whether the row's link is not empty and an earlier row has one that points at
    // the same thing (linkIdentity), whether or not the filter keeps that earlier row.
    virtual bool repeatsLink(int row) const = 0;

protected:
    ~ArrangedRows() = default;
};

// How a list shows its rows: the rows the filter keeps, without the repeats of
// an earlier link when merging, in the order of a column or as they came.
struct Arrangement {
    RowFilter filter;
    bool merge = false;
    int column = -1;  // -1: the order the rows came
    ColumnKind kind = ColumnKind::text;
    bool descending = false;
};

// The rows a list shows, as row numbers in the order shown: worked out once for
// the whole list, then kept as new rows come at the end. Rows of equal value keep
// the order they came; rows without a value go last whichever the direction.
class RowArrangement {
public:
    explicit RowArrangement(const ArrangedRows& rows) : rows_(&rows) {}

    // Everything worked out again, for `arrangement`.
    void arrange(Arrangement arrangement);
    // Everything worked out again, for the arrangement there is.
    void rearrange();
    const Arrangement& arrangement() const { return arrangement_; }

    // Of rows `first` to `last`, which came at the end of the rows, those to show.
    std::vector<int> keptOf(int first, int last);
    // Places rows kept by keptOf among the shown rows; gives where each stands now,
    // ascending.
    std::vector<int> place(std::vector<int> kept);

    const std::vector<int>& shown() const { return shown_; }
    // The rows the filter keeps that merging hides.
    int merged() const { return static_cast<int>(merged_.size()); }
    bool ordered() const { return arrangement_.column >= 0; }
    // Whether model row `left` is shown before `right`.
    bool before(int left, int right) const;

private:
    // Of the rows from `first` on, one a place in `kept`, which of those marked in
    // it the filter keeps: the others' marks are cleared.
    void filter(std::vector<char>& kept, int first) const;
    // Clears the mark of each row marked in `kept` (rows from `first` on) that
    // merging hides, and counts it among the merged rows.
    void mergeAway(std::vector<char>& kept, int first);
    void recompute();
    // Every row in the chosen order (filter and merging aside).
    const std::vector<int>& orderedRows();

    const ArrangedRows* rows_;
    Arrangement arrangement_;
    std::vector<int> shown_;
    std::vector<int> merged_;
    // Every row in the chosen order, while no row came since it was worked out: a
    // filter typed, widened or emptied then takes no new ordering.
    std::vector<int> ordered_;
    bool orderedKnown_ = false;
    bool arranged_ = false;  // whether shown_ was ever worked out
};

}  // namespace orvanix
