// orvanix-cli magnet against the fixture server: its whole output for both sources,
// the defaults, and the command-line mistakes.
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

// Reads a fixture from the magnet folder and serves it as a page; a file that cannot be read is
// served as an empty page because of value_or("").
test::FixtureResponse served(const char* name) {
    return test::FixtureResponse::page(
        test::readWholeFile(test::fixturesDir() + "/magnet/" + name).value_or(""));
}

class CliMagnetTest : public testing::Test {
protected:
    // Both modes share one server because endpoints.ini names the same host:port for magnet_bt and
    // magnet_dht. The endpoint values carry no scheme. All routes are set before any run, since a
    // run starts searching at once.
    CliMagnetTest() {
        // One server for both sites: their paths differ.
        server.route("/search", [](const test::RecordedRequest& request) {
            // Picks the page from the end of the target. Only the first page ("&p=1") holds rows,
            // and any other page number is answered with the no-records fixture.
            return request.target().ends_with("&p=1") ? served("bt_page1.html")
                                                      : served("no_records.html");
        });
        // The keyword 中 appears in the path as its UTF-8 bytes. The row numbering continues across
        // the two pages, so row 4 comes from page 2.
        server.route("/search/%E4%B8%AD/1", served("dht_page1.html"));
        server.route("/search/%E4%B8%AD/2", served("dht_page2.html"));
        std::ofstream(dir.file("endpoints.ini"))
            << "[endpoints]\nmagnet_bt=" << server.hostAndPort()
            << "\nmagnet_dht=" << server.hostAndPort() << "\n";
    }

    // Runs the program with ORVANIX_ENDPOINTS pointing at the fixture server.
    CliRun run(const std::vector<std::string>& args) {
        // EXPECT rather than ASSERT, so a missing binary is reported with a hint while runProgram
        // is still called.
        const std::string program = test::buildDir() + "/orvanix-cli";
        EXPECT_TRUE(std::filesystem::exists(program)) << "build the orvanix-cli target first";
        return test::runProgram(program, args, dir.file("endpoints.ini"), dir.path());
    }

    test::TempDir dir;
    test::FixtureServer server;
};

// The caption line printed before the rows: five tab-separated columns, matching the five cells of
// each row.
const std::string kCaptions = "序号\t文件名\t文件大小\t收录时间\t磁链\n";

TEST_F(CliMagnetTest, DhtModePrintsTheRowsOfEveryPage) {
    const CliRun result = run({"magnet", "中", "--mode", "dht", "--count=20"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Cells are printed as the page holds them: the <b> tags and the spaces around "700 MB" stay.
    // A row whose cells are all empty is still listed with its link.
    EXPECT_EQ(result.out, kCaptions +
                              "1\tBig Buck Bunny 中文字幕\t<b>2.5 GB</b> \t2022-01-02 10:00\t"
                              "magnet:?xt=urn:btih:ABC\n"
                              "2\tSecond\t 700 MB  \t2019-09-09\tmagnet:?xt=urn:btih:XYZ&dn=中\n"
                              "3\t\t\t\tmagnet\n"
                              "4\t第二页 p2\t1 GB\t2018-08-08\tmagnet:?xt=urn:btih:D2\n");
    // Progress lines go to stderr, never stdout. The last line gives the server's host:port with
    // the page count (2) and the row count (4).
    EXPECT_EQ(
        result.err,
        "状态：正在搜索中。。。。\n说明：基于DHT协议的BT资源搜索引擎，国外网站搜索速度较慢..\n"
        "状态：搜索完成\n列表数量：4\n来源：" +
            server.hostAndPort() + ": 2 页 / 4 行\n");
    // The pages are asked for in order, and no third page is requested.
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/search/%E4%B8%AD/1", "/search/%E4%B8%AD/2"}));
}

TEST_F(CliMagnetTest, BtModeAndTwentyAreTheDefaults) {
    // With no --mode and no --count, the bt mode is used, and it asks only for the first page.
    const CliRun result = run({"magnet", "中"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The stray "<" in the cells is kept exactly as served, even in the row whose cells hold
    // nothing else.
    EXPECT_EQ(result.out,
              kCaptions +
                  "1\t中文 影片 合集<\t1.2 GB\t2023-04-05\tmagnet:?xt=urn:btih:AB12CD34\n"
                  "2\tName<\t700 MB\t<2021-12-31\tmagnet:?xt=urn:btih:ABC\n"
                  "3\t<\t<\t<\tmagnet:?xt=urn:btih:\n");
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/search?keyword=%E4%B8%AD&p=1"});
}

TEST_F(CliMagnetTest, MistakesAreRefusedWithoutSearching) {
    // Each list is refused: no keyword, a mode in upper case, a count of 30, --count with no
    // value, a second keyword, and --site.
    const std::vector<std::string> cases[] = {
        {"magnet"},
        {"magnet", "x", "--mode", "BT"},
        {"magnet", "x", "--count", "30"},
        {"magnet", "x", "--count"},
        {"magnet", "x", "y"},
        {"magnet", "x", "--site", "a=b"},
    };
    for (const auto& args : cases) {
        const CliRun result = run(args);
        // Every mistake exits with status 2, prints nothing to stdout and shows the usage line on
        // stderr.
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_EQ(result.out, "") << args.back();
        EXPECT_NE(result.err.find("orvanix-cli magnet KEYWORD"), std::string::npos) << result.err;
    }
    // Checked once after all six runs: none of them reached the server.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvanix
