#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Checked little-endian access to the bytes of an image. Every read and write
// names an offset and is refused when it does not lie wholly inside the bytes,
// so offsets taken from untrusted headers can be used as they come.
namespace orvanix {

// True when [offset, offset + length) lies inside `size` bytes; never wraps.
bool fitsInside(std::uint64_t offset, std::uint64_t length, std::uint64_t size);

std::optional<std::uint16_t> readU16(std::span<const std::byte> bytes, std::uint64_t offset);
std::optional<std::uint32_t> readU32(std::span<const std::byte> bytes, std::uint64_t offset);

// False (and nothing written) when the four bytes do not fit.
bool writeU32(std::span<std::byte> bytes, std::uint64_t offset, std::uint32_t value);

// The text from `offset` up to its zero byte; empty when no zero byte follows
// inside the bytes or the offset lies outside them.
std::optional<std::string_view> zeroTerminatedText(std::span<const std::byte> bytes,
                                                   std::uint64_t offset);

// Reads fixed-width fields one after the other; a field past the end reads as 0.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();

private:
    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
};

}  // namespace orvanix
