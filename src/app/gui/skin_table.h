#pragma once

#include <QRgb>
#include <array>
#include <cstddef>
#include <optional>

namespace orvanix {

// The colours a skin is made of. Each has a token "@name@" in the skin style
// sheet template.
enum class SkinRole : std::size_t {
    window,       // window and dialog background
    panel,        // tab page area
    base,         // edit boxes, lists, menus
    alternate,    // every other list row
    text,         // text on all of the above
    dimText,      // disabled and placeholder text
    border,       // frames of controls
    grid,         // faint lines inside lists
    accent,       // selection, current tab, focus
    accentText,   // text on the accent
    button,       // button face
    buttonText,   // text on buttons
    buttonHover,  // button and tab under the pointer
    tab,          // tabs that are not current
    header,       // list column headers
    headerText,   // text on the headers
    status,       // status bar
    statusText,   // text in the status bar
    warning,      // a hint or warning that stands out from the text, red on every skin
    count
};
inline constexpr std::size_t kSkinRoleCount = static_cast<std::size_t>(SkinRole::count);

using SkinColors = std::array<QRgb, kSkinRoleCount>;

inline QRgb colorOf(const SkinColors& colors, SkinRole role) {
    return colors[static_cast<std::size_t>(role)];
}

// The style sheet token of a role, "@window@" and so on.
const char* skinToken(SkinRole role);

// Skins are numbered 1 to kSkinCount; the combo offers the first five.
inline constexpr int kSkinCount = 33;

// The colours of skin `number`; nullopt outside 1..kSkinCount.
std::optional<SkinColors> skinColors(long long number);

}  // namespace orvanix
