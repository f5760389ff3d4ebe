#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "loader/host_library_table.h"
#include "loader/module_host.h"

namespace orvanix::test {

// A module host for tests: real pages below 4 GiB, the libraries of its table,
// and entry-point calls that are recorded and answered from a script instead of
// run. Memory still reserved when the host goes is given back then.
class FakeModuleHost final : public ModuleHost {
public:
    struct EntryCall {
        std::uintptr_t entry = 0;
        std::uintptr_t instance = 0;
        std::uint32_t reason = 0;
        std::uintptr_t reserved = 0;
    };

    FakeModuleHost() = default;
    FakeModuleHost(const FakeModuleHost&) = delete;
    FakeModuleHost& operator=(const FakeModuleHost&) = delete;
    ~FakeModuleHost() override;

    HostLibraryTable libraries;
    bool wishedAddressTaken = false;       // reserve ignores the wished address
    std::deque<EntryResult> entryResults;  // answers in order; accepted when empty
    std::vector<EntryCall> entryCalls;
    std::vector<std::uint32_t> wishedAddresses;  // one per reserve call
    std::size_t strayReleases = 0;  // releases of memory not reserved or given back already

    std::size_t liveRegions() const { return regions_.size(); }
    std::vector<std::uint32_t> entryReasons() const;

    std::span<std::byte> reserve(std::uint32_t wished, std::size_t size) override;
    void release(std::span<std::byte> memory) override;
    LibraryHandle loadedLibrary(std::string_view name) override;
    LibraryHandle loadLibrary(std::string_view name) override;
    std::uintptr_t functionByName(LibraryHandle library, std::string_view name) override;
    std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) override;
    EntryResult callEntryPoint(std::uintptr_t entry, std::uintptr_t instance, std::uint32_t reason,
                               std::uintptr_t reserved) override;

private:
    std::vector<std::span<std::byte>> regions_;
};

}  // namespace orvanix::test
