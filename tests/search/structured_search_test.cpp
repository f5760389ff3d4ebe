// Searches through sources that answer data (the shipped Torznab and PanSou
// definitions, an RSS feed, an HTML page read by XPath) against the fixture
// server: rows, paging, the failures an answer states, answers that cannot be
// read, settings that are missing, and the key that must never be shown.
#include <gtest/gtest.h>

#include "search/bound_source.h"
#include "search/mode_search.h"
#include "search_fake_port.h"
#include "sources/definition_loader.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/setting_values.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;

// A distinctive value, so its presence in a request target or header can be matched exactly.
const char* const kKey = "k3y-0f-the-indexer-77";

// Reads a structured fixture; a missing file gives an empty body.
std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/structured/" + name).value_or("");
}

test::FixtureResponse served(const std::string& name, const char* type = "application/xml") {
    return test::FixtureResponse::page(fixture(name), type);
}

// useSettingValues installs the settings for the whole process, and the destructor installs empty
// ones so later tests do not inherit them.
class StructuredSearchTest : public testing::Test {
protected:
    StructuredSearchTest() : port(5) {
        port.setKeyword("电影");
        port.setCount("40");
        SettingValues settings;
        // The expected targets have a single slash before "api", so the trailing slash here is not
        // doubled.
        settings.set("torznab_url", "http://" + server.hostAndPort() + "/torznab/");
        settings.set("torznab_apikey", kKey);
        settings.set("pansou_url", "http://" + server.hostAndPort());
        useSettingValues(settings);
    }
    ~StructuredSearchTest() override { useSettingValues(SettingValues()); }

    // The ASSERT returns from run itself on a null source. The source is bound with an empty
    // string and is the only one in a ModeSearch.
    void run(SourcePointer source) {
        ASSERT_TRUE(source);
        ModeSearch search({bindSource(std::move(source), std::string())});
        runSearch(search, port.inputs(), port, *makeStopToken());
    }
    // problem is dereferenced only when no definition loaded, to print why the YAML was refused.
    void runDefinition(const std::string& yaml) {
        const LoadedDefinition loaded = loadDefinition(yaml, "test.yaml");
        ASSERT_TRUE(loaded.definition) << loaded.problem->text();
        run(loaded.definition);
    }
    std::string host() const { return server.hostAndPort(); }

    test::FixtureServer server;
    test::FakeSearchPort port;
};

// Count "40" at a limit of 20 gives offsets 0 and 20; the route serves page 2 only when the target
// has "offset=20". Column 3 is copied from the actual row, so the date is not checked.
TEST_F(StructuredSearchTest, TorznabPagesByOffsetWithTheKeyAndEveryKindOfLink) {
    server.route("/torznab/api", [](const test::RecordedRequest& request) {
        const bool second = request.target().find("offset=20") != std::string::npos;
        return served(second ? "torznab_page2.xml" : "torznab_page1.xml");
    });
    run(catalogSource("torznab"));
    const std::vector<std::string> targets = server.targets();
    ASSERT_EQ(targets.size(), 2u);
    const std::string query =
        std::string("/torznab/api?t=search&q=%E7%94%B5%E5%BD%B1&apikey=") + kKey + "&offset=";
    EXPECT_EQ(targets[0], query + "0&limit=20");
    EXPECT_EQ(targets[1], query + "20&limit=20");
    const std::vector<Row> rows = port.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{"1", "Release 1", "1 MB", rows[0][3],
                            "magnet:?xt=urn:btih:0000000000000000000000000000000000000001"}));
    EXPECT_EQ(rows[1][2], "2 MB");
    // The magnet link the answer gives wins over the one made from the hash.
    EXPECT_EQ(rows[2], (Row{"3", "Release 3", "3 MB", rows[2][3], "magnet:?xt=urn:btih:given"}));
    EXPECT_EQ(port.health(), (std::vector<std::string>{host() + ": 2 页 / 3 行"}));
}

// The first page's 2 rows stay listed, and the failed second page still counts as a page. The
// reason is either the error text the answer gives or the line where its XML breaks.
TEST_F(StructuredSearchTest, FailuresTheAnswerStatesOrItsBrokenTextAreThePagesFailure) {
    struct Case {
        const char* second;
        const char* health;
        std::size_t rows;
    };
    const Case cases[] = {
        {"torznab_error.xml", ": 2 页 / 1 失败: Incorrect user credentials / 2 行", 2},
        {"torznab_broken.xml", ": 2 页 / 1 失败: XML 无效：第 6 行 / 2 行", 2},
    };
    for (const Case& c : cases) {
        // The route lambda outlives this loop pass, so it captures a copy of the name.
        const std::string second = c.second;
        server.route("/torznab/api", [second](const test::RecordedRequest& request) {
            const bool page2 = request.target().find("offset=20") != std::string::npos;
            return served(page2 ? second : "torznab_page1.xml");
        });
        // The port is reused, yet each case expects 2 rows and one health line, so each run starts
        // its rows and health lines afresh.
        run(catalogSource("torznab"));
        EXPECT_EQ(port.rows().size(), c.rows) << c.second;
        EXPECT_EQ(port.health(), (std::vector<std::string>{host() + c.health})) << c.second;
    }
}

// Count "100" still gives one request, since PanSou is asked once. A link without a password gets
// "?pwd=" and the password added; a link that already has one keeps it.
TEST_F(StructuredSearchTest, PanSouAsksOnceAndAddsThePasswordWhereTheLinkLacksIt) {
    server.route("/api/search", served("pansou.json", "application/json"));
    port.setCount("100");
    run(catalogSource("pansou"));
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_EQ(server.targets()[0], "/api/search?kw=%E7%94%B5%E5%BD%B1&res=merge&cloud_types=baidu");
    const std::vector<Row> rows = port.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"1", "速度与激情全集", "未提供", rows[0][3],
                            "https://pan.baidu.com/s/1abc?pwd=1234"}));
    EXPECT_EQ(rows[1],
              (Row{"2", "资料", "未提供", "未提供", "https://pan.baidu.com/s/1def?pwd=9"}));
}

// The refusal's own message, or the line where the JSON breaks, becomes the page's failure reason.
TEST_F(StructuredSearchTest, PanSouRefusalAndBrokenJsonNameTheFailure) {
    const std::pair<const char*, const char*> cases[] = {
        {"pansou_refusal.json", ": 1 页 / 1 失败: 关键词不能为空 / 0 行"},
        {"pansou_broken.json", ": 1 页 / 1 失败: JSON 无效：第 3 行 / 0 行"},
    };
    for (const auto& [file, health] : cases) {
        server.route("/api/search", served(file, "application/json"));
        run(catalogSource("pansou"));
        EXPECT_TRUE(port.rows().empty()) << file;
        EXPECT_EQ(port.health(), (std::vector<std::string>{host() + health})) << file;
    }
}

// The fetch cuts a body at 64 MiB; what it kept is not broken JSON or XML but an
// answer too large, and the health line says so.
TEST_F(StructuredSearchTest, AnAnswerOverTheSizeLimitSaysSo) {
    // 64 MiB is 67108864 bytes; adding 4096 gives 67112960, just over the cut.
    const std::size_t over = (std::size_t{64} << 20) + 4096;
    server.route("/api/search", test::FixtureResponse::huge(over, false));
    server.route("/torznab/api", test::FixtureResponse::huge(over, true));
    // Count "20" makes both sources ask one page, so each gets a health line of 1 page.
    for (const char* id : {"pansou", "torznab"}) {
        port.setCount("20");
        run(catalogSource(id));
        EXPECT_TRUE(port.rows().empty()) << id;
        EXPECT_EQ(port.health(),
                  (std::vector<std::string>{host() + ": 1 页 / 1 失败: 回答超过 64 MiB / 0 行"}))
            << id;
    }
}

// The API key is left out. The source asks for no page at all, and a status line names the missing
// setting. The fixture's destructor still resets the settings afterwards.
TEST_F(StructuredSearchTest, AMissingSettingAsksNothingAndSaysWhichOne) {
    SettingValues settings;
    settings.set("torznab_url", "http://" + server.hostAndPort() + "/torznab");
    useSettingValues(settings);
    run(catalogSource("torznab"));
    EXPECT_TRUE(server.targets().empty());
    const std::vector<std::string> status = port.statusLog();
    EXPECT_NE(std::find(status.begin(), status.end(),
                        "status 5 需要在 endpoints.ini 中设置 torznab_apikey"),
              status.end());
}

// once: true gives a single page. Only columns 1, 3 and 4 are defined, so column 2 is an empty
// string. The date step rewrites pubDate into the given format.
TEST_F(StructuredSearchTest, AnRssFeedByXmlPaths) {
    server.route("/feed", served("rss.xml"));
    runDefinition("id: feed\ntab: magnet\nname: Feed\nhosts: {mirrors: [\"" + host() +
                  "\"]}\npages: {address: \"http://{host}/feed?q={keyword}\", once: true}\n"
                  "records: {xml: channel/item}\ncolumns:\n"
                  "  - {column: 1, field: title}\n"
                  "  - {column: 3, field: pubDate, steps: [date: \"%Y/%m/%d\"]}\n"
                  "  - {column: 4, field: link}\n");
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{{"1", "新番 第1话", "", "2023/12/10",
                                 "magnet:?xt=urn:btih:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
                                {"2", "新番 第2话", "", "2023/12/17",
                                 "magnet:?xt=urn:btih:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}}));
}

TEST_F(StructuredSearchTest, AnHtmlPageInGbkByXPath) {
    server.route("/list.html", served("xpath.html", "text/html"));
    runDefinition("id: page\ntab: magnet\nname: Page\nhosts: {mirrors: [\"" + host() +
                  "\"]}\nencoding: gbk\npages: {address: \"http://{host}/list.html\", once: "
                  "true}\nrecords: {xpath: \"//li[@class='hit']\"}\ncolumns:\n"
                  "  - {column: 1, field: \"normalize-space(a[@class='name'])\"}\n"
                  "  - {column: 2, field: \"span[@class='size']\"}\n"
                  "  - {column: 4, field: \"a/@href\", steps: [prefix: \"http://x\"]}\n");
    EXPECT_EQ(port.rows(), (std::vector<Row>{{"1", "电影 甲 1080p", "2.1 GB", "", "http://x/d/1"},
                                             {"2", "电影 乙", "700 MB", "", "http://x/d/2"}}));
}

TEST_F(StructuredSearchTest, HeadersAndAPostBodyGoOutWithTheirSettings) {
    server.route("/api/search", served("pansou.json", "application/json"));
    runDefinition(
        "id: post\ntab: share\nname: Post\nhosts: {setting: pansou_url}\n"
        "pages: {address: \"{host}/api/search\", once: true}\n"
        "request:\n  method: post\n"
        "  headers: {X-Api-Key: \"{setting:torznab_apikey}\", Content-Type: "
        "application/json}\n"
        "  body: '{{\"kw\":\"{keyword}\",\"res\":\"merge\"}}'\n"
        "records: {json: data.merged_by_type.baidu}\n"
        "columns:\n  - {column: 1, field: note}\n");
    const std::vector<test::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method(), "POST");
    EXPECT_EQ(requests[0].header("X-Api-Key"), kKey);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, "{\"kw\":\"%E7%94%B5%E5%BD%B1\",\"res\":\"merge\"}");
    EXPECT_EQ(port.rows().size(), 2u);
}

// A header value with a line break or a zero byte, from a setting or from the
// definition, would add header lines of its own making: the source asks nothing and
// its health line says why.
TEST_F(StructuredSearchTest, AHeaderValueThatWouldBreakItsLineAsksNothing) {
    server.route("/api/search", served("pansou.json", "application/json"));
    // Builds a definition whose single header takes the given text as its value.
    auto definition = [&](const std::string& value) {
        return "id: hdr\ntab: share\nname: Hdr\nhosts: {setting: pansou_url}\n"
               "pages: {address: \"{host}/api/search?kw={keyword}\", once: true}\n"
               "request:\n  headers: {X-Api-Key: \"" +
               value +
               "\"}\n"
               "records: {json: data.merged_by_type.baidu}\n"
               "columns:\n  - {column: 1, field: note}\n";
    };
    // The length constructor keeps the zero byte; a plain literal would end the string at it.
    const std::pair<std::string, std::string> cases[] = {
        {"a CR in a setting", std::string("k\rX-Evil: 1")},
        {"a LF in a setting", std::string("k\nX-Evil: 1")},
        {"a CR LF in a setting", std::string("k\r\nX-Evil: 1")},
        {"a zero byte in a setting", std::string("k\0tail", 6)},
    };
    // Each case installs a bad key. The page still counts as asked and failed, but no request
    // reaches the server.
    for (const auto& [what, key] : cases) {
        SettingValues settings;
        settings.set("pansou_url", "http://" + host());
        settings.set("torznab_apikey", key);
        useSettingValues(settings);
        runDefinition(definition("{setting:torznab_apikey}"));
        EXPECT_TRUE(server.requests().empty()) << what;
        EXPECT_EQ(
            port.health(),
            (std::vector<std::string>{host() + ": 1 页 / 1 失败: 请求头含有换行或零字节 / 0 行"}))
            << what;
    }
    // Written in the definition itself (YAML's "\r").
    runDefinition(definition("a\\rX-Evil: 1"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(
        port.health(),
        (std::vector<std::string>{host() + ": 1 页 / 1 失败: 请求头含有换行或零字节 / 0 行"}));
    // The keyword reaches a header only percent-encoded, so it cannot break the line.
    port.setKeyword("a\r\nX-Evil: 1");
    runDefinition(definition("{keyword}"));
    const std::vector<test::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("X-Api-Key"), "%61%0D%0A%58%2D%45%76%69%6C%3A%20%31");
    EXPECT_FALSE(requests[0].header("X-Evil"));
}

// A user's definition lists at most 5000 records of a page unless its `max:` says
// otherwise, and the health line says the page was cut; markers that match every
// tag (`<` and `>`) are the way this happens by mistake. Shipped definitions list
// every record.
TEST_F(StructuredSearchTest, AUsersDefinitionListsAtMost5000RecordsOfAPage) {
    // 5001 is one over the default cap. The same count of records is built in four body formats.
    const int records = 5001;
    std::string tags, json = "{\"list\":[", xml = "<r>", html = "<ul>";
    for (int i = 0; i < records; ++i) {
        // Every "<b>" is a record when the markers are "<" and ">", so the constant column gives
        // one row per tag.
        tags += "<b>";
        json += std::string(i > 0 ? "," : "") + "{\"n\":" + std::to_string(i) + "}";
        xml += "<item><t>" + std::to_string(i) + "</t></item>";
        html += "<li>" + std::to_string(i) + "</li>";
    }
    server.route("/tags", test::FixtureResponse::page(tags));
    server.route("/json", test::FixtureResponse::page(json + "]}", "application/json"));
    server.route("/xml", test::FixtureResponse::page(xml + "</r>", "application/xml"));
    server.route("/html", test::FixtureResponse::page(html + "</ul>"));
    struct Case {
        const char* path;
        const char* records;  // the definition's `records:` without `max:`
        const char* column;
    };
    const Case cases[] = {
        {"tags", "left: \"<\", right: \">\"", "{column: 1, steps: [constant: x]}"},
        {"json", "json: list", "{column: 1, field: n}"},
        {"xml", "xml: item", "{column: 1, field: t}"},
        {"html", "xpath: //li", "{column: 1, field: \"normalize-space(.)\"}"},
    };
    for (const Case& c : cases) {
        // Each format runs with no max, which cuts at 5000 and notes it in the health line, and
        // with max 6000, which lists all 5001.
        for (const char* max : {"", ", max: 6000"}) {
            runDefinition("id: many\ntab: magnet\nname: Many\nhosts: {mirrors: [\"" + host() +
                          "\"]}\npages: {address: \"http://{host}/" + c.path +
                          "\", once: true}\nrecords: {" + c.records + max + "}\ncolumns: [" +
                          c.column + "]\n");
            const bool cut = *max == '\0';
            EXPECT_EQ(port.rows().size(), cut ? 5000u : 5001u) << c.path << max;
            EXPECT_EQ(
                port.health(),
                (std::vector<std::string>{
                    host() + (cut ? ": 1 页 / 5000 行（只列出前 5000 条）" : ": 1 页 / 5001 行")}))
                << c.path << max;
        }
    }
    // A feed of 5001 items through the shipped Torznab source. Count "20" gives one page, and all
    // items are listed with no cut note.
    std::string feed = "<rss><channel>";
    for (int i = 0; i < records; ++i)
        feed += "<item><title>t" + std::to_string(i) +
                "</title><link>magnet:?xt=" + std::to_string(i) + "</link></item>";
    server.route("/torznab/api",
                 test::FixtureResponse::page(feed + "</channel></rss>", "application/xml"));
    port.setCount("20");
    run(catalogSource("torznab"));
    EXPECT_EQ(port.rows().size(), 5001u);
    EXPECT_EQ(port.health(), (std::vector<std::string>{host() + ": 1 页 / 5001 行"}));
}

}  // namespace
}  // namespace orvanix
