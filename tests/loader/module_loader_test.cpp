/*
 * Tests ModuleLoader against FakeModuleHost, which records the addresses asked for, live regions,
 * releases and entry-point calls. The tests cover header parsing and the image size computed from
 * it, and mapping of headers and sections with the rest zero-filled. They also cover relocation by
 * the distance from the preferred base, import binding from the host's library table, and export
 * lookup by exact name. The DLL entry point is called with attach after a load and detach on free,
 * and an attach that is refused or cannot run undoes the load. Copies of a loader share one image,
 * which is freed once and not by destruction.
 */
#include "loader/module_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_module_host.h"
#include "loader_test_image.h"

namespace orvanix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a fresh host with the sample's host library, a loader over that host, and the
// default sample: a DLL without a tail.
class ModuleLoaderTest : public ::testing::Test {
protected:
    ModuleLoaderTest() { addSampleHostLibrary(host.libraries); }

    FakeModuleHost host;
    ModuleLoader loader{host};
    SampleImage sample = makeSampleImage();
};

// Rounds up to a multiple of any alignment, not only powers of two: 5 to 3 gives 6. The result is
// 64-bit, so 0xFFFFFFFF rounds to 0x100000000 without wrapping, and alignment 0 gives 0.
TEST(ModuleLoaderAlignUp, GivesTheSmallestMultipleNotBelow) {
    struct Case {
        std::uint64_t value, alignment, expected;
    };
    const std::vector<Case> cases = {
        {0, 0x1000, 0},
        {1, 0x1000, 0x1000},
        {0x1000, 0x1000, 0x1000},
        {0x1001, 0x1000, 0x2000},
        {5, 3, 6},
        {6, 3, 6},
        {7, 1, 7},
        {0xFFFFFFFF, 0x1000, 0x100000000},
        {7, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModuleLoader::alignUp(c.value, c.alignment), c.expected)
            << c.value << " to " << c.alignment;
    }
}

// As built, the headers take one page and the main section's 0x1800 bytes at 0x1000 round to
// 0x2000. The larger of the virtual and raw sizes counts, so a virtual size of 0x3000 ends the
// image at 0x4000.
TEST_F(ModuleLoaderTest, ImageSizeCoversHeadersAndEverySectionAligned) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> mutate;
        std::uint64_t expected;
    };
    using namespace pe_layout;
    const std::vector<Case> cases = {
        {"as built", [](Bytes&) {}, 0x1000 + 0x2000},
        {"headers only", [](Bytes& b) { putU16(b, kNumberOfSections, 0); }, 0x1000},
        {"virtual size larger than the raw data",
         [](Bytes& b) { putU32(b, sectionVirtualSize(0), 0x3000); }, 0x4000},
        {"raw data larger than the virtual size",
         [](Bytes& b) { putU32(b, sectionVirtualSize(0), 0x10); }, 0x1000 + 0x2000},
        {"section far up", [](Bytes& b) { putU32(b, sectionVirtualAddress(0), 0x80000); },
         0x80000 + 0x2000},
        {"headers larger than one page",
         [](Bytes& b) {
             // 0x1801 header bytes round up to 0x2000. With no sections, the headers alone set the
             // size.
             putU32(b, kSizeOfHeaders, 0x1801);
             putU16(b, kNumberOfSections, 0);
         },
         0x2000},
    };
    PeImageBuilder builder;
    builder.addBytes(Bytes(0x1800, std::byte{1}));
    const PeImage image = builder.build();
    for (const auto& c : cases) {
        Bytes bytes = image.bytes;
        c.mutate(bytes);
        // Only parseHeaders runs, so computeImageSize works from parsed headers without any memory
        // being reserved.
        ASSERT_TRUE(loader.parseHeaders(bytes)) << c.name;
        EXPECT_EQ(loader.computeImageSize(), c.expected) << c.name;
    }
}

// Bytes that are not a mappable PE32 image: parseHeaders and load fail, and load
// reserves no memory.
TEST_F(ModuleLoaderTest, RejectsBadHeadersWithoutReservingMemory) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> mutate;
    };
    using namespace pe_layout;
    const std::vector<Case> cases = {
        {"no bytes", [](Bytes& b) { b.clear(); }},
        {"shorter than the DOS header", [](Bytes& b) { b.resize(kDosHeaderSize - 1); }},
        {"no MZ", [](Bytes& b) { b[1] = std::byte{'X'}; }},
        {"NT headers run past the end",
         [](Bytes& b) {
             // Places the NT headers so that they end one byte past the buffer.
             putU32(b, kNewHeaderOffset, static_cast<std::uint32_t>(b.size() - kNtHeadersSize + 1));
         }},
        {"negative e_lfanew", [](Bytes& b) { putU32(b, kNewHeaderOffset, 0xFFFFFF00); }},
        {"e_lfanew far beyond the end", [](Bytes& b) { putU32(b, kNewHeaderOffset, 0x7FFFFFFF); }},
        {"no PE signature", [](Bytes& b) { b[kNt] = std::byte{'X'}; }},
        {"PE without its zero bytes", [](Bytes& b) { b[kNt + 2] = std::byte{1}; }},
        {"optional header of PE32+ size", [](Bytes& b) { putU16(b, kSizeOfOptionalHeader, 240); }},
        {"no executable-image flag", [](Bytes& b) { putU16(b, kCharacteristics, 0x2100); }},
        {"raw data past the end",
         [](Bytes& b) {
             // One byte more raw data than remains after the section's raw pointer.
             putU32(b, sectionRawSize(0),
                    static_cast<std::uint32_t>(b.size()) - getU32(b, sectionRawPointer(0)) + 1);
         }},
        {"raw data offset plus size wraps",
         [](Bytes& b) {
             // 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits, so the end has to be checked without
             // wrapping.
             putU32(b, sectionRawPointer(0), 0xFFFFFF00);
             putU32(b, sectionRawSize(0), 0x200);
         }},
        {"section table runs past the end", [](Bytes& b) { putU16(b, kNumberOfSections, 0xFFFF); }},
        {"section alignment 0", [](Bytes& b) { putU32(b, kSectionAlignment, 0); }},
        {"section alignment not a power of two",
         [](Bytes& b) { putU32(b, kSectionAlignment, 0x1800); }},
        {"image larger than the limit",
         [](Bytes& b) { putU32(b, sectionVirtualSize(0), 0x10000000); }},
        {"section address plus size at the 32-bit edge",
         [](Bytes& b) {
             // 0xFFFFF000 + 0xFFFFFFFF does not fit in 32 bits.
             putU32(b, sectionVirtualAddress(0), 0xFFFFF000);
             putU32(b, sectionVirtualSize(0), 0xFFFFFFFF);
         }},
        {"headers longer than the bytes",
         [](Bytes& b) { putU32(b, kSizeOfHeaders, static_cast<std::uint32_t>(b.size() + 1)); }},
    };
    // Every case fails both parseHeaders and load and leaves base 0.
    for (const auto& c : cases) {
        Bytes bytes = sample.image.bytes;
        c.mutate(bytes);
        EXPECT_FALSE(loader.parseHeaders(bytes)) << c.name;
        EXPECT_FALSE(loader.load(bytes)) << c.name;
        EXPECT_EQ(loader.base(), 0u) << c.name;
    }
    // No case asked the host for an address, so headers are rejected before any memory is
    // reserved.
    EXPECT_THAT(host.wishedAddresses, IsEmpty());
}

TEST_F(ModuleLoaderTest, ParsesTheHeaderCopies) {
    ASSERT_TRUE(loader.parseHeaders(sample.image.bytes));
    // The loader keeps its own copies of the parsed headers. e_lfanew comes out as the builder's
    // NT header offset.
    EXPECT_EQ(loader.dosHeader().newHeaderOffset, static_cast<std::int32_t>(pe_layout::kNt));
    EXPECT_EQ(loader.ntHeaders().optionalHeader.imageBase, PeImageBuilder::kDefaultImageBase);
    EXPECT_EQ(loader.ntHeaders().optionalHeader.addressOfEntryPoint, sample.entryRva);
    ASSERT_EQ(loader.sectionHeaders().size(), 1u);
    EXPECT_EQ(loader.sectionHeaders()[0].virtualAddress, pe_layout::kMainSectionRva);
    EXPECT_EQ(loader.computeImageSize(), sample.image.imageSize);
}

// At the preferred base the relocations are walked with delta 0 and change
// nothing; elsewhere every relocated slot moves with the image.
TEST_F(ModuleLoaderTest, RelocatesByTheDistanceFromThePreferredBase) {
    // A fresh host and loader for each base state, because a loader holds one image at a time.
    for (const bool baseTaken : {false, true}) {
        SCOPED_TRACE(baseTaken ? "preferred base taken" : "preferred base free");
        FakeModuleHost freshHost;
        addSampleHostLibrary(freshHost.libraries);
        freshHost.wishedAddressTaken = baseTaken;
        ModuleLoader fresh(freshHost);

        ASSERT_TRUE(fresh.load(sample.image.bytes));
        // The loader asks only once, for the preferred base; when that is taken, the host picks
        // the address.
        EXPECT_THAT(freshHost.wishedAddresses, ElementsAre(PeImageBuilder::kDefaultImageBase));
        if (baseTaken) {
            EXPECT_NE(fresh.base(), PeImageBuilder::kDefaultImageBase);
        } else {
            EXPECT_EQ(fresh.base(), PeImageBuilder::kDefaultImageBase);
        }
        // Slots are 4 bytes, so the expected address is truncated to 32 bits.
        const auto valueAddress = static_cast<std::uint32_t>(fresh.base() + sample.valueRva);
        EXPECT_EQ(mappedU32(fresh, sample.nearSlotRva), valueAddress);
        EXPECT_EQ(mappedU32(fresh, sample.farSlotRva), valueAddress);
        EXPECT_EQ(mappedU32(fresh, sample.valueRva), SampleImage::kValue);
        // Freed so that the host's memory is given back before the next iteration.
        fresh.free();
    }
}

// The section at 0x4000 holds 0x200 bytes and rounds up to end the image at 0x5000. The value
// fills 0x1000 to 0x1004, so everything from 0x1004 to 0x4000 and from 0x4200 to the end must be
// zero.
TEST_F(ModuleLoaderTest, MapsHeadersAndSectionsAndZeroFillsTheRest) {
    const Bytes tail(0x200, std::byte{0xAB});
    PeImageBuilder builder;
    const std::uint32_t value = builder.addU32(0x55667788);
    builder.addSection(0x4000, tail);
    const PeImage image = builder.build();

    ASSERT_TRUE(loader.load(image.bytes));
    EXPECT_EQ(loader.base(), PeImageBuilder::kDefaultImageBase);
    const auto mapped = mappedBytes(loader, image.imageSize);
    ASSERT_EQ(image.imageSize, 0x5000u);
    EXPECT_TRUE(
        std::equal(mapped.begin(), mapped.begin() + pe_layout::kHeadersSize, image.bytes.begin()));
    EXPECT_EQ(mappedU32(loader, value), 0x55667788u);
    EXPECT_TRUE(std::all_of(mapped.begin() + 0x1004, mapped.begin() + 0x4000,
                            [](std::byte b) { return b == std::byte{0}; }));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), mapped.begin() + 0x4000));
    EXPECT_TRUE(std::all_of(mapped.begin() + 0x4200, mapped.end(),
                            [](std::byte b) { return b == std::byte{0}; }));
}

TEST_F(ModuleLoaderTest, SectionAtAddressZeroEndsTheCopying) {
    PeImageBuilder builder;
    builder.addU32(1);
    builder.addSection(0x3000, Bytes(0x10, std::byte{0x11}));
    builder.addSection(0x5000, Bytes(0x10, std::byte{0x22}));
    Bytes bytes = builder.build().bytes;
    // Section 1, at 0x3000, now has address 0. The copying stops there, so neither it nor section
    // 2 at 0x5000 is written, yet the load succeeds.
    putU32(bytes, pe_layout::sectionVirtualAddress(1), 0);

    ASSERT_TRUE(loader.load(bytes));
    const auto mapped = mappedBytes(loader, 0x6000);
    EXPECT_EQ(mapped[0x5000], std::byte{0});
    EXPECT_EQ(mapped[0x3000], std::byte{0});
}

TEST_F(ModuleLoaderTest, FillsTheImportAddressTableFromTheHostLibraries) {
    ASSERT_TRUE(loader.load(sample.image.bytes));
    // One slot is bound by name and one by ordinal, although the second descriptor spells the
    // library in lower case.
    EXPECT_EQ(mappedU32(loader, sample.image.importSlots[sample.addImport]), kHostAddAddress);
    EXPECT_EQ(mappedU32(loader, sample.image.importSlots[sample.scaleImport]), kHostScaleAddress);
}

// The cases use the wrong function name, a name in another case, ordinal 8 where 7 is imported, no
// registered library, and an address too wide for a 4-byte slot.
TEST(ModuleLoaderImports, MissingImportsFailTheLoadAndGiveTheMemoryBack) {
    struct Case {
        const char* name;
        std::vector<HostFunction> functions;
        bool addressTooWide = false;
    };
    const std::vector<Case> cases = {
        {"function name missing", {{"HostSub", 0, kHostAddAddress}, {"", 7, kHostScaleAddress}}},
        {"name differs in case", {{"hostadd", 0, kHostAddAddress}, {"", 7, kHostScaleAddress}}},
        {"ordinal missing", {{"HostAdd", 0, kHostAddAddress}, {"", 8, kHostScaleAddress}}},
        {"library missing", {}},
        {"address wider than a slot", {}, true},
    };
    const SampleImage sample = makeSampleImage();
    for (const auto& c : cases) {
        // Skipped where uintptr_t has 32 bits, since no address there can be too wide for a slot.
        if (c.addressTooWide && sizeof(std::uintptr_t) <= 4) continue;
        FakeModuleHost host;
        if (c.addressTooWide) {
            // 1 << 32 needs 33 bits, so it cannot be written into a 4-byte slot.
            const auto wide = static_cast<std::uintptr_t>(std::uint64_t{1} << 32);
            host.libraries.addFunctions("HOSTLIB.DLL",
                                        {{"HostAdd", 0, wide}, {"", 7, kHostScaleAddress}});
        } else if (!c.functions.empty()) {
            host.libraries.addFunctions("HOSTLIB.DLL", c.functions);
        }
        ModuleLoader loader(host);
        // Each failure reserves memory once, gives it back, leaves base 0 and calls no entry
        // point.
        EXPECT_FALSE(loader.load(sample.image.bytes)) << c.name;
        EXPECT_EQ(loader.base(), 0u) << c.name;
        EXPECT_EQ(host.wishedAddresses.size(), 1u) << c.name;
        EXPECT_EQ(host.liveRegions(), 0u) << c.name;
        EXPECT_THAT(host.entryCalls, IsEmpty()) << c.name;
    }
}

TEST(ModuleLoaderEntryPoint, AttachDecidesTheLoad) {
    struct Case {
        const char* name;
        bool dll;
        std::optional<std::uint32_t> entryRva;  // none: the sample's
        std::vector<EntryResult> answers;
        bool loads;
        std::vector<std::uint32_t> reasons;
    };
    const std::vector<Case> cases = {
        {"DLL accepting attach", true, {}, {EntryResult::accepted}, true, {kProcessAttach}},
        {"DLL refusing attach",
         true,
         {},
         {EntryResult::rejected},
         false,
         {kProcessAttach, kProcessDetach}},
        {"host cannot run the code", true, {}, {EntryResult::notCalled}, false, {kProcessAttach}},
        {"not a DLL", false, {}, {}, true, {}},
        {"DLL without an entry point", true, 0, {}, true, {}},
        {"entry point outside the image", true, 0x7FFF0000, {}, false, {}},
    };
    for (const auto& c : cases) {
        const SampleImage sample = makeSampleImage(c.dll);
        Bytes bytes = sample.image.bytes;
        if (c.entryRva) putU32(bytes, pe_layout::kAddressOfEntryPoint, *c.entryRva);
        FakeModuleHost host;
        addSampleHostLibrary(host.libraries);
        // The host answers successive entry calls from this queue.
        host.entryResults.assign(c.answers.begin(), c.answers.end());
        ModuleLoader loader(host);

        // A refused attach is followed by detach before the load fails. notCalled fails without
        // detach. A non-DLL, or a DLL with entry RVA 0, loads without any call. An entry outside
        // the image fails with no call.
        EXPECT_EQ(loader.load(bytes), c.loads) << c.name;
        EXPECT_EQ(host.entryReasons(), c.reasons) << c.name;
        EXPECT_EQ(host.liveRegions(), c.loads ? 1u : 0u) << c.name;
        // Every call passes 0 as instance and reserved and goes to the same entry address.
        for (const auto& call : host.entryCalls) {
            EXPECT_EQ(call.instance, 0u) << c.name;
            EXPECT_EQ(call.reserved, 0u) << c.name;
            EXPECT_EQ(call.entry, host.entryCalls.front().entry) << c.name;
        }
        if (c.loads && !host.entryCalls.empty()) {
            // The entry address is the loaded base plus the entry RVA.
            EXPECT_EQ(host.entryCalls.front().entry, loader.base() + sample.entryRva) << c.name;
        }
    }
}

// free calls detach at the same entry, gives the memory back and resets base, entry point and
// exports. A second free does nothing and releases nothing, and the loader can then take a new
// image.
TEST_F(ModuleLoaderTest, FreeDetachesAndGivesTheMemoryBack) {
    ASSERT_TRUE(loader.load(sample.image.bytes));
    const std::uintptr_t entry = loader.entryPoint();
    EXPECT_EQ(entry, loader.base() + sample.entryRva);

    loader.free();
    EXPECT_EQ(host.entryReasons(), (std::vector<std::uint32_t>{kProcessAttach, kProcessDetach}));
    EXPECT_EQ(host.entryCalls.back().entry, entry);
    EXPECT_EQ(host.liveRegions(), 0u);
    EXPECT_EQ(loader.base(), 0u);
    EXPECT_EQ(loader.entryPoint(), 0u);
    EXPECT_EQ(loader.exportAddress("Sample_Value"), 0u);

    loader.free();  // nothing loaded: nothing happens
    EXPECT_EQ(host.entryCalls.size(), 2u);
    EXPECT_EQ(host.strayReleases, 0u);

    // Empty again, the loader takes a new image.
    EXPECT_TRUE(loader.load(sample.image.bytes));
}

// A second load while one is loaded returns false without reserving memory or calling an entry
// point. The headers stay the first image's, still flagged as a DLL, although the second image is
// not.
TEST_F(ModuleLoaderTest, SecondLoadWhileLoadedChangesNothing) {
    ASSERT_TRUE(loader.load(sample.image.bytes));
    const std::uintptr_t base = loader.base();
    const SampleImage other = makeSampleImage(false);

    EXPECT_FALSE(loader.load(other.image.bytes));
    EXPECT_EQ(loader.base(), base);
    EXPECT_EQ(host.wishedAddresses.size(), 1u);
    EXPECT_EQ(host.entryCalls.size(), 1u);
    EXPECT_NE(loader.ntHeaders().fileHeader.characteristics & kDllImage, 0);
}

// Only the exact name matches. Case changes, a prefix, a longer name and the empty name all give
// 0. The 13-character string with a trailing zero byte also fails, so the full length is compared.
TEST_F(ModuleLoaderTest, FindsExportsByExactName) {
    EXPECT_EQ(loader.exportAddress("Sample_Value"), 0u);  // nothing loaded
    ASSERT_TRUE(loader.load(sample.image.bytes));
    struct Case {
        std::string name;
        std::uint32_t rva;  // 0: not found
    };
    const std::vector<Case> cases = {
        {"Sample_Value", sample.valueRva},
        {"Sample_Entry", sample.entryRva},
        {"sample_value", 0},
        {"SAMPLE_VALUE", 0},
        {"Sample_Valu", 0},
        {"Sample_ValueX", 0},
        {std::string("Sample_Value\0", 13), 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loader.exportAddress(c.name), c.rva ? loader.base() + c.rva : 0u) << c.name;
    }
}

// The built image has text but no export directory, so no lookup finds anything.
TEST_F(ModuleLoaderTest, ImageWithoutExportsExportsNothing) {
    PeImageBuilder builder;
    builder.addText("Sample_Value");
    ASSERT_TRUE(loader.load(builder.build().bytes));
    EXPECT_EQ(loader.exportAddress("Sample_Value"), 0u);
}

// After a copy, free through either loader clears both. Detach runs once and the memory is
// released once, with no stray release.
TEST_F(ModuleLoaderTest, CopiesShareTheImageAndFreeItOnce) {
    ASSERT_TRUE(loader.load(sample.image.bytes));
    ModuleLoader copy = loader;
    EXPECT_EQ(copy.base(), loader.base());
    EXPECT_EQ(copy.exportAddress("Sample_Value"), loader.exportAddress("Sample_Value"));

    copy.free();
    EXPECT_EQ(loader.base(), 0u);
    EXPECT_EQ(loader.exportAddress("Sample_Value"), 0u);
    loader.free();
    EXPECT_EQ(host.entryReasons(), (std::vector<std::uint32_t>{kProcessAttach, kProcessDetach}));
    EXPECT_EQ(host.liveRegions(), 0u);
    EXPECT_EQ(host.strayReleases, 0u);
}

// Destroying both loaders neither detaches nor unmaps: the region stays live and the host saw only
// attach.
TEST_F(ModuleLoaderTest, DestroyingTheLoadersLeavesTheImageMapped) {
    {
        ModuleLoader first(host);
        ASSERT_TRUE(first.load(sample.image.bytes));
        const ModuleLoader second = first;
    }
    EXPECT_EQ(host.liveRegions(), 1u);
    EXPECT_EQ(host.entryReasons(), std::vector<std::uint32_t>{kProcessAttach});
}

}  // namespace
}  // namespace orvanix::test
