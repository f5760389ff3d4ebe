// orvanix-cli magnet --mode all with no settings: the public services (pointed at
// the fixture server the way a user points them elsewhere) answer, the sites with
// placeholder hosts and the indexer without its key are left out. The rows carry
// their source and seeders, order by seeders as numbers, and merge across sources
// when their links point at one torrent; a source that fails says so in its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

// One torrent, its hash written in base32 by one service and in hex by another.
constexpr const char* kBase32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr const char* kHex = "00443214c74254b635cf84653a56d7c675be77df";

std::string dmhyAnswer() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>") +
           "<item><title><![CDATA[【字幕组】同一部 1080p]]></title>"
           "<pubDate>Sat, 13 Apr 2024 21:05:12 +0800</pubDate>"
           "<enclosure url=\"magnet:?xt=urn:btih:" +
           kBase32 +
           "&amp;dn=x&amp;tr=http%3A%2F%2Ft.example\" length=\"1\" "
           "type=\"application/x-bittorrent\"/></item></channel></rss>";
}

std::string nyaaAnswer() {
    auto item = [](const std::string& title, const std::string& hash, const std::string& seeders) {
        return "<item><title>" + title +
               "</title><pubDate>Fri, 22 Sep 2023 13:45:02 -0000</pubDate>" + "<nyaa:seeders>" +
               seeders + "</nyaa:seeders><nyaa:leechers>4</nyaa:leechers>" + "<nyaa:infoHash>" +
               hash + "</nyaa:infoHash><nyaa:size>1.5 GiB</nyaa:size></item>";
    };
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
               "xmlns:nyaa=\"https://nyaa.si/xmlns/nyaa\"><channel>") +
           item("Same torrent", kHex, "9") +
           item("Seeded well", "1111111111111111111111111111111111111111", "120") +
           "</channel></rss>";
}

std::string torrentsCsvAnswer() {
    return R"({"torrents":[{"rowid":1,"infohash":"2222222222222222222222222222222222222222",)"
           R"("name":"CSV 甲","size_bytes":1610612736,"created_unix":1686400000,"seeders":30,)"
           R"("leechers":3,"completed":100,"scraped_date":1700000000}],"next":1})";
}

class CliAllSourcesTest : public testing::Test {
protected:
    CliAllSourcesTest() {
        server.route("/topics/rss/rss.xml", test::FixtureResponse::page(dmhyAnswer()));
        server.route("/", test::FixtureResponse::page(nyaaAnswer(), "application/xml"));
        server.route("/service/search",
                     test::FixtureResponse::page(torrentsCsvAnswer(), "application/json"));
        server.route("/advancedsearch.php", test::FixtureResponse::page("<html>busy</html>"));
        std::ofstream file(dir.file("endpoints.ini"));
        file << "[endpoints]\n";
        for (const char* key :
             {"magnet_dmhy", "magnet_nyaa", "magnet_torrents_csv", "magnet_archive"})
            file << key << "=" << server.baseUrl() << "\n";
    }
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"magnet", "电影", "--mode", "all"});
        return test::runProgram(test::buildDir() + "/orvanix-cli", args, dir.file("endpoints.ini"),
                                dir.path());
    }
    // The lines of the output after its caption line, and that line.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    test::TempDir dir;
    test::FixtureServer server;
};

TEST_F(CliAllSourcesTest, RowsOfEveryReadySourceWithTheirSourceAndSeedersOrderedAsNumbers) {
    const CliRun result = run({"--order", "做种:desc"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    ASSERT_EQ(out.size(), 5u) << result.out;
    EXPECT_EQ(out[0], "序号\t文件名\t文件大小\t收录时间\t磁链\t来源\t做种\t下载数");
    // Seeders 120, 30, 9 as numbers (not "9" after "30" as text); dmhy gives none.
    auto cell = [&](std::size_t line, std::size_t column) {
        std::vector<std::string> cells;
        std::istringstream in(out[line]);
        for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
        return column < cells.size() ? cells[column] : std::string("<none>");
    };
    EXPECT_EQ(cell(1, 1), "Seeded well");
    EXPECT_EQ(cell(1, 5), "nyaa");
    EXPECT_EQ(cell(1, 6), "120");
    EXPECT_EQ(cell(2, 1), "CSV 甲");
    EXPECT_EQ(cell(2, 5), "Torrents-CSV");
    EXPECT_EQ(cell(2, 2), "1.5 GB");
    EXPECT_EQ(cell(3, 6), "9");
    EXPECT_EQ(cell(4, 5), "动漫花园");
    EXPECT_EQ(cell(4, 6), "");
    // Only the public services were asked: the placeholder sites and the indexer
    // without its key were not, and the archive's page that is not JSON says so.
    EXPECT_EQ(server.targets().size(), 4u);
    EXPECT_NE(result.err.find("说明：全部来源：动漫花园、nyaa、Torrents-CSV、Internet Archive"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("来源：Internet Archive（" + server.hostAndPort() +
                              "）: 1 页 / 1 失败: JSON 无效"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("来源：nyaa（" + server.hostAndPort() + "）: 1 页 / 2 行"),
              std::string::npos)
        << result.err;
}

TEST_F(CliAllSourcesTest, UniqueMergesOneTorrentAcrossSourcesWhateverItsHashForm) {
    const CliRun result = run({"--unique", "--format", "json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    // Four rows came; dmhy's base32 link and nyaa's hex one are one torrent.
    EXPECT_EQ(out.size(), 3u) << result.out;
    const auto same = std::count_if(out.begin(), out.end(), [](const std::string& line) {
        return line.find("同一部") != std::string::npos ||
               line.find("Same torrent") != std::string::npos;
    });
    EXPECT_EQ(same, 1) << result.out;
    for (const std::string& line : out)
        EXPECT_NE(line.find("\"来源\":"), std::string::npos) << line;
}

}  // namespace
}  // namespace orvanix
