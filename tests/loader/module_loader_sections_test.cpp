// Section tables that would make the loader run bytes that are no code of the
// image, or copy one section over another: the load fails before the entry point
// is called and gives the memory back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fake_module_host.h"
#include "loader/module_loader.h"
#include "loader_test_image.h"

namespace orvanix::test {
namespace {

using namespace pe_layout;
using Mutation = std::function<void(Bytes&)>;

// Loads the bytes as the sample's DLL would be loaded; whether it loaded, with
// the host's view checked against that.
bool loadsCleanly(const Bytes& bytes, const char* name) {
    // A fresh loader and host for each call, with the sample's host library registered and the
    // preferred base free, so cases cannot leak state into one another.
    SampleLoad load;
    const FakeModuleHost& host = load.host;
    const bool loaded = load.loader.load(bytes);
    // Exactly one wished address means every case got as far as reserving memory. The next line
    // then shows that a failed load released that memory again.
    EXPECT_EQ(host.wishedAddresses.size(), 1u) << name;
    EXPECT_EQ(host.liveRegions(), loaded ? 1u : 0u) << name;
    EXPECT_EQ(load.loader.base() != 0, loaded) << name;
    if (!loaded) {
        EXPECT_TRUE(host.entryCalls.empty()) << name;
    }
    return loaded;
}

TEST(ModuleLoaderSections, EntryPointMustLieInBytesCopiedFromASection) {
    struct Case {
        const char* name;
        bool dll;
        Mutation mutate;
        bool loads;
    };
    // The tail section at kTailRva gives the image a second section, far above the main one.
    const SampleImage sample = makeSampleImage(true, true);
    // mainRaw is the main section's raw size from the section table. mainEnd is the RVA just past
    // the last byte copied into memory.
    const std::uint32_t mainRaw = getU32(sample.image.bytes, sectionRawSize(0));
    const std::uint32_t mainEnd = kMainSectionRva + mainRaw;
    // Several cases need mainEnd and kTailRva - 0x100 to lie in no section. That holds only if at
    // least a page separates the main section's data from the tail.
    ASSERT_LT(mainEnd + 0x1000, SampleImage::kTailRva);
    auto entryAt = [](std::uint32_t rva) {
        return [=](Bytes& b) { putU32(b, kAddressOfEntryPoint, rva); };
    };
    const std::vector<Case> cases = {
        {"as built", true, [](Bytes&) {}, true},
        {"at a section's first byte", true, entryAt(kMainSectionRva), true},
        {"at the last byte copied", true, entryAt(mainEnd - 1), true},
        {"in the last section", true, entryAt(SampleImage::kTailRva + 0x10), true},
        {"right after the bytes copied", true, entryAt(mainEnd), false},
        {"in the headers", true, entryAt(0x10), false},
        {"between two sections", true, entryAt(SampleImage::kTailRva - 0x100), false},
        {"in a section's zero-filled tail", true,
         [=](Bytes& b) {
             // Raising the virtual size makes the section cover mainEnd + 0x10. That address lies
             // past the section's raw data, in memory that is only zero-filled, so the entry point
             // there is refused.
             putU32(b, sectionVirtualSize(0), 0x5000);
             putU32(b, kAddressOfEntryPoint, mainEnd + 0x10);
         },
         false},
        {"first section at address 0: nothing copied", true,
         [](Bytes& b) { putU32(b, sectionVirtualAddress(0), 0); }, false},
        {"later section at address 0: the first still copied", true,
         [](Bytes& b) { putU32(b, sectionVirtualAddress(1), 0); }, true},
        {"not a DLL, entry in zero-filled memory", false, entryAt(mainEnd), false},
    };
    for (const auto& c : cases) {
        // Each case rebuilds the image with its own DLL flag. The last case shows that a misplaced
        // entry point fails the load even when the image is not a DLL.
        Bytes bytes = makeSampleImage(c.dll, true).image.bytes;
        c.mutate(bytes);
        EXPECT_EQ(loadsCleanly(bytes, c.name), c.loads) << c.name;
    }
}

TEST(ModuleLoaderSections, OverlappingSectionsFailTheLoad) {
    struct Case {
        const char* name;
        Mutation mutate;
        bool loads;
    };
    // Two one-page sections at 0x4000 and 0x6000, with distinct fill bytes, leave a free page at
    // 0x5000. "adjacent" moves the second section into that page.
    const Bytes first(0x1000, std::byte{0x11});
    const Bytes second(0x1000, std::byte{0x22});
    PeImageBuilder builder;
    // The value lands in the main section, index 0, so index 1 is the section at 0x4000 and index
    // 2 the one at 0x6000.
    builder.addU32(1);
    builder.addSection(0x4000, first);
    builder.addSection(0x6000, second);
    const PeImage image = builder.build();
    auto sectionAt = [](std::size_t index, std::uint32_t rva) {
        return [=](Bytes& b) { putU32(b, sectionVirtualAddress(index), rva); };
    };
    const std::vector<Case> cases = {
        {"apart", [](Bytes&) {}, true},
        {"adjacent", sectionAt(2, 0x5000), true},
        {"two sections at one address", sectionAt(2, 0x4000), false},
        {"starting inside another", sectionAt(2, 0x4800), false},
        {"virtual size reaching into the next",
         [](Bytes& b) { putU32(b, sectionVirtualSize(1), 0x2001); }, false},
        {"lower in memory, later in the table, reaching into another", sectionAt(2, 0x3800), false},
        {"inside the first section", sectionAt(2, 0x1000), false},
        {"an empty section inside another",
         [](Bytes& b) {
             // With zero virtual and raw size the section covers no bytes, so placing it at 0x4800
             // overlaps nothing.
             putU32(b, sectionVirtualAddress(2), 0x4800);
             putU32(b, sectionVirtualSize(2), 0);
             putU32(b, sectionRawSize(2), 0);
         },
         true},
        {"overlapping only after a section at address 0, so never copied",
         [](Bytes& b) {
             // Section 1 at address 0 ends the copying. Section 2 at 0x1000 would overlap the main
             // section, as "inside the first section" shows, but it is never copied, so the load
             // succeeds.
             putU32(b, sectionVirtualAddress(1), 0);
             putU32(b, sectionVirtualAddress(2), 0x1000);
         },
         true},
    };
    for (const auto& c : cases) {
        Bytes bytes = image.bytes;
        c.mutate(bytes);
        EXPECT_EQ(loadsCleanly(bytes, c.name), c.loads) << c.name;
    }
}

}  // namespace
}  // namespace orvanix::test
