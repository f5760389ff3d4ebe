#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

// Splits text at every occurrence of separator, matched byte for byte. An empty
// text gives no items, an empty item between two separators counts, and a
// trailing separator adds no empty item. The separator is not empty.
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

}  // namespace orvanix
