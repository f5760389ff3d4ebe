// The share search against one fixture server standing in for all three sources:
// the addresses each count and mode give, the rows each source's page gives, and a
// mode switched while a search runs.
#include <gtest/gtest.h>

#include "search/share_search.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"
#include "support/paths.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;

// Reads a fixture from the share directory; value_or("") turns a missing file into an empty page,
// so it shows up as missing rows rather than a thrown error.
test::FixtureResponse served(const std::string& name) {
    return test::FixtureResponse::page(
        test::readWholeFile(test::fixturesDir() + "/share/" + name).value_or(""));
}

// The page number of a request: "start" (web search, second site) or "pn" (first site).
std::string pageParameter(const std::string& target, const std::string& name) {
    // The name must follow an '&', so a parameter right after '?' is not found. Example:
    // "/s.php?q=%E4%B8%AD&wp=15&start=10" with "start" finds "&start=", skips its 7 characters and
    // takes up to the next '&' or the end, giving "10".
    const auto at = target.find("&" + name + "=");
    // "?" matches no page number, so each route below serves no_records.html for it.
    if (at == std::string::npos) return "?";
    const auto value = at + name.size() + 2;
    return target.substr(value, target.find('&', value) - value);
}

// One fixture server plays all three sources: each has its own path, and ShareSearch is given the
// same host and port for every one.
class ShareSearchTest : public testing::Test {
protected:
    // Each route calls onRequest before it answers, so a test can change the port's inputs while a
    // page is being served.
    ShareSearchTest() {
        port.setKeyword("中");
        port.setCount("10");
        server.route("/uds/GwebSearch", [this](const test::RecordedRequest& request) {
            if (onRequest) onRequest(request);
            const std::string start = pageParameter(request.target(), "start");
            // Only start=0 and start=10 have records. The count cases still expect every planned
            // page to be asked for, so an empty later page does not end the paging.
            return served(start == "0"    ? "websearch_page1.js"
                          : start == "10" ? "websearch_page2.js"
                                          : "no_records.html");
        });
        // The second source's pages are at "/" and count with "pn"; only pn=0 has records.
        server.route("/", [this](const test::RecordedRequest& request) {
            if (onRequest) onRequest(request);
            return served(pageParameter(request.target(), "pn") == "0" ? "site1_page1.html"
                                                                       : "no_records.html");
        });
        // The third source's pages count with "start"; only start=0 has records.
        server.route("/s.php", [this](const test::RecordedRequest& request) {
            if (onRequest) onRequest(request);
            return served(pageParameter(request.target(), "start") == "0" ? "site2_page1.html"
                                                                          : "no_records.html");
        });
    }

    // Each run builds a fresh ShareSearch and a stop token that is never stopped, so it runs until
    // the engine has no more pages.
    void run() { run(port); }
    // The overload lets a test use a port of its own, so rows and status lines from the fixture's
    // port do not mix in.
    void run(test::FakeSearchPort& on) {
        const std::string host = server.hostAndPort();
        ShareSearch search(ShareHosts{host, host, host});
        runSearch(search, on.inputs(), on, *makeStopToken());
    }

    // Empty unless a test sets it; every route checks it before calling.
    std::function<void(const test::RecordedRequest&)> onRequest;
    test::FixtureServer server;
    // Five columns, matching the five strings of each expected row.
    test::FakeSearchPort port{5};
};

// The keyword "ab" goes out with every byte percent-encoded, and gl carries the fixture's host and
// port. Every other parameter is expected exactly, in this order.
TEST_F(ShareSearchTest, TheWebSearchAddressHasAllItsPieces) {
    port.setKeyword("ab");
    run();
    const std::string host = server.hostAndPort();
    EXPECT_EQ(
        server.targets(),
        std::vector<std::string>{
            "/uds/GwebSearch?callback=google.search.WebSearch.RawCompletion&rsz=filtered_cse"
            "&hl=zh_CN&source=gsc&gss=.me&sig=a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6&start=0"
            "&cx=partner-pub-1234567890123456:9876543210&q=%61%62&safe=off&filter=0&gl=" +
            host + "&qid=7c6b5a4e3d2c1b0f9&context=1&key=notsupplied&v=1.0&nocache=1418294851662"});
}

TEST_F(ShareSearchTest, CountAndModeGiveThePagesOfOneSource) {
    struct Case {
        int mode;
        const char* count;
        std::vector<std::string> pages;  // the page parameters asked for, in order
    };
    // Modes 0 and 2 step "start" by 10 for each page; mode 1 steps "pn" by 1. Count "100" gives
    // ten pages and count "30" gives three.
    const std::vector<std::string> tens{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"};
    const Case cases[] = {
        {0, "10", {"0"}},
        {0, "100", tens},
        {1, "10", {"0"}},
        {1, "100", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {2, "30", {"0", "10", "20"}},
        {2, "100", tens},
        {0, "", {}},     // no count selected
        {-1, "10", {}},  // no mode selected
    };
    // The fixture's port and server are reused, so requests are cleared first and the targets hold
    // only this case's requests.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + c.count);
        server.clearRequests();
        port.setMode(c.mode);
        port.setCount(c.count);
        run();
        std::vector<std::string> pages;
        for (const std::string& target : server.targets()) {
            // Each target must be on its mode's path. In modes 1 and 2 the keyword "中" appears as
            // its UTF-8 bytes, percent-encoded.
            EXPECT_NE(target.find(c.mode == 0   ? "/uds/GwebSearch?"
                                  : c.mode == 1 ? "/?wd=%E4%B8%AD&pn="
                                                : "/s.php?q=%E4%B8%AD&wp=15&start="),
                      std::string::npos)
                << target;
            pages.push_back(pageParameter(target, c.mode == 1 ? "pn" : "start"));
        }
        EXPECT_EQ(pages, c.pages);
        // Even when no page is asked for (no count, or no mode), the status line before the last
        // one is the finishing line.
        const std::vector<std::string> log = port.statusLog();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "status 1 搜索完成");
    }
}

// Count "20" gives two pages per source. For mode 0 both pages have records (rows 1-2, then 3);
// modes 1 and 2 get records only from their first page. Fields a fixture lacks are shown as "未提供",
// trailing spaces are kept, and the last status line carries the row total.
TEST_F(ShareSearchTest, EachSourceCutsItsRows) {
    struct Case {
        int mode;
        std::vector<Row> rows;
        std::vector<std::string> status;
    };
    const Case cases[] = {
        {0,
         {{"1", "中文资料 合集.rar", "1.2G ", "2014-05-06 ",
           "http://pan.example.com/share/link?shareid=1001&uk=4242"},
          {"2", "Plain title", "未提供", "未提供", "http://pan.example.com/s/1nolinkuk"},
          {"3", "第二页", "5M ", "2015-01-02 ",
           "http://pan.example.com/share/link?uk=7&shareid=2"}},
         {"status 1 搜索完成", "status 3 3"}},
        {1,
         {{"1", "中文资料.zip", "300M ", "2015年3月4",
           "http://pan.example.com/share/link?shareid=5&uk=77&fid=1"},
          {"2", "No size", "未提供", "未提供", "http://pan.example.com/s/1bare"}},
         {"status 1 搜索完成", "status 3 2"}},
        {2,
         // HTML-to-text drops the entity "&amp;" of the second title.
         {{"1", "资料 全集", "未提供", "未提供",
           "http://pan.example.com/share/link?uk=9&shareid=3&"},
          {"2", "Second  last", "未提供", "未提供", "http://pan.example.com/s/1q&"}},
         {"status 5 速度较慢,数据全,链接完整.", "status 1 搜索完成", "status 3 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case has a fresh five-column port, so rows are numbered from 1 and the status log
        // holds only this run.
        test::FakeSearchPort tab(5);
        tab.setKeyword("中");
        tab.setCount("20");
        tab.setMode(c.mode);
        run(tab);
        EXPECT_EQ(tab.rows(), c.rows);
        EXPECT_EQ(tab.statusLog(), c.status);
    }
}

// The first request of the web source switches the mode to 2. With count "10" each source asks for
// one page, so two targets. Rows 1-2 come from the web page and numbering continues at 3 with the
// third source.
TEST_F(ShareSearchTest, SwitchingTheModeDuringTheFirstSourceRunsTheLaterOneToo) {
    port.setMode(0);
    onRequest = [this](const test::RecordedRequest& request) {
        if (request.target().starts_with("/uds/")) port.setMode(2);
    };
    run();
    EXPECT_EQ(server.targets().size(), 2u);
    const std::vector<Row> rows = port.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][1], "Plain title");
    EXPECT_EQ(rows[2], (Row{"3", "资料 全集", "未提供", "未提供",
                            "http://pan.example.com/share/link?uk=9&shareid=3&"}));
    // The web source logs nothing before the line the third source logs at its start.
    EXPECT_EQ(port.statusLog().front(), "status 5 速度较慢,数据全,链接完整.");
}

}  // namespace
}  // namespace orvanix
