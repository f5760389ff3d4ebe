/*
 * Turns stored setting texts into ints. Both readers first pass the text through fullWidthToAscii,
 * then skip blanks and one sign with the same helper. toNumber finds the extent of a decimal
 * number by hand and has std::from_chars parse it as a double, then truncates; toInteger
 * accumulates digits itself. Both clamp to int's range instead of wrapping.
 */
#include "base/settings_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvanix {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

int clampToInt(double value) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // int's limits are exact in a double, so 3e9 gives 2147483647 and an infinity gives the limit
    // too.
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value));
}

// Position after leading blanks and a sign; `negative` tells the sign.
std::size_t skipBlanksAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return i;
}

}  // namespace

std::string fullWidthToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // U+FFxx starts with byte 0xEF and U+3000 with 0xE3; the continuation bytes are checked
        // only once the code maps, and a match skips them.
        if (i + 2 < text.size() && (lead == 0xEF || lead == 0xE3)) {
            // Three bytes of UTF-8: U+FF01..U+FF5E, U+FFE3, U+FFE5 or U+3000.
            const char32_t code = ((lead & 0x0Fu) << 12) |
                                  ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            char ascii = 0;
            // The block maps by subtracting 0xFEE0: U+FF11 gives 0x31, the digit 1. U+FF04 is left
            // out.
            if (code > 0xFF00 && code < 0xFF5E && code != 0xFF04)
                ascii = static_cast<char>(code - 0xFEE0);
            if (code == 0xFFE5) ascii = '$';  // GBK's full-width dollar place holds the yen sign
            if (code == 0xFFE3) ascii = '~';  // and its full-width tilde place the macron
            if (code == 0x3000) ascii = ' ';
            if (ascii != 0 && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
                (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
                out.push_back(ascii);
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

int toNumber(std::string_view stored) {
    const std::string text = fullWidthToAscii(stored);
    bool negative = false;
    const std::size_t start = skipBlanksAndSign(text, negative);
    std::size_t end = skipDigits(text, start);
    bool anyDigit = end > start;
    // A point counts even without digits before it: ".5" reads as 0.5 and truncates to 0, while
    // "." alone gives 0.
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = skipDigits(text, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit) return 0;
    // An exponent is taken only when digits follow it, so "12e" stops at 12 and "1e5" gives
    // 100000.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) end = exponentEnd;
    }
    double value = 0;
    const auto [ptr, error] =
        std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    // from_chars reports overflow and underflow alike; "1e-999" gives 0 and "1e999" gives int's
    // maximum.
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign decides which.
        const auto e = text.find_first_of("eE", start);
        const bool tiny = e < end && e + 1 < end && text[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc() || ptr != text.data() + end) {
        return 0;
    }
    // The sign was skipped before parsing, so it is applied here.
    return clampToInt(negative ? -value : value);
}

int toInteger(std::string_view stored) {
    const std::string text = fullWidthToAscii(stored);
    bool negative = false;
    const std::size_t start = skipBlanksAndSign(text, negative);
    long long value = 0;
    // Reading stops at the first non-digit ("12.9" gives 12) or once the value passes int's
    // maximum: "99999999999" gives 2147483647, "-2147483648" the minimum.
    for (std::size_t i = start; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max()) {
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        }
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace orvanix
