/*
 * Validates bencoded data by scanning for value boundaries without building any structure. It uses
 * that scan to find a torrent's top-level info dictionary and hash its exact bytes. valueEnd
 * dispatches on the first byte to stringEnd, to integerEnd, or to a loop over list items or
 * dictionary key-value pairs, recursing with a depth counter. checkTorrent relies on the
 * whole-document check succeeding first, so its later walk dereferences the optionals without
 * testing them.
 */
#include "downloads/bencode.h"

#include "downloads/info_hash.h"

namespace orvanix {

namespace {

constexpr int kMaxDepth = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of a string "LEN:BYTES" at `at`, or nullopt.
std::optional<std::size_t> stringEnd(std::string_view bytes, std::size_t at) {
    std::size_t length = 0;
    std::size_t i = at;
    if (i >= bytes.size() || !isDigit(bytes[i])) return std::nullopt;
    // A leading zero is only allowed for the length 0 itself.
    if (bytes[i] == '0' && i + 1 < bytes.size() && bytes[i + 1] != ':') return std::nullopt;
    for (; i < bytes.size() && isDigit(bytes[i]); ++i) {
        // Checked before each digit: once length exceeds the input size no string can fit, and
        // stopping there bounds length before the multiplication.
        if (length > bytes.size()) return std::nullopt;
        length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
    }
    if (i >= bytes.size() || bytes[i] != ':') return std::nullopt;
    ++i;
    // Subtracting from the size instead of adding to i avoids wrap-around; e.g. "4:ab" reaches
    // i=2, and length 4 > 4-2, so it is rejected.
    if (length > bytes.size() - i) return std::nullopt;
    return i + length;
}

std::optional<std::size_t> integerEnd(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 1;  // after 'i'
    if (i < bytes.size() && bytes[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < bytes.size() && isDigit(bytes[i])) ++i;
    // At least one digit and a closing e are required; e.g. "i42e" at 0 gives digits=1, stops at
    // i=3 on 'e' and returns 4, while "ie" and "i-e" fail.
    if (i == digits || i >= bytes.size() || bytes[i] != 'e') return std::nullopt;
    return i + 1;
}

std::optional<std::size_t> valueEnd(std::string_view bytes, std::size_t at, int depth) {
    // Exceeding kMaxDepth at any level fails the whole enclosing value.
    if (at >= bytes.size() || depth > kMaxDepth) return std::nullopt;
    const char kind = bytes[at];
    if (kind == 'i') return integerEnd(bytes, at);
    if (isDigit(kind)) return stringEnd(bytes, at);
    if (kind != 'l' && kind != 'd') return std::nullopt;
    std::size_t i = at + 1;
    while (i < bytes.size() && bytes[i] != 'e') {
        // Each dictionary entry is a string key followed by any value; a list entry is just a
        // value.
        if (kind == 'd') {
            const auto key = stringEnd(bytes, i);
            if (!key) return std::nullopt;
            i = *key;
        }
        const auto end = valueEnd(bytes, i, depth + 1);
        if (!end) return std::nullopt;
        i = *end;
    }
    // Running off the end before a closing e means the container was never closed.
    if (i >= bytes.size()) return std::nullopt;
    return i + 1;
}

}  // namespace

std::optional<std::size_t> bencodeValueEnd(std::string_view bytes, std::size_t at) {
    return valueEnd(bytes, at, 0);
}

TorrentCheck checkTorrent(std::string_view bytes) {
    if (bytes.size() > kMaxTorrentBytes) return {{}, "种子文件超过 10 MiB"};
    // The value end must equal the size, so any bytes after the top-level dictionary reject the
    // file.
    if (bytes.empty() || bytes.front() != 'd' || bencodeValueEnd(bytes) != bytes.size()) {
        return {{}, "不是种子文件"};
    }
    // Walk the top-level keys; the well-formedness was checked above.
    std::size_t i = 1;
    while (bytes[i] != 'e') {
        const std::size_t keyEnd = *stringEnd(bytes, i);
        // The key's length prefix ends at the first colon from i, so the key text lies between
        // that colon and keyEnd; e.g. "4:info" gives a 4-byte key starting right after the colon.
        const std::size_t colon = bytes.find(':', i);
        const std::string_view key = bytes.substr(colon + 1, keyEnd - colon - 1);
        const std::size_t end = *bencodeValueEnd(bytes, keyEnd);
        if (key == "info") {
            if (bytes[keyEnd] != 'd') return {{}, "种子文件的 info 不是字典"};
            // The hash covers the info value's raw bytes exactly as they appear, from its d
            // through its closing e.
            return {sha1Hex(bytes.substr(keyEnd, end - keyEnd)), {}};
        }
        i = end;
    }
    return {{}, "种子文件没有 info"};
}

}  // namespace orvanix
