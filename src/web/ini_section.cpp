/*
 * Reads one named section of INI text line by line, handing each content line and its line number
 * to a callback. trimmedLine strips blanks, tabs and CRs, so CRLF text reads like LF text.
 */
#include "web/ini_section.h"

#include <algorithm>

#include "web/ascii.h"

namespace orvanix {

std::string_view trimmedLine(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void forEachSectionLine(std::string_view text, std::string_view section,
                        const std::function<void(int number, std::string_view line)>& line) {
    bool inSection = false;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        const std::string_view current = trimmedLine(text.substr(start, end - start));
        start = end + 1;
        // Counted before any skipping, so numbers match the text's own lines, blank and comment
        // lines included.
        ++number;
        if (current.empty() || current.front() == ';' || current.front() == '#') continue;
        if (current.front() == '[') {
            const auto close = current.find(']');
            // Every header line, matching or not, resets the flag, and a "[" with no "]" ends the
            // section too.
            inSection = close != std::string_view::npos &&
                        equalsIgnoringCase(trimmedLine(current.substr(1, close - 1)), section);
            continue;
        }
        if (inSection) line(number, current);
    }
}

}  // namespace orvanix
