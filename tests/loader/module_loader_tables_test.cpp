// Images whose import, relocation and export tables point where they must not:
// the loader stays inside the image and fails or skips as each table allows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fake_module_host.h"
#include "loader/module_loader.h"
#include "loader_test_image.h"

namespace orvanix::test {
namespace {

using Mutation = std::function<void(const SampleImage&, Bytes&)>;

// An RVA far beyond kEnd, used to point a field outside the image.
constexpr std::uint32_t kFarAway = 0x7FFFFFF0;
// The end of the sample image built with its tail. The tail's last bytes are the first export's
// name with no zero byte, so fields pointed just below kEnd find data that is cut off by the image
// end.
constexpr std::uint32_t kEnd = SampleImage::kTailEnd;

// The file offset of the byte the loader reads at rva + field, so a test can patch a structure in
// the file as the loader will see it once mapped.
std::size_t at(const SampleImage& s, std::uint32_t rva, std::uint32_t field = 0) {
    return s.image.fileOffset(rva + field);
}

TEST(ModuleLoaderTables, BadImportTablesFailTheLoadAndGiveTheMemoryBack) {
    struct Case {
        const char* name;
        Mutation mutate;
    };
    using pe_layout::directory;
    // The file offset of the import entry in the data directory. Writing there moves the whole
    // import table.
    const auto importDirectory = directory(DataDirectory::imports);
    const std::vector<Case> cases = {
        {"directory outside the image",
         [=](const SampleImage&, Bytes& b) { putU32(b, importDirectory, kFarAway); }},
        {"descriptor runs past the image end",
         [=](const SampleImage&, Bytes& b) { putU32(b, importDirectory, kEnd - 10); }},
        {"library name outside the image",
         [](const SampleImage& s, Bytes& b) {
             // Offset 12 of an import descriptor holds the RVA of the library name.
             putU32(b, at(s, s.image.importDirectory, 12), kFarAway);
         }},
        {"library name without its zero byte",
         [](const SampleImage& s, Bytes& b) {
             // The name then starts at the image's last four bytes, which hold no zero byte.
             putU32(b, at(s, s.image.importDirectory, 12), kEnd - 4);
         }},
        {"address table runs past the image end",
         [](const SampleImage& s, Bytes& b) {
             // Offset 16 holds the address table's RVA. At kEnd - 2 not even one 4-byte slot fits.
             putU32(b, at(s, s.image.importDirectory, 16), kEnd - 2);
         }},
        {"address table without its zero entry",
         [](const SampleImage& s, Bytes& b) {
             // Every 4-byte entry from the tail's start up to kEnd is nonzero, so the table has no
             // zero entry to end it before the image end.
             putU32(b, at(s, s.image.importDirectory, 16), SampleImage::kTailRva);
         }},
        {"hint-and-name record outside the image",
         [](const SampleImage& s, Bytes& b) {
             // Before binding, the slot for HostAdd holds the RVA of its hint-and-name record.
             // This redirects it.
             putU32(b, at(s, s.image.importSlots[s.addImport]), kFarAway);
         }},
        {"function name without its zero byte",
         [](const SampleImage& s, Bytes& b) {
             // A record at kEnd - 6 has its 2-byte hint at 0x8FFA and its name in the last four
             // bytes, with no zero byte.
             putU32(b, at(s, s.image.importSlots[s.addImport]), kEnd - 6);
         }},
        {"mapped headers end before the PE signature",
         [](const SampleImage&, Bytes& b) { putU32(b, pe_layout::kSizeOfHeaders, 0x80); }},
    };
    // Built with the tail so the cases above find the non-terminated bytes right below kEnd. The
    // last case shrinks the headers to 0x80 bytes, which end before the PE signature.
    const SampleImage sample = makeSampleImage(true, true);
    for (const auto& c : cases) {
        Bytes bytes = sample.image.bytes;
        c.mutate(sample, bytes);
        FakeModuleHost host;
        addSampleHostLibrary(host.libraries);
        ModuleLoader loader(host);
        // Every case reserves memory once, then fails, gives the memory back and calls no entry
        // point. Import and header checks that fail here do so only after mapping has begun.
        EXPECT_FALSE(loader.load(bytes)) << c.name;
        EXPECT_EQ(host.wishedAddresses.size(), 1u) << c.name;
        EXPECT_EQ(host.liveRegions(), 0u) << c.name;
        EXPECT_TRUE(host.entryCalls.empty()) << c.name;
    }
}

// Where the sample's relocation blocks are: each holds one slot entry and a
// padding entry, 12 bytes.
std::size_t relocationBlock(const SampleImage& s, std::uint32_t index, std::uint32_t field) {
    // Each block is 12 bytes: the page RVA at field 0, the block size at 4, the slot entry at 8
    // and a padding entry at 10. Block 1 starts at byte 12.
    return at(s, s.image.relocationDirectory, 12 * index + field);
}

// The preferred base is taken, so an applied relocation changes its slot.
TEST(ModuleLoaderTables, RelocationWalkEndsAtPageZeroOrTheDirectoryEnd) {
    struct Case {
        const char* name;
        Mutation mutate;
        bool nearApplied;
        bool farApplied;
    };
    // relocations is the data directory entry's offset; its size field is at relocations + 4.
    const auto relocations = pe_layout::directory(DataDirectory::baseRelocations);
    const std::vector<Case> cases = {
        {"as built", [](const SampleImage&, Bytes&) {}, true, true},
        {"directory ending after the first block",
         [=](const SampleImage&, Bytes& b) { putU32(b, relocations + 4, 12); }, true, false},
        {"second block at page 0",
         [](const SampleImage& s, Bytes& b) { putU32(b, relocationBlock(s, 1, 0), 0); }, true,
         false},
        {"first block at page 0, whatever its size",
         [](const SampleImage& s, Bytes& b) {
             // Page 0 ends the walk before the size is checked. A size of 3 fails the load in a
             // later block, as the next test shows, but here the load succeeds and applies
             // nothing.
             putU32(b, relocationBlock(s, 0, 0), 0);
             putU32(b, relocationBlock(s, 0, 4), 3);
         },
         false, false},
        {"entries of other types are skipped",
         [](const SampleImage& s, Bytes& b) {
             // An entry's top four bits give its type. 0xA replaces the near slot's type and keeps
             // its page offset, so only the far slot is moved.
             putU16(b, relocationBlock(s, 0, 8),
                    static_cast<std::uint16_t>(0xA000 | (s.nearSlotRva & 0xFFF)));
         },
         false, true},
    };
    const SampleImage sample = makeSampleImage(true, true);
    for (const auto& c : cases) {
        Bytes bytes = sample.image.bytes;
        c.mutate(sample, bytes);
        // The preferred base is taken, so the delta is nonzero and each applied relocation is
        // visible in its slot.
        SampleLoad load(true);
        const ModuleLoader& loader = load.loader;
        ASSERT_TRUE(load.loader.load(bytes)) << c.name;
        // preferred is the address the builder wrote into each slot. moved is the address the slot
        // holds once relocated.
        const std::uint32_t preferred = PeImageBuilder::kDefaultImageBase + sample.valueRva;
        const auto moved = static_cast<std::uint32_t>(loader.base() + sample.valueRva);
        // Guards the test itself: with equal values, applied and skipped relocations could not be
        // told apart.
        ASSERT_NE(moved, preferred);
        EXPECT_EQ(mappedU32(loader, sample.nearSlotRva), c.nearApplied ? moved : preferred)
            << c.name;
        EXPECT_EQ(mappedU32(loader, sample.farSlotRva), c.farApplied ? moved : preferred) << c.name;
        // The tail's last bytes lie right below the image end and stay as they were.
        EXPECT_EQ(mappedU32(loader, kEnd - 4), getU32(bytes, bytes.size() - 4)) << c.name;
    }
}

// A table that cannot be applied whole leaves an image whose addresses point
// partly into its preferred place, which may belong to someone else: the load
// fails, also at the preferred base where every slot would be left unchanged.
TEST(ModuleLoaderTables, DamagedRelocationTablesFailTheLoadWhateverTheDelta) {
    struct Case {
        const char* name;
        Mutation mutate;
    };
    const auto relocations = pe_layout::directory(DataDirectory::baseRelocations);
    // Patches block 0's size. Sizes 0 and 4 are shorter than the 8-byte header. 11 is odd, and 10
    // is not a multiple of 4; the loader refuses both.
    auto blockSize = [](std::uint32_t size) -> Mutation {
        return [=](const SampleImage& s, Bytes& b) { putU32(b, relocationBlock(s, 0, 4), size); };
    };
    const std::vector<Case> cases = {
        {"block size 0", blockSize(0)},
        {"block size 4", blockSize(4)},
        {"block size 11", blockSize(11)},
        {"block size 10, even but not a multiple of 4", blockSize(10)},
        {"block reaching past the image end", blockSize(0x00100000)},
        {"second block running past the directory",
         [](const SampleImage& s, Bytes& b) { putU32(b, relocationBlock(s, 1, 4), 0x100); }},
        {"directory ending inside a block header",
         [=](const SampleImage&, Bytes& b) { putU32(b, relocations + 4, 16); }},
        {"directory outside the image",
         [=](const SampleImage&, Bytes& b) { putU32(b, relocations, kFarAway); }},
        {"directory starting at the image end",
         [=](const SampleImage&, Bytes& b) { putU32(b, relocations, kEnd); }},
        {"directory straddling the image end",
         [=](const SampleImage&, Bytes& b) { putU32(b, relocations + 4, 0xFFFFFFFF); }},
        {"page outside the image",
         [](const SampleImage& s, Bytes& b) { putU32(b, relocationBlock(s, 0, 0), 0x7FFFF000); }},
        {"page at the image end",
         [](const SampleImage& s, Bytes& b) {
             // Block 1's page is kEnd itself, and its entry is type 3 at offset 0, so the slot
             // starts at the image end.
             putU32(b, relocationBlock(s, 1, 0), kEnd);
             putU16(b, relocationBlock(s, 1, 8), 0x3000);
         }},
        {"slot straddling the image end",
         [](const SampleImage& s, Bytes& b) {
             // Page 0x8000 plus offset 0xFFE puts a 4-byte slot at 0x8FFE to 0x9002, two bytes
             // past kEnd.
             putU32(b, relocationBlock(s, 0, 0), kEnd - 0x1000);
             putU16(b, relocationBlock(s, 0, 8), 0x3FFE);
         }},
    };
    const SampleImage sample = makeSampleImage(true, true);
    // Both deltas are tried. The damaged table must fail the load even at delta 0, where no slot
    // would change.
    for (const bool baseTaken : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(baseTaken ? "preferred base taken" : "preferred base free");
            Bytes bytes = sample.image.bytes;
            c.mutate(sample, bytes);
            SampleLoad load(baseTaken);
            // Each failure leaves base 0, reserves memory exactly once, frees it and calls no
            // entry point.
            EXPECT_FALSE(load.loader.load(bytes)) << c.name;
            EXPECT_EQ(load.loader.base(), 0u) << c.name;
            EXPECT_EQ(load.host.wishedAddresses.size(), 1u) << c.name;
            EXPECT_EQ(load.host.liveRegions(), 0u) << c.name;
            EXPECT_TRUE(load.host.entryCalls.empty()) << c.name;
        }
    }
}

TEST(ModuleLoaderTables, BadExportTablesFindNothing) {
    struct Case {
        const char* name;
        Mutation mutate;
        bool found = false;
    };
    using pe_layout::directory;
    const auto exportDirectory = directory(DataDirectory::exports);
    // Byte offset within the export directory. Per the PE export directory layout, 20 is the
    // function count, 24 the name count, 28 the function table, 32 the name table and 36 the
    // name-ordinal table.
    auto field = [](const SampleImage& s, std::uint32_t offset) {
        return at(s, s.image.exportDirectory, offset);
    };
    // The file offset of the array whose RVA is stored at that directory offset, so its first
    // element can be patched.
    auto table = [=](const SampleImage& s, const Bytes& b, std::uint32_t offset) {
        return s.image.fileOffset(getU32(b, field(s, offset)));
    };
    const std::vector<Case> cases = {
        {"as built", [](const SampleImage&, Bytes&) {}, true},
        {"directory outside the image",
         [=](const SampleImage&, Bytes& b) { putU32(b, exportDirectory, kFarAway); }},
        {"directory straddling the image end",
         [=](const SampleImage&, Bytes& b) { putU32(b, exportDirectory, kEnd - 20); }},
        {"name table outside the image",
         [=](const SampleImage& s, Bytes& b) { putU32(b, field(s, 32), kFarAway); }},
        {"name outside the image",
         [=](const SampleImage& s, Bytes& b) { putU32(b, table(s, b, 32), kFarAway); }},
        {"name without its zero byte at the image end",
         [=](const SampleImage& s, Bytes& b) {
             // The tail's last 12 bytes spell the name with no zero byte after them, so any match
             // would need a byte beyond kEnd.
             putU32(b, table(s, b, 32),
                    kEnd - static_cast<std::uint32_t>(sizeof "Sample_Value" - 1));
         }},
        {"name-ordinal table outside the image",
         [=](const SampleImage& s, Bytes& b) { putU32(b, field(s, 36), kFarAway); }},
        {"function index beyond the function table",
         [=](const SampleImage& s, Bytes& b) { putU32(b, field(s, 20), 0); }},
        {"function table outside the image",
         [=](const SampleImage& s, Bytes& b) { putU32(b, field(s, 28), kFarAway); }},
        {"function outside the image",
         [=](const SampleImage& s, Bytes& b) { putU32(b, table(s, b, 28), kFarAway); }},
        {"name count far beyond the name table",
         [=](const SampleImage& s, Bytes& b) {
             // The first name pointer now names the second export too, so no entry in the real
             // table is "Sample_Value". A count of 0xFFFFFFFF would take the search far past the
             // table, and it still must find nothing.
             putU32(b, field(s, 24), 0xFFFFFFFF);
             putU32(b, table(s, b, 32),
                    getU32(b, table(s, b, 32) + 4));  // first name: the second's
         }},
    };
    // Every case still loads: a damaged export table does not fail the load, it only makes
    // exportAddress give 0.
    const SampleImage sample = makeSampleImage(false, true);
    for (const auto& c : cases) {
        Bytes bytes = sample.image.bytes;
        c.mutate(sample, bytes);
        FakeModuleHost host;
        addSampleHostLibrary(host.libraries);
        ModuleLoader loader(host);
        ASSERT_TRUE(loader.load(bytes)) << c.name;
        EXPECT_EQ(loader.exportAddress("Sample_Value"),
                  c.found ? loader.base() + sample.valueRva : 0u)
            << c.name;
    }
}

}  // namespace
}  // namespace orvanix::test
