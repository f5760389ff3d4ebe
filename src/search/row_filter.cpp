#include "search/row_filter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool RowFilter::narrows(const RowFilter& wider) const {
    return std::all_of(wider.words_.begin(), wider.words_.end(), [this](const std::u16string& old) {
        return std::any_of(words_.begin(), words_.end(), [&old](const std::u16string& word) {
            return containsFolded(word, old);
        });
    });
}

namespace {

// The units that fold (foldedUnit) to `folded`: itself, and for a small letter or
// a digit its capital and full-width forms.
struct Unfolded {
    char16_t units[4];
    int count = 1;
};

Unfolded unfolded(char16_t folded) {
    Unfolded all{{folded, folded, folded, folded}};
    if (folded >= u'a' && folded <= u'z') {
        const auto letter = static_cast<char16_t>(folded - u'a');
        all.units[1] = static_cast<char16_t>(u'A' + letter);
        all.units[2] = static_cast<char16_t>(0xFF21 + letter);
        all.units[3] = static_cast<char16_t>(0xFF41 + letter);
        all.count = 4;
    } else if (folded >= u'0' && folded <= u'9') {
        all.units[1] = static_cast<char16_t>(0xFF10 + (folded - u'0'));
        all.count = 2;
    }
    return all;
}

// The first unit from `at` up to `end` that is one of `first`'s units. A filter
// keystroke reads every cell of a long list, so eight units are compared at once.
const char16_t* findUnfolded(const char16_t* at, const char16_t* end, const Unfolded& first) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(static_cast<short>(first.units[0]));
    const __m128i b = _mm_set1_epi16(static_cast<short>(first.units[1]));
    const __m128i c = _mm_set1_epi16(static_cast<short>(first.units[2]));
    const __m128i d = _mm_set1_epi16(static_cast<short>(first.units[3]));
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, a), _mm_cmpeq_epi16(units, b)),
                         _mm_or_si128(_mm_cmpeq_epi16(units, c), _mm_cmpeq_epi16(units, d)));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return at + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (; at < end; ++at) {
        if (std::find(first.units, first.units + first.count, *at) != first.units + first.count) {
            return at;
        }
    }
    return end;
}

}  // namespace

bool containsFolded(std::u16string_view text, std::u16string_view foldedWord) {
    if (foldedWord.empty()) return true;
    if (foldedWord.size() > text.size()) return false;
    const Unfolded first = unfolded(foldedWord.front());
    // Past `last` no match can start.
    const char16_t* const last = text.data() + (text.size() - foldedWord.size()) + 1;
    for (const char16_t* at = text.data(); (at = findUnfolded(at, last, first)) != last; ++at) {
        std::size_t k = 1;
        while (k < foldedWord.size() && foldedUnit(at[k]) == foldedWord[k]) ++k;
        if (k == foldedWord.size()) return true;
    }
    return false;
}

}  // namespace orvanix
