// The shipped definitions of the public services that answer RSS or JSON
// (动漫花园, nyaa, Torrents-CSV, Internet Archive), read from answers in each
// service's own format served on 127.0.0.1. Each is pointed there the way a user
// or the demo does it: an endpoint value that carries its scheme
// ("http://127.0.0.1:PORT") in place of the definition's "https://{host}".
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "search/bound_source.h"
#include "search/mode_search.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;

// The magnet tab's columns with its added ones: 序号, 文件名, 文件大小, 收录时间,
// 磁链, 来源, 做种, 下载数.
constexpr int kColumns = 8;

std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/" + name).value_or("");
}

class PublicSourcesTest : public testing::Test {
protected:
    // Eight hours east of UTC, so that a date shows it was turned into local time.
    PublicSourcesTest() : port(kColumns) {
        if (const char* old = std::getenv("TZ")) savedZone_ = old;
        setenv("TZ", "CST-8", 1);
        tzset();
        port.setKeyword("电影");
        port.setCount("40");
    }
    ~PublicSourcesTest() override {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // The shipped source `id` with its endpoint value pointing at the server.
    void run(const std::string& id, Endpoint endpoint) {
        Endpoints table;
        table.setHost(endpoint, server.baseUrl());
        BoundSource bound = bindSource(catalogSource(id), table);
        ASSERT_FALSE(bound.hosts.empty());
        // The public mirrors are left out, so that a failing page can never send
        // the search to the internet (how mirrors are addressed is checked below).
        bound.hosts.resize(1);
        ModeSearch search({std::move(bound)});
        runSearch(search, port.inputs(), port, *makeStopToken());
    }
    void serve(const std::string& path, const std::string& file) {
        server.route(path, test::FixtureResponse::page(fixture(file), "application/xml"));
    }

    test::FixtureServer server;
    test::FakeSearchPort port;

private:
    std::optional<std::string> savedZone_;
};

TEST_F(PublicSourcesTest, DmhyReadsCdataEntitiesAndBothKindsOfHash) {
    serve("/topics/rss/rss.xml", "dmhy/topics/rss/rss.xml");
    run("dmhy", Endpoint::magnetDmhy);
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/topics/rss/rss.xml?keyword=%E7%94%B5%E5%BD%B1"}));
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{
                  {"1", "【某字幕组】★04月新番★[葬送的芙莉莲][04][1080p][简日双语]", "未提供",
                   "2024-04-13",
                   "magnet:?xt=urn:btih:ABCDEFGHIJKLMNOPQRSTUVWXYZ234567&dn=%E8%91%AC%E9%80%81&"
                   "tr=http%3A%2F%2Ft.example%2Fannounce",
                   "", "", ""},
                  {"2", "[桜都字幕組] 薬屋のひとりごと 第2期 [01][1080P][繁體內嵌]", "未提供",
                   "2024-01-02",
                   "magnet:?xt=urn:btih:0123456789ABCDEF0123456789ABCDEF01234567&tr=udp%3A%2F%"
                   "2Ft.example%3A80",
                   "", "", ""},
                  // No enclosure: the row lists without a link.
                  {"3", "드라마 & 영화 🎬 合集", "未提供", "2024-04-14", "", "", "", ""},
              }));
    EXPECT_EQ(port.health(), (std::vector<std::string>{server.hostAndPort() + ": 1 页 / 3 行"}));
}

TEST_F(PublicSourcesTest, NyaaMakesMagnetLinksFromGoodHashesOnlyAndReadsItsOwnElements) {
    serve("/", "nyaa/index.html");
    run("nyaa", Endpoint::magnetNyaa);
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/?page=rss&q=%E7%94%B5%E5%BD%B1&c=0_0&f=0"}));
    EXPECT_EQ(
        port.rows(),
        (std::vector<Row>{
            {"1", "Сталкер (1979) [BDRip 1080p] Tom & Jerry", "1.5 GB", "2023-09-23",
             "magnet:?xt=urn:btih:89abcdef0123456789abcdef0123456789abcdef&dn=%D0%A1%D1%82%D0%B0%"
             "D0%"
             "BB%D0%BA%D0%B5%D1%80%20%281979%29%20%5BBDRip%201080p%5D%20Tom%20%26%20Jerry",
             "", "12", "3"},
            // Seeders -1 and leechers as text say nothing: empty cells.
            {"2", "[SubsPlease] 薬屋のひとりごと - 01 (720p).mkv", "700 MB", "2024-01-02",
             "magnet:?xt=urn:btih:FEDCBA9876543210FEDCBA9876543210FEDCBA98&dn=%5BSubsPlease%5D%20%"
             "E8%96%AC%E5%B1%8B%E3%81%AE%E3%81%B2%E3%81%A8%E3%82%8A%E3%81%94%E3%81%A8%20-%2001%20%"
             "28720p%29.mkv",
             "", "", ""},
            {"3", "Сталкер (1979) [remux] — a second upload of the same torrent", "12 KB",
             "2023-09-23",
             "magnet:?xt=urn:btih:89ABCDEF0123456789ABCDEF0123456789ABCDEF&dn=%D0%A1%D1%82%D0%B0%"
             "D0%"
             "BB%D0%BA%D0%B5%D1%80%20%281979%29%20%5Bremux%5D%20%E2%80%94%20a%20second%20upload%"
             "20of%"
             "20the%20same%20torrent",
             "", "0", "0"},
            // A hash one digit short, then one with letters that are not hex: no link.
            {"4", "영화 모음 🎞️ (hash too short)", "未提供", "2024-01-02", "", "", "5",
             "1"},
            {"5", "Фильм без хэша (hash not hex)", "512 B", "2024-01-02", "", "", "", ""},
        }));
}

TEST_F(PublicSourcesTest, TorrentsCsvAsksOnceForTheCountAndListsWhatEachRecordHas) {
    serve("/service/search", "torrents_csv/service/search");
    run("torrents_csv", Endpoint::magnetTorrentsCsv);
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/service/search?q=%E7%94%B5%E5%BD%B1&size=40"}));
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{
                  {"1", "流浪地球2 The Wandering Earth II 2023 2160p", "1.5 GB", "2023-06-10",
                   "magnet:?xt=urn:btih:00112233445566778899aabbccddeeff00112233&dn=%E6%B5%81%E6%"
                   "B5%AA%E5%9C%B0%E7%90%832%20The%20Wandering%20Earth%20II%202023%202160p",
                   "", "12", "3"},
                  // No size; a hash one digit short; seeders -1; leechers as text.
                  {"2", "기생충 Parasite 🎬 2019", "未提供", "2023-06-10", "", "", "", ""},
                  // No hash and no date at all.
                  {"3", "Брат (1997) без хэша", "700 MB", "未提供", "", "", "7", "0"},
              }));
}

TEST_F(PublicSourcesTest, ArchivePagesByCountAndLinksEachItemsTorrent) {
    const std::string second =
        R"({"response":{"numFound":23,"start":20,"docs":[{"identifier":"a_b-c.1","title":"Last"}]}})";
    server.route("/advancedsearch.php", [second](const test::RecordedRequest& request) {
        const bool page2 = request.target().find("&page=2&") != std::string::npos;
        return test::FixtureResponse::page(page2 ? second : fixture("archive/advancedsearch.php"),
                                           "application/json");
    });
    run("archive", Endpoint::magnetArchive);
    // The brackets of "fl[]" go out percent-encoded, as a query must carry them.
    const std::string query =
        "/advancedsearch.php?q=%E7%94%B5%E5%BD%B1&fl%5B%5D=identifier&fl%5B%5D=title&fl%5B%5D="
        "item_size&fl%5B%5D=publicdate&rows=20&page=";
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{query + "1&output=json", query + "2&output=json"}));
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{
                  {"1", "Night of the Living Dead (1968)", "1.18 MB", "2005-03-22",
                   "https://archive.org/download/night_of_the_living_dead/"
                   "night_of_the_living_dead_archive.torrent",
                   "", "", ""},
                  {"2", "Носферату, симфония ужаса", "未提供", "2006-11-02",
                   "https://archive.org/download/nosferatu_1922/nosferatu_1922_archive.torrent", "",
                   "", ""},
                  // No title: the identifier names it.
                  {"3", "metropolis_1927", "5 GB", "未提供",
                   "https://archive.org/download/metropolis_1927/metropolis_1927_archive.torrent",
                   "", "", ""},
                  // No identifier: no torrent to link to.
                  {"4", "アーカイブ 識別子なし", "1 KB", "2010-01-01", "", "", "", ""},
                  {"5", "Last", "未提供", "未提供",
                   "https://archive.org/download/a_b-c.1/a_b-c.1_archive.torrent", "", "", ""},
              }));
}

TEST(PublicSourceAddresses, AHostWithItsSchemeStandsForSchemeAndHost) {
    struct Case {
        const char* address;
        const char* host;
        const char* expanded;
    };
    const Case cases[] = {
        {"https://{host}/x?q={keyword}", "http://127.0.0.1:1", "http://127.0.0.1:1/x?q=k"},
        {"https://{host}/x?q={keyword}", "a.example", "https://a.example/x?q=k"},
        {"http://{host}/x", "https://h:2", "https://h:2/x"},
        // A base address from a setting goes in whole.
        {"{host}/api?q={keyword}", "http://h:1/base", "http://h:1/base/api?q=k"},
        // A host in a query is the host alone.
        {"http://{host}/s?gl={host}", "https://h:2", "https://h:2/s?gl=h:2"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::size_t at = 0;
        const std::optional<PageTemplate> parsed = parsePageTemplate(c.address, error, at);
        ASSERT_TRUE(parsed) << error;
        TemplateValues values;
        values.host = c.host;
        values.keyword = "k";
        EXPECT_EQ(expandTemplate(*parsed, values), c.expanded) << c.address << " " << c.host;
    }
}

// A host value with its scheme replaces the definition's scheme and host for every
// host a page is asked at, the mirrors included; a plain host keeps the definition's.
TEST(PublicSourceAddresses, AHostWithItsSchemeReplacesTheDefinitionsForEveryMirror) {
    Endpoints table;
    table.setHost(Endpoint::magnetDmhy, "http://127.0.0.1:8080");
    TemplateValues values;
    values.keyword = "x";
    PageRequest page = sourcePage(bindSource(catalogSource("dmhy"), table), values);
    EXPECT_EQ(page.address, "http://127.0.0.1:8080/topics/rss/rss.xml?keyword=x");
    EXPECT_EQ(page.mirrors,
              (std::vector<std::string>{"https://dmhy.org/topics/rss/rss.xml?keyword=x"}));

    BoundSource bound = bindSource(catalogSource("dmhy"), std::string("share.dmhy.org"));
    bound.hosts.push_back("HTTPS://[::1]:8443");
    page = sourcePage(bound, values);
    EXPECT_EQ(page.address, "https://share.dmhy.org/topics/rss/rss.xml?keyword=x");
    EXPECT_EQ(page.mirrors,
              (std::vector<std::string>{"https://dmhy.org/topics/rss/rss.xml?keyword=x",
                                        "HTTPS://[::1]:8443/topics/rss/rss.xml?keyword=x"}));
}

}  // namespace
}  // namespace orvanix
