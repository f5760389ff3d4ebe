#pragma once

#include <QString>
#include <string_view>

namespace orvanix {

// A QString's UTF-16 units as the widget-free text code takes them, without a copy.
inline std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace orvanix
