// The rows a list shows, kept as pages of rows come and as the filter, merging and
// order change: each state compared with the same rows worked out from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "search/result_keys.h"
#include "search/row_arrangement.h"

namespace orvanix {
namespace {

enum Column { kTitle, kSize, kLink, kColumns };

class TableRows final : public ArrangedRows {
public:
    void add(std::u16string title, std::u16string size, std::u16string link) {
        rows_.push_back({std::move(title), std::move(size), std::move(link)});
    }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    void cells(int row, std::vector<std::u16string_view>& cells) const override {
        cells.assign(rows_[row].begin(), rows_[row].end());
    }
    std::u16string_view cell(int row, int column) const override { return rows_[row][column]; }
    double key(int row, int column) const override {
        return sortKey(column == kSize ? ColumnKind::size : ColumnKind::text, rows_[row][column]);
    }
    bool repeatsLink(int row) const override {
        const std::u16string& link = rows_[row][kLink];
        return !link.empty() && std::any_of(rows_.begin(), rows_.begin() + row,
                                            [&link](const auto& r) { return r[kLink] == link; });
    }

private:
    std::vector<std::array<std::u16string, kColumns>> rows_;
};

struct Expected {
    std::vector<int> shown;
    int merged = 0;
};

// The rows shown, worked out from nothing: the ones the filter keeps, less the
// repeats when merging, ordered by the column with ties in the order they came.
Expected fromScratch(const TableRows& rows, const Arrangement& a) {
    Expected e;
    std::vector<std::u16string_view> cells;
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.cells(row, cells);
        if (!a.filter.matches(cells)) continue;
        if (a.merge && rows.repeatsLink(row)) {
            ++e.merged;
            continue;
        }
        e.shown.push_back(row);
    }
    if (a.column < 0) return e;
    std::stable_sort(e.shown.begin(), e.shown.end(), [&](int l, int r) {
        const int order =
            a.kind == ColumnKind::text
                ? compareTexts(rows.cell(l, a.column), rows.cell(r, a.column), a.descending)
                : compareKeys(rows.key(l, a.column), rows.key(r, a.column), a.descending);
        return order < 0;
    });
    return e;
}

Arrangement arrangementOf(std::u16string_view typed, bool merge, int column, bool descending) {
    Arrangement a;
    a.filter = RowFilter(typed);
    a.merge = merge;
    a.column = column;
    a.kind = column == kSize ? ColumnKind::size : ColumnKind::text;
    a.descending = descending;
    return a;
}

// Titles of a few syllables so that filters keep some rows and not others, sizes
// with and without a value, links that repeat.
void addRandomRow(TableRows& rows, std::mt19937& random) {
    static const char16_t* const kSyllables[] = {u"ab", u"Cd",   u"ＥＦ",  u"中文",
                                                 u"x1", u"字幕", u"bunny", u"AB"};
    static const char16_t* const kSizes[] = {u"1.5 GB", u"700 MB", u"未提供",
                                             u"",       u"3 kb",   u"1.5G"};
    std::u16string title;
    const int words = 1 + static_cast<int>(random() % 4);
    for (int w = 0; w < words; ++w) {
        if (w > 0) title += u' ';
        title += kSyllables[random() % std::size(kSyllables)];
    }
    std::u16string link;
    if (random() % 5 != 0)
        link = u"magnet:?xt=" + std::u16string(1, static_cast<char16_t>(u'a' + random() % 12));
    rows.add(std::move(title), kSizes[random() % std::size(kSizes)], std::move(link));
}

void expectSame(const RowArrangement& arranged, const TableRows& rows, const std::string& when) {
    const Expected e = fromScratch(rows, arranged.arrangement());
    ASSERT_EQ(arranged.shown(), e.shown) << when;
    EXPECT_EQ(arranged.merged(), e.merged) << when;
}

void addPage(TableRows& rows, RowArrangement& arranged, std::mt19937& random, int count,
             const std::string& when) {
    const int first = rows.rowCount();
    for (int i = 0; i < count; ++i) addRandomRow(rows, random);
    std::vector<int> kept = arranged.keptOf(first, rows.rowCount() - 1);
    const std::vector<int> places = arranged.place(kept);
    ASSERT_EQ(places.size(), kept.size()) << when;
    ASSERT_TRUE(std::is_sorted(places.begin(), places.end())) << when;
    // Each place holds one of the new rows, and every new row kept has a place.
    std::vector<int> placed;
    for (const int at : places) placed.push_back(arranged.shown()[static_cast<std::size_t>(at)]);
    std::sort(placed.begin(), placed.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(placed, kept) << when;
    expectSame(arranged, rows, when);
}

// A change of what a list shows: what is typed, merging, the column (-1 as the
// rows came), the direction.
struct Step {
    const char16_t* typed;
    bool merge;
    int column;
    bool descending;
};

TEST(RowArrangementTest, PagesAndChangesMatchTheRowsWorkedOutAgain) {
    const Step steps[] = {
        {u"", false, -1, false},
        {u"", false, kTitle, false},
        {u"a", false, kTitle, false},
        {u"ab", false, kTitle, false},  // typing on narrows
        {u"ab 中", false, kTitle, false},
        {u"ab", false, kTitle, false},  // and widens again
        {u"", true, kTitle, false},
        {u"b", true, kSize, false},
        {u"bu", true, kSize, true},
        {u"ＢＵＮ", true, kSize, true},
        {u"", false, kSize, true},
        {u"x1", true, -1, false},
        {u"x", true, -1, false},
        {u"", true, kTitle, true},
        {u"中文", false, kLink, false},
        // Merging turned on, then off, while typing on.
        {u"a", false, kTitle, true},
        {u"ab", true, kTitle, true},
        {u"ab c", false, kTitle, true},
    };
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TableRows rows;
        RowArrangement arranged(rows);
        for (std::size_t s = 0; s < std::size(steps); ++s) {
            const Step& step = steps[s];
            const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(s);
            arranged.arrange(arrangementOf(step.typed, step.merge, step.column, step.descending));
            expectSame(arranged, rows, when + " arranged");
            // Pages of different sizes, the empty page among them.
            for (const int count : {0, 1, 7, 40}) {
                addPage(rows, arranged, random, count, when + " page " + std::to_string(count));
            }
        }
        arranged.rearrange();
        expectSame(arranged, rows, "rearranged");
    }
}

// A long list is read by the filter in slices at once: the rows kept, merged and
// ordered are the same as from one reading, whether typed afresh or typed on, and
// a page that lands in a long list is read where it is.
TEST(RowArrangementTest, LongListsReadInSlicesKeepTheSameRows) {
    std::mt19937 random(7);
    TableRows rows;
    for (int i = 0; i < 70000; ++i) addRandomRow(rows, random);
    RowArrangement arranged(rows);
    const Step steps[] = {{u"a", false, -1, false},
                          {u"ab", false, -1, false},  // typed on
                          {u"ab", true, -1, false},
                          {u"bunny", true, kSize, true},
                          {u"中", false, kTitle, false}};
    for (std::size_t s = 0; s < std::size(steps); ++s) {
        const Step& step = steps[s];
        arranged.arrange(arrangementOf(step.typed, step.merge, step.column, step.descending));
        expectSame(arranged, rows, "step " + std::to_string(s));
        addPage(rows, arranged, random, 20, "page after step " + std::to_string(s));
    }
}

TEST(RowArrangementTest, RowsWithoutValueGoLastAndTiesKeepTheirOrder) {
    TableRows rows;
    rows.add(u"a", u"未提供", u"");
    rows.add(u"b", u"1 GB", u"");
    rows.add(u"c", u"", u"");
    rows.add(u"d", u"1 GB", u"");
    rows.add(u"e", u"2 MB", u"");
    RowArrangement arranged(rows);
    arranged.arrange(arrangementOf(u"", false, kSize, false));
    EXPECT_EQ(arranged.shown(), (std::vector<int>{4, 1, 3, 0, 2}));
    arranged.arrange(arrangementOf(u"", false, kSize, true));
    EXPECT_EQ(arranged.shown(), (std::vector<int>{1, 3, 4, 0, 2}));
    EXPECT_TRUE(arranged.before(1, 3));
    EXPECT_FALSE(arranged.before(0, 4));
}

}  // namespace
}  // namespace orvanix
