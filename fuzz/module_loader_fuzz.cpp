// Loads arbitrary bytes as a PE32 image. Nothing may crash, hang, or touch memory
// outside the image: the image lives on the heap here, where AddressSanitizer
// sees every access. Libraries resolve to made-up addresses, and entry points are
// refused, as on a host that cannot run the image's code.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "loader/module_loader.h"

namespace {

using namespace orvanix;

void check(bool condition) {
    if (!condition) std::abort();
}

// Each reservation is a separate heap vector that AddressSanitizer can bound. The count of live
// regions lets the test check that the loader gives back everything it took.
class HeapModuleHost final : public ModuleHost {
public:
    // The first argument is ignored. Sizes over 16 MiB get an empty span, so a huge size field in
    // the input fails the load instead of allocating.
    std::span<std::byte> reserve(std::uint32_t, std::size_t size) override {
        if (size > kMaxReserve) return {};
        // When the outer vector grows it moves the inner vectors, and their buffers stay put, so
        // spans handed out earlier remain valid.
        regions_.emplace_back(size);
        return regions_.back();
    }
    void release(std::span<std::byte> memory) override {
        const auto found = std::find_if(regions_.begin(), regions_.end(), [&](const auto& region) {
            return region.data() == memory.data();
        });
        // Releasing memory that was never reserved, or releasing it twice, aborts.
        check(found != regions_.end());
        regions_.erase(found);
    }
    // Names of even length count as already loaded. Names of odd length go through loadLibrary,
    // which accepts any name that is not empty.
    LibraryHandle loadedLibrary(std::string_view name) override {
        return name.size() % 2 == 0 ? &kLibrary : nullptr;
    }
    LibraryHandle loadLibrary(std::string_view name) override {
        return name.empty() ? nullptr : &kLibrary;
    }
    std::uintptr_t functionByName(LibraryHandle library, std::string_view name) override {
        check(library == &kLibrary);
        // A name longer than 64 bytes resolves to 0, and so does ordinal 0, so imports that cannot
        // be resolved get tested too.
        return name.size() <= 64 ? 0x1000 + name.size() : 0;
    }
    std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) override {
        check(library == &kLibrary);
        return ordinal == 0 ? 0 : 0x20000 + ordinal;
    }
    EntryResult callEntryPoint(std::uintptr_t, std::uintptr_t, std::uint32_t,
                               std::uintptr_t) override {
        return EntryResult::notCalled;
    }

    std::size_t liveRegions() const { return regions_.size(); }

private:
    static constexpr std::size_t kMaxReserve = std::size_t{16} << 20;
    static constexpr int kLibrary = 0;
    std::vector<std::vector<std::byte>> regions_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HeapModuleHost host;
    ModuleLoader loader(host);
    const auto bytes = std::as_bytes(std::span(data, size));
    if (!loader.load(bytes)) {
        check(loader.base() == 0 && host.liveRegions() == 0);
        return 0;
    }
    // A successful load holds exactly one region.
    check(host.liveRegions() == 1);
    for (const char* name : {"Sample_Value", "SkinH_AttachRes", "", "a"}) {
        const std::uintptr_t address = loader.exportAddress(name);
        // Any address returned must lie inside the loaded image.
        check(address == 0 ||
              (address >= loader.base() && address < loader.base() + loader.computeImageSize()));
    }
    loader.free();
    check(loader.base() == 0 && host.liveRegions() == 0);
    return 0;
}
