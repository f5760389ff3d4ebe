/*
 * Tests HostLibraryTable, which maps library names, matched regardless of ASCII case, to handles
 * and looks up function addresses in them by name or by ordinal. A library can be registered in
 * two ways. A list of functions counts as loaded at once. A shared object is opened only by load,
 * unless the process already has it. Every failed lookup gives null or 0.
 */
#include "loader/host_library_table.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace orvanix {
namespace {

void hostFunctionA() {}
void hostFunctionB() {}

std::uintptr_t addressOf(void (*function)()) {
    return reinterpret_cast<std::uintptr_t>(function);
}

TEST(HostLibraryTable, ProgramLibrariesByNameAndOrdinal) {
    HostLibraryTable table;
    table.addFunctions("KERNEL32.DLL", {{"GetTickCount", 0, addressOf(hostFunctionA)},
                                        {"", 12, addressOf(hostFunctionB)}});

    // Library names ignore ASCII case; a program library counts as loaded.
    const LibraryHandle library = table.loaded("kernel32.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(table.load("Kernel32.DLL"), library);
    // A name without its extension is a different library; no suffix is assumed.
    EXPECT_EQ(table.loaded("KERNEL32"), nullptr);
    EXPECT_EQ(table.load("USER32.DLL"), nullptr);

    EXPECT_EQ(table.functionByName(library, "GetTickCount"), addressOf(hostFunctionA));
    EXPECT_EQ(table.functionByName(library, "gettickcount"), 0u);  // function names keep case
    EXPECT_EQ(table.functionByName(library, ""), 0u);
    EXPECT_EQ(table.functionByOrdinal(library, 12), addressOf(hostFunctionB));
    EXPECT_EQ(table.functionByOrdinal(library, 13), 0u);
    EXPECT_EQ(table.functionByOrdinal(library, 0), 0u);
    EXPECT_EQ(table.functionByName(nullptr, "GetTickCount"), 0u);
}

TEST(HostLibraryTable, SharedObjectsOpenOnLoad) {
    HostLibraryTable table;
    // A stub of the C library that nothing in the tests links.
    table.addSharedObject("ANL.DLL", "libanl.so.1");
    table.addSharedObject("MSVCRT.DLL", "libc.so.6");
    table.addSharedObject("NOWHERE.DLL", "liborvanix-no-such-library.so");

    EXPECT_EQ(table.loaded("ANL.DLL"), nullptr);
    const LibraryHandle anl = table.load("anl.dll");
    ASSERT_NE(anl, nullptr);
    EXPECT_EQ(table.loaded("ANL.DLL"), anl);

    // The C library is in every process: loaded without being loaded here.
    const LibraryHandle libc = table.loaded("MSVCRT.DLL");
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(table.functionByName(libc, "abs"),
              reinterpret_cast<std::uintptr_t>(dlsym(RTLD_DEFAULT, "abs")));
    EXPECT_EQ(table.functionByName(libc, "no_such_function_here"), 0u);
    // For a shared object, lookup by ordinal gives 0.
    EXPECT_EQ(table.functionByOrdinal(libc, 1), 0u);

    EXPECT_EQ(table.loaded("NOWHERE.DLL"), nullptr);
    // A shared object that cannot be opened is neither loaded nor loadable, and load gives null
    // again rather than a handle.
    EXPECT_EQ(table.load("NOWHERE.DLL"), nullptr);
}

}  // namespace
}  // namespace orvanix
