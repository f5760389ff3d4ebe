#include "web/page_gb18030.h"

#include "base/icu_to_utf16.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace orvanix {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's GB18030 (the 2005 tables), one per thread: a converter must not be shared
// between threads, and opening one costs more than a short conversion.
UConverter* gb18030Converter() {
    thread_local Converter converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        Converter opened(ucnv_open("gb18030", &status));
        return U_FAILURE(status) ? nullptr : std::move(opened);
    }();
    return converter.get();
}

// Where browsers read two-byte sequences otherwise than ICU's 2005 tables: the
// characters GB18030-2022 moved out of the private use area (ten vertical
// punctuation forms and eight ideograph components), and A3 A0 as the ideographic
// space. Their four-byte forms still read as the 2005 tables say, as browsers do.
struct TwoByteReading {
    unsigned short bytes;
    char16_t unit;
};
constexpr TwoByteReading kBrowserReadings[] = {
    {0xA3A0, u'\u3000'}, {0xA6D9, u'\uFE10'}, {0xA6DA, u'\uFE12'}, {0xA6DB, u'\uFE11'},
    {0xA6DC, u'\uFE13'}, {0xA6DD, u'\uFE14'}, {0xA6DE, u'\uFE15'}, {0xA6DF, u'\uFE16'},
    {0xA6EC, u'\uFE17'}, {0xA6ED, u'\uFE18'}, {0xA6F3, u'\uFE19'}, {0xFE59, u'\u9FB4'},
    {0xFE61, u'\u9FB5'}, {0xFE66, u'\u9FB6'}, {0xFE67, u'\u9FB7'}, {0xFE6D, u'\u9FB8'},
    {0xFE7E, u'\u9FB9'}, {0xFE90, u'\u9FBA'}, {0xFEA0, u'\u9FBB'},
};

bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool isDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}
bool isTrail(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Appends what ICU reads of well-formed sequences, each of which it maps as
// browsers do.
void appendWellFormed(UConverter* converter, std::string_view bytes, std::u16string& result) {
    if (!bytes.empty()) appendToUtf16(converter, bytes, result);
}

}  // namespace

std::u16string gb18030PageToUtf16(std::string_view bytes) {
    std::u16string result;
    UConverter* converter = gb18030Converter();
    if (bytes.empty() || converter == nullptr) return result;
    result.reserve(bytes.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t size = bytes.size();
    // Well-formed sequences from `run` on go to ICU together; anything else ends
    // the run and is written here.
    std::size_t run = 0;
    auto write = [&](std::size_t at, char16_t unit, std::size_t next) {
        appendWellFormed(converter, bytes.substr(run, at - run), result);
        result.push_back(unit);
        run = next;
    };
    for (std::size_t at = 0; at < size;) {
        const unsigned char first = byte(at);
        if (first < 0x80) {
            ++at;
        } else if (first == 0x80) {
            write(at, u'\u20AC', at + 1);
            at += 1;
        } else if (!isLead(first) || at + 1 == size) {
            write(at, u'\uFFFD', at + 1);
            at += 1;
        } else if (isDigit(byte(at + 1))) {
            // Four bytes: lead, digit, lead, digit. What breaks the form ends the
            // sequence, and reading goes on after the first lead.
            if (at + 2 == size || (isLead(byte(at + 2)) && at + 3 == size)) {
                write(at, u'\uFFFD', size);
                at = size;
            } else if (!isLead(byte(at + 2)) || !isDigit(byte(at + 3))) {
                write(at, u'\uFFFD', at + 1);
                at += 1;
            } else {
                const unsigned long pointer =
                    ((static_cast<unsigned long>(first - 0x81) * 10 + (byte(at + 1) - 0x30)) * 126 +
                     (byte(at + 2) - 0x81)) *
                        10 +
                    (byte(at + 3) - 0x30);
                // Beyond the BMP's ranges and before the planes, or beyond U+10FFFF.
                const bool none = (pointer > 39419 && pointer < 189000) || pointer > 1237575;
                if (none) write(at, u'\uFFFD', at + 4);
                at += 4;
            }
        } else if (isTrail(byte(at + 1))) {
            const auto code = static_cast<unsigned short>(first << 8 | byte(at + 1));
            const auto* reading =
                std::find_if(std::begin(kBrowserReadings), std::end(kBrowserReadings),
                             [&](const TwoByteReading& r) { return r.bytes == code; });
            if (reading != std::end(kBrowserReadings)) write(at, reading->unit, at + 2);
            at += 2;
        } else {
            // A byte that cannot follow a lead: an ASCII one is read again.
            const std::size_t next = at + (byte(at + 1) < 0x80 ? 1 : 2);
            write(at, u'\uFFFD', next);
            at = next;
        }
    }
    appendWellFormed(converter, bytes.substr(run), result);
    return result;
}

}  // namespace orvanix
