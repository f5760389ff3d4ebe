#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// What the module loader needs from the process it runs in: memory, libraries and
// the call of an image's entry point. The loader's own code is plain C++ over this
// interface; NativeModuleHost is the real one, tests and fuzzers bring their own.
namespace orvanix {

// A library the host holds; null means none.
using LibraryHandle = const void*;

enum class EntryResult {
    accepted,   // the entry point ran and returned non-zero
    rejected,   // the entry point ran and returned 0
    notCalled,  // the host cannot run the image's code (for instance x86-32 code in a 64-bit
                // process)
};

// The reasons an entry point is called with.
inline constexpr std::uint32_t kProcessDetach = 0;
inline constexpr std::uint32_t kProcessAttach = 1;

class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    // `size` zero bytes that may be read, written and executed, at the address
    // `wished` if that is free, else anywhere; empty when there is no room. The image
    // keeps 32-bit addresses in its relocated and imported slots, so a host whose
    // code runs the image must place it below 4 GiB.
    virtual std::span<std::byte> reserve(std::uint32_t wished, std::size_t size) = 0;
    // Gives back memory that reserve handed out.
    virtual void release(std::span<std::byte> memory) = 0;

    // The library of that name the process already holds; null when it holds none.
    virtual LibraryHandle loadedLibrary(std::string_view name) = 0;
    // Loads the library of that name; null when it cannot.
    virtual LibraryHandle loadLibrary(std::string_view name) = 0;
    // The address of a function of a library, by name (case-sensitive) or by
    // ordinal; 0 when the library has no such function.
    virtual std::uintptr_t functionByName(LibraryHandle library, std::string_view name) = 0;
    virtual std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) = 0;

    // Calls an image's entry point with its three arguments (stdcall).
    virtual EntryResult callEntryPoint(std::uintptr_t entry, std::uintptr_t instance,
                                       std::uint32_t reason, std::uintptr_t reserved) = 0;
};

}  // namespace orvanix
