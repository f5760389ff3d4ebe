/*
 * Forwards memory requests to the page functions and library lookups to the HostLibraryTable.
 * Entry-point calls run natively only in 32-bit x86 builds.
 */
#include "loader/native_module_host.h"

#include "loader/page_memory.h"

namespace orvanix {

std::span<std::byte> NativeModuleHost::reserve(std::uint32_t wished, std::size_t size) {
    // The 32-bit wished address widens to uintptr_t; mapPages keeps its result below 4 GiB.
    return mapPages(wished, size);
}

void NativeModuleHost::release(std::span<std::byte> memory) {
    unmapPages(memory);
}

LibraryHandle NativeModuleHost::loadedLibrary(std::string_view name) {
    return libraries_.loaded(name);
}

LibraryHandle NativeModuleHost::loadLibrary(std::string_view name) {
    return libraries_.load(name);
}

std::uintptr_t NativeModuleHost::functionByName(LibraryHandle library, std::string_view name) {
    return libraries_.functionByName(library, name);
}

std::uintptr_t NativeModuleHost::functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) {
    return libraries_.functionByOrdinal(library, ordinal);
}

EntryResult NativeModuleHost::callEntryPoint(std::uintptr_t entry, std::uintptr_t instance,
                                             std::uint32_t reason, std::uintptr_t reserved) {
#if defined(__i386__)
    using EntryPoint =
        int(__attribute__((stdcall))*)(std::uintptr_t, std::uint32_t, std::uintptr_t);
    // The image's stdcall entry is called directly. Any nonzero return counts as acceptance.
    const auto function = reinterpret_cast<EntryPoint>(entry);
    return function(instance, reason, reserved) != 0 ? EntryResult::accepted
                                                     : EntryResult::rejected;
#else
    (void)entry;
    (void)instance;
    (void)reason;
    (void)reserved;
    // Other builds never jump into image code, so load() refuses DLLs that have an entry point.
    return EntryResult::notCalled;
#endif
}

}  // namespace orvanix
