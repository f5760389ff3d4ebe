/*
 * Converts search keywords between UTF-8 or UTF-16 and a byte form that is GBK where GBK has the
 * character and four-byte GB18030 otherwise. Encoding goes one code point at a time, trying the
 * code page module's GBK first and ICU's GB18030 converter after. Decoding hands runs of ordinary
 * GBK bytes to gbkToUtf8 and only four-byte sequences to ICU. One ICU converter is kept per thread
 * and reset before each use, since it carries state between calls.
 */
#include "web/keyword_text.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <memory>

#include "web/code_page.h"

namespace orvanix {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// GB18030 with conversion errors reported rather than substituted.
UConverter* gb18030Converter() {
    // Opened once per thread on first use. A failed open leaves null, which callers check and turn
    // into "?" or empty output.
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* opened = ucnv_open("gb18030", &status);
        return std::unique_ptr<UConverter, ConverterCloser>(U_FAILURE(status) ? nullptr : opened);
    }();
    return converter.get();
}

// One code point (one or two units) as GB18030 bytes; empty when it has none.
std::string gb18030Of(std::u16string_view units) {
    UConverter* converter = gb18030Converter();
    if (converter == nullptr) return {};
    // Eight bytes hold the at most four bytes one code point takes in GB18030.
    char buffer[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter);
    const int32_t length = ucnv_fromUChars(converter, buffer, sizeof buffer,
                                           reinterpret_cast<const UChar*>(units.data()),
                                           static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) || length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool isDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

}  // namespace

std::string keywordFromUtf16(std::u16string_view utf16) {
    std::string keyword;
    for (std::size_t i = 0; i < utf16.size();) {
        // A zero unit ends the keyword, as in a C string.
        if (utf16[i] == 0) break;
        std::size_t length = 1;
        // A lead surrogate joins its trail into one code point; an unpaired one is converted by
        // itself.
        if (U16_IS_LEAD(utf16[i]) && i + 1 < utf16.size() && U16_IS_TRAIL(utf16[i + 1])) length = 2;
        const std::u16string_view unit = utf16.substr(i, length);
        i += length;
        if (unit[0] < 0x80) {
            keyword.push_back(static_cast<char>(unit[0]));
            continue;
        }
        // GBK's own bytes wherever GBK has the character (the euro sign stays 0x80).
        const std::string gbk = utf16ToGbk(unit);
        // A "?" result means GBK lacks the character. A real question mark never gets here, since
        // ASCII returned earlier.
        if (gbk != "?") {
            keyword += gbk;
            continue;
        }
        const std::string extended = gb18030Of(unit);
        // Only when neither encoding has the character does the keyword carry a "?".
        keyword += extended.empty() ? "?" : extended;
    }
    return keyword;
}

std::string keywordFromUtf8(std::string_view utf8) {
    return keywordFromUtf16(utf8ToUtf16(utf8));
}

std::string keywordToUtf8(std::string_view keyword) {
    std::string utf8;
    std::size_t plain = 0;  // start of the GBK run not yet converted
    auto flushPlain = [&](std::size_t end) {
        if (end > plain) utf8 += gbkToUtf8(keyword.substr(plain, end - plain));
    };
    for (std::size_t i = 0; i < keyword.size();) {
        const auto byte = static_cast<unsigned char>(keyword[i]);
        // ASCII bytes, bytes outside the lead range and a lead byte at the very end stay in the
        // plain run.
        if (byte < 0x80 || !isLead(byte) || i + 1 >= keyword.size()) {
            ++i;
            continue;
        }
        // A GBK trail byte is never a digit, so a lead byte followed by a digit
        // opens a four-byte GB18030 sequence.
        const bool fourBytes = i + 3 < keyword.size() &&
                               isDigit(static_cast<unsigned char>(keyword[i + 1])) &&
                               isLead(static_cast<unsigned char>(keyword[i + 2])) &&
                               isDigit(static_cast<unsigned char>(keyword[i + 3]));
        if (!fourBytes) {
            // A two-byte GBK pair stays in the plain run too; stepping by two keeps a trail byte
            // from being read as a lead.
            i += 2;
            continue;
        }
        // Everything before the four-byte sequence is converted first, so output keeps the input's
        // order.
        flushPlain(i);
        UConverter* converter = gb18030Converter();
        UChar units[4];
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        if (converter != nullptr) {
            ucnv_resetToUnicode(converter);
            length = ucnv_toUChars(converter, units, 4, keyword.data() + i, 4, &status);
        }
        // A sequence ICU cannot read becomes one "?" and its four bytes are skipped.
        if (converter == nullptr || U_FAILURE(status) || length <= 0) {
            utf8 += '?';
        } else {
            std::u16string_view view(reinterpret_cast<const char16_t*>(units),
                                     static_cast<std::size_t>(length));
            // UTF-16 to UTF-8 by hand: the code page module has no such direction.
            for (std::size_t u = 0; u < view.size();) {
                char32_t cp = view[u++];
                if (U16_IS_LEAD(cp) && u < view.size() && U16_IS_TRAIL(view[u])) {
                    cp = U16_GET_SUPPLEMENTARY(cp, view[u++]);
                }
                // Four-byte sequences never give ASCII, so two bytes is the shortest form needed.
                // E.g. U+1F600 gives F0 9F 98 and then 80 from the shared line below.
                if (cp < 0x800) {
                    utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                } else if (cp < 0x10000) {
                    utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                    utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                } else {
                    utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                    utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                    utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                }
                utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
        i += 4;
        // The next plain run starts after the sequence.
        plain = i;
    }
    // Converts the trailing run, or the whole keyword when it had no four-byte sequence.
    flushPlain(keyword.size());
    return utf8;
}

}  // namespace orvanix
