/*
 * Checks the shared failed-write report. A writer of the settings file, the ticks file or the site
 * table hands its failure, with the path and a reason, to the notice set by setFailedWriteNotice.
 * After resetFailedWrites, only the first failure is told. A delete that finds no record of the
 * name is not told at all. failedWriteText builds the message from a path and a reason.
 */
#include "base/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "sites/checked_sites.h"
#include "sites/site_table.h"
#include "support/temp_dir.h"

namespace orvanix::test {
namespace {

// Every writer of the program's files tells its failure with the file and the
// reason; the first failure of the run is told, the later ones are not.
TEST(WriteFailures, EachWriterTellsTheFileAndTheReasonOnce) {
    // Each case is a writer that must fail, the path it should report relative to the temporary
    // folder, and a piece of the reason to look for.
    struct Case {
        const char* what;
        std::function<bool(const TempDir&)> write;
        std::string file;    // in the folder
        std::string reason;  // a part of it
    };
    const Case cases[] = {
        {"settings file in a missing folder",
         [](const TempDir& d) { return writeIniValue(d.file("gone/config.ini"), "a", "b", "1"); },
         "gone/config.ini", "No such file"},
        {"settings file replaced by a folder",
         [](const TempDir& d) {
             // A folder sitting at config.ini makes the write fail with a reason that mentions a
             // directory.
             std::filesystem::create_directory(d.file("config.ini"));
             return writeIniValue(d.file("config.ini"), "a", "b", "1");
         },
         "config.ini", "directory"},
        {"ticks in a missing folder",
         [](const TempDir& d) { return writeCheckedSites(d.file("gone/xz.db"), {"a"}); },
         "gone/xz.db", "No such file"},
        {"a site added to a table that is not there",
         [](const TempDir& d) { return appendSite(d.file("wp.edb"), "a", "a.example"); }, "wp.edb",
         "not a usable site table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and a reset in each case let the one-report limit start over. The second
        // failing write checks that the limit holds.
        TempDir dir;
        std::vector<FailedWrite> told;
        resetFailedWrites();
        setFailedWriteNotice([&](const FailedWrite& failure) { told.push_back(failure); });

        EXPECT_FALSE(c.write(dir));
        EXPECT_FALSE(c.write(dir));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].path, dir.file(c.file));
        EXPECT_NE(told[0].reason.find(c.reason), std::string::npos) << told[0].reason;
    }
    // The notice is cleared and the count reset so later tests start without either.
    setFailedWriteNotice(nullptr);
    resetFailedWrites();
}

// Deleting a name the table does not hold is no failed write.
TEST(WriteFailures, ANameNotInTheTableIsNoFailure) {
    TempDir dir;
    ASSERT_TRUE(createSiteTable(dir.file("wp.edb"), {{"a", "a.example"}}));
    std::vector<FailedWrite> told;
    resetFailedWrites();
    setFailedWriteNotice([&](const FailedWrite& failure) { told.push_back(failure); });
    // The delete returns false because no record is named "b", yet nothing is told.
    EXPECT_FALSE(deleteFirstSiteNamed(dir.file("wp.edb"), "b"));
    EXPECT_TRUE(told.empty());
    setFailedWriteNotice(nullptr);
    resetFailedWrites();
}

TEST(WriteFailures, TheCompanionsTextNamesTheFileAndTheReason) {
    // The message gives the path, then the reason, then a note that this run's changes may not be
    // kept.
    EXPECT_EQ(failedWriteText({"/home/u/.config/orvanix/config.ini", "Permission denied"}),
              "could not write /home/u/.config/orvanix/config.ini: Permission denied (changes "
              "made in this run may not be kept)");
}

}  // namespace
}  // namespace orvanix::test
