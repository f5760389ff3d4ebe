#include "search/row_filter.h"

#include <algorithm>

#include "search/text_fold.h"

namespace orvanix {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

}  // namespace

RowFilter::RowFilter(std::u16string_view typed) {
    std::u16string word;
    for (const char16_t c : typed) {
        if (isBlank(c)) {
            if (!word.empty()) words_.push_back(std::move(word));
            word.clear();
        } else {
            word += foldedUnit(c);
        }
    }
    if (!word.empty()) words_.push_back(std::move(word));
    // The longest word first: it rules most rows out soonest.
    std::stable_sort(words_.begin(), words_.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

bool RowFilter::matches(std::span<const std::u16string_view> cells) const {
    return std::all_of(words_.begin(), words_.end(), [cells](const std::u16string& word) {
        return std::any_of(cells.begin(), cells.end(), [&word](std::u16string_view cell) {
            return containsFolded(cell, word);
        });
    });
}

bool containsFolded(std::u16string_view text, std::u16string_view foldedWord) {
    if (foldedWord.empty()) return true;
    if (foldedWord.size() > text.size()) return false;
    const char16_t first = foldedWord.front();
    const std::size_t last = text.size() - foldedWord.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (foldedUnit(text[at]) != first) continue;
        std::size_t k = 1;
        while (k < foldedWord.size() && foldedUnit(text[at + k]) == foldedWord[k]) ++k;
        if (k == foldedWord.size()) return true;
    }
    return false;
}

}  // namespace orvanix
