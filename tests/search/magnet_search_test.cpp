// The magnet search against two fixture servers (one per source): request
// addresses and page counts, the record and field rules of both sources, numbering
// across pages, empty and failed pages, and controls changed during a run.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "search/magnet_search.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/code_page.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;

// The status texts shown as each source's run starts. The expected logs carry them as "status 5"
// lines.
const char* const kBtText =
    "基于DHT协议的BT资源搜索引擎，所有资源来源于爬虫24小时从DHT网络自动抓取，所有排行数据由程序自动"
    "生成。";
const char* const kDhtText = "基于DHT协议的BT资源搜索引擎，国外网站搜索速度较慢..";

// The magnet tab's controls, which the servers' handlers may change while a search runs.
class MagnetPort : public test::FakeSearchPort {
public:
    // The five columns are the number, name, size, date and link, as in the expected rows below.
    MagnetPort() : FakeSearchPort(5) {}
};

// A missing fixture reads as an empty page through value_or.
std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/magnet/" + name).value_or("");
}

test::FixtureResponse served(const std::string& name) {
    return test::FixtureResponse::page(fixture(name));
}

class MagnetSearchTest : public testing::Test {
protected:
    // These are the defaults, keyword 中 and count 20, which each test may change before run().
    MagnetSearchTest() {
        port.setKeyword("中");
        port.setCount("20");
    }

    // Answers the pages of the BT樱桃 site ("/search?keyword=E&p=N", one path: told
    // apart by the page number); a page not given is not found.
    void btPages(std::map<std::string, test::FixtureResponse> byPage) {
        // The map is captured by value, so the handler keeps its pages after btPages returns.
        // onBtRequest runs before the answer, so a test can change the controls while that page is
        // still being fetched.
        bt.route("/search", [this, byPage](const test::RecordedRequest& request) {
            if (onBtRequest) onBtRequest(request);
            const std::string target = request.target();
            // The page number is the text after the last "&p=". For example,
            // "/search?keyword=%E4%B8%AD&p=2" looks up "2".
            const auto found = byPage.find(target.substr(target.rfind("&p=") + 3));
            if (found == byPage.end()) return test::FixtureResponse::status(404, "none");
            return found->second;
        });
    }

    // DHT pages live at "/search/E/N".
    void dhtPage(const std::string& code, int page, const std::string& file) {
        dht.route("/search/" + code + "/" + std::to_string(page), served(file));
    }

    void run() {
        // The BT樱桃 host comes first and the DHT host second. Each test thus sees its requests on
        // the server of the mode it chose.
        MagnetSearch search(bt.hostAndPort(), dht.hostAndPort());
        runSearch(search, port.inputs(), port, *makeStopToken());
    }

    // This hook is called on the server's thread for each BT樱桃 request.
    std::function<void(const test::RecordedRequest&)> onBtRequest;
    test::FixtureServer bt;
    test::FixtureServer dht;
    MagnetPort port;
};

// Count 20 and 100 give 1 and 5 BT樱桃 pages but 2 and 10 DHT pages. An empty count asks for no page
// at all. The source not chosen is never asked.
TEST_F(MagnetSearchTest, CountAndModeGiveThePagesOfOneSource) {
    struct Case {
        int mode;
        const char* count;
        int pages;
    };
    const Case cases[] = {
        {0, "20", 1}, {0, "100", 5}, {1, "20", 2}, {1, "100", 10}, {0, "", 0}, {1, "", 0},
    };
    for (const Case& c : cases) {
        // The servers are shared by every case, so their requests are cleared before each case is
        // checked.
        bt.clearRequests();
        dht.clearRequests();
        port.setMode(c.mode);
        port.setCount(c.count);
        run();
        std::vector<std::string> expected;
        for (int n = 1; n <= c.pages; ++n) {
            expected.push_back(c.mode == 0 ? "/search?keyword=%E4%B8%AD&p=" + std::to_string(n)
                                           : "/search/%E4%B8%AD/" + std::to_string(n));
        }
        const std::string label = std::to_string(c.mode) + "/" + c.count;
        EXPECT_EQ((c.mode == 0 ? bt : dht).targets(), expected) << label;
        EXPECT_TRUE((c.mode == 0 ? dht : bt).targets().empty()) << label;
    }
}

// Every byte is percent-encoded, plain letters too ("a" is %61, a blank %20). An empty keyword
// still sends one request with an empty parameter.
TEST_F(MagnetSearchTest, KeywordIsSentAsPercentEncodedUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"中", "%E4%B8%AD"}, {"ab", "%61%62"}, {" ", "%20"}, {"a b", "%61%20%62"}, {"", ""}};
    port.setMode(0);
    for (const auto& [keyword, code] : cases) {
        bt.clearRequests();
        port.setKeyword(keyword);
        run();
        EXPECT_EQ(bt.targets(),
                  std::vector<std::string>{std::string("/search?keyword=") + code + "&p=1"})
            << keyword;
    }
}

// These are the rows of bt_page1.html (three) and bt_page2.html (one), in list order.
const std::vector<Row> kBtRows{
    {"1", "中文 影片 合集<", "1.2 GB", "2023-04-05", "magnet:?xt=urn:btih:AB12CD34"},
    // The "<" put in front of a cut stays when the cut holds no ">".
    {"2", "Name<", "700 MB", "<2021-12-31", "magnet:?xt=urn:btih:ABC"},
    // No field markers at all.
    {"3", "<", "<", "<", "magnet:?xt=urn:btih:"},
    {"4", "第二页 Page 2<", "3 KB", "2020-02-02", "magnet:?xt=urn:btih:P2P2"},
};

// With count 40 two BT樱桃 pages are asked, and numbering goes on from page 1 to page 2 (1 to 4).
// The log ends with the row count, "status 3 4".
TEST_F(MagnetSearchTest, BtRowsNumberedAcrossPages) {
    btPages({{"1", served("bt_page1.html")}, {"2", served("bt_page2.html")}});
    port.setCount("40");
    run();
    EXPECT_EQ(port.rows(), kBtRows);
    EXPECT_EQ(port.statusLog(), (std::vector<std::string>{std::string("status 5 ") + kBtText,
                                                          "status 1 搜索完成", "status 3 4"}));
    EXPECT_EQ(port.log().front(), "clear");
    EXPECT_TRUE(dht.targets().empty());
}

const std::vector<Row> kDhtRows{
    // The size keeps the markup and blanks between its markers.
    {"1", "Big Buck Bunny 中文字幕", "<b>2.5 GB</b> ", "2022-01-02 10:00",
     "magnet:?xt=urn:btih:ABC"},
    // The link is cut from the decoded record.
    {"2", "Second", " 700 MB  ", "2019-09-09", "magnet:?xt=urn:btih:XYZ&dn=中"},
    {"3", "", "", "", "magnet"},
    {"4", "第二页 p2", "1 GB", "2018-08-08", "magnet:?xt=urn:btih:D2"},
};

// Mode 1 with the default count 20 asks two DHT pages.
TEST_F(MagnetSearchTest, DhtRowsNumberedAcrossPages) {
    dhtPage("%E4%B8%AD", 1, "dht_page1.html");
    dhtPage("%E4%B8%AD", 2, "dht_page2.html");
    port.setMode(1);
    run();
    EXPECT_EQ(port.rows(), kDhtRows);
    EXPECT_EQ(port.statusLog(), (std::vector<std::string>{std::string("status 5 ") + kDhtText,
                                                          "status 1 搜索完成", "status 3 4"}));
    EXPECT_TRUE(bt.targets().empty());
}

// Count 100 asks five pages, and no empty, missing or broken page ends the run early. Only pages 3
// and 5 add rows, numbered 1 and 2.
TEST_F(MagnetSearchTest, EveryPageIsFetchedWhenSomeYieldNothing) {
    // Page 1 holds no records, page 2 is not found, page 3 has a row, page 4 breaks
    // off inside its first record, page 5 has a row again.
    const std::string broken = fixture("bt_page1.html");
    btPages({{"1", served("no_records.html")},
             {"3", served("bt_page2.html")},
             {"4", test::FixtureResponse::resetAfter(broken, broken.find("data-hash"))},
             {"5", served("bt_page2.html")}});
    port.setCount("100");
    run();
    EXPECT_EQ(bt.targets().size(), 5u);
    // Both rows are the single row of bt_page2.html, given the numbers they get here.
    Row first = kBtRows[3];
    first[0] = "1";
    Row second = kBtRows[3];
    second[0] = "2";
    EXPECT_EQ(port.rows(), (std::vector<Row>{first, second}));
    EXPECT_EQ(port.statusLog().back(), "status 3 2");
}

// The mode is switched to DHT while the only BT樱桃 page (count 20) is being asked. Once that run
// ends, a DHT run of two pages follows.
TEST_F(MagnetSearchTest, SwitchingToDhtDuringTheBtRunGivesBothRuns) {
    btPages({{"1", served("bt_page1.html")}});
    dhtPage("%E4%B8%AD", 1, "dht_page1.html");
    dhtPage("%E4%B8%AD", 2, "dht_page2.html");
    onBtRequest = [this](const test::RecordedRequest&) { port.setMode(1); };
    run();

    EXPECT_EQ(bt.targets(), std::vector<std::string>{"/search?keyword=%E4%B8%AD&p=1"});
    EXPECT_EQ(dht.targets(),
              (std::vector<std::string>{"/search/%E4%B8%AD/1", "/search/%E4%B8%AD/2"}));
    // The DHT rows go on from the BT樱桃 rows.
    std::vector<Row> expected(kBtRows.begin(), kBtRows.begin() + 3);
    for (Row row : kDhtRows) {
        // The DHT numbers go on after the three BT樱桃 rows: DHT row 1 becomes 4, and the total is
        // 7.
        row[0] = std::to_string(std::stoi(row[0]) + 3);
        expected.push_back(row);
    }
    EXPECT_EQ(port.rows(), expected);
    EXPECT_EQ(port.statusLog(), (std::vector<std::string>{std::string("status 5 ") + kBtText,
                                                          std::string("status 5 ") + kDhtText,
                                                          "status 1 搜索完成", "status 3 7"}));
}

TEST_F(MagnetSearchTest, ModeReadOnlyAtTheStartOfEachRun) {
    // Switching from DHT to BT樱桃 during the DHT run starts no BT樱桃 run, and
    // without a selected mode nothing runs.
    dhtPage("%E4%B8%AD", 1, "dht_page2.html");
    // The mode is set back to 0 while the last DHT page is asked. Because the mode is read only
    // when a run starts, no BT樱桃 run follows.
    dht.route("/search/%E4%B8%AD/2", [this](const test::RecordedRequest&) {
        port.setMode(0);
        return served("no_records.html");
    });
    port.setMode(1);
    run();
    EXPECT_EQ(dht.targets().size(), 2u);
    EXPECT_TRUE(bt.targets().empty());

    // With mode -1 nothing is fetched. The log still clears, reports the search done, re-enables
    // the controls and shows 0 rows.
    MagnetPort unselected;
    unselected.setMode(-1);
    unselected.setCount("100");
    MagnetSearch search(bt.hostAndPort(), dht.hostAndPort());
    runSearch(search, unselected.inputs(), unselected, *makeStopToken());
    EXPECT_EQ(unselected.log(),
              (std::vector<std::string>{"clear", "status 1 搜索完成", "enable", "status 3 0"}));
    EXPECT_TRUE(bt.targets().empty());
}

// The source's text is still shown even though the empty count means no page is asked.
TEST_F(MagnetSearchTest, NoCountStillShowsTheSourceAndFetchesNothing) {
    port.setCount("");
    port.setMode(1);
    run();
    EXPECT_EQ(port.log(), (std::vector<std::string>{"clear", std::string("status 5 ") + kDhtText,
                                                    "status 1 搜索完成", "enable", "status 3 0"}));
    EXPECT_TRUE(dht.targets().empty());
}

TEST_F(MagnetSearchTest, KeywordIsReadBeforeEveryPage) {
    // The counter is atomic because the handler runs on the server's thread.
    std::atomic<int> seen{0};
    btPages({{"1", served("no_records.html")}, {"2", served("no_records.html")}});
    onBtRequest = [this, &seen](const test::RecordedRequest&) {
        if (++seen == 1) port.setKeyword("ab");
    };
    port.setCount("40");
    run();
    // The first request changes the keyword, so page 2 already carries "ab".
    EXPECT_EQ(bt.targets(), (std::vector<std::string>{"/search?keyword=%E4%B8%AD&p=1",
                                                      "/search?keyword=%61%62&p=2"}));
}

// The leading number of the combo text is taken. A leading blank is skipped, trailing text ignored
// and a minus sign kept. Text with no digits, or a number too large, gives 0.
TEST(MagnetCount, ComboTextTakenAsNumber) {
    const std::pair<const char*, int> cases[] = {
        {"20", 20},  {"100", 100}, {"", 0},      {"abc", 0},
        {" 40", 40}, {"60x", 60},  {"-20", -20}, {"99999999999", 0},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(countFromText(text), count) << text;
    // A count of 39 is one BT樱桃 page but three DHT pages. This matches 20 and 10 rows a page with
    // the remainder dropped, as in the 20 and 100 cases above. A negative count gives no pages.
    EXPECT_EQ(magnetPageCount(MagnetSource::bt, 39), 1);
    EXPECT_EQ(magnetPageCount(MagnetSource::dht, 39), 3);
    EXPECT_EQ(magnetPageCount(MagnetSource::dht, -20), 0);
}

}  // namespace
}  // namespace orvanix
