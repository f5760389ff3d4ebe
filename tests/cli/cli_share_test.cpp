// orvanix-cli share against the fixture server: the subcommand that the share tab's
// description gives, with its modes, and the options it does not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

class CliShareTest : public test::CliFixture {
protected:
    // The server serves the site2 page at /s.php, and the endpoints file points the share_site2
    // key at it.
    CliShareTest() : CliFixture("share_site2", "/s.php", "share/site2_page1.html") {}
};

// The 说明 line of mode 3 goes to standard error between the two status lines, while standard output
// holds only captions and rows.
TEST_F(CliShareTest, ModeThreePrintsItsRowsAndDescription) {
    const CliRun result = run({"share", "资料", "--mode", "3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "序号\t文件名\t文件大小\t收录时间\t网盘链接\n"
              "1\t资料 全集\t未提供\t未提供\thttp://pan.example.com/share/link?uk=9&shareid=3&\n"
              "2\tSecond  last\t未提供\t未提供\thttp://pan.example.com/s/1q&\n");
    EXPECT_EQ(result.err,
              "状态：正在搜索中。。。。\n说明：速度较慢,数据全,链接完整.\n状态：搜索完成\n"
              "列表数量：2\n来源：" +
                  server.hostAndPort() + ": 1 页 / 2 行\n");
    ASSERT_EQ(server.requests().size(), 1u) << "count 10, the default, is one page";
    // The keyword is sent as percent-encoded UTF-8, with wp=15 and start=0 for the first page.
    EXPECT_EQ(server.requests()[0].target(), "/s.php?q=%E8%B5%84%E6%96%99&wp=15&start=0");
}

TEST_F(CliShareTest, OptionsTheTabDoesNotHaveAreRefused) {
    // Each of the three runs must be refused with status 2 and the share usage, and because the
    // server log is checked only after all three, none of them may reach the site.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"share", "x", "--mode", "9"},
                                               {"share", "x", "--site", "a=b"},
                                               {"share", "x", "--count", "44"}}) {
        const CliRun result = run(args);
        // args[2] is the refused option, named in the failure message.
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_NE(result.err.find("orvanix-cli share KEYWORD"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvanix
