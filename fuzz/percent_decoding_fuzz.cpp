// Percent decoding and URL encoding of arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text_encoding.h"
#include "web/url_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The texts below are taken up to the input's first zero byte.
    const std::string_view text = input.substr(0, input.find('\0'));
    // No escape ("%00" included) puts a zero byte into the text, and what comes
    // out is valid UTF-8.
    const std::string decoded = orvanix::percentDecoding(text);
    if (decoded.find('\0') != std::string::npos || !orvanix::isValidUtf8(decoded)) std::abort();
    // Escapes read with the page's own bytes around them, in either encoding: no
    // escape ("%00" included) puts a zero byte into the text.
    for (const auto page : {orvanix::TextEncoding::gb18030, orvanix::TextEncoding::utf8}) {
        if (orvanix::percentDecodingPageBytes(text, page).find('\0') != std::string::npos)
            std::abort();
    }

    // Encoding gives three bytes per byte, and decoding the encoding of a text
    // gives back that text.
    if (orvanix::urlEncoding(text, orvanix::TextEncoding::utf8).size() != 3 * text.size())
        std::abort();
    const std::string utf8 = orvanix::validUtf8(text);
    if (orvanix::percentDecoding(orvanix::urlEncoding(utf8, orvanix::TextEncoding::utf8)) != utf8)
        std::abort();
    return 0;
}
