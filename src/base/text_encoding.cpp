#include "base/text_encoding.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/gb18030_walk.h"
#include "base/icu_to_utf16.h"

namespace orvanix {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    // What the target cannot hold (only a lone surrogate, in the end) becomes "?".
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converter;
}

// Each thread keeps its own converters: opening one costs more than a short
// conversion, and a converter must not be shared between threads.
UConverter* gbkConverter() {
    thread_local Converter converter = openConverter("windows-936");
    return converter.get();
}

// GBK that stops at a character it cannot hold, so that the character can be
// written in its four-byte GB18030 form instead.
UConverter* gbkStoppingConverter() {
    thread_local Converter converter = [] {
        Converter opened = openConverter("windows-936");
        UErrorCode status = U_ZERO_ERROR;
        if (opened)
            ucnv_setFromUCallBack(opened.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr,
                                  nullptr, &status);
        return opened;
    }();
    return converter.get();
}

UConverter* gb18030Converter() {
    thread_local Converter converter = openConverter("gb18030");
    return converter.get();
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

template <typename Unit>
std::size_t nextNonAscii(std::basic_string_view<Unit> text, std::size_t from) {
    while (from < text.size() && static_cast<unsigned>(text[from]) < 0x80) ++from;
    return from;
}

// Where a stretch of characters that GBK's converter reads on its own ends: before
// a four-byte sequence, or before two bytes below 0x80 (the first of them has ended
// whatever character came before it), or before a 0xFF. The stretch is walked as
// the converter reads it: 0x80 is a character of one byte, 0x81 to 0xFE lead bytes.
std::size_t endOfGbkStretch(std::string_view text, std::size_t from) {
    std::size_t at = from;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0x80) break;
            ++at;
        } else if (byte == 0xFF) {
            break;
        } else if (byte == 0x80) {
            ++at;
        } else if (at != from && isFourByteStart(text, at)) {
            break;
        } else {
            at += 2;
        }
    }
    return std::min(at, text.size());
}

// Runs of ASCII are copied as they are (the same in every encoding here); four-byte
// sequences go through GB18030's converter, the stretches between through GBK's.
std::u16string storedToUtf16(std::string_view text) {
    std::u16string result;
    UConverter* gbk = gbkConverter();
    UConverter* gb18030 = gb18030Converter();
    if (text.empty() || gbk == nullptr || gb18030 == nullptr) return result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t nonAscii = nextNonAscii(text, i);
        for (; i < nonAscii; ++i) result.push_back(static_cast<char16_t>(text[i]));
        if (i == text.size()) break;
        if (isFourByteStart(text, i)) {
            appendToUtf16(gb18030, text.substr(i, 4), result);
            i += 4;
            continue;
        }
        // No character of GBK or GB18030 has a 0xFF (GBK's converter would give a
        // private-use character for it).
        if (static_cast<unsigned char>(text[i]) == 0xFF) {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        const std::size_t end = endOfGbkStretch(text, i);
        appendToUtf16(gbk, text.substr(i, end - i), result);
        i = end;
    }
    return result;
}

// UTF-8 is read by hand: the text passes here on every step that works on
// characters, and a converter call for each stretch of Chinese between ASCII costs
// more than the reading. Each maximal ill-formed part is one U+FFFD, as ICU and
// browsers count them.
std::u16string utf8BytesToUtf16(std::string_view bytes) {
    std::u16string result;
    result.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            result.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = utf8SequenceAt(bytes, i, bad);
        if (length == 0) {
            result.push_back(u'\uFFFD');
            i += bad;
            continue;
        }
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i;
        char32_t code = length == 2   ? (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu)
                        : length == 3 ? (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu)
                                      : (b[0] & 0x07u) << 18 | (b[1] & 0x3Fu) << 12 |
                                            (b[2] & 0x3Fu) << 6 | (b[3] & 0x3Fu);
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return result;
}

// Appends the bytes of units written by one converter; false when it stopped at a
// unit it cannot write, with `source` just after that unit.
bool appendFromUtf16(UConverter* converter, const UChar*& source, const UChar* sourceEnd,
                     std::string& result) {
    char buffer[16384];
    UErrorCode status = U_ZERO_ERROR;
    do {
        status = U_ZERO_ERROR;
        char* target = buffer;
        ucnv_fromUnicode(converter, &target, buffer + sizeof buffer, &source, sourceEnd, nullptr,
                         true, &status);
        result.append(buffer, static_cast<std::size_t>(target - buffer));
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    return U_SUCCESS(status);
}

// Units written in GB18030 alone; "?" when they cannot be (a lone surrogate).
void appendGb18030(UConverter* gb18030, std::u16string_view units, std::string& result) {
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    ucnv_resetFromUnicode(gb18030);
    if (!appendFromUtf16(gb18030, source, source + units.size(), result)) result.push_back('?');
}

// Units with no ASCII among them: GBK's bytes, and where GBK stops at a character it
// lacks, that character's GB18030 form.
void appendGbkOrGb18030(UConverter* gbk, UConverter* gb18030, std::u16string_view units,
                        std::string& result) {
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    const UChar* sourceEnd = source + units.size();
    ucnv_resetFromUnicode(gbk);
    while (!appendFromUtf16(gbk, source, sourceEnd, result)) {
        UChar invalid[4];
        int8_t length = std::size(invalid);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getInvalidUChars(gbk, invalid, &length, &status);
        if (U_FAILURE(status) || length <= 0) {
            result.push_back('?');
        } else {
            appendGb18030(
                gb18030,
                {reinterpret_cast<const char16_t*>(invalid), static_cast<std::size_t>(length)},
                result);
        }
        ucnv_resetFromUnicode(gbk);
    }
}

std::string utf16ToStored(std::u16string_view units) {
    std::string result;
    UConverter* gbk = gbkStoppingConverter();
    UConverter* gb18030 = gb18030Converter();
    if (units.empty() || gbk == nullptr || gb18030 == nullptr) return result;
    result.reserve(units.size() * 2);
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t nonAscii = nextNonAscii(units, i);
        for (; i < nonAscii; ++i) result.push_back(static_cast<char>(units[i]));
        if (i == units.size()) break;
        // GBK's converter leaves out the invisible characters it lacks (joiners,
        // variation selectors, the soft hyphen) instead of stopping at them, so
        // those go to GB18030 straight away.
        std::size_t end = i;
        while (end < units.size() && units[end] >= 0x80) {
            const std::size_t at = end;
            UChar32 code = 0;
            U16_NEXT(units.data(), end, units.size(), code);
            if (!u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
            appendGbkOrGb18030(gbk, gb18030, units.substr(i, at - i), result);
            appendGb18030(gb18030, units.substr(at, end - at), result);
            i = end;
        }
        if (end > i) appendGbkOrGb18030(gbk, gb18030, units.substr(i, end - i), result);
        i = end;
    }
    return result;
}

// UTF-16 written as UTF-8 by hand, for the same reason; a lone surrogate is "?".
std::string unitsToUtf8(std::u16string_view units) {
    std::string result;
    result.reserve(units.size() + units.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
            continue;
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            const bool pair = code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                              units[i + 1] <= 0xDFFF;
            if (!pair) {
                result.push_back('?');
                continue;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        }
        result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return result;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    return utf8BytesToUtf16(utf8);
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    return unitsToUtf8(utf16);
}

std::string gb18030ToUtf8(std::string_view stored) {
    if (isAscii(stored)) return std::string(stored);
    return unitsToUtf8(storedToUtf16(stored));
}

std::string utf8ToGb18030(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    return utf16ToStored(utf8BytesToUtf16(utf8));
}

bool isValidUtf8(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        // Eight bytes at a time while they are ASCII: a JSON answer is mostly that,
        // and every one of them is checked before it is read.
        while (i + 8 <= size) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, b + i, 8);
            if ((eight & 0x8080808080808080u) != 0) break;
            i += 8;
        }
        if (i == size) break;
        std::size_t bad = 0;
        const std::size_t length = utf8SequenceAt(bytes, i, bad);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string validUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    return unitsToUtf8(utf8BytesToUtf16(bytes));
}

void appendToUtf16(UConverter* converter, std::string_view bytes, std::u16string& result) {
    char16_t buffer[8192];
    ucnv_resetToUnicode(converter);
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        status = U_ZERO_ERROR;
        UChar* target = reinterpret_cast<UChar*>(buffer);
        ucnv_toUnicode(converter, &target, target + std::size(buffer), &source, sourceEnd, nullptr,
                       true, &status);
        result.append(buffer,
                      static_cast<std::size_t>(reinterpret_cast<char16_t*>(target) - buffer));
    } while (status == U_BUFFER_OVERFLOW_ERROR);
}

}  // namespace orvanix
