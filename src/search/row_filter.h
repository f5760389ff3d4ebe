#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

// A word folded by foldedUnit, with what looking for it needs worked out once: a
// filter keystroke looks for it in every cell of the list.
class FoldedWord {
public:
    explicit FoldedWord(std::u16string folded);
    const std::u16string& text() const { return folded_; }
    // Whether `text` holds the word, each unit of the text folded the same way.
    bool foundIn(std::u16string_view text) const;

private:
    std::u16string folded_;
    // The units that fold to the word's first: itself, and for a small letter or
    // a digit its capital and full-width forms (repeated to fill the four).
    char16_t firstUnits_[4] = {};
};

// The words typed into a result filter, and which rows they keep: a row stays
// when every word is found in one of its cells. ASCII letters match either case,
// full-width letters and digits match their ASCII forms; everything else (Chinese
// among it) matches as it is.
class RowFilter {
public:
    RowFilter() = default;
    // Words are separated by blanks, tabs and the ideographic space.
    explicit RowFilter(std::u16string_view typed);

    // No words: every row stays.
    bool empty() const { return words_.empty(); }
    bool matches(std::span<const std::u16string_view> cells) const;
    // Whether this filter keeps only rows that `wider` keeps: each of its words is
    // found in one of these (typing on at the end of a word, or adding a word).
    bool narrows(const RowFilter& wider) const;

private:
    std::vector<FoldedWord> words_;
};

}  // namespace orvanix
