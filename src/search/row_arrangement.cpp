#include "search/row_arrangement.h"

#include <algorithm>

namespace orvanix {

namespace {

bool sameOrder(const Arrangement& a, const Arrangement& b) {
    return a.column == b.column && a.kind == b.kind && a.descending == b.descending;
}

}  // namespace

void RowArrangement::arrange(Arrangement arrangement) {
    if (!sameOrder(arrangement, arrangement_)) {
        orderedKnown_ = false;
    } else if (ordered() && !orderedKnown_ && arrangement_.filter.empty() && !arrangement_.merge) {
        // Nothing hidden: the rows shown are every row in order.
        ordered_ = shown_;
        orderedKnown_ = true;
    }
    const bool narrower = arranged_ && sameOrder(arrangement, arrangement_) &&
                          arrangement.merge == arrangement_.merge &&
                          arrangement.filter.narrows(arrangement_.filter);
    arrangement_ = std::move(arrangement);
    if (!narrower) {
        recompute();
        return;
    }
    // A narrower filter keeps some of the rows shown, in the order they are shown.
    std::vector<char> kept(static_cast<std::size_t>(rows_->rowCount()), 0);
    for (const int row : shown_) kept[static_cast<std::size_t>(row)] = 1;
    for (const int row : merged_) kept[static_cast<std::size_t>(row)] = 1;
    for (std::size_t row = 0; row < kept.size(); ++row) {
        if (kept[row] != 0)
            kept[row] = arrangement_.filter.matches(rows_->cells(static_cast<int>(row))) ? 1 : 0;
    }
    const auto dropped = [&kept](int row) { return kept[static_cast<std::size_t>(row)] == 0; };
    std::erase_if(shown_, dropped);
    std::erase_if(merged_, dropped);
}

void RowArrangement::rearrange() {
    orderedKnown_ = false;
    recompute();
}

// Rows are read for the filter in the order they came, not in the order shown:
// their cells lie in memory in that order, and a list of 100,000 rows read in a
// shuffled order waits on memory several times longer than it compares.
void RowArrangement::recompute() {
    arranged_ = true;
    merged_.clear();
    shown_.clear();
    const int count = rows_->rowCount();
    shown_.reserve(static_cast<std::size_t>(count));
    if (!ordered()) {
        for (int row = 0; row < count; ++row) {
            if (keeps(row)) shown_.push_back(row);
        }
        return;
    }
    std::vector<char> kept(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) kept[static_cast<std::size_t>(row)] = keeps(row) ? 1 : 0;
    for (const int row : orderedRows()) {
        if (kept[static_cast<std::size_t>(row)] != 0) shown_.push_back(row);
    }
}

const std::vector<int>& RowArrangement::orderedRows() {
    if (orderedKnown_) return ordered_;
    ordered_.resize(static_cast<std::size_t>(rows_->rowCount()));
    for (std::size_t row = 0; row < ordered_.size(); ++row) ordered_[row] = static_cast<int>(row);
    std::sort(ordered_.begin(), ordered_.end(), [this](int a, int b) { return before(a, b); });
    orderedKnown_ = true;
    return ordered_;
}

bool RowArrangement::keeps(int row) {
    if (!arrangement_.filter.empty() && !arrangement_.filter.matches(rows_->cells(row))) {
        return false;
    }
    if (arrangement_.merge && rows_->repeatsLink(row)) {
        merged_.push_back(row);
        return false;
    }
    return true;
}

bool RowArrangement::before(int left, int right) const {
    const int column = arrangement_.column;
    const bool descending = arrangement_.descending;
    const int order =
        arrangement_.kind != ColumnKind::text
            ? compareKeys(rows_->key(left, column), rows_->key(right, column), descending)
            : compareTexts(rows_->cell(left, column), rows_->cell(right, column), descending);
    return order != 0 ? order < 0 : left < right;
}

// The new rows' places are found by binary search among the rows shown before
// them, and the shown rows after each place move up in blocks: a page of rows
// costs its searches and one pass over the rows behind the first place, never a
// comparison per shown row.
std::vector<int> RowArrangement::keptOf(int first, int last) {
    std::vector<int> kept;
    for (int row = first; row <= last; ++row) {
        if (keeps(row)) kept.push_back(row);
    }
    return kept;
}

std::vector<int> RowArrangement::place(std::vector<int> kept) {
    orderedKnown_ = false;
    std::vector<int> places(kept.size());
    if (kept.empty()) return places;
    const std::size_t old = shown_.size();
    if (!ordered()) {
        shown_.insert(shown_.end(), kept.begin(), kept.end());
        for (std::size_t k = 0; k < kept.size(); ++k) places[k] = static_cast<int>(old + k);
        return places;
    }
    const auto order = [this](int a, int b) { return before(a, b); };
    std::sort(kept.begin(), kept.end(), order);
    // Where each new row goes among the old ones (ascending, as the rows are).
    std::vector<std::size_t> at(kept.size());
    auto from = shown_.begin();
    for (std::size_t k = 0; k < kept.size(); ++k) {
        from = std::upper_bound(from, shown_.end(), kept[k], order);
        at[k] = static_cast<std::size_t>(from - shown_.begin());
    }
    shown_.resize(old + kept.size());
    // From the last new row to the first: the old rows behind it move up by the
    // number of new rows up to it, then it takes its place.
    std::size_t end = old;
    for (std::size_t k = kept.size(); k-- > 0;) {
        const auto begin = shown_.begin() + static_cast<std::ptrdiff_t>(at[k]);
        std::move_backward(begin, shown_.begin() + static_cast<std::ptrdiff_t>(end),
                           shown_.begin() + static_cast<std::ptrdiff_t>(end + k + 1));
        places[k] = static_cast<int>(at[k] + k);
        shown_[static_cast<std::size_t>(places[k])] = kept[k];
        end = at[k];
    }
    return places;
}

}  // namespace orvanix
