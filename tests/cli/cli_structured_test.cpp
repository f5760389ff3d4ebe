// orvanix-cli with the shipped Torznab and PanSou sources: a search through each
// once endpoints.ini names them, the line that says a setting is missing, and the
// indexer's key, which no output ever shows even when the answer echoes it.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

const std::string kKey = "Zq7secretIndexerKey42";

std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/structured/" + name).value_or("");
}

class CliStructuredTest : public testing::Test {
protected:
    void writeSettings(bool withKey) {
        std::ofstream file(dir.file("endpoints.ini"));
        file << "[settings]\ntorznab_url = http://" << server.hostAndPort() << "/torznab\n";
        if (withKey) file << "torznab_apikey = " << kKey << "\n";
        file << "pansou_url = http://" << server.hostAndPort() << "\n";
    }
    CliRun run(const std::vector<std::string>& args) {
        return test::runProgram(test::buildDir() + "/orvanix-cli", args, dir.file("endpoints.ini"),
                                dir.path());
    }

    test::TempDir dir;
    test::FixtureServer server;
};

TEST_F(CliStructuredTest, BothShippedModesFindRowsOnceTheirSettingsAreWritten) {
    server.route("/torznab/api", test::FixtureResponse::page(fixture("torznab_page1.xml")));
    server.route("/api/search", test::FixtureResponse::page(fixture("pansou.json")));
    writeSettings(true);
    const CliRun magnet = run({"magnet", "电影", "--mode", "torznab", "--count", "20"});
    EXPECT_EQ(magnet.status, 0) << magnet.err;
    EXPECT_NE(magnet.out.find("1\tRelease 1\t1 MB\t"), std::string::npos) << magnet.out;
    EXPECT_NE(magnet.err.find(server.hostAndPort() + ": 1 页 / 2 行"), std::string::npos)
        << magnet.err;
    const CliRun share = run({"share", "电影", "--mode", "pansou"});
    EXPECT_EQ(share.status, 0) << share.err;
    EXPECT_NE(share.out.find("1\t速度与激情全集\t未提供\t"), std::string::npos) << share.out;
}

TEST_F(CliStructuredTest, AMissingKeyIsNamedAndNothingIsAsked) {
    writeSettings(false);
    const CliRun list = run({"sources"});
    EXPECT_NE(list.out.find("built-in:torznab.yaml\t需要在 endpoints.ini 中设置 torznab_apikey\n"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("built-in:pansou.yaml\tok\n"), std::string::npos) << list.out;
    const CliRun search = run({"magnet", "电影", "--mode", "torznab", "--count", "20"});
    EXPECT_NE(search.err.find("需要在 endpoints.ini 中设置 torznab_apikey"), std::string::npos)
        << search.err;
    EXPECT_TRUE(server.targets().empty());
}

TEST_F(CliStructuredTest, TheKeyIsInNoOutputEvenWhenTheAnswerEchoesIt) {
    const std::string echoing =
        "<?xml version=\"1.0\"?>\n<error code=\"100\" description=\"Invalid API Key: " + kKey +
        "\"/>\n";
    // A title that carries a download link with the key, as a careless indexer might.
    std::string linked = fixture("torznab_page1.xml");
    const std::string title = "<title>Release 1</title>";
    linked.replace(linked.find(title), title.size(),
                   "<title>Release 1 http://x/dl?apikey=" + kKey + "</title>");
    // The server's threads answer with copies of their own: a page read on one of
    // them while the test's strings go would be a race.
    server.route("/torznab/api", [linked, echoing](const test::RecordedRequest& request) {
        const bool first = request.target().find("offset=0&") != std::string::npos;
        return test::FixtureResponse::page(first ? linked : echoing);
    });
    writeSettings(true);
    const CliRun search = run({"magnet", "电影", "--mode", "torznab", "--count", "40"});
    ASSERT_EQ(server.targets().size(), 2u);
    EXPECT_NE(server.targets()[0].find("apikey=" + kKey), std::string::npos);
    EXPECT_NE(search.err.find("1 失败: Invalid API Key: ***"), std::string::npos) << search.err;
    EXPECT_NE(search.out.find("Release 1 http://x/dl?apikey=***\t"), std::string::npos)
        << search.out;
    const std::string saved = dir.file("saved.xml");
    std::ofstream(saved) << echoing;
    const CliRun tried =
        run({"sources", "try", test::fixturesDir() + "/../../data/sources/torznab.yaml", "--page",
             saved, "--format", "json"});
    EXPECT_NE(tried.err.find("apikey=***&offset=0"), std::string::npos) << tried.err;
    for (const CliRun* output : {&search, &tried}) {
        EXPECT_EQ(output->out.find(kKey), std::string::npos) << output->out;
        EXPECT_EQ(output->err.find(kKey), std::string::npos) << output->err;
    }
}

// A public service pointed at a plain local server by an endpoint value with its
// scheme; --unique keeps the first of two links to one torrent, however the second
// writes its hash and name.
TEST_F(CliStructuredTest, APublicServiceAtALocalServerAndItsRepeatsMerged) {
    server.route("/",
                 test::FixtureResponse::page(
                     test::readWholeFile(test::fixturesDir() + "/nyaa/index.html").value_or(""),
                     "application/rss+xml"));
    std::ofstream(dir.file("endpoints.ini"))
        << "[endpoints]\nmagnet_nyaa=http://" << server.hostAndPort() << "\n";
    const CliRun all = run({"magnet", "Сталкер", "--mode", "nyaa"});
    EXPECT_EQ(all.status, 0) << all.err;
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_EQ(server.targets()[0],
              "/?page=rss&q=%D0%A1%D1%82%D0%B0%D0%BB%D0%BA%D0%B5%D1%80&c=0_0&f=0");
    const CliRun unique = run({"magnet", "Сталкер", "--mode", "nyaa", "--unique"});
    EXPECT_EQ(unique.status, 0) << unique.err;
    std::vector<std::string> names;
    for (const std::string* out : {&all.out, &unique.out}) {
        std::string listed;
        for (std::size_t at = out->find('\n'); at != std::string::npos && at + 1 < out->size();
             at = out->find('\n', at + 1)) {
            listed += out->substr(at + 1, out->find('\t', at + 1) - at - 1) + " ";
        }
        names.push_back(listed);
    }
    // Rows 1 and 3 are one torrent; 4 and 5 have no link, which never repeats.
    EXPECT_EQ(names, (std::vector<std::string>{"1 2 3 4 5 ", "1 2 4 5 "}));
}

}  // namespace
}  // namespace orvanix
