// The keyword history: its order, limit and repeats, and the bytes of history.ini.
#include <gtest/gtest.h>

#include <fstream>

#include "base/settings_keys.h"
#include "base/text_encoding.h"
#include "base/whole_file.h"
#include "base/write_failures.h"
#include "search/keyword_history.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using History = std::vector<std::string>;

// Blank keywords ("  " and "") add nothing, and a repeat moves to the front instead of adding a
// second entry, so a, b, a, c gives c, a, b. The thirty k-keywords then push those three out. Only
// the newest kKeywordHistoryLimit are kept: k29 first and k10 last is twenty entries.
TEST(KeywordHistoryTest, NewestFirstWithoutRepeatsUpToTwenty) {
    History history;
    for (const char* keyword : {"a", "b", "a", "  ", "", "c"}) {
        history = withKeyword(history, keyword);
    }
    EXPECT_EQ(history, (History{"c", "a", "b"}));
    for (int i = 0; i < 30; ++i) {
        std::string keyword = "k";
        keyword += std::to_string(i);
        history = withKeyword(history, keyword);
    }
    ASSERT_EQ(history.size(), kKeywordHistoryLimit);
    EXPECT_EQ(history.front(), "k29");
    EXPECT_EQ(history.back(), "k10");
    // Only the text before a line break is kept.
    EXPECT_EQ(withKeyword({}, "two\r\nlines"), History{"two"});
}

// Text already in the file, and other sections, stay ahead of the tab's section. The section is
// written with CRLF line endings and keys numbered from 1.
TEST(KeywordHistoryTest, TheFileHoldsOneSectionPerTabInTheSettingsRules) {
    test::TempDir dir;
    const std::string path = dir.path() + "/history.ini";
    { std::ofstream(path, std::ios::binary) << "; kept\r\n[other]\r\nx=1\r\n"; }
    const std::string magnet(setting::kMagnet);
    ASSERT_TRUE(writeKeywordHistory(path, magnet, {"中", "b"}));
    const std::string before = "; kept\r\n[other]\r\nx=1\r\n";
    // The file is GB18030, as it has always been.
    const std::string header = std::string("[").append(utf8ToGb18030(magnet)).append("]\r\n");
    EXPECT_EQ(readWholeFile(path), before + header + "1=\xD6\xD0\r\n2=b\r\n");
    EXPECT_EQ(readKeywordHistory(path, magnet), (History{"中", "b"}));
    // Another tab's section is absent here, so its history reads as empty.
    EXPECT_TRUE(readKeywordHistory(path, setting::kShare).empty());

    // Emptied: the keys stay, empty, so the file never grows a second list.
    ASSERT_TRUE(writeKeywordHistory(path, magnet, {}));
    EXPECT_EQ(readWholeFile(path), before + header + "1=\r\n2=\r\n");
    EXPECT_TRUE(readKeywordHistory(path, magnet).empty());
    // Writing again replaces the emptied values instead of adding keys.
    ASSERT_TRUE(writeKeywordHistory(path, magnet, {"c"}));
    EXPECT_EQ(readKeywordHistory(path, magnet), History{"c"});
    // A file that does not exist reads as an empty history, not as an error.
    EXPECT_TRUE(readKeywordHistory(dir.path() + "/missing.ini", magnet).empty());
}

// The parent directory does not exist, so the write fails. The failure comes back as false and as
// exactly one notice carrying the path.
TEST(KeywordHistoryTest, AFileThatCannotBeWrittenIsReported) {
    test::TempDir dir;
    resetFailedWrites();
    std::vector<FailedWrite> told;
    setFailedWriteNotice([&](const FailedWrite& failure) { told.push_back(failure); });
    const std::string path = dir.path() + "/missing/history.ini";
    EXPECT_FALSE(writeKeywordHistory(path, setting::kMagnet, {"a"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, path);
    // The notice hook and the failure record are shared, so they are reset here and later tests
    // start clean.
    setFailedWriteNotice({});
    resetFailedWrites();
}

}  // namespace
}  // namespace orvanix
