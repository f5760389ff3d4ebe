/*
 * Converts page bytes to UTF-8 and UTF-8 back to page bytes; every encoding other than UTF-8 is
 * handled as GB18030.
 */
#include "web/code_page.h"

#include <algorithm>

#include "web/page_gb18030.h"

namespace orvanix {

namespace {

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string pageBytesToText(std::string_view bytes, TextEncoding encoding) {
    // Pure ASCII reads the same in both encodings, so it is copied without decoding. Empty input
    // takes this path too.
    if (isAscii(bytes)) return std::string(bytes);
    if (encoding == TextEncoding::utf8) return validUtf8(bytes);
    return utf16ToUtf8(gb18030PageToUtf16(bytes));
}

std::string textInPageEncoding(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) return std::string(text);
    return utf8ToGb18030(text);
}

}  // namespace orvanix
