#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fake_module_host.h"
#include "loader/host_library_table.h"
#include "loader/module_loader.h"
#include "pe_image_builder.h"

namespace orvanix::test {

// Addresses the host table hands out for the sample's imports. The loader never
// calls them; they only have to fit the image's 4-byte slots.
inline constexpr std::uintptr_t kHostAddAddress = 0x1111000;
inline constexpr std::uintptr_t kHostScaleAddress = 0x2222000;
inline constexpr std::uint16_t kHostScaleOrdinal = 7;

// An image with a value, two relocated slots that point at it (on two pages, so
// two relocation blocks), an import by name and one by ordinal from a host
// library, and two exports.
struct SampleImage {
    PeImage image;
    std::uint32_t valueRva = 0;
    std::uint32_t nearSlotRva = 0;
    std::uint32_t farSlotRva = 0;
    std::uint32_t entryRva = 0;
    std::size_t addImport = 0;
    std::size_t scaleImport = 0;

    static constexpr std::uint32_t kValue = 0x11223344;
    // With a tail: the image's last page, without a zero byte, ending in the
    // first export's name.
    static constexpr std::uint32_t kTailRva = 0x8000;
    static constexpr std::uint32_t kTailEnd = 0x9000;
};

inline SampleImage makeSampleImage(bool dll = true, bool withTail = false) {
    SampleImage sample;
    PeImageBuilder builder;
    builder.dll(dll);
    sample.valueRva = builder.addU32(SampleImage::kValue);
    sample.nearSlotRva = builder.addAddressSlot(sample.valueRva);
    builder.addBytes(Bytes(0x1000));
    sample.farSlotRva = builder.addAddressSlot(sample.valueRva);
    sample.entryRva = builder.addBytes({std::byte{0xC3}});
    builder.entryPoint(sample.entryRva);
    sample.addImport = builder.importByName("HOSTLIB.DLL", "HostAdd");
    // Another spelling of the same library: a second import descriptor.
    sample.scaleImport = builder.importByOrdinal("hostlib.dll", kHostScaleOrdinal);
    builder.exportAs("Sample_Value", sample.valueRva);
    builder.exportAs("Sample_Entry", sample.entryRva);
    if (withTail) {
        const std::string name = "Sample_Value";
        Bytes tail(SampleImage::kTailEnd - SampleImage::kTailRva - name.size(), std::byte{'A'});
        for (char c : name) tail.push_back(static_cast<std::byte>(c));
        builder.addSection(SampleImage::kTailRva, tail);
    }
    sample.image = builder.build();
    return sample;
}

inline void addSampleHostLibrary(HostLibraryTable& libraries) {
    libraries.addFunctions("HOSTLIB.DLL", {{"HostAdd", 0, kHostAddAddress},
                                           {"", kHostScaleOrdinal, kHostScaleAddress}});
}

// A fake host holding the sample's library, and a loader over it.
struct SampleLoad {
    explicit SampleLoad(bool preferredBaseTaken = false) {
        addSampleHostLibrary(host.libraries);
        host.wishedAddressTaken = preferredBaseTaken;
    }
    SampleLoad(const SampleLoad&) = delete;
    SampleLoad& operator=(const SampleLoad&) = delete;

    FakeModuleHost host;
    ModuleLoader loader{host};
};

// The 32-bit value at `rva` of the loaded image.
inline std::uint32_t mappedU32(const ModuleLoader& loader, std::uint32_t rva) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const void*>(loader.base() + rva), sizeof value);
    return value;
}

inline std::span<const std::byte> mappedBytes(const ModuleLoader& loader, std::size_t size) {
    return {reinterpret_cast<const std::byte*>(loader.base()), size};
}

}  // namespace orvanix::test
