/*
 * Turns HTML character references in UTF-8 text into their characters and squeezes runs of blanks
 * into single spaces. decodeEntities finds each "&...;" stretch and asks referenceCharacter for
 * its code point, either by name through namedEntity or by decimal or hex number. characterText
 * then writes that code point back as UTF-8 by way of UTF-16.
 */
#include "web/text_cleanup.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/text_encoding.h"
#include "web/html_entities.h"
#include "web/text_steps.h"

namespace orvanix {

namespace {

// The longest name or number a reference may have; longer stretches are text.
constexpr std::size_t kLongestReference = 32;

std::string characterText(char32_t code) {
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    std::u16string units;
    // A code point above U+FFFF becomes a surrogate pair. For 0x1F600, the offset 0xF600 gives
    // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000) {
        units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<char16_t>(code));
    }
    return utf16ToUtf8(units);
}

// The character of the reference body between "&" and ";" ("amp", "#233", "#xE9").
std::optional<char32_t> referenceCharacter(std::string_view body) {
    if (!body.starts_with('#')) return namedEntity(body);
    body.remove_prefix(1);
    int base = 10;
    if (body.starts_with('x') || body.starts_with('X')) {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, base);
    if (end != body.data() + body.size()) return std::nullopt;  // not all digits
    // On overflow, from_chars still consumes every digit, so the check above passes and the
    // reference becomes U+FFFD, as "#x110000" does.
    if (error == std::errc::result_out_of_range || value > 0x10FFFF) return 0xFFFD;
    return static_cast<char32_t>(value);
}

}  // namespace

// "&" and ";" are ASCII and never inside a multibyte character of the program's
// text, so the scan can go byte by byte.
std::string decodeEntities(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
         amp = text.find('&', amp + 1)) {
        const std::size_t semicolon = text.find(';', amp + 1);
        // With no ";" after this "&", there is none after any later "&" either, so the rest is
        // copied as is.
        if (semicolon == std::string_view::npos) break;
        if (semicolon - amp - 1 > kLongestReference) continue;
        const std::optional<char32_t> code =
            referenceCharacter(text.substr(amp + 1, semicolon - amp - 1));
        // An unknown reference stays in the text, and the search goes on from the next "&", which
        // may lie inside it.
        if (!code) continue;
        result.append(text.substr(copied, amp - copied));
        result += characterText(*code);
        copied = semicolon + 1;
        // The scan resumes after the ";", so decoded output is never read again: "&amp;lt;" gives
        // "&lt;", not "<".
        amp = semicolon;
    }
    result.append(text.substr(copied));
    return result;
}

std::string collapseBlanks(std::string_view text) {
    static constexpr std::string_view kIdeographicSpace = "\u3000";
    static constexpr std::string_view kNoBreakSpace = "\u00A0";
    std::string result;
    result.reserve(text.size());
    bool pendingBlank = false;
    for (std::size_t at = 0; at < text.size();) {
        // The min clamps a lead byte that promises more bytes than remain at the end of the text.
        const std::size_t length = std::min(utf8CharacterLength(text, at), text.size() - at);
        const std::string_view character = text.substr(at, length);
        at += length;
        const bool blank = character == " " || character == "\t" || character == "\r" ||
                           character == "\n" || character == "\f" ||
                           character == kIdeographicSpace || character == kNoBreakSpace;
        if (blank) {
            // A blank is remembered only once something has been written, and it is emitted only
            // before the next non-blank, so both ends lose theirs: "  a \n b  " gives "a b".
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank) result.push_back(' ');
        pendingBlank = false;
        result.append(character);
    }
    return result;
}

}  // namespace orvanix
