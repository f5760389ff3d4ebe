#include "app/gui/skin_table.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace orvanix {

namespace {

struct RoleSpec {
    const char* token;
    bool followsTone;      // changed by a variant's tone; accents keep their look
    bool turnsHue = true;  // turned with a variant's hue; a warning stays red
};

// In the order of SkinRole.
constexpr std::array<RoleSpec, kSkinRoleCount> kRoles{{
    {"@window@", true},         {"@panel@", true},  {"@base@", true},
    {"@alternate@", true},      {"@text@", true},   {"@dimText@", true},
    {"@border@", true},         {"@grid@", true},   {"@accent@", false},
    {"@accentText@", false},    {"@button@", true}, {"@buttonText@", true},
    {"@buttonHover@", true},    {"@tab@", true},    {"@header@", true},
    {"@headerText@", true},     {"@status@", true}, {"@statusText@", true},
    {"@warning@", true, false},
}};

// The five designed skins, one per item of 组合框_皮肤, colours in SkinRole order:
// window, panel, base, alternate, text, dimText, border, grid, accent, accentText,
// button, buttonText, buttonHover, tab, header, headerText, status, statusText, warning.
constexpr std::array<SkinColors, 5> kDesigns{{
    // 皮肤一: clear sky, light with a calm blue.
    {0xe9eff7, 0xf7f9fc, 0xffffff, 0xf2f6fb, 0x1f2a37, 0x8a96a6, 0xb4c2d5, 0xe3e9f1, 0x2f6fd1,
     0xffffff, 0xf5f8fc, 0x1f2a37, 0xdbe7f7, 0xdbe4f0, 0xdfe8f4, 0x1f2a37, 0xd5e0ef, 0x24364d,
     0xb02a20},
    // 皮肤二: bamboo, light with a jade green.
    {0xe7f0e9, 0xf6faf6, 0xffffff, 0xf0f7f1, 0x1e2b22, 0x84968a, 0xa8c4af, 0xdfeae2, 0x2e8b57,
     0xffffff, 0xf4f9f5, 0x1e2b22, 0xd6eadb, 0xd4e5d8, 0xdbeadf, 0x1e2b22, 0xcde2d3, 0x1f3d2a,
     0xb02a20},
    // 皮肤三: ink night, dark graphite with an amber accent.
    {0x2b2d31, 0x33363b, 0x1f2124, 0x26292d, 0xe6e6e6, 0x80858d, 0x4a4e55, 0x34373c, 0xe8833a,
     0x1a1a1a, 0x3b3f45, 0xeeeeee, 0x484d54, 0x2f3237, 0x3a3d43, 0xf0f0f0, 0x232528, 0xd0d2d6,
     0xff8a80},
    // 皮肤四: rouge, warm light with a Chinese red.
    {0xf6ebea, 0xfcf6f5, 0xffffff, 0xfbf1f0, 0x2e1d1d, 0x9c8886, 0xd3b1ae, 0xf0e2e0, 0xb8322a,
     0xffffff, 0xfcf4f3, 0x2e1d1d, 0xf2dcd9, 0xecd6d3, 0xf0dedb, 0x2e1d1d, 0xe8cfcb, 0x4a2522,
     0xb02a20},
    // 皮肤五: deep sea, dark navy with a cyan accent.
    {0x1b2433, 0x212c3d, 0x151c28, 0x1a2231, 0xdbe4f0, 0x6b7a90, 0x34445c, 0x263246, 0x3aa6d8,
     0x0d1520, 0x26334a, 0xe2eaf5, 0x30405b, 0x1f2a3b, 0x243148, 0xe6eef8, 0x141b26, 0xb9c7da,
     0xff8a80},
}};

enum class Tone {
    asDesigned,
    inverted,  // light designs turned dark and dark ones light
    strong,    // lightness pushed away from the middle: more contrast
};

// How each skin number is made from a design.
struct SkinVariant {
    int design;    // 1..5
    int hueShift;  // degrees
    Tone tone;
};

constexpr std::array<SkinVariant, kSkinCount> kSkins{{
    {1, 0, Tone::asDesigned},    // 1
    {2, 0, Tone::asDesigned},    // 2
    {3, 0, Tone::asDesigned},    // 3
    {4, 0, Tone::asDesigned},    // 4
    {5, 0, Tone::asDesigned},    // 5
    {1, 0, Tone::inverted},      // 6
    {2, 0, Tone::inverted},      // 7
    {3, 0, Tone::inverted},      // 8
    {4, 0, Tone::inverted},      // 9
    {5, 0, Tone::inverted},      // 10
    {1, 40, Tone::asDesigned},   // 11
    {2, 40, Tone::asDesigned},   // 12
    {3, 40, Tone::asDesigned},   // 13
    {4, 40, Tone::asDesigned},   // 14
    {5, 40, Tone::asDesigned},   // 15
    {1, -40, Tone::asDesigned},  // 16
    {2, -40, Tone::asDesigned},  // 17
    {3, -40, Tone::asDesigned},  // 18
    {4, -40, Tone::asDesigned},  // 19
    {5, -40, Tone::asDesigned},  // 20
    {1, 0, Tone::strong},        // 21
    {2, 0, Tone::strong},        // 22
    {3, 0, Tone::strong},        // 23
    {4, 0, Tone::strong},        // 24
    {5, 0, Tone::strong},        // 25
    {1, 120, Tone::inverted},    // 26
    {2, 120, Tone::inverted},    // 27
    {3, 120, Tone::inverted},    // 28
    {4, 120, Tone::inverted},    // 29
    {5, 120, Tone::inverted},    // 30
    {1, 180, Tone::asDesigned},  // 31
    {2, 180, Tone::asDesigned},  // 32
    {4, 180, Tone::asDesigned},  // 33
}};

int toneLightness(int lightness, Tone tone) {
    switch (tone) {
        case Tone::inverted:
            // Kept off pure black and white.
            return 16 + (255 - lightness) * (245 - 16) / 255;
        case Tone::strong:
            return std::clamp(128 + (lightness - 128) * 4 / 3, 0, 255);
        case Tone::asDesigned:
            break;
    }
    return lightness;
}

QRgb vary(QRgb rgb, int hueShift, Tone tone, const RoleSpec& role) {
    const QColor color = QColor::fromRgb(rgb);
    int hue = color.hslHue();  // -1 for greys, which have no hue to turn
    if (hue >= 0 && role.turnsHue) hue = ((hue + hueShift) % 360 + 360) % 360;
    const int lightness =
        role.followsTone ? toneLightness(color.lightness(), tone) : color.lightness();
    return QColor::fromHsl(hue, color.hslSaturation(), lightness).rgb() & 0xffffff;
}

// Relative luminance of a colour, as the web's accessibility guidelines define it.
double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// White or near-black, whichever stands out more on `background`. A turned
// accent may need the other one than its design.
QRgb readableOn(QRgb background) {
    constexpr QRgb light = 0xffffff;
    constexpr QRgb dark = 0x1a1a1a;
    const double lb = luminance(background);
    const double onLight = (luminance(light) + 0.05) / (lb + 0.05);
    const double onDark = (lb + 0.05) / (luminance(dark) + 0.05);
    return onLight >= onDark ? light : dark;
}

}  // namespace

const char* skinToken(SkinRole role) {
    return kRoles[static_cast<std::size_t>(role)].token;
}

std::optional<SkinColors> skinColors(long long number) {
    if (number < 1 || number > kSkinCount) return std::nullopt;
    const SkinVariant& variant = kSkins[static_cast<std::size_t>(number - 1)];
    const SkinColors& design = kDesigns[static_cast<std::size_t>(variant.design - 1)];
    if (variant.hueShift == 0 && variant.tone == Tone::asDesigned) return design;
    SkinColors colors{};
    for (std::size_t i = 0; i < kSkinRoleCount; ++i) {
        colors[i] = vary(design[i], variant.hueShift, variant.tone, kRoles[i]);
    }
    colors[static_cast<std::size_t>(SkinRole::accentText)] =
        readableOn(colorOf(colors, SkinRole::accent));
    return colors;
}

}  // namespace orvanix
