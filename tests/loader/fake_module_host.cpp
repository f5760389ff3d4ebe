/*
 * Implements the ModuleHost calls for loader tests without running loaded code. reserve maps real
 * pages and keeps each non-empty region in regions_, and release gives back only a region whose
 * start matches. The destructor unmaps whatever is still held. Library lookups pass through to the
 * public table, and callEntryPoint records each call and returns the next scripted result.
 */
#include "fake_module_host.h"

#include <algorithm>

#include "loader/page_memory.h"

namespace orvanix::test {

FakeModuleHost::~FakeModuleHost() {
    for (auto region : regions_) unmapPages(region);
}

std::vector<std::uint32_t> FakeModuleHost::entryReasons() const {
    std::vector<std::uint32_t> reasons;
    for (const auto& call : entryCalls) reasons.push_back(call.reason);
    return reasons;
}

std::span<std::byte> FakeModuleHost::reserve(std::uint32_t wished, std::size_t size) {
    wishedAddresses.push_back(wished);
    // With wishedAddressTaken set, 0 is passed instead, so the pages need not land at the wished
    // address.
    const auto pages = mapPages(wishedAddressTaken ? 0 : wished, size);
    if (!pages.empty()) regions_.push_back(pages);
    return pages;
}

void FakeModuleHost::release(std::span<std::byte> memory) {
    const auto found = std::find_if(regions_.begin(), regions_.end(),
                                    [&](auto region) { return region.data() == memory.data(); });
    // Regions match by start address alone. An unknown span, including a second release of the
    // same region, only raises strayReleases.
    if (found == regions_.end()) {
        ++strayReleases;
        return;
    }
    unmapPages(*found);
    regions_.erase(found);
}

LibraryHandle FakeModuleHost::loadedLibrary(std::string_view name) {
    return libraries.loaded(name);
}

LibraryHandle FakeModuleHost::loadLibrary(std::string_view name) {
    return libraries.load(name);
}

std::uintptr_t FakeModuleHost::functionByName(LibraryHandle library, std::string_view name) {
    return libraries.functionByName(library, name);
}

std::uintptr_t FakeModuleHost::functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) {
    return libraries.functionByOrdinal(library, ordinal);
}

EntryResult FakeModuleHost::callEntryPoint(std::uintptr_t entry, std::uintptr_t instance,
                                           std::uint32_t reason, std::uintptr_t reserved) {
    entryCalls.push_back({entry, instance, reason, reserved});
    if (entryResults.empty()) return EntryResult::accepted;
    const EntryResult result = entryResults.front();
    entryResults.pop_front();
    return result;
}

}  // namespace orvanix::test
