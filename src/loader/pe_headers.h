/*
 * Plain structures for the PE32 headers, with the sizes and flags that ModuleLoader checks them
 * against. The size constants agree with the fields that pe_headers.cpp reads, so keeping the two
 * in step matters.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The headers of a 32-bit PE image (PE32), as fields in host byte order.
namespace orvanix {

// 2 bytes of magic, 29 fields of 2 bytes and a 4-byte offset give 64.
inline constexpr std::size_t kDosHeaderSize = 64;
// 4 bytes of signature, 20 of file header and 224 of optional header give 248.
inline constexpr std::size_t kNtHeadersSize = 248;  // signature, file header, optional header
// An 8-byte name, six 4-byte fields, two 2-byte fields and 4-byte characteristics give 40.
inline constexpr std::size_t kSectionHeaderSize = 40;
// 96 bytes of fixed fields plus 16 directories of 8 bytes each give 224.
inline constexpr std::uint16_t kOptionalHeader32Size = 224;

inline constexpr std::uint16_t kDosMagic = 0x5A4D;     // "MZ"
inline constexpr std::uint32_t kPeSignature = 0x4550;  // "PE\0\0"
// Bits tested in FileHeader::characteristics: readHeaders requires this one.
inline constexpr std::uint16_t kExecutableImage = 0x0002;
// load() calls the entry point only when this bit is set.
inline constexpr std::uint16_t kDllImage = 0x2000;

// Each value is an index into OptionalHeader32::dataDirectories.
enum class DataDirectory : std::size_t {
    exports = 0,
    imports = 1,
    baseRelocations = 5,
};

struct DosHeader {
    std::uint16_t magic = 0;
    std::array<std::uint16_t, 29> stubFields{};  // the MS-DOS stub's own fields, unused here
    std::int32_t newHeaderOffset = 0;            // e_lfanew: where the NT headers start
};

struct FileHeader {
    std::uint16_t machine = 0;
    std::uint16_t numberOfSections = 0;
    std::uint32_t timeDateStamp = 0;
    std::uint32_t pointerToSymbolTable = 0;
    std::uint32_t numberOfSymbols = 0;
    std::uint16_t sizeOfOptionalHeader = 0;
    std::uint16_t characteristics = 0;
};

struct DataDirectoryEntry {
    std::uint32_t virtualAddress = 0;
    std::uint32_t size = 0;
};

struct OptionalHeader32 {
    std::uint16_t magic = 0;
    std::uint8_t majorLinkerVersion = 0;
    std::uint8_t minorLinkerVersion = 0;
    std::uint32_t sizeOfCode = 0;
    std::uint32_t sizeOfInitializedData = 0;
    std::uint32_t sizeOfUninitializedData = 0;
    std::uint32_t addressOfEntryPoint = 0;
    std::uint32_t baseOfCode = 0;
    std::uint32_t baseOfData = 0;
    std::uint32_t imageBase = 0;
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
    std::uint16_t majorOperatingSystemVersion = 0;
    std::uint16_t minorOperatingSystemVersion = 0;
    std::uint16_t majorImageVersion = 0;
    std::uint16_t minorImageVersion = 0;
    std::uint16_t majorSubsystemVersion = 0;
    std::uint16_t minorSubsystemVersion = 0;
    std::uint32_t win32VersionValue = 0;
    std::uint32_t sizeOfImage = 0;
    std::uint32_t sizeOfHeaders = 0;
    std::uint32_t checkSum = 0;
    std::uint16_t subsystem = 0;
    std::uint16_t dllCharacteristics = 0;
    std::uint32_t sizeOfStackReserve = 0;
    std::uint32_t sizeOfStackCommit = 0;
    std::uint32_t sizeOfHeapReserve = 0;
    std::uint32_t sizeOfHeapCommit = 0;
    std::uint32_t loaderFlags = 0;
    std::uint32_t numberOfRvaAndSizes = 0;
    std::array<DataDirectoryEntry, 16> dataDirectories{};

    // Every enumerator is below 16, so the index stays inside the array.
    const DataDirectoryEntry& directory(DataDirectory which) const {
        return dataDirectories[static_cast<std::size_t>(which)];
    }
};

struct NtHeaders32 {
    std::uint32_t signature = 0;
    FileHeader fileHeader;
    OptionalHeader32 optionalHeader;
};

struct SectionHeader {
    std::array<std::uint8_t, 8> name{};
    // ModuleLoader maps the larger of this and sizeOfRawData at virtualAddress.
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    // A file offset; sizeOfRawData bytes are copied from here.
    std::uint32_t pointerToRawData = 0;
    std::uint32_t pointerToRelocations = 0;
    std::uint32_t pointerToLinenumbers = 0;
    std::uint16_t numberOfRelocations = 0;
    std::uint16_t numberOfLinenumbers = 0;
    std::uint32_t characteristics = 0;
};

// Each reads its structure from the start of `bytes`; fields past the end read as 0.
DosHeader decodeDosHeader(std::span<const std::byte> bytes);
NtHeaders32 decodeNtHeaders(std::span<const std::byte> bytes);
// Reads 40 bytes from the start of `bytes`; readHeaders passes exactly one table entry.
SectionHeader decodeSectionHeader(std::span<const std::byte> bytes);

}  // namespace orvanix
