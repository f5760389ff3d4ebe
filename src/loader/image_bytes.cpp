/*
 * Bounds-checked little-endian reads and writes over an image's bytes, and FieldReader, which
 * reads fields in sequence and yields 0 past the end instead of failing.
 */
#include "loader/image_bytes.h"

#include <cstring>

namespace orvanix {

bool fitsInside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // offset is checked against size first, so size - offset cannot wrap; offset 10, length 4 and
    // size 12 give 4 <= 2, false.
    return offset <= size && length <= size - offset;
}

std::optional<std::uint16_t> readU16(std::span<const std::byte> bytes, std::uint64_t offset) {
    if (!fitsInside(offset, 2, bytes.size())) return std::nullopt;
    const auto at = static_cast<std::size_t>(offset);
    // The lower byte comes first: 0x34 then 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) |
                                      std::to_integer<unsigned>(bytes[at + 1]) << 8);
}

std::optional<std::uint32_t> readU32(std::span<const std::byte> bytes, std::uint64_t offset) {
    if (!fitsInside(offset, 4, bytes.size())) return std::nullopt;
    const auto at = static_cast<std::size_t>(offset);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::to_integer<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

bool writeU32(std::span<std::byte> bytes, std::uint64_t offset, std::uint32_t value) {
    if (!fitsInside(offset, 4, bytes.size())) return false;
    const auto at = static_cast<std::size_t>(offset);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::byte>(value >> (8 * i));
    }
    return true;
}

std::optional<std::string_view> zeroTerminatedText(std::span<const std::byte> bytes,
                                                   std::uint64_t offset) {
    // An offset equal to the size is refused, since no byte lies there.
    if (offset >= bytes.size()) return std::nullopt;
    const auto rest = bytes.subspan(static_cast<std::size_t>(offset));
    const void* zero = std::memchr(rest.data(), 0, rest.size());
    if (!zero) return std::nullopt;
    const auto length = static_cast<std::size_t>(static_cast<const std::byte*>(zero) - rest.data());
    // The view excludes the zero byte and points into bytes, so it lives only as long as they do.
    return std::string_view(reinterpret_cast<const char*>(rest.data()), length);
}

std::uint8_t FieldReader::u8() {
    // position_ advances even past the end, so every later read also gives 0.
    const std::size_t at = position_++;
    return at < bytes_.size() ? std::to_integer<std::uint8_t>(bytes_[at]) : 0;
}

std::uint16_t FieldReader::u16() {
    const auto low = u8();
    const auto high = u8();
    // A field cut by the end keeps its bytes in range and takes 0 for the rest.
    return static_cast<std::uint16_t>(low | high << 8);
}

std::uint32_t FieldReader::u32() {
    const std::uint32_t low = u16();
    const std::uint32_t high = u16();
    return low | high << 16;
}

}  // namespace orvanix
