// The parts of ModuleLoader that follow the image's own tables: base
// relocations, imports and exports.
#include <algorithm>
#include <limits>

#include "loader/image_bytes.h"
#include "loader/module_loader.h"

namespace orvanix {

namespace {

constexpr std::uint64_t kRelocationBlockHeader = 8;
constexpr unsigned kRelocationHighLow = 3;  // a 32-bit absolute address
constexpr std::uint64_t kImportDescriptorSize = 20;
constexpr std::uint32_t kImportByOrdinal = 0x80000000;
constexpr std::uint64_t kExportDirectorySize = 40;

// True when the zero-terminated text at `offset` is exactly `text`.
bool textAtEquals(std::span<const std::byte> bytes, std::uint64_t offset, std::string_view text) {
    if (!fitsInside(offset, std::uint64_t{text.size()} + 1, bytes.size())) return false;
    const auto* at = bytes.data() + offset;
    return std::equal(text.begin(), text.end(), at,
                      [](char c, std::byte b) { return static_cast<std::byte>(c) == b; }) &&
           at[text.size()] == std::byte{0};
}

}  // namespace

bool ModuleLoader::applyRelocations(std::span<std::byte> image) const {
    const auto& directory = nt_.optionalHeader.directory(DataDirectory::baseRelocations);
    if (!fitsInside(directory.virtualAddress, directory.size, image.size())) return false;
    const auto address = reinterpret_cast<std::uintptr_t>(image.data());
    // Slots hold 32-bit addresses: the difference is taken modulo 2^32.
    const std::uint32_t delta = static_cast<std::uint32_t>(address) - nt_.optionalHeader.imageBase;
    const std::uint64_t end = std::uint64_t{directory.virtualAddress} + directory.size;

    // Every block is checked whatever the difference, so that an image whose
    // table is damaged is refused at its preferred base as well as elsewhere.
    for (std::uint64_t block = directory.virtualAddress; block < end;) {
        if (!fitsInside(block, kRelocationBlockHeader, end)) return false;
        const std::uint32_t page = readU32(image, block).value_or(0);
        if (page == 0) break;
        const std::uint32_t blockSize = readU32(image, block + 4).value_or(0);
        if (blockSize < kRelocationBlockHeader || blockSize % 4 != 0 ||
            !fitsInside(block, blockSize, end) || page >= image.size()) {
            return false;
        }
        for (std::uint64_t entry = block + kRelocationBlockHeader; entry < block + blockSize;
             entry += 2) {
            const std::uint16_t value = readU16(image, entry).value_or(0);
            if (value >> 12 != kRelocationHighLow) continue;
            const std::uint64_t target = std::uint64_t{page} + (value & 0x0FFFu);
            const auto slot = readU32(image, target);
            if (!slot) return false;
            writeU32(image, target, *slot + delta);
        }
        block += blockSize;
    }
    return true;
}

bool ModuleLoader::resolveImports(std::span<std::byte> image) const {
    const auto& directory = nt_.optionalHeader.directory(DataDirectory::imports);
    if (directory.virtualAddress == 0) return true;
    // The import address tables of an image do not overlap, so an image has fewer
    // slots than a quarter of its bytes; the budget keeps tables that a hostile
    // image makes overlap from costing more than that.
    std::uint64_t slotsLeft = image.size() / 4;
    for (std::uint64_t descriptor = directory.virtualAddress;;
         descriptor += kImportDescriptorSize) {
        if (!fitsInside(descriptor, kImportDescriptorSize, image.size())) return false;
        const std::uint32_t nameOffset = readU32(image, descriptor + 12).value_or(0);
        const std::uint32_t firstThunk = readU32(image, descriptor + 16).value_or(0);
        if (firstThunk == 0) return true;

        const auto name = zeroTerminatedText(image, nameOffset);
        if (!name) return false;
        LibraryHandle library = host_->loadedLibrary(*name);
        if (!library) library = host_->loadLibrary(*name);
        if (!library) return false;
        if (!bindImportTable(image, firstThunk, library, slotsLeft)) return false;
    }
}

bool ModuleLoader::bindImportTable(std::span<std::byte> image, std::uint64_t table,
                                   LibraryHandle library, std::uint64_t& slotsLeft) const {
    for (std::uint64_t slot = table;; slot += 4) {
        const auto entry = readU32(image, slot);
        if (!entry) return false;
        if (*entry == 0) return true;
        if (slotsLeft == 0) return false;
        --slotsLeft;

        std::uintptr_t function = 0;
        if (*entry & kImportByOrdinal) {
            function = host_->functionByOrdinal(library, static_cast<std::uint16_t>(*entry));
        } else {
            // A hint-and-name record: two bytes of hint, then the name.
            const auto name = zeroTerminatedText(image, std::uint64_t{*entry} + 2);
            if (!name) return false;
            function = host_->functionByName(library, *name);
        }
        if (function == 0 || function > std::numeric_limits<std::uint32_t>::max()) return false;
        writeU32(image, slot, static_cast<std::uint32_t>(function));
    }
}

std::uintptr_t ModuleLoader::exportAddress(std::string_view name) const {
    const auto image = loadedBytes();
    if (image.empty() || name.find('\0') != std::string_view::npos) return 0;
    const auto& directory = nt_.optionalHeader.directory(DataDirectory::exports);
    if (directory.size == 0) return 0;

    const std::uint64_t at = directory.virtualAddress;
    if (!fitsInside(at, kExportDirectorySize, image.size())) return 0;
    const std::uint32_t functionCount = readU32(image, at + 20).value_or(0);
    const std::uint32_t nameCount = readU32(image, at + 24).value_or(0);
    const std::uint64_t functions = readU32(image, at + 28).value_or(0);
    const std::uint64_t names = readU32(image, at + 32).value_or(0);
    const std::uint64_t ordinals = readU32(image, at + 36).value_or(0);

    for (std::uint64_t i = 0; i < nameCount; ++i) {
        const auto nameOffset = readU32(image, names + 4 * i);
        if (!nameOffset) return 0;  // the name table leaves the image
        if (!textAtEquals(image, *nameOffset, name)) continue;

        const auto index = readU16(image, ordinals + 2 * i);
        if (!index || *index >= functionCount) return 0;
        const auto function = readU32(image, functions + 4 * std::uint64_t{*index});
        if (!function || *function >= image.size()) return 0;
        return base() + *function;
    }
    return 0;
}

}  // namespace orvanix
