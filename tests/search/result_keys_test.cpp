// Sort keys of result cells, and the filter words of a result list.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <vector>

#include "search/result_keys.h"
#include "search/row_filter.h"
#include "search/text_fold.h"

namespace orvanix {
namespace {

// Whether `text` holds `foldedWord` (already folded), as a filter looks for it.
bool containsFolded(std::u16string_view text, std::u16string_view foldedWord) {
    return FoldedWord(std::u16string(foldedWord)).foundIn(text);
}

struct KeyCase {
    ColumnKind kind;
    const char16_t* cell;
    double key;  // -1: no value
};

const KeyCase kKeys[] = {
    {ColumnKind::number, u"17", 17},
    {ColumnKind::number, u"1,234", 1234},
    {ColumnKind::number, u"39.90", 39.9},
    {ColumnKind::number, u"1.2万人付款", 12000},
    {ColumnKind::number, u"5000+", 5000},
    {ColumnKind::number, u"未提供", -1},
    {ColumnKind::number, u"", -1},
    {ColumnKind::size, u"1.2 GB", 1.2 * 1024 * 1024 * 1024},
    {ColumnKind::size, u"700 MB", 700.0 * 1024 * 1024},
    {ColumnKind::size, u"1.5G", 1.5 * 1024 * 1024 * 1024},
    {ColumnKind::size, u"<b>2.5 GB</b> ", 2.5 * 1024 * 1024 * 1024},
    {ColumnKind::size, u"3 kb", 3 * 1024},
    {ColumnKind::size, u"512", 512},
    {ColumnKind::size, u"未提供", -1},
    {ColumnKind::date, u"1970-01-02", 1},
    {ColumnKind::date, u"2000-03-01", 11017},
    {ColumnKind::date, u"<2021-12-31", 18992},
    {ColumnKind::date, u"2022-01-02 12:00", 18994.5},
    {ColumnKind::date, u"2019/05/01", 18017},
    {ColumnKind::date, u"2019年5月1日", 18017},
    {ColumnKind::date, u"2019-13-01", -1},
    {ColumnKind::date, u"未提供", -1},
    {ColumnKind::text, u"anything 12", -1},
};

TEST(SortKeyTest, EachKindOfCellGivesItsValue) {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const KeyCase& c = kKeys[i];
        const double key = sortKey(c.kind, c.cell);
        if (c.key < 0) {
            EXPECT_TRUE(isMissingKey(key)) << "case " << i;
        } else {
            EXPECT_DOUBLE_EQ(key, c.key) << "case " << i;
        }
    }
}

TEST(SortKeyTest, MissingValuesComeLastEitherWay) {
    const double missing = sortKey(ColumnKind::size, u"未提供");
    std::vector<double> keys{3, missing, 1, 2, missing};
    for (const bool descending : {false, true}) {
        std::stable_sort(keys.begin(), keys.end(), [descending](double a, double b) {
            return compareKeys(a, b, descending) < 0;
        });
        const std::vector<double> values(keys.begin(), keys.begin() + 3);
        EXPECT_EQ(values,
                  descending ? std::vector<double>({3, 2, 1}) : std::vector<double>({1, 2, 3}));
        EXPECT_TRUE(isMissingKey(keys[3]) && isMissingKey(keys[4]));
    }
}

TEST(SortKeyTest, TextsCompareAlikeInEitherAsciiCaseWithEmptyCellsLast) {
    const struct {
        const char16_t* left;
        const char16_t* right;
        int ascending;  // the sign of compareTexts(left, right, false)
        int descending;
    } cases[] = {
        {u"alpha", u"Beta", -1, 1},      {u"abc", u"ABC", 0, 0},
        {u"ab", u"abc", -1, 1},          {u"b", u"中", -1, 1},
        {u"x", u"未提供", -1, -1},       {u"", u"x", 1, 1},
        {u"未提供", u"", 0, 0},          {u"Ä", u"ä", -1, 1},   // only ASCII letters fold
        {u"ＡＢＣ１２", u"abc12", 0, 0}, {u"ａ", u"B", -1, 1},  // and full-width ones
    };
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(sign(compareTexts(c.left, c.right, false)), c.ascending) << "case " << i;
        EXPECT_EQ(sign(compareTexts(c.left, c.right, true)), c.descending) << "case " << i;
    }
}

TEST(RowFilterTest, EveryWordMustBeInSomeCell) {
    const std::u16string_view row[] = {u"1", u"Big Buck Bunny 中文字幕", u"2.5 GB",
                                       u"magnet:?xt=urn:btih:ABC"};
    struct {
        const char16_t* typed;
        bool kept;
    } const cases[] = {
        {u"", true},        {u"   ", true},          {u"bunny", true},       {u"BUNNY big", true},
        {u"中文", true},    {u"字幕\u3000gb", true}, {u"bunny 英文", false}, {u"btih:abc", true},
        {u"bunnyx", false}, {u"ＢＵＮＮＹ", true},  // full-width letters as their ASCII forms
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(RowFilter(cases[i].typed).matches(row), cases[i].kept) << "case " << i;
    }
    EXPECT_TRUE(RowFilter(u" \t").empty());
}

TEST(RowFilterTest, OnlyAsciiLettersIgnoreCase) {
    EXPECT_TRUE(containsFolded(u"ABCdef", u"cde"));
    // Full-width letters and digits, as Chinese input methods type them, either way.
    EXPECT_TRUE(
        RowFilter(u"ＡＢＣ１２３").matches(std::array<std::u16string_view, 1>{u"x abc123"}));
    EXPECT_TRUE(
        RowFilter(u"abc123").matches(std::array<std::u16string_view, 1>{u"ｘＡｂＣ１２３"}));
    EXPECT_FALSE(RowFilter(u"ａｂｃ").matches(std::array<std::u16string_view, 1>{u"ab"}));
    EXPECT_FALSE(containsFolded(u"Ä", u"ä"));
    EXPECT_FALSE(containsFolded(u"ab", u"abc"));
    EXPECT_TRUE(containsFolded(u"", u""));
}

// The first letter of a word is looked for eight units at a time, the last eight
// overlapping those before, and one by one in a short cell: a word is found
// wherever it starts and in whatever case or width it is written, and a first
// letter alone is no match, also where it is read twice.
TEST(RowFilterTest, WordsAreFoundAtEveryPlaceOfLongCells) {
    const auto naive = [](std::u16string_view text, std::u16string_view word) {
        for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
            std::size_t k = 0;
            while (k < word.size() && foldedUnit(text[at + k]) == word[k]) ++k;
            if (k == word.size()) return true;
        }
        return word.empty();
    };
    const std::u16string forms[] = {u"bunny", u"BUNNY", u"ＢＵＮＮＹ", u"bＵnNy", u"bunn"};
    for (std::size_t length = 0; length <= 40; ++length) {
        for (const std::u16string& form : forms) {
            for (std::size_t at = 0; at + form.size() <= length; ++at) {
                // Chinese around the word, and near misses ("b" then not "unny") before it.
                std::u16string text(length, u'中');
                if (at >= 2) text.replace(0, 2, u"bu");
                if (at >= 4) text.replace(at - 2, 2, u"bU");
                text.replace(at, form.size(), form);
                EXPECT_EQ(containsFolded(text, u"bunny"), naive(text, u"bunny"))
                    << "length " << length << " at " << at;
                EXPECT_EQ(containsFolded(text, u"bunny"), form != u"bunn")
                    << "length " << length << " at " << at;
            }
        }
    }
    // A one-letter word in every place of short cells, read four units at a time.
    for (std::size_t length = 1; length <= 12; ++length) {
        EXPECT_FALSE(containsFolded(std::u16string(length, u'中'), u"b")) << "length " << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::u16string text(length, u'中');
            text[at] = u'Ｂ';
            EXPECT_TRUE(containsFolded(text, u"b")) << "length " << length << " at " << at;
        }
    }
    // A word's first unit as the last unit of a long cell, and a word longer than the cell.
    EXPECT_FALSE(containsFolded(std::u16string(17, u'x') + u"b", u"bu"));
    EXPECT_TRUE(containsFolded(std::u16string(17, u'x') + u"Ｂ", u"b"));
    EXPECT_FALSE(containsFolded(u"bunny", u"bunnyx"));
}

}  // namespace
}  // namespace orvanix
