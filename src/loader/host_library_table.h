#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loader/module_host.h"

// The libraries an image may import from, under their Windows names. A library
// is either a set of functions the program itself provides, or a shared object
// opened with dlopen the first time an image loads it.
namespace orvanix {

struct HostFunction {
    std::string name;           // empty: reachable by ordinal only
    std::uint16_t ordinal = 0;  // 0: reachable by name only
    std::uintptr_t address = 0;
};

class HostLibraryTable {
public:
    HostLibraryTable();
    HostLibraryTable(HostLibraryTable&&) noexcept;
    HostLibraryTable& operator=(HostLibraryTable&&) noexcept;
    ~HostLibraryTable();

    // A library of the program's own functions; it counts as loaded from the start.
    void addFunctions(std::string name, std::vector<HostFunction> functions);
    // A library backed by the shared object at `path` (a file name for the
    // dynamic linker or a path); its functions are looked up by name only.
    void addSharedObject(std::string name, std::string path);

    // Library names match without regard to ASCII case, as Windows names do.
    // loaded: the library when the process already holds it (a shared object
    // counts when it is open already); load: the library, opening its shared
    // object when needed. Opened shared objects stay open as long as the table.
    LibraryHandle loaded(std::string_view name);
    LibraryHandle load(std::string_view name);

    std::uintptr_t functionByName(LibraryHandle library, std::string_view name) const;
    std::uintptr_t functionByOrdinal(LibraryHandle library, std::uint16_t ordinal) const;

private:
    struct Library;
    Library* find(std::string_view name) const;

    std::vector<std::unique_ptr<Library>> libraries_;  // stable addresses: they are the handles
};

}  // namespace orvanix
