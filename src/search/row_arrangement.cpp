#include "search/row_arrangement.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace orvanix {

namespace {

bool sameOrder(const Arrangement& a, const Arrangement& b) {
    return a.column == b.column && a.kind == b.kind && a.descending == b.descending;
}

// A filter keystroke in a long list reads every cell of it and waits mostly on
// memory, so the rows are read in slices at once, one thread each: no fewer rows
// than this to a slice (a page of rows is read where it is), at most four slices.
constexpr int kRowsPerSlice = 16384;
constexpr unsigned kMostSlices = 4;

}  // namespace

void RowArrangement::filter(std::vector<char>& kept, int first) const {
    if (arrangement_.filter.empty()) return;
    const auto slice = [this, &kept, first](std::size_t from, std::size_t to) {
        std::vector<std::u16string_view> cells;
        for (std::size_t k = from; k < to; ++k) {
            if (kept[k] == 0) continue;
            rows_->cells(first + static_cast<int>(k), cells);
            kept[k] = arrangement_.filter.matches(cells) ? 1 : 0;
        }
    };
    const std::size_t count = kept.size();
    const std::size_t slices = std::clamp<std::size_t>(
        count / kRowsPerSlice, 1, std::clamp(std::thread::hardware_concurrency(), 1u, kMostSlices));
    std::vector<std::jthread> helpers;
    std::size_t from = count / slices;
    for (std::size_t s = 1; s < slices; ++s) {
        const std::size_t to = count * (s + 1) / slices;
        try {
            helpers.emplace_back(slice, from, to);
        } catch (const std::system_error&) {
            slice(from, to);  // no thread to be had: read it here
        }
        from = to;
    }
    slice(0, count / slices);
    // Each helper is waited for as it goes out of scope.
}

void RowArrangement::mergeAway(std::vector<char>& kept, int first) {
    if (!arrangement_.merge) return;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int row = first + static_cast<int>(k);
        if (kept[k] != 0 && rows_->repeatsLink(row)) {
            merged_.push_back(row);
            kept[k] = 0;
        }
    }
}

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
    filter(kept, 0);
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
    std::vector<char> kept(static_cast<std::size_t>(count), 1);
    filter(kept, 0);
    mergeAway(kept, 0);
    if (!ordered()) {
        for (int row = 0; row < count; ++row) {
            if (kept[static_cast<std::size_t>(row)] != 0) shown_.push_back(row);
        }
        return;
    }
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
    std::vector<char> marks(static_cast<std::size_t>(last - first + 1), 1);
    filter(marks, first);
    mergeAway(marks, first);
    std::vector<int> kept;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (marks[k] != 0) kept.push_back(first + static_cast<int>(k));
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
