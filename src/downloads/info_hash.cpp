/*
 * Produces BitTorrent v1 info-hashes as 40 lower-case hex digits. sha1Hex hashes bytes with
 * OpenSSL's SHA1. magnetInfoHash finds the urn:btih: value in a magnet link and normalises its hex
 * or base32 form into the same hex text, so hashes from files and from links compare as plain
 * strings.
 */
#include "downloads/info_hash.h"

#include <openssl/sha.h>

#include <array>

namespace orvanix {

namespace {

constexpr char kHex[] = "0123456789abcdef";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-cases while validating; a single non-hex character rejects the whole value.
std::optional<std::string> fromHex(std::string_view text) {
    std::string hash;
    for (const char c : text) {
        const char l = lower(c);
        if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) return std::nullopt;
        hash.push_back(l);
    }
    return hash;
}

// RFC 4648 base32, as older magnet links carry the hash.
std::optional<std::string> fromBase32(std::string_view text) {
    std::string hash;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const char l = lower(c);
        unsigned value = 0;
        if (l >= 'a' && l <= 'z') {
            value = static_cast<unsigned>(l - 'a');
        } else if (l >= '2' && l <= '7') {
            value = static_cast<unsigned>(l - '2' + 26);
        } else {
            return std::nullopt;
        }
        // Each base32 letter adds 5 bits and each hex digit takes 4, so 32 letters (160 bits) give
        // exactly 40 digits; e.g. after two letters, two digits have been emitted and bits is 2.
        buffer = (buffer << 5) | value;
        bits += 5;
        while (bits >= 4) {
            bits -= 4;
            hash.push_back(kHex[(buffer >> bits) & 0xF]);
        }
    }
    return hash;
}

}  // namespace

std::string sha1Hex(std::string_view bytes) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    std::string hex;
    for (const unsigned char byte : digest) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0xF]);
    }
    return hex;
}

std::optional<std::string> magnetInfoHash(std::string_view link) {
    constexpr std::string_view kMark = "urn:btih:";
    std::size_t at = 0;
    // The mark may come in any case; look for it ASCII-case-insensitively.
    for (;; ++at) {
        // Every start position is tried; a link without the mark in any case returns nullopt.
        if (at + kMark.size() > link.size()) return std::nullopt;
        bool same = true;
        for (std::size_t k = 0; k < kMark.size() && same; ++k)
            same = lower(link[at + k]) == kMark[k];
        if (same) break;
    }
    const std::size_t start = at + kMark.size();
    // The value runs to the next & or to the end of the link.
    const std::size_t end = link.find('&', start);
    const std::string_view value =
        link.substr(start, end == std::string_view::npos ? link.size() - start : end - start);
    // Length alone picks the form: 40 characters are hex, 32 are base32, and anything else names
    // no hash.
    if (value.size() == 40) return fromHex(value);
    if (value.size() == 32) return fromBase32(value);
    return std::nullopt;
}

}  // namespace orvanix
