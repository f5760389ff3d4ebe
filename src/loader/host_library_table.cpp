/*
 * Resolves an image's imports against a table of named libraries, each either a list of functions
 * the program provides or a shared object opened with dlopen. A LibraryHandle is the address of a
 * Library owned through unique_ptr in libraries_, so handles stay valid as the vector grows and
 * for as long as the table lives. Callers find a library by name through loaded or load, then pass
 * its handle to functionByName or functionByOrdinal; an opened shared object is closed by dlclose
 * when its Library is destroyed.
 */
#include "loader/host_library_table.h"

#include <dlfcn.h>

#include <algorithm>

namespace orvanix {

namespace {

// unique_ptr calls this only for a non-null handle, so a failed dlopen is never closed.
struct SharedObjectCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using SharedObject = std::unique_ptr<void, SharedObjectCloser>;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool namesEqual(std::string_view a, std::string_view b) {
    // ranges::equal also compares lengths, so "kernel32" does not match "kernel32.dll".
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

struct HostLibraryTable::Library {
    std::string name;
    std::vector<HostFunction> functions;
    std::string path;  // empty for the program's own functions
    SharedObject object;

    bool isSharedObject() const { return !path.empty(); }
};

HostLibraryTable::HostLibraryTable() = default;
HostLibraryTable::HostLibraryTable(HostLibraryTable&&) noexcept = default;
HostLibraryTable& HostLibraryTable::operator=(HostLibraryTable&&) noexcept = default;
HostLibraryTable::~HostLibraryTable() = default;

void HostLibraryTable::addFunctions(std::string name, std::vector<HostFunction> functions) {
    auto library = std::make_unique<Library>();
    library->name = std::move(name);
    library->functions = std::move(functions);
    libraries_.push_back(std::move(library));
}

void HostLibraryTable::addSharedObject(std::string name, std::string path) {
    auto library = std::make_unique<Library>();
    library->name = std::move(name);
    library->path = std::move(path);
    libraries_.push_back(std::move(library));
}

// With two libraries of the same name, the first one added wins.
HostLibraryTable::Library* HostLibraryTable::find(std::string_view name) const {
    for (const auto& library : libraries_) {
        if (namesEqual(library->name, name)) return library.get();
    }
    return nullptr;
}

LibraryHandle HostLibraryTable::loaded(std::string_view name) {
    Library* library = find(name);
    if (!library) return nullptr;
    // Program-provided libraries, and shared objects already open, come back without a dlopen.
    if (!library->isSharedObject() || library->object) return library;
    // Open only when the process has it already.
    library->object.reset(dlopen(library->path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD));
    return library->object ? library : nullptr;
}

LibraryHandle HostLibraryTable::load(std::string_view name) {
    Library* library = find(name);
    if (!library) return nullptr;
    if (!library->isSharedObject() || library->object) return library;
    // A failed dlopen leaves object null, so the next load tries again.
    library->object.reset(dlopen(library->path.c_str(), RTLD_NOW | RTLD_LOCAL));
    return library->object ? library : nullptr;
}

std::uintptr_t HostLibraryTable::functionByName(LibraryHandle handle, std::string_view name) const {
    const auto* library = static_cast<const Library*>(handle);
    if (!library || name.empty()) return 0;
    if (library->isSharedObject()) {
        // A shared object that is not open resolves nothing.
        if (!library->object) return 0;
        const std::string symbol(name);
        // dlsym gives null for a missing symbol, which converts to 0; the functions list is never
        // consulted for a shared object.
        return reinterpret_cast<std::uintptr_t>(dlsym(library->object.get(), symbol.c_str()));
    }
    for (const auto& function : library->functions) {
        if (function.name == name) return function.address;
    }
    return 0;
}

std::uintptr_t HostLibraryTable::functionByOrdinal(LibraryHandle handle,
                                                   std::uint16_t ordinal) const {
    const auto* library = static_cast<const Library*>(handle);
    // Ordinal 0 marks a by-name-only function, so it is never matched; shared objects have no
    // functions here and always give 0.
    if (!library || ordinal == 0) return 0;
    for (const auto& function : library->functions) {
        if (function.ordinal == ordinal) return function.address;
    }
    return 0;
}

}  // namespace orvanix
