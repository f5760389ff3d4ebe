#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loader/pe_headers.h"

// Writes small PE32 images for the module loader's tests: one main section that
// holds the test's data and the import, export and relocation tables, and
// optional extra sections. Tests mutate the result through the offsets below.
namespace orvanix::test {

using Bytes = std::vector<std::byte>;

// Where the builder puts the header fields (file offsets).
namespace pe_layout {
inline constexpr std::size_t kNewHeaderOffset = 0x3C;  // e_lfanew
inline constexpr std::size_t kNt = 0x80;
inline constexpr std::size_t kNumberOfSections = kNt + 6;
inline constexpr std::size_t kSizeOfOptionalHeader = kNt + 20;
inline constexpr std::size_t kCharacteristics = kNt + 22;
inline constexpr std::size_t kOptional = kNt + 24;
inline constexpr std::size_t kAddressOfEntryPoint = kOptional + 16;
inline constexpr std::size_t kImageBase = kOptional + 28;
inline constexpr std::size_t kSectionAlignment = kOptional + 32;
inline constexpr std::size_t kSizeOfHeaders = kOptional + 60;
inline constexpr std::size_t kSectionTable = kNt + kNtHeadersSize;
inline constexpr std::size_t kHeadersSize = 0x400;
inline constexpr std::uint32_t kMainSectionRva = 0x1000;

// The VirtualAddress field of a data directory; its Size follows 4 bytes later.
constexpr std::size_t directory(DataDirectory which) {
    return kOptional + 96 + 8 * static_cast<std::size_t>(which);
}

// Fields of the i-th section header.
constexpr std::size_t sectionVirtualSize(std::size_t i) {
    return kSectionTable + 40 * i + 8;
}
constexpr std::size_t sectionVirtualAddress(std::size_t i) {
    return kSectionTable + 40 * i + 12;
}
constexpr std::size_t sectionRawSize(std::size_t i) {
    return kSectionTable + 40 * i + 16;
}
constexpr std::size_t sectionRawPointer(std::size_t i) {
    return kSectionTable + 40 * i + 20;
}
}  // namespace pe_layout

struct PeImage {
    Bytes bytes;
    std::vector<std::uint32_t> importSlots;  // RVA of each import's address table entry
    std::uint32_t importDirectory = 0;
    std::uint32_t exportDirectory = 0;
    std::uint32_t relocationDirectory = 0;
    std::uint32_t imageSize = 0;

    // The file offset of an RVA inside the main section.
    std::size_t fileOffset(std::uint32_t rva) const;
};

class PeImageBuilder {
public:
    static constexpr std::uint32_t kDefaultImageBase = 0x10000000;

    PeImageBuilder& imageBase(std::uint32_t base);
    PeImageBuilder& dll(bool isDll);
    PeImageBuilder& entryPoint(std::uint32_t rva);

    // Appends to the main section; each returns the RVA of what it appended.
    std::uint32_t addBytes(const Bytes& bytes);
    std::uint32_t addU32(std::uint32_t value);
    std::uint32_t addText(const std::string& text);  // with its zero byte
    // A 32-bit slot holding the address of `target` at the preferred base, with
    // a base relocation for it.
    std::uint32_t addAddressSlot(std::uint32_t target);

    // Imports; each returns the import's index into PeImage::importSlots.
    std::size_t importByName(const std::string& library, const std::string& function);
    std::size_t importByOrdinal(const std::string& library, std::uint16_t ordinal);

    void exportAs(const std::string& name, std::uint32_t rva);

    // A further section at `rva` holding `bytes`.
    void addSection(std::uint32_t rva, const Bytes& bytes);

    PeImage build() const;

private:
    struct Import {
        std::string library;
        std::string function;  // empty: by ordinal
        std::uint16_t ordinal = 0;
    };
    struct Export {
        std::string name;
        std::uint32_t rva = 0;
    };
    struct Section {
        std::uint32_t rva = 0;
        Bytes bytes;
    };

    std::uint32_t imageBase_ = kDefaultImageBase;
    bool dll_ = false;
    std::uint32_t entryPoint_ = 0;
    Bytes data_;
    std::vector<std::uint32_t> relocations_;
    std::vector<Import> imports_;
    std::vector<Export> exports_;
    std::vector<Section> extraSections_;
};

void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint32_t getU32(const Bytes& bytes, std::size_t offset);

}  // namespace orvanix::test
