/*
 * Cuts text into items at each occurrence of a separator.
 */
#include "web/text_split.h"

namespace orvanix {

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto end = text.find(separator);
        items.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // Removing a final separator empties the view, so the loop ends there.
        text.remove_prefix(end + separator.size());
    }
    return items;
}

}  // namespace orvanix
