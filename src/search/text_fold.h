#pragma once

namespace orvanix {

// One UTF-16 unit as result texts are compared when a list is filtered or ordered:
// ASCII letters in either case, and the full-width letters and digits that Chinese
// input methods type ("ＡＢＣ１２３"), all as small ASCII letters and digits.
// Everything else, Chinese among it, compares as it is.
inline char16_t foldedUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + (u'a' - u'A'));
    if (c < 0xFF10 || c > 0xFF5A) return c;
    if (c <= 0xFF19) return static_cast<char16_t>(c - 0xFF10 + u'0');
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c - 0xFF21 + u'a');
    if (c >= 0xFF41) return static_cast<char16_t>(c - 0xFF41 + u'a');
    return c;
}

}  // namespace orvanix
