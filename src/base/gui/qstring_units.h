#pragma once

#include <QString>
#include <string_view>

namespace orvanix {

// A QString's UTF-16 units as the widget-free text code takes them, without a copy.
inline std::u16string_view units(const QString& text) {
    // constData, unlike utf16, is inline: a filter keystroke asks for every cell.
    return {reinterpret_cast<const char16_t*>(text.constData()),
            static_cast<std::size_t>(text.size())};
}

}  // namespace orvanix
