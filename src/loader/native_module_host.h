#pragma once

#include "loader/host_library_table.h"
#include "loader/module_host.h"

namespace orvanix {

// The module host of this process: pages from the kernel below 4 GiB, the
// libraries of a HostLibraryTable, and entry points called natively where the
// process can run x86-32 code (a 32-bit x86 build); elsewhere every entry-point
// call is refused.
class NativeModuleHost final : public ModuleHost {
public:
    // The table must outlive the host.
    explicit NativeModuleHost(HostLibraryTable& libraries) : libraries_(libraries) {}

    std::span<std::byte> reserve(std::uint32_t wished, std::size_t size) override;
    void release(std::span<std::byte> memory) override;
    LibraryHandle loadedLibrary(std::string_view name) override;
    LibraryHandle loadLibrary(std::string_view name) override;
    std::uintptr_t functionByName(LibraryHandle library, std::string_view name) override;
    std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) override;
    EntryResult callEntryPoint(std::uintptr_t entry, std::uintptr_t instance, std::uint32_t reason,
                               std::uintptr_t reserved) override;

private:
    HostLibraryTable& libraries_;
};

// True when this build can call x86-32 image code directly.
constexpr bool canRunImageCode() {
#if defined(__i386__)
    return true;
#else
    return false;
#endif
}

}  // namespace orvanix
