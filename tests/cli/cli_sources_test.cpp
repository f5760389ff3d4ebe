// orvanix-cli with source definition files (the demo's own, demo/sources/ and its page
// demo/pages/cili/): a new magnet source, a user file
// replacing a shipped one, a broken file, and a keyword GBK cannot hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

std::string fixture(const std::string& name) {
    // Returns an empty string when the fixture cannot be read.
    return test::readWholeFile(test::fixturesDir() + "/" + name).value_or("");
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    // The next search starts after the inserted text (at + to.size()), so a `to` that contains
    // `from` is not replaced again. For example, replacing "a" with "aa" in "a" gives "aa" and
    // stops instead of looping.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The demo's definition, pointed at the fixture server.
std::string demoDefinition(const std::string& host) {
    // The demo definition names its own fixed host and port, and every occurrence is swapped for
    // `host`, so the same page markup can be fetched from the fixture server or addressed to a
    // name that is never contacted.
    return replacedAll(
        test::readWholeFile(test::fixturesDir() + "/../../demo/sources/cili.yaml").value_or(""),
        "127.0.0.1:8765", host);
}

class CliSourcesTest : public testing::Test {
protected:
    // The server serves the demo list page at /cili/list.html and a page without rows at /search,
    // and both magnet endpoint keys point at it.
    CliSourcesTest() {
        server.route("/cili/list.html",
                     test::FixtureResponse::page(fixture("../../demo/pages/cili/list.html")));
        server.route("/search", test::FixtureResponse::page("<p>none</p>"));
        std::ofstream(dir.file("endpoints.ini"))
            << "[endpoints]\nmagnet_bt=" << server.hostAndPort()
            << "\nmagnet_dht=" << server.hostAndPort() << "\n";
        // The sources folder is created before any test writes a definition into it.
        std::filesystem::create_directory(sources.path());
        // ORVANIX_SOURCES is set in this process's environment, which runProgram passes on, so
        // every run reads user definitions from `sources`.
        setenv("ORVANIX_SOURCES", sources.path().c_str(), 1);
    }
    // The variable is removed again so that tests outside this fixture do not inherit the user
    // sources folder.
    ~CliSourcesTest() override { unsetenv("ORVANIX_SOURCES"); }

    CliRun run(const std::vector<std::string>& args) {
        return test::runProgram(test::buildDir() + "/orvanix-cli", args, dir.file("endpoints.ini"),
                                dir.path());
    }

    test::TempDir dir;
    test::TempDir sources;
    test::FixtureServer server;
};

// These are the three rows that the demo page yields, written as the tab-separated output with
// captions. They are shared by every test that expects the demo definition to be used.
const std::string kDemoRows =
    "序号\t文件名\t文件大小\t收录时间\t磁链\n"
    "1\t电影 演示合集 第一部 1080p\t2.1 GB\t2026-11-02\t"
    "magnet:?xt=urn:btih:1111111111111111111111111111111111111111\n"
    "2\t电影 演示合集 第二部 720p\t1.3 GB\t2026-11-05\t"
    "magnet:?xt=urn:btih:2222222222222222222222222222222222222222\n"
    "3\t纪录电影 城市的夜 4K\t8.7 GB\t2026-12-01\t"
    "magnet:?xt=urn:btih:3333333333333333333333333333333333333333\n";

// The ids in the error list run bt, dht, torznab, dmhy, nyaa, torrents_csv, archive, cili, all.
// That makes cili the eighth mode, so "8" picks it, all is the ninth, and "10" is refused with
// status 2.
TEST_F(CliSourcesTest, ANewMagnetSourceIsAModeByIdAndByNumber) {
    std::ofstream(sources.file("cili.yaml")) << demoDefinition(server.hostAndPort());
    // After the built-in modes, the shipped Torznab and public service modes among them.
    for (const char* mode : {"cili", "8"}) {
        const CliRun result = run({"magnet", "电影", "--mode", mode});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, kDemoRows);
        EXPECT_NE(result.err.find("说明：演示用的第三个磁链来源"), std::string::npos) << result.err;
    }
    // The last request carries the keyword as percent-encoded UTF-8 and p=1, following the demo
    // definition's address.
    EXPECT_EQ(server.targets().back(), "/cili/list.html?q=%E7%94%B5%E5%BD%B1&p=1");
    // 全部来源 follows every source.
    const CliRun unknown = run({"magnet", "电影", "--mode", "10"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("use one of bt, dht, torznab, dmhy, nyaa, torrents_csv, archive, "
                               "cili or all"),
              std::string::npos)
        << unknown.err;
}

// A user file whose id is dht takes the place of the shipped dht source: the dht search then
// yields the demo rows instead of the /search page, which has none.
TEST_F(CliSourcesTest, AUserFileReplacesTheShippedSourceWithItsId) {
    // The DHT site moved to the demo's markup: one file fixes it.
    std::string moved = demoDefinition(server.hostAndPort());
    // The id line is rewritten so that the demo definition claims the dht id. The file name
    // dht.yaml alone does not decide this.
    moved = replacedAll(moved, "id: cili", "id: dht");
    std::ofstream(sources.file("dht.yaml")) << moved;
    const CliRun result = run({"magnet", "电影", "--mode", "dht"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kDemoRows);
}

TEST_F(CliSourcesTest, ABrokenFileIsReportedAndLeftOutAndTheSearchGoesOn) {
    std::ofstream(sources.file("bad.yaml")) << "id: bad\ntab: magnet\nnmae: x\n";
    std::ofstream(sources.file("cili.yaml")) << demoDefinition(server.hostAndPort());
    const CliRun result = run({"magnet", "电影", "--mode", "cili"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kDemoRows);
    const std::string message =
        sources.file("bad.yaml") + ":3:1: unknown key \"nmae\" (did you mean \"name\"?)\n";
    EXPECT_EQ(result.err.rfind(message, 0), 0u) << result.err;
}

// Characters GBK lacks reach a UTF-8 source exactly as typed.
TEST_F(CliSourcesTest, AKeywordGbkLacksReachesTheSiteAsTyped) {
    // Korean characters are not in GBK. The first request's path holds them as UTF-8
    // percent-escapes, with %20 for the space. front() is checked because a count of 20 can lead
    // to more than one page request.
    const CliRun result = run({"magnet", "한국 電影", "--mode", "dht", "--count", "20"});
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_FALSE(server.targets().empty());
    EXPECT_EQ(server.targets().front(), "/search/%ED%95%9C%EA%B5%AD%20%E9%9B%BB%E5%BD%B1/1");
}

// Built-in sources are listed in a fixed order, then the user's files. A broken file gets a row
// with empty id, tab, name and hosts cells, followed by its path and its problem, and any such
// problem makes the status 1. Sources that lack endpoint settings show an empty hosts cell and
// name the keys they need.
TEST_F(CliSourcesTest, SourcesListsEverySourceAndEveryProblem) {
    std::ofstream(sources.file("cili.yaml")) << demoDefinition(server.hostAndPort());
    std::ofstream(sources.file("bad.yaml")) << "id: bad\ntab: magnet\nnmae: x\n";
    const CliRun result = run({"sources"});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string host = server.hostAndPort();
    const std::string problem =
        sources.file("bad.yaml") + ":3:1: unknown key \"nmae\" (did you mean \"name\"?)";
    EXPECT_EQ(result.out,
              "id\ttab\tname\thosts\tfile\tstate\n"
              "bt\tmagnet\tBT樱桃\t" +
                  host +
                  "\tbuilt-in:bt.yaml\tok\n"
                  "dht\tmagnet\tDHT\t" +
                  host +
                  "\tbuilt-in:dht.yaml\tok\n"
                  "goods\tgoods\t淘宝/天猫商品搜索\ts.taobao.com\tbuilt-in:goods.yaml\tok\n"
                  "netdisk\tnetdisk\t网盘搜索\twww.baidu.com\tbuilt-in:netdisk.yaml\tok\n"
                  "share1\tshare\t模式一\t192.0.2.10\tbuilt-in:share1.yaml\tok\n"
                  "share2\tshare\t模式二\tshare1.orvanix.invalid\tbuilt-in:share2.yaml\tok\n"
                  "share3\tshare\t模式三\tshare2.orvanix.invalid\tbuilt-in:share3.yaml\tok\n"
                  "torznab\tmagnet\tTorznab\t\tbuilt-in:torznab.yaml\t"
                  "需要在 endpoints.ini 中设置 torznab_url, torznab_apikey\n"
                  "dmhy\tmagnet\t动漫花园\tshare.dmhy.org,dmhy.org\tbuilt-in:dmhy.yaml\tok\n"
                  "nyaa\tmagnet\tnyaa\tnyaa.si\tbuilt-in:nyaa.yaml\tok\n"
                  "torrents_csv\tmagnet\tTorrents-CSV\ttorrents-csv.com\t"
                  "built-in:torrents_csv.yaml\tok\n"
                  "archive\tmagnet\tInternet Archive\tarchive.org\tbuilt-in:archive.yaml\tok\n"
                  "pansou\tshare\t盘搜 API\t\tbuilt-in:pansou.yaml\t需要在 endpoints.ini 中设置 "
                  "pansou_url\n"
                  "cili\tmagnet\t演示磁力\t" +
                  host + "\t" + sources.file("cili.yaml") +
                  "\tok\n"
                  "\t\t\t\t" +
                  sources.file("bad.yaml") + "\t" + problem + "\n");
}

TEST_F(CliSourcesTest, CheckNamesEachFileAndFailsOnAnyProblem) {
    std::ofstream(sources.file("cili.yaml")) << demoDefinition(server.hostAndPort());
    std::ofstream(sources.file("bad.yaml")) << "id: bad\ntab: films\n";
    const CliRun good = run({"sources", "check", sources.file("cili.yaml")});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, sources.file("cili.yaml") + ": ok (cili, magnet)\n");
    const CliRun bad =
        run({"sources", "check", sources.file("cili.yaml"), sources.file("bad.yaml")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, sources.file("cili.yaml") + ": ok (cili, magnet)\n" +
                           sources.file("bad.yaml") +
                           ":2:6: unknown tab \"films\"; use netdisk, magnet, share or goods\n");
}

// A saved page cut with a definition, without the network.
TEST_F(CliSourcesTest, TryPrintsTheRowsAndTheAddressesOfASavedPage) {
    // The host is a name the test never serves. The page is read from disk, standard error shows
    // the address the definition builds for the keyword, then the row count, and the server gets
    // no request.
    std::ofstream(sources.file("cili.yaml")) << demoDefinition("mirror.example");
    const CliRun result =
        run({"sources", "try", sources.file("cili.yaml"), "--page",
             test::fixturesDir() + "/../../demo/pages/cili/list.html", "--keyword", "电影"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kDemoRows);
    EXPECT_EQ(result.err,
              "GET http://mirror.example/cili/list.html?q=%E7%94%B5%E5%BD%B1&p=1\nrows: 3\n");
    EXPECT_TRUE(server.targets().empty());
}

// A zero in a cell does not end it: no line of text can hold one, so the companion
// writes U+FFFD in its place and the rest of the cell after it.
TEST_F(CliSourcesTest, AZeroInACellIsWrittenAsAReplacementCharacter) {
    std::ofstream(sources.file("z.yaml"))
        << "id: z\ntab: magnet\nname: Z\nhosts: {mirrors: [h.example]}\n"
           "pages: {address: \"http://{host}/\", once: true}\nrecords: {json: list}\n"
           "columns: [{column: 1, field: name}, {column: 4, field: link}]\n";
    std::ofstream(dir.file("answer.json"))
        << "{\"list\":[{\"name\":\"a\\u0000b 中\",\"link\":\"magnet:?x\"}]}";
    const CliRun result =
        run({"sources", "try", sources.file("z.yaml"), "--page", dir.file("answer.json")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "序号\t文件名\t文件大小\t收录时间\t磁链\n1\ta\uFFFDb 中\t\t\tmagnet:?x\n");
}

// The rows of a saved page shaped as a search's: filtered, ordered by size largest
// first, each keeping its number; a caption that is no column is refused.
TEST_F(CliSourcesTest, TryShapesTheRowsAsASearchDoes) {
    // --filter needs both words in some cell. "P" matches 1080p and 720p with case ignored, and
    // the 4K row has no P, giving "2 of 3". The two links differ, so --unique keeps both, and 2.1
    // GB before 1.3 GB leaves rows 1 and 2 in place.
    std::ofstream(sources.file("cili.yaml")) << demoDefinition("mirror.example");
    const std::string page = test::fixturesDir() + "/../../demo/pages/cili/list.html";
    const CliRun shaped = run({"sources", "try", sources.file("cili.yaml"), "--page", page,
                               "--filter", "P 演示", "--order", "文件大小:desc", "--unique"});
    EXPECT_EQ(shaped.status, 0) << shaped.err;
    EXPECT_EQ(shaped.out,
              "序号\t文件名\t文件大小\t收录时间\t磁链\n"
              "1\t电影 演示合集 第一部 1080p\t2.1 GB\t2026-11-02\t"
              "magnet:?xt=urn:btih:1111111111111111111111111111111111111111\n"
              "2\t电影 演示合集 第二部 720p\t1.3 GB\t2026-11-05\t"
              "magnet:?xt=urn:btih:2222222222222222222222222222222222222222\n");
    EXPECT_NE(shaped.err.find("rows: 2 of 3\n"), std::string::npos) << shaped.err;

    // By the third column, smallest first, as JSON Lines: the 1.3 GB row leads.
    const CliRun bySize = run({"sources", "try", sources.file("cili.yaml"), "--page", page,
                               "--order", "3", "--format", "json"});
    EXPECT_EQ(bySize.status, 0) << bySize.err;
    EXPECT_EQ(bySize.out.rfind("{\"序号\":\"2\",", 0), 0u) << bySize.out;

    // 大小 names no column, so the run is refused with status 2 and no output, and the message lists
    // the real caption 文件大小.
    const CliRun wrong =
        run({"sources", "try", sources.file("cili.yaml"), "--page", page, "--order", "大小"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.out.empty());
    EXPECT_NE(wrong.err.find("文件大小"), std::string::npos) << wrong.err;
}

// The README's commands, as written, from a folder holding the files they name:
// every path is read from the folder the companion was started in, also the
// endpoints file named by a relative ORVANIX_ENDPOINTS.
TEST_F(CliSourcesTest, PathsAreReadFromTheFolderItWasStartedIn) {
    // A fresh folder copies the demo layout and the endpoints file under the name mine.ini.
    // runThere passes that relative name and starts the program in the folder, while its output
    // files still go to `dir`.
    const test::TempDir tree;
    std::filesystem::create_directories(tree.file("demo/sources"));
    std::filesystem::create_directories(tree.file("demo/pages/cili"));
    std::ofstream(tree.file("demo/sources/cili.yaml")) << demoDefinition("mirror.example");
    std::ofstream(tree.file("demo/pages/cili/list.html"))
        << fixture("../../demo/pages/cili/list.html");
    std::filesystem::copy_file(dir.file("endpoints.ini"), tree.file("mine.ini"));
    const auto runThere = [&](const std::vector<std::string>& args) {
        return test::runProgram(test::buildDir() + "/orvanix-cli", args, "mine.ini", dir.path(),
                                tree.path());
    };

    const CliRun check = runThere({"sources", "check", "demo/sources/cili.yaml"});
    EXPECT_EQ(check.status, 0) << check.err;
    // The report repeats the path as it was given, relative, so the check matches only its start.
    EXPECT_EQ(check.out.rfind("demo/sources/cili.yaml: ok (cili, ", 0), 0u) << check.out;

    const CliRun tried = runThere({"sources", "try", "demo/sources/cili.yaml", "--page",
                                   "demo/pages/cili/list.html", "--keyword", "电影"});
    EXPECT_EQ(tried.status, 0) << tried.err;
    EXPECT_EQ(tried.out, kDemoRows);

    // The search reads the relative endpoints file: the fixture server is asked.
    const CliRun search = runThere({"magnet", "电影", "--mode", "dht", "--count", "20"});
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_FALSE(server.targets().empty()) << search.err;
}

}  // namespace
}  // namespace orvanix
