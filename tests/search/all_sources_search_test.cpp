// "全部来源": every ready source of a tab asked at once against the fixture server.
// Each page's rows are listed as soon as the page is in, with the source's name;
// a source that fails, stalls or answers nonsense holds back and empties no other,
// and its health line says why; sources that cannot ask are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "search/bound_source.h"
#include "search/mode_choices.h"
#include "search/mode_search.h"
#include "search/search_tabs.h"
#include "search_fake_port.h"
#include "sources/added_columns.h"
#include "sources/definition_loader.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/setting_values.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;
using namespace std::chrono_literals;

constexpr int kColumns = 8;  // the magnet list: five of its own, 来源, 做种, 下载数
constexpr int kSourceColumn = 5;

std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/structured/" + name).value_or("");
}

SourcePointer definition(const std::string& yaml) {
    const LoadedDefinition loaded = loadDefinition(yaml, "test.yaml");
    EXPECT_TRUE(loaded.definition) << (loaded.problem ? loaded.problem->text() : "");
    return loaded.definition;
}

// A source reading an RSS feed at `path`, asked once per search.
SourcePointer feed(const std::string& id, const std::string& path) {
    return definition("id: " + id + "\ntab: magnet\nname: " + id +
                      "\nhosts: {mirrors: [example.org]}\npages: {address: \"http://{host}" + path +
                      "?q={keyword}\", once: true}\nrecords: {xml: channel/item}\n" +
                      "columns:\n  - {column: 1, field: title}\n  - {column: 4, field: link}\n");
}

// A source reading a PanSou-style JSON answer at `path`, two pages of 20.
SourcePointer json(const std::string& id, const std::string& path) {
    return definition("id: " + id + "\ntab: magnet\nname: " + id +
                      "\nhosts: {mirrors: [example.org]}\npages: {address: \"http://{host}" + path +
                      "?q={keyword}&p={page}\", first: 1, per_page: 20}\n" +
                      "records: {json: data.merged_by_type.baidu}\ncolumns:\n" +
                      "  - {column: 1, field: note}\n  - {column: 4, field: url}\n");
}

class AllSourcesSearchTest : public testing::Test {
protected:
    AllSourcesSearchTest() : port(kColumns) {
        port.setKeyword("电影");
        port.setCount("40");
    }

    // Every source at the fixture server alone (no mirror, so nothing is looked up
    // elsewhere); the mode after them: all at once.
    void useSources(std::vector<SourcePointer> definitions) {
        sources.clear();
        for (SourcePointer& source : definitions) add(std::move(source), server.hostAndPort());
        port.setMode(static_cast<int>(sources.size()));
    }
    void add(SourcePointer source, const std::string& host) {
        sources.push_back(bindSource(std::move(source), host));
        sources.back().hosts.resize(1);
    }
    void run(const StopToken& stop) {
        ModeSearch search(sources, kSourceColumn);
        runSearch(search, port.inputs(), port, stop);
    }
    // The rows' names (column 1) with their sources (column 5), in list order.
    std::vector<std::pair<std::string, std::string>> namesAndSources() const {
        std::vector<std::pair<std::string, std::string>> seen;
        for (const Row& row : port.rows()) seen.emplace_back(row[1], row[kSourceColumn]);
        return seen;
    }
    std::string line(const std::string& name, const std::string& rest) const {
        return name + "（" + server.hostAndPort() + "）: " + rest;
    }

    test::FixtureServer server;
    test::FakeSearchPort port;
    std::vector<BoundSource> sources;
};

TEST_F(AllSourcesSearchTest, EverySourceListsItsRowsWithItsNameAndItsOwnHealthLine) {
    server.route("/rss", test::FixtureResponse::page(fixture("rss.xml"), "application/xml"));
    server.route("/json", test::FixtureResponse::page(fixture("pansou.json"), "application/json"));
    useSources({feed("feed", "/rss"), json("pan", "/json")});
    run(*makeStopToken());

    // Count 40 is 40 from each: one feed answer, two JSON pages.
    std::vector<std::string> targets = server.targets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"/json?q=%E7%94%B5%E5%BD%B1&p=1",
                                                 "/json?q=%E7%94%B5%E5%BD%B1&p=2",
                                                 "/rss?q=%E7%94%B5%E5%BD%B1"}));
    auto rows = namesAndSources();
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const auto& row) { return row.second == "feed"; }),
              2);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const auto& row) { return row.second == "pan"; }),
              4);
    // Numbered in the order they were listed, whichever source came first.
    for (std::size_t i = 0; i < port.rows().size(); ++i)
        EXPECT_EQ(port.rows()[i][0], std::to_string(i + 1));
    std::vector<std::string> health = port.health();
    std::sort(health.begin(), health.end());
    EXPECT_EQ(health,
              (std::vector<std::string>{line("feed", "1 页 / 2 行"), line("pan", "2 页 / 4 行")}));
    const std::vector<std::string> status = port.statusLog();
    EXPECT_NE(std::find(status.begin(), status.end(), "status 5 全部来源：feed、pan"),
              status.end());
}

TEST_F(AllSourcesSearchTest, AFailingAndANonsenseSourceEmptyNoOther) {
    server.route("/rss", test::FixtureResponse::page(fixture("rss.xml"), "application/xml"));
    server.route("/down", test::FixtureResponse::status(500, "broken"));
    server.route("/json", test::FixtureResponse::page("<html>not json</html>", "text/html"));
    useSources({feed("down", "/down"), json("nonsense", "/json"), feed("feed", "/rss")});
    run(*makeStopToken());

    auto rows = namesAndSources();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, "feed");
    EXPECT_EQ(rows[1].second, "feed");
    const std::vector<std::string> health = port.health();
    ASSERT_EQ(health.size(), 3u) << testing::PrintToString(health);
    EXPECT_NE(
        std::find(health.begin(), health.end(), line("down", "1 页 / 1 失败: HTTP 500 / 0 行")),
        health.end());
    EXPECT_NE(std::find(health.begin(), health.end(), line("feed", "1 页 / 2 行")), health.end());
    const auto nonsense = std::find_if(health.begin(), health.end(), [](const std::string& text) {
        return text.rfind("nonsense（", 0) == 0;
    });
    ASSERT_NE(nonsense, health.end());
    EXPECT_NE(nonsense->find("2 页 / 2 失败: JSON 无效"), std::string::npos) << *nonsense;
    const std::vector<std::string> log = port.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "status 1 搜索完成"), log.end());
}

TEST_F(AllSourcesSearchTest, AStalledSourceHoldsBackNoOtherAndAStopEndsItAtOnce) {
    server.route("/rss", test::FixtureResponse::page(fixture("rss.xml"), "application/xml"));
    server.route("/stall", test::FixtureResponse::hang());
    useSources({feed("stalled", "/stall"), feed("feed", "/rss")});
    const SharedStopToken stop = makeStopToken();
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        run(*stop);
        ended = true;
    });
    // The answering source's rows come while the stalled one still waits.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (port.rows().size() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(port.rows().size(), 2u);
    EXPECT_FALSE(ended.load());
    const auto stopped = std::chrono::steady_clock::now();
    stop->requestStop();
    worker.join();
    // Aborted through the transfer's progress check, not by a time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 5s);
    const std::vector<std::string> log = port.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "status 1 搜索完成"), 0);
}

TEST_F(AllSourcesSearchTest, SourcesThatCannotAskAreLeftOut) {
    server.route("/rss", test::FixtureResponse::page(fixture("rss.xml"), "application/xml"));
    useSettingValues(SettingValues());
    SourcePointer needsKey = definition(
        "id: keyed\ntab: magnet\nname: keyed\nhosts: {mirrors: [example.org]}\n"
        "pages: {address: \"http://{host}/rss?key={setting:some_key}\", once: true}\n"
        "records: {xml: channel/item}\ncolumns:\n  - {column: 1, field: title}\n");
    add(feed("placeholder", "/rss"), "magnet.orvanix.invalid");
    add(std::move(needsKey), server.hostAndPort());
    add(feed("feed", "/rss"), server.hostAndPort());
    port.setMode(3);
    run(*makeStopToken());
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/rss?q=%E7%94%B5%E5%BD%B1"}));
    EXPECT_EQ(port.health(), (std::vector<std::string>{line("feed", "1 页 / 2 行")}));
}

TEST(SourceReadiness, PlaceholderHostsAndMissingSettingsAreNotReady) {
    const SourcePointer source = feed("feed", "/rss");
    struct Case {
        std::string host;
        bool ready;
    };
    const Case cases[] = {
        {"nyaa.si", true},
        {"127.0.0.1:8080", true},
        {"http://127.0.0.1:80", true},
        {"magnet-bt.orvanix.invalid", false},
        {"X.INVALID.", false},
        {"https://a.invalid:443/x", false},
        {"invalid.example.org", true},
        {"192.0.2.10", false},
        {"203.0.113.5:81", false},
        {"192.0.20.1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sourceIsReady(bindSource(source, c.host)), c.ready) << c.host;
    }
    BoundSource missing = bindSource(source, "nyaa.si");
    missing.missingSettings = {"key"};
    EXPECT_FALSE(sourceIsReady(missing));
}

// The captions definitions name columns by, and the tabs' own columns, must agree:
// a column added to one and not the other would land rows in the wrong column.
TEST(AddedColumns, EachTabShowsTheColumnsDefinitionsNameWhereTheyNameThem) {
    for (const SearchTabInfo& tab : searchTabs()) {
        const std::optional<SourceTab> sourceTab = sourceTabOf(tab);
        ASSERT_TRUE(sourceTab.has_value()) << tab.title;
        const std::span<const AddedColumn> added = addedColumns(*sourceTab);
        EXPECT_EQ(tab.fixedColumns + static_cast<int>(added.size()),
                  static_cast<int>(tab.columns.size()))
            << tab.title;
        EXPECT_EQ(tab.columnKinds.size(), tab.columns.size()) << tab.title;
        int source = -1;
        for (const AddedColumn& column : added) {
            ASSERT_LT(column.column, static_cast<int>(tab.columns.size())) << column.caption;
            EXPECT_GE(column.column, tab.fixedColumns) << column.caption;
            EXPECT_EQ(tab.columns[static_cast<std::size_t>(column.column)], column.caption);
            if (column.caption == "来源") source = column.column;
        }
        EXPECT_EQ(tab.sourceColumn, source) << tab.title;
    }
}

}  // namespace
}  // namespace orvanix
