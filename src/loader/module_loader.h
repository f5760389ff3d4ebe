#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "loader/module_host.h"
#include "loader/pe_headers.h"

namespace orvanix {

// The largest image the loader maps.
inline constexpr std::uint64_t kMaxImageSize = std::uint64_t{256} << 20;

// Maps a 32-bit PE image (PE32) from bytes into the process through a
// ModuleHost, applies its base relocations, fills its import address table and
// calls its entry point, so that its exports can be called like those of a
// loaded library. The bytes are untrusted: every offset they hold is checked
// against the bytes or the mapped image before use, and an image that cannot be
// mapped soundly (overlapping sections, an entry point in memory no section
// filled, a relocation table that cannot be applied whole) makes load() return
// false with its memory given back, before any of its code runs.
//
// A copy names the same mapped image as the loader it was copied from; the image
// is unloaded once, by whichever of them frees it, and all of them are empty
// afterwards. Destroying the loaders does not unload the image: it stays mapped
// until the process ends, since its code may still be called.
class ModuleLoader {
public:
    // The host must outlive the loader and its copies.
    explicit ModuleLoader(ModuleHost& host) : host_(&host) {}

    // Maps the image; false when one is loaded already or any step fails.
    bool load(std::span<const std::byte> bytes);
    // Unloads the image (calling a DLL's entry point with process detach first).
    void free();

    // The address of the export of exactly that name; 0 when there is none or
    // nothing is loaded.
    std::uintptr_t exportAddress(std::string_view name) const;
    // The base address plus the entry point's offset; 0 when nothing is loaded.
    std::uintptr_t entryPoint() const;
    // The base address; 0 when nothing is loaded.
    std::uintptr_t base() const;

    // The steps of load(), usable one by one.

    // Reads and checks the headers of `data` into the loader's header copies.
    bool parseHeaders(std::span<const std::byte> data);
    // Bytes of memory the parsed image needs; 0 when its section alignment is 0.
    std::uint64_t computeImageSize() const;
    // The smallest multiple of `alignment` not below `value`; 0 for alignment 0.
    static std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment);
    // Copies the headers and sections of `data` into `image` (zero-filled, of
    // computeImageSize() bytes) and then reads the header copies from the mapped
    // headers. A section at VirtualAddress 0 ends the copying. False when a copy
    // does not fit, two copied sections overlap or the mapped headers are not valid.
    bool mapImage(std::span<std::byte> image, std::span<const std::byte> data);
    // True when `offset` lies in bytes that the last mapImage copied from a
    // section's raw data (not in the headers, nor in zero-filled memory).
    bool sectionDataHolds(std::uint64_t offset) const;
    // Adds the difference between the image's address and its ImageBase to every
    // 32-bit absolute relocation slot, walking the blocks up to one whose page
    // address is 0 or the directory's end. False, whatever the difference, when
    // the table cannot be applied whole: the directory, a block, its page or a slot
    // outside the image, a block outside the directory, or a block size below 8 or
    // not a multiple of 4. The image is then partly relocated and must not be used.
    bool applyRelocations(std::span<std::byte> image) const;
    // Loads the imported libraries through the host and writes each imported
    // function's address over its import address table entry; false when a
    // library or function is missing or a table does not lie inside the image.
    bool resolveImports(std::span<std::byte> image) const;

    const DosHeader& dosHeader() const { return dos_; }
    const NtHeaders32& ntHeaders() const { return nt_; }
    const std::vector<SectionHeader>& sectionHeaders() const { return sections_; }

private:
    struct LoadedImage;

    bool readHeaders(std::span<const std::byte> bytes);
    bool bindImportTable(std::span<std::byte> image, std::uint64_t table, LibraryHandle library,
                         std::uint64_t& slotsLeft) const;
    bool callAttach(std::uintptr_t entry) const;
    std::span<const std::byte> loadedBytes() const;

    ModuleHost* host_;
    DosHeader dos_;
    NtHeaders32 nt_;
    std::vector<SectionHeader> sections_;
    // [start, end) offsets that mapImage filled from the sections' raw data.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> filled_;
    std::shared_ptr<LoadedImage> image_;
};

}  // namespace orvanix
