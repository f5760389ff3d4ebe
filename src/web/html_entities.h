#pragma once

#include <optional>
#include <string_view>

namespace orvanix {

// The character a named character reference stands for ("amp" for "&amp;"), or
// nothing for a name HTML does not define. Case counts.
std::optional<char32_t> namedEntity(std::string_view name);

}  // namespace orvanix
