#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The program's text is UTF-8 in every layer below the window and QString in it.
// GB18030 is read and written where text enters or leaves: the stored files
// (config.ini, history.ini, xz.db, db/wp.edb), whose bytes older copies of the
// program and the users' own files rely on, and the keywords and markers of pages
// declared GBK. Pages themselves are read in web/code_page.h.
//
// None of these stops at a zero byte or unit: it is a character like any other.
namespace orvanix {

// The stored files' text to UTF-8: GB18030 written with GBK's own bytes (code page
// 936, the euro sign as 0x80) for every character GBK has and the four-byte
// sequence for every other. What is not valid becomes U+FFFD.
std::string gb18030ToUtf8(std::string_view stored);

// UTF-8 to the bytes the stored files have always held: GBK's own where GBK has
// the character, the four-byte GB18030 sequence for every other. Invalid UTF-8
// is read as U+FFFD first.
std::string utf8ToGb18030(std::string_view utf8);

// UTF-8 to UTF-16; each malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate, which UTF-8 cannot hold, becomes "?".
std::string utf16ToUtf8(std::u16string_view utf16);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at `at` (1 for ASCII), or, when it
// is ill-formed, 0 with `bad` set to the bytes of its maximal part (at least 1),
// which a reader replaces by one U+FFFD as browsers count them.
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t at, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    std::size_t got = 1;
    while (got < length && at + got < text.size()) {
        const unsigned char next = byte(at + got);
        const bool fits = got == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits) break;
        ++got;
    }
    if (got == length) return length;
    bad = got;
    return 0;
}

// The bytes as they are when they are valid UTF-8; otherwise each malformed
// sequence becomes U+FFFD.
std::string validUtf8(std::string_view bytes);

}  // namespace orvanix
