#include "search/row_filter.h"

#include <algorithm>
#include <iterator>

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
    std::vector<std::u16string> words;
    std::u16string word;
    for (const char16_t c : typed) {
        if (isBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += foldedUnit(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    // The longest word first: it rules most rows out soonest.
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    words_.reserve(words.size());
    for (std::u16string& each : words) words_.emplace_back(std::move(each));
}

bool RowFilter::matches(std::span<const std::u16string_view> cells) const {
    return std::all_of(words_.begin(), words_.end(), [cells](const FoldedWord& word) {
        return std::any_of(cells.begin(), cells.end(),
                           [&word](std::u16string_view cell) { return word.foundIn(cell); });
    });
}

bool RowFilter::narrows(const RowFilter& wider) const {
    return std::all_of(wider.words_.begin(), wider.words_.end(), [this](const FoldedWord& old) {
        return std::any_of(words_.begin(), words_.end(),
                           [&old](const FoldedWord& word) { return old.foundIn(word.text()); });
    });
}

namespace {

// The first unit from `at` up to `end` that folds to `units[0]`, which `units`
// lists in all its forms. Eight units are compared at once, the last eight
// overlapping those before; a text of four to seven units, as most cells of a
// size or a date are, is read as two overlapping fours, a shorter one unit by unit.
const char16_t* findUnfolded(const char16_t* at, const char16_t* end, const char16_t (&units)[4]) {
#if defined(__SSE2__)
    if (end - at >= 4) {
        const __m128i a = _mm_set1_epi16(static_cast<short>(units[0]));
        const __m128i b = _mm_set1_epi16(static_cast<short>(units[1]));
        const __m128i c = _mm_set1_epi16(static_cast<short>(units[2]));
        const __m128i d = _mm_set1_epi16(static_cast<short>(units[3]));
        // Two bits per unit, the first unit's lowest.
        const auto hitsIn = [&](__m128i read) {
            const __m128i same =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(read, a), _mm_cmpeq_epi16(read, b)),
                             _mm_or_si128(_mm_cmpeq_epi16(read, c), _mm_cmpeq_epi16(read, d)));
            return static_cast<unsigned>(_mm_movemask_epi8(same));
        };
        const auto eightAt = [](const char16_t* from) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        };
        const auto fourAt = [](const char16_t* from) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        };
        unsigned mask = 0;
        if (end - at < 8) {
            const auto over = static_cast<unsigned>(end - at - 4);
            mask = (hitsIn(fourAt(at)) & 0xFFu) | ((hitsIn(fourAt(end - 4)) & 0xFFu) << (2 * over));
        } else {
            for (; end - at > 8; at += 8) {
                if (mask = hitsIn(eightAt(at)); mask != 0) break;
            }
            // The last eight units, overlapping those read already, which are left out.
            if (mask == 0) {
                const char16_t* const tail = end - 8;
                mask = hitsIn(eightAt(tail)) >> (2 * (at - tail));
            }
        }
        return mask != 0 ? at + __builtin_ctz(mask) / 2 : end;
    }
#endif
    for (; at < end; ++at) {
        if (foldedUnit(*at) == units[0]) return at;
    }
    return end;
}

}  // namespace

FoldedWord::FoldedWord(std::u16string folded) : folded_(std::move(folded)) {
    if (folded_.empty()) return;
    const char16_t first = folded_.front();
    std::fill(std::begin(firstUnits_), std::end(firstUnits_), first);
    if (first >= u'a' && first <= u'z') {
        const auto letter = static_cast<char16_t>(first - u'a');
        firstUnits_[1] = static_cast<char16_t>(u'A' + letter);
        firstUnits_[2] = static_cast<char16_t>(0xFF21 + letter);
        firstUnits_[3] = static_cast<char16_t>(0xFF41 + letter);
    } else if (first >= u'0' && first <= u'9') {
        firstUnits_[1] = static_cast<char16_t>(0xFF10 + (first - u'0'));
    }
}

bool FoldedWord::foundIn(std::u16string_view text) const {
    if (folded_.empty()) return true;
    if (folded_.size() > text.size()) return false;
    // Past `last` no match can start.
    const char16_t* const last = text.data() + (text.size() - folded_.size()) + 1;
    for (const char16_t* at = text.data(); (at = findUnfolded(at, last, firstUnits_)) != last;
         ++at) {
        std::size_t k = 1;
        while (k < folded_.size() && foldedUnit(at[k]) == folded_[k]) ++k;
        if (k == folded_.size()) return true;
    }
    return false;
}

}  // namespace orvanix
