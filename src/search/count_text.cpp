/*
 * Reads a number from a count combo's text, treating text it cannot parse as 0.
 */
#include "search/count_text.h"

#include <charconv>
#include <cstddef>

namespace orvanix {

int countFromText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    // Only spaces are skipped, then one '+'. A '-' is left to from_chars, which reads it as a
    // negative number, so "  +12x" gives 12. An overflowing number gives 0.
    if (start < text.size() && text[start] == '+') ++start;
    int count = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (std::from_chars(first, last, count).ec != std::errc{}) return 0;
    return count;
}

}  // namespace orvanix
