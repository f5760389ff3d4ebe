#pragma once

#include <cstddef>
#include <string_view>

// How GB18030 bytes are walked character by character: one byte below 0x80, two
// bytes from a lead byte of 0x80 or above, or four bytes (lead, digit, lead,
// digit). A GBK trail byte is never a digit, so the four-byte form cannot be
// mistaken for two GBK characters.
namespace orvanix {

inline bool isGbLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

inline bool isGbFourByteDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// Whether a four-byte GB18030 sequence starts at `at`.
inline bool isFourByteStart(std::string_view text, std::size_t at) {
    if (at + 3 >= text.size()) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(text.data()) + at;
    return isGbLead(b[0]) && isGbFourByteDigit(b[1]) && isGbLead(b[2]) && isGbFourByteDigit(b[3]);
}

// The bytes of the character that starts at `at` in GB18030 text: 1 below 0x80,
// 4 for a four-byte sequence, else 2 (a lead byte takes the next byte along, even
// one that does not fit; the caller clamps at the end of the text).
inline std::size_t gbCharacterLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return 1;
    return isFourByteStart(text, at) ? 4 : 2;
}

// Whether, in GB18030 text walked from `walkStart`, the walk is sure to stop at
// `offset` whatever came before: the byte before is below 0x80 and is not the
// digit that follows a lead byte in a four-byte sequence.
inline bool isGbResyncPoint(std::string_view text, std::size_t walkStart, std::size_t offset) {
    if (offset <= walkStart) return offset == walkStart;
    const auto before = static_cast<unsigned char>(text[offset - 1]);
    if (before >= 0x80) return false;
    if (!isGbFourByteDigit(before) || offset - 1 == walkStart) return true;
    return static_cast<unsigned char>(text[offset - 2]) < 0x80;
}

}  // namespace orvanix
