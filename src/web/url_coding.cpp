#include "web/url_coding.h"

#include "web/code_page.h"

#include <algorithm>

namespace orvanix {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of one digit after "%": 0 to 15 for a hexadecimal digit in either case,
// -2 for any other byte.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -2;
}

}  // namespace

std::string urlEncoding(std::string_view text, TextEncoding as) {
    if (text.empty()) return {};
    const std::string converted = textInPageEncoding(text, as);
    const std::string_view bytes(converted);
    std::string result;
    result.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto value = static_cast<unsigned char>(c);
        result.push_back('%');
        result.push_back(kHexDigits[value >> 4]);
        result.push_back(kHexDigits[value & 0x0F]);
    }
    return result;
}

namespace {

// Decodes the escape at text[at] ("%" and the two bytes after it) into `bytes`;
// the offset after it.
std::size_t decodeEscape(std::string_view text, std::size_t at, std::string& bytes) {
    const std::size_t size = text.size();
    // A digit missing because the text has ended counts as 0.
    const int high = at + 1 < size ? digitValue(text[at + 1]) : 0;
    const int low = at + 2 < size ? digitValue(text[at + 2]) : 0;
    const auto value = static_cast<unsigned char>((16 * high + low) & 0xFF);
    if (value != 0) bytes.push_back(static_cast<char>(value));
    return at + 3;
}

}  // namespace

std::string percentDecoding(std::string_view text) {
    return validUtf8(percentDecodedBytes(text));
}

std::string percentDecodedBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '%') {
            bytes.push_back(text[i]);
            continue;
        }
        i = decodeEscape(text, i, bytes) - 1;
    }
    return bytes;
}

std::string percentDecodingInText(std::string_view text, TextEncoding page) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    while (copied < text.size()) {
        const std::size_t escape = text.find('%', copied);
        result.append(
            text.substr(copied, escape == std::string_view::npos ? escape : escape - copied));
        if (escape == std::string_view::npos) break;
        std::string bytes;
        std::size_t at = escape;
        while (at < text.size() && text[at] == '%') at = decodeEscape(text, at, bytes);
        copied = std::min(at, text.size());
        if (isValidUtf8(bytes)) {
            result += bytes;
        } else {
            result += pageBytesToText(bytes, page);
        }
    }
    return result;
}

std::string percentDecodingPageBytes(std::string_view bytes, TextEncoding page) {
    std::string decoded;
    std::string fromEscape;  // per decoded byte: 1 when an escape gave it
    decoded.reserve(bytes.size());
    fromEscape.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '%') {
            decoded.push_back(bytes[i++]);
            fromEscape.push_back(0);
            continue;
        }
        const std::size_t before = decoded.size();
        i = decodeEscape(bytes, i, decoded);
        fromEscape.resize(decoded.size(), static_cast<char>(before == decoded.size() ? 0 : 1));
    }
    // Only an escaped byte beyond ASCII tells how the text was written: raw bytes
    // alone, or with escapes of ASCII (%20), keep the page's encoding, so that a
    // short GBK title that happens to be UTF-8 as well is read as GBK.
    bool escapedHigh = false;
    for (std::size_t i = 0; i < decoded.size() && !escapedHigh; ++i)
        escapedHigh = fromEscape[i] != 0 && static_cast<unsigned char>(decoded[i]) >= 0x80;
    if (!escapedHigh) return pageBytesToText(decoded, page);
    if (isValidUtf8(decoded)) return decoded;
    std::string result;
    result.reserve(decoded.size());
    const std::string_view all(decoded);
    std::size_t pageFrom = 0;  // the bytes from here on are read in the page's encoding
    for (std::size_t at = 0; at < all.size();) {
        if (static_cast<unsigned char>(all[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t end = at;
        bool escaped = false;
        while (end < all.size() && static_cast<unsigned char>(all[end]) >= 0x80) {
            escaped = escaped || fromEscape[end] != 0;
            ++end;
        }
        const std::string_view stretch = all.substr(at, end - at);
        if (escaped && isValidUtf8(stretch)) {
            result += pageBytesToText(all.substr(pageFrom, at - pageFrom), page);
            result += stretch;
            pageFrom = end;
        }
        at = end;
    }
    result += pageBytesToText(all.substr(pageFrom), page);
    return result;
}

}  // namespace orvanix
