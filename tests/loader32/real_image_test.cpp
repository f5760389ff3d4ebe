// Real PE32 DLLs, cross-compiled from images/sample_dll.c, loaded into this
// 32-bit process and called natively.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "loader/host_library_table.h"
#include "loader/module_loader.h"
#include "loader/native_module_host.h"
#include "loader/page_memory.h"

static_assert(orvanix::canRunImageCode(), "these tests run x86-32 image code");

namespace orvanix {
namespace {

#define STDCALL __attribute__((stdcall))

constexpr std::uint32_t kFreeBase = ORVANIX_FREE_BASE;
constexpr std::uint32_t kTakenBase = ORVANIX_TAKEN_BASE;
constexpr std::uint16_t kScaleOrdinal = 7;

// What the sample's entry point reported, and what the host answers to attach.
std::vector<std::uint32_t> notedReasons;
int attachAnswer = 1;

extern "C" STDCALL int testHostNoteEntry(std::uint32_t reason) {
    notedReasons.push_back(reason);
    return reason == kProcessAttach ? attachAnswer : 1;
}

extern "C" STDCALL int testHostScale(int value) {
    return value * 7;
}

std::vector<std::byte> readImage(const std::string& name) {
    std::ifstream file(std::string(ORVANIX_LOADER_IMAGES) + "/" + name, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// Pages held at an address for the length of a test, so that an image wishing
// for that address must go elsewhere. Readable zeros: a slot the loader failed to
// relocate would read 0 here instead of the image's data.
class OccupiedPages {
public:
    explicit OccupiedPages(std::uintptr_t address) : pages_(mapPages(address, kSize)) {}
    OccupiedPages(const OccupiedPages&) = delete;
    OccupiedPages& operator=(const OccupiedPages&) = delete;
    ~OccupiedPages() { unmapPages(pages_); }

    bool at(std::uintptr_t address) const {
        return reinterpret_cast<std::uintptr_t>(pages_.data()) == address;
    }

private:
    static constexpr std::size_t kSize = 0x100000;
    std::span<std::byte> pages_;
};

// True when nothing is mapped at the image's preferred place any more.
bool preferredBaseFree(std::uint32_t base) {
    const auto pages = mapPages(base, 0x10000);
    const bool free = reinterpret_cast<std::uintptr_t>(pages.data()) == base;
    unmapPages(pages);
    return free;
}

class RealImageTest : public ::testing::Test {
protected:
    RealImageTest() {
        notedReasons.clear();
        attachAnswer = 1;
        libraries.addFunctions(
            "TESTHOST.DLL",
            {{"TestHost_NoteEntry", 0, reinterpret_cast<std::uintptr_t>(&testHostNoteEntry)},
             {"", kScaleOrdinal, reinterpret_cast<std::uintptr_t>(&testHostScale)}});
    }

    template <typename Function>
    Function exported(const ModuleLoader& loader, const char* name) {
        return reinterpret_cast<Function>(loader.exportAddress(name));
    }

    HostLibraryTable libraries;
    NativeModuleHost host{libraries};
};

TEST_F(RealImageTest, LoadsRelocatesAndCallsTheSampleDll) {
    struct Case {
        const char* image;
        std::uint32_t preferredBase;
        bool occupyPreferredBase;
    };
    const std::vector<Case> cases = {
        {"sample_free_base.dll", kFreeBase, false},
        {"sample_taken_base.dll", kTakenBase, true},
    };
    using Add = STDCALL int (*)(int, int);
    using Counter = STDCALL int* (*)();
    using Increment = STDCALL int (*)();
    using Scale = STDCALL int (*)(int);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        notedReasons.clear();
        const auto bytes = readImage(c.image);
        ASSERT_FALSE(bytes.empty());
        std::optional<OccupiedPages> occupied;
        if (c.occupyPreferredBase) {
            occupied.emplace(c.preferredBase);
            ASSERT_TRUE(occupied->at(c.preferredBase));
        }

        ModuleLoader loader(host);
        ASSERT_TRUE(loader.load(bytes));
        EXPECT_EQ(loader.ntHeaders().optionalHeader.imageBase, c.preferredBase);
        if (c.occupyPreferredBase) {
            EXPECT_NE(loader.base(), c.preferredBase);
        } else {
            EXPECT_EQ(loader.base(), c.preferredBase);
        }
        EXPECT_EQ(notedReasons, std::vector<std::uint32_t>{kProcessAttach});

        const auto add = exported<Add>(loader, "Sample_Add");
        const auto counter = exported<Counter>(loader, "Sample_Counter");
        const auto increment = exported<Increment>(loader, "Sample_Increment");
        const auto scale = exported<Scale>(loader, "Sample_Scale");
        ASSERT_TRUE(add && counter && increment && scale);
        EXPECT_EQ(add(2, 3), 5);
        EXPECT_EQ(scale(6), 42);  // through the import by ordinal

        // The global, reached through a relocated data slot and relocated code.
        int* value = counter();
        const auto address = reinterpret_cast<std::uintptr_t>(value);
        EXPECT_GE(address, loader.base());
        EXPECT_LT(address, loader.base() + loader.computeImageSize());
        EXPECT_EQ(*value, 41);
        EXPECT_EQ(increment(), 42);
        EXPECT_EQ(*value, 42);

        EXPECT_EQ(loader.exportAddress("sample_add"), 0u);
        EXPECT_EQ(loader.exportAddress("Sample_ADD"), 0u);

        loader.free();
        EXPECT_EQ(notedReasons, (std::vector<std::uint32_t>{kProcessAttach, kProcessDetach}));
        EXPECT_EQ(loader.base(), 0u);
    }
}

TEST_F(RealImageTest, TwoLoadsOfOneImageKeepTheirOwnGlobals) {
    using Increment = STDCALL int (*)();
    const auto bytes = readImage("sample_free_base.dll");
    ModuleLoader first(host);
    ModuleLoader second(host);
    ASSERT_TRUE(first.load(bytes));
    ASSERT_TRUE(second.load(bytes));  // its preferred base is the first one's now
    EXPECT_EQ(first.base(), kFreeBase);
    EXPECT_NE(second.base(), kFreeBase);

    EXPECT_EQ(exported<Increment>(first, "Sample_Increment")(), 42);
    EXPECT_EQ(exported<Increment>(first, "Sample_Increment")(), 43);
    EXPECT_EQ(exported<Increment>(second, "Sample_Increment")(), 42);
    second.free();
    first.free();
    EXPECT_EQ(notedReasons, (std::vector<std::uint32_t>{kProcessAttach, kProcessAttach,
                                                        kProcessDetach, kProcessDetach}));
}

TEST_F(RealImageTest, EntryPointRefusingAttachFailsTheLoad) {
    attachAnswer = 0;
    ModuleLoader loader(host);
    EXPECT_FALSE(loader.load(readImage("sample_free_base.dll")));
    EXPECT_EQ(notedReasons, (std::vector<std::uint32_t>{kProcessAttach, kProcessDetach}));
    EXPECT_EQ(loader.base(), 0u);
    EXPECT_TRUE(preferredBaseFree(kFreeBase));
}

TEST_F(RealImageTest, MissingOrdinalFailsBeforeTheEntryPoint) {
    HostLibraryTable withoutOrdinal;
    withoutOrdinal.addFunctions(
        "TESTHOST.DLL",
        {{"TestHost_NoteEntry", 0, reinterpret_cast<std::uintptr_t>(&testHostNoteEntry)}});
    NativeModuleHost otherHost(withoutOrdinal);
    ModuleLoader loader(otherHost);
    EXPECT_FALSE(loader.load(readImage("sample_free_base.dll")));
    EXPECT_TRUE(notedReasons.empty());
    EXPECT_TRUE(preferredBaseFree(kFreeBase));
}

// The native host, counting the memory it hands out and gets back.
class CountingHost final : public ModuleHost {
public:
    explicit CountingHost(HostLibraryTable& libraries) : native_(libraries) {}

    int liveRegions = 0;

    std::span<std::byte> reserve(std::uint32_t wished, std::size_t size) override {
        const auto memory = native_.reserve(wished, size);
        if (!memory.empty()) ++liveRegions;
        return memory;
    }
    void release(std::span<std::byte> memory) override {
        --liveRegions;
        native_.release(memory);
    }
    LibraryHandle loadedLibrary(std::string_view name) override {
        return native_.loadedLibrary(name);
    }
    LibraryHandle loadLibrary(std::string_view name) override { return native_.loadLibrary(name); }
    std::uintptr_t functionByName(LibraryHandle library, std::string_view name) override {
        return native_.functionByName(library, name);
    }
    std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) override {
        return native_.functionByOrdinal(library, ordinal);
    }
    EntryResult callEntryPoint(std::uintptr_t entry, std::uintptr_t instance, std::uint32_t reason,
                               std::uintptr_t reserved) override {
        return native_.callEntryPoint(entry, instance, reason, reserved);
    }

private:
    NativeModuleHost native_;
};

// Where a linked DLL keeps the fields a damage changes, read from its own headers.
class ImageFields {
public:
    explicit ImageFields(const std::vector<std::byte>& bytes) : loader_(host_) {
        parsed = loader_.parseHeaders(bytes);
        if (parsed) imageSize = static_cast<std::uint32_t>(loader_.computeImageSize());
        std::memcpy(&ntOffset_, bytes.data() + 0x3C, sizeof ntOffset_);
    }

    bool parsed = false;
    std::uint32_t imageSize = 0;

    const DataDirectoryEntry& relocations() const {
        return loader_.ntHeaders().optionalHeader.directory(DataDirectory::baseRelocations);
    }
    // The file offsets of the relocation directory's address and of a section's address.
    std::size_t relocationDirectory() const { return ntOffset_ + 24 + 96 + 8 * 5; }
    std::size_t sectionAddress(std::size_t index) const {
        return ntOffset_ + 248 + 40 * index + 12;
    }
    // The file offset of an address inside one of the sections' raw data.
    std::size_t fileOffset(std::uint32_t rva) const {
        for (const auto& section : loader_.sectionHeaders()) {
            if (rva >= section.virtualAddress &&
                rva - section.virtualAddress < section.sizeOfRawData) {
                return section.pointerToRawData + (rva - section.virtualAddress);
            }
        }
        return 0;
    }

private:
    HostLibraryTable noLibraries_;
    NativeModuleHost host_{noLibraries_};
    ModuleLoader loader_;
    std::uint32_t ntOffset_ = 0;
};

void put(std::vector<std::byte>& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
    std::memcpy(bytes.data() + offset, &value, size);  // x86: little-endian like the image
}

// Loaded at another base than its own, an image whose relocation table cannot be
// applied whole would reach its globals through addresses in the memory at its
// preferred base, which belongs to someone else here; an entry point in memory no
// section filled, or a section copied over another, runs bytes that are no code of
// the image. None of them may run: the load fails and gives its memory back.
TEST_F(RealImageTest, DamagedImagesAreRefusedBeforeTheirCodeRuns) {
    using Damage = std::function<void(const ImageFields&, std::vector<std::byte>&)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    auto firstBlock = [](const ImageFields& f, std::uint32_t field) {
        return f.fileOffset(f.relocations().virtualAddress + field);
    };
    auto firstBlockSize = [=](std::uint32_t size) -> Damage {
        return [=](const ImageFields& f, auto& b) { put(b, firstBlock(f, 4), size, 4); };
    };
    const std::vector<Case> cases = {
        {"first block size 0", firstBlockSize(0)},
        {"first block size 4", firstBlockSize(4)},
        {"first block size 11", firstBlockSize(11)},
        {"block past the image", firstBlockSize(0x100000)},
        {"page past the image",
         [=](const ImageFields& f, auto& b) { put(b, firstBlock(f, 0), f.imageSize, 4); }},
        {"slot straddling the image end",
         [=](const ImageFields& f, auto& b) {
             put(b, firstBlock(f, 0), f.imageSize - 0x1000, 4);
             put(b, firstBlock(f, 8), 0x3FFE, 2);
         }},
        {"directory past the image end",
         [](const ImageFields& f, auto& b) { put(b, f.relocationDirectory(), f.imageSize, 4); }},
        {"directory straddling the image end",
         [](const ImageFields& f, auto& b) {
             put(b, f.relocationDirectory() + 4, f.imageSize - f.relocations().virtualAddress + 4,
                 4);
         }},
        {"first section at address 0, entry point in zero-filled memory",
         [](const ImageFields& f, auto& b) { put(b, f.sectionAddress(0), 0, 4); }},
        {"two sections at one address",
         [](const ImageFields& f, auto& b) {
             std::memcpy(b.data() + f.sectionAddress(1), b.data() + f.sectionAddress(0), 4);
         }},
    };
    const auto original = readImage("sample_taken_base.dll");
    const ImageFields fields(original);
    ASSERT_TRUE(fields.parsed);
    ASSERT_GT(fields.relocations().size, 8u);
    OccupiedPages occupied(kTakenBase);
    ASSERT_TRUE(occupied.at(kTakenBase));

    for (const auto& c : cases) {
        auto bytes = original;
        c.damage(fields, bytes);
        notedReasons.clear();
        CountingHost counting(libraries);
        ModuleLoader loader(counting);
        EXPECT_FALSE(loader.load(bytes)) << c.name;
        EXPECT_EQ(loader.base(), 0u) << c.name;
        EXPECT_TRUE(notedReasons.empty()) << c.name;
        EXPECT_EQ(counting.liveRegions, 0) << c.name;
    }
    // Undamaged, the same image loads in the same place.
    CountingHost counting(libraries);
    ModuleLoader loader(counting);
    EXPECT_TRUE(loader.load(original));
    EXPECT_EQ(notedReasons, std::vector<std::uint32_t>{kProcessAttach});
    loader.free();
    EXPECT_EQ(counting.liveRegions, 0);
}

}  // namespace
}  // namespace orvanix
