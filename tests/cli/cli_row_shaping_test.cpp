// orvanix-cli --filter, --order and --unique against the fixture server: which rows
// are written and in which order, in both formats, and the mistakes refused.
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

test::FixtureResponse servedFile(const std::string& name) {
    return test::FixtureResponse::page(
        test::readWholeFile(test::fixturesDir() + "/" + name).value_or(""));
}

// Netdisk rows from four sites, three of which list the same page, so that rows
// 5 to 10 repeat the links of rows 2 to 4:
//   1  B盘文件.txt      乙盘  42K     2018-02-03  http://pan.b.example/s/9xyz
//   2  中文资料.zip     甲盘  1.5G    2019-05-01  http://pan.a.example/s/1abc
//   3  Report 2020.pdf  甲盘  未提供  未提供      https://pan.a.example/s/2def
//   4  电影 ++more      甲盘  未提供  2021-12-31  http://pan.a.example/s/3ghi
//   5-7: 2-4 from 丙盘; 8-10: 2-4 from 丁盘.
// The magnet DHT rows: 1 "2.5 GB", 2 "700 MB", 3 no size, 4 "1 GB".
class CliRowShapingTest : public testing::Test {
protected:
    CliRowShapingTest() {
        server.route("/s", [](const test::RecordedRequest& request) {
            const bool siteB = request.target().find("pan.b.example") != std::string::npos;
            return servedFile(siteB ? "netdisk/site_b.html" : "netdisk/site_a.html");
        });
        server.route("/search/%E4%B8%AD/1", servedFile("magnet/dht_page1.html"));
        server.route("/search/%E4%B8%AD/2", servedFile("magnet/dht_page2.html"));
        std::ofstream(dir.file("endpoints.ini"))
            << "[endpoints]\nweb_search=" << server.hostAndPort()
            << "\nmagnet_dht=" << server.hostAndPort() << "\n";
    }

    CliRun run(std::vector<std::string> args) {
        const std::string program = test::buildDir() + "/orvanix-cli";
        EXPECT_TRUE(std::filesystem::exists(program)) << "build the orvanix-cli target first";
        return test::runProgram(program, args, dir.file("endpoints.ini"), dir.path());
    }

    // The netdisk search of the ten rows above, then `options`.
    CliRun netdisk(const std::vector<std::string>& options) {
        std::vector<std::string> args{"netdisk", "x",
                                      "--site",  "乙盘=pan.b.example",
                                      "--site",  "甲盘=pan.a.example",
                                      "--site",  "丙盘=pan.c.example",
                                      "--site",  "丁盘=pan.d.example"};
        args.insert(args.end(), options.begin(), options.end());
        return run(args);
    }

    test::TempDir dir;
    test::FixtureServer server;
};

// The 序号 of each row written, from a caption line and tab-separated lines or
// from JSON Lines (checked to be such).
std::string rowNumbers(const std::string& out, bool json, const std::string& captions) {
    std::istringstream lines(out);
    std::string line, numbers;
    if (!json) {
        std::getline(lines, line);
        if (line != captions) return "caption line \"" + line + "\"";
    }
    while (std::getline(lines, line)) {
        std::string number = line.substr(0, line.find('\t'));
        if (json) {
            QJsonParseError error{};
            const QJsonDocument row =
                QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
            if (error.error != QJsonParseError::NoError) return "not JSON: " + line;
            number = row.object()[u"序号"].toString().toStdString();
        }
        numbers += (numbers.empty() ? "" : " ") + number;
    }
    return numbers;
}

const std::string kNetdiskCaptions = "序号\t文件名\t站点\t文件大小\t上传日期\t网盘链接";
const std::string kMagnetCaptions = "序号\t文件名\t文件大小\t收录时间\t磁链";

TEST_F(CliRowShapingTest, RowsAreFilteredOrderedAndMergedAsTheWindowDoesIt) {
    const struct {
        std::vector<std::string> options;
        const char* rows;  // the 序号 written, in order
    } cases[] = {
        {{}, "1 2 3 4 5 6 7 8 9 10"},
        // --filter: every word in some cell, ASCII case ignored, Chinese as it is.
        {{"--filter", "rEPORT"}, "3 6 9"},
        {{"--filter", "资料"}, "2 5 8"},
        {{"--filter", "中文 丙盘"}, "5"},
        {{"--filter=pdf\u3000盘 2020"}, "3 6 9"},
        {{"--filter", "report 乙盘"}, ""},
        {{"--filter", "nothing"}, ""},
        {{"--filter", ""}, "1 2 3 4 5 6 7 8 9 10"},
        // --order: sizes by bytes (42K before 1.5G), 未提供 last either way, equal
        // cells in the order they came.
        {{"--order", "文件大小"}, "1 2 5 8 3 4 6 7 9 10"},
        {{"--order", "文件大小:desc"}, "2 5 8 1 3 4 6 7 9 10"},
        {{"--order", "4"}, "1 2 5 8 3 4 6 7 9 10"},
        {{"--order=4:asc"}, "1 2 5 8 3 4 6 7 9 10"},
        {{"--order", "上传日期:desc"}, "4 7 10 2 5 8 1 3 6 9"},
        {{"--order", "序号"}, "1 2 3 4 5 6 7 8 9 10"},  // 10 after 9, not after 1
        {{"--order", "1:desc"}, "10 9 8 7 6 5 4 3 2 1"},
        {{"--order", "文件名"}, "1 3 6 9 2 5 8 4 7 10"},  // b, r, 中, 电
        // The last --order counts: 站点 as text, 丁 丙 乙 甲 by their code.
        {{"--order", "文件大小:desc", "--order", "站点"}, "8 9 10 5 6 7 1 2 3 4"},
        // --unique: rows 5 to 10 repeat links; a repeat stays one when the filter
        // drops the row it repeats, as in the window.
        {{"--unique"}, "1 2 3 4"},
        {{"--filter", "丙盘", "--unique"}, ""},
        {{"--unique", "--filter", "甲盘 中文"}, "2"},
        {{"--unique", "--order", "序号:desc", "--filter", "盘"}, "4 3 2 1"},
        {{"--filter", "盘", "--unique", "--order", "文件大小:desc"}, "2 1 3 4"},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            std::vector<std::string> options = c.options;
            if (json) options.insert(options.end(), {"--format", "json"});
            const CliRun result = netdisk(options);
            std::string shown;
            for (const std::string& option : options) shown += " " + option;
            ASSERT_EQ(result.status, 0) << shown << "\n" << result.err;
            EXPECT_EQ(rowNumbers(result.out, json, kNetdiskCaptions), c.rows) << shown;
            EXPECT_NE(result.err.find("列表数量：10\n"), std::string::npos)
                << "the status counts every row listed:" << shown << "\n"
                << result.err;
        }
    }
}

TEST_F(CliRowShapingTest, RowsKeepTheirCellsAndNumbers) {
    const CliRun result = netdisk({"--filter", "中文 丁盘"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kNetdiskCaptions +
                              "\n8\t中文资料.zip\t丁盘\t1.5G\t2019-05-01\t"
                              "http://pan.a.example/s/1abc\n");
}

TEST_F(CliRowShapingTest, MagnetSizesAreOrderedByBytesWithEmptyCellsLast) {
    const struct {
        const char* order;
        const char* rows;
    } cases[] = {
        {"文件大小", "2 4 1 3"},       // 700 MB, 1 GB, 2.5 GB, none
        {"文件大小:desc", "1 4 2 3"},  // none still last
        {"收录时间", "4 2 1 3"},
        {"3:desc", "1 4 2 3"},
    };
    for (const auto& c : cases) {
        const CliRun result = run({"magnet", "中", "--mode", "dht", "--order", c.order});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(rowNumbers(result.out, false, kMagnetCaptions), c.rows) << c.order;
    }
}

TEST_F(CliRowShapingTest, WrongValuesAreRefusedWithTheUsage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--order", "大小"},
         "unknown --order column \"大小\"; use one of 序号, 文件名, 站点, 文件大小, 上传日期, "
         "网盘链接 or a number from 1 to 6\n"},
        {{"--order", "7"}, "unknown --order column \"7\""},
        {{"--order", "0"}, "unknown --order column \"0\""},
        {{"--order", ""}, "unknown --order column \"\""},
        {{"--order", ":desc"}, "unknown --order column \"\""},
        {{"--order", "文件大小:down"},
         "--order takes COLUMN, COLUMN:asc or COLUMN:desc, got \"文件大小:down\"\n"},
        {{"--order", "文件大小:"}, "--order takes COLUMN"},
        {{"--order", "磁链"}, "unknown --order column \"磁链\""},  // the magnet tab's
        {{"--unique=yes"}, "--unique takes no value\n"},
        {{"--filter"}, "--filter needs a value\n"},
    };
    for (const auto& c : cases) {
        const CliRun result = netdisk(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(std::string("orvanix-cli: ") + c.message), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("usage:\n  orvanix-cli netdisk KEYWORD"), std::string::npos)
            << result.err;
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvanix
