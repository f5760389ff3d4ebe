/*
 * Tests how the program's file locations follow from a LocationInputs, and how prepareUserFiles
 * sets up the user's folders. A table of cases feeds decideFileLocations and checks each path it
 * derives. With a writable program folder, everything sits beside the program. Otherwise, settings
 * go under the absolute XDG config variable or the home folder's .config, and the site table goes
 * under the XDG data variable or .local/share, while the program folder stays first among the
 * endpoints and sources folders. The UserFiles fixture pairs a read-only program holding a shipped
 * table with an empty home, and records each failed write the notice hook reports.
 */
#include "base/file_locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/write_failures.h"
#include "support/temp_dir.h"

namespace orvanix::test {
namespace {

using Paths = std::vector<std::string>;

TEST(FileLocations, DecidedByTheProgramsFolderAndTheEnvironment) {
    struct Case {
        const char* what;
        // Given in order: program folder, whether it is writable, the XDG config and data
        // variables, the home folder and the temporary folder.
        LocationInputs inputs;
        std::string settings, checked, history, table;
        Paths endpoints, sources, restart;
    };
    const Case cases[] = {
        {"writable folder: everything beside the program, the XDG variables unused",
         {"/opt/orv", true, "/x/config", "/x/data", "/home/u", "/tmp"},
         "/opt/orv/config.ini",
         "/opt/orv/xz.db",
         "/opt/orv/history.ini",
         "/opt/orv/db/wp.edb",
         {"/opt/orv/endpoints.ini"},
         {"/opt/orv/sources"},
         {"/opt/orv"}},
        {"read-only folder with the XDG variables",
         {"/usr/lib/orvanix", false, "/x/config", "/x/data", "/home/u", "/var/tmp"},
         "/x/config/orvanix/config.ini",
         "/x/config/orvanix/xz.db",
         "/x/config/orvanix/history.ini",
         "/x/data/orvanix/db/wp.edb",
         {"/usr/lib/orvanix/endpoints.ini", "/x/config/orvanix/endpoints.ini"},
         {"/usr/lib/orvanix/sources", "/x/config/orvanix/sources"},
         {"/x/config/orvanix", "/var/tmp"}},
        {"read-only folder without them: the home folder's .config and .local/share",
         {"/usr/lib/orvanix", false, "", "", "/home/u", "/tmp"},
         "/home/u/.config/orvanix/config.ini",
         "/home/u/.config/orvanix/xz.db",
         "/home/u/.config/orvanix/history.ini",
         "/home/u/.local/share/orvanix/db/wp.edb",
         {"/usr/lib/orvanix/endpoints.ini", "/home/u/.config/orvanix/endpoints.ini"},
         {"/usr/lib/orvanix/sources", "/home/u/.config/orvanix/sources"},
         {"/home/u/.config/orvanix", "/tmp"}},
        {"relative XDG variables are ignored",
         {"/usr/lib/orvanix", false, "cfg", "./data", "/home/u", "/tmp"},
         "/home/u/.config/orvanix/config.ini",
         "/home/u/.config/orvanix/xz.db",
         "/home/u/.config/orvanix/history.ini",
         "/home/u/.local/share/orvanix/db/wp.edb",
         {"/usr/lib/orvanix/endpoints.ini", "/home/u/.config/orvanix/endpoints.ini"},
         {"/usr/lib/orvanix/sources", "/home/u/.config/orvanix/sources"},
         {"/home/u/.config/orvanix", "/tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileLocations files = decideFileLocations(c.inputs);
        // Portable mode is exactly the program folder's writability.
        EXPECT_EQ(files.portable, c.inputs.programFolderWritable);
        EXPECT_EQ(files.programFolder, c.inputs.programFolder);
        EXPECT_EQ(files.settingsFile(), c.settings);
        EXPECT_EQ(files.checkedSitesFile(), c.checked);
        EXPECT_EQ(files.historyFile(), c.history);
        EXPECT_EQ(files.siteTableFile(), c.table);
        // The shipped table stays in the program folder in every case, e.g.
        // "/usr/lib/orvanix/db/wp.edb" even when the user's copy lives under /x/data.
        EXPECT_EQ(files.installedSiteTable(), c.inputs.programFolder + "/db/wp.edb");
        EXPECT_EQ(files.endpointsFiles(), c.endpoints);
        EXPECT_EQ(files.sourcesFolders(), c.sources);
        // A writable program restarts from its own folder only; a read-only one tries the config
        // folder, then the temporary folder from the inputs ("/var/tmp" in the second case).
        EXPECT_EQ(files.restartFolders(), c.restart);
    }
}

// A program whose folder is read-only, with its shipped table, and a home folder.
class UserFiles : public testing::Test {
protected:
    UserFiles() {
        std::filesystem::create_directories(program.file("db"));
        writeBytes(program.file("db/wp.edb"), "shipped table");
        // Failed writes are remembered across calls, so each test starts with none to see the
        // once-only notice.
        resetFailedWrites();
        setFailedWriteNotice([this](const FailedWrite& failure) { told.push_back(failure.path); });
    }
    ~UserFiles() override {
        // The hook captures this fixture, so it is removed before told goes away.
        setFailedWriteNotice(nullptr);
        resetFailedWrites();
    }

    FileLocations files() const {
        // Read-only program with empty XDG variables, so home's .config and .local/share are used.
        return decideFileLocations({program.path(), false, "", "", home.path(), "/tmp"});
    }

    TempDir program;
    TempDir home;
    Paths told;
};

TEST_F(UserFiles, FirstUseMakesTheFoldersAndCopiesTheShippedTable) {
    EXPECT_TRUE(prepareUserFiles(files()));
    EXPECT_TRUE(std::filesystem::is_directory(home.file(".config/orvanix")));
    EXPECT_EQ(readBytes(home.file(".local/share/orvanix/db/wp.edb")), "shipped table");
    // The copy leaves no temporary file beside the table.
    EXPECT_FALSE(std::filesystem::exists(home.file(".local/share/orvanix/db/wp.edb.tmp")));
    EXPECT_TRUE(told.empty());
}

TEST_F(UserFiles, TheUsersOwnTableIsNeverReplaced) {
    std::filesystem::create_directories(home.file(".local/share/orvanix/db"));
    writeBytes(home.file(".local/share/orvanix/db/wp.edb"), "the user's sites");
    EXPECT_TRUE(prepareUserFiles(files()));
    EXPECT_EQ(readBytes(home.file(".local/share/orvanix/db/wp.edb")), "the user's sites");
}

TEST_F(UserFiles, NothingToDoBesideAWritableProgram) {
    LocationInputs inputs{program.path(), true, "", "", home.path(), "/tmp"};
    EXPECT_TRUE(prepareUserFiles(decideFileLocations(inputs)));
    // A writable program needs no user folders, so home stays untouched.
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

// A file where the folder should be stops even root: the failure is told, once.
TEST_F(UserFiles, AFolderThatCannotBeMadeIsToldOnce) {
    writeBytes(home.file(".config"), "not a folder");
    EXPECT_FALSE(prepareUserFiles(files()));
    // The second attempt fails again but adds nothing to told, since the same path was already
    // reported.
    EXPECT_FALSE(prepareUserFiles(files()));
    EXPECT_EQ(told, Paths{home.file(".config/orvanix")});
}

}  // namespace
}  // namespace orvanix::test
