// The goods search against the fixture server: its address, the request routine's
// requests with the site's cookies from page to page, the pages a count gives,
// the 44-row cap and every column rule.
#include <gtest/gtest.h>

#include "search/shopping_search.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/curl_global.h"

namespace orvanix {
namespace {

using Row = test::FakeSearchPort::Row;

// Reads a fixture from the goods directory; a missing file becomes an empty page.
test::FixtureResponse served(const std::string& name) {
    return test::FixtureResponse::page(
        test::readWholeFile(test::fixturesDir() + "/goods/" + name).value_or(""));
}

// Takes everything after the last "&s=", so the offset must be the address's final parameter, as
// every address here has it.
std::string offsetOf(const std::string& target) {
    return target.substr(target.rfind("&s=") + 3);
}

// The cookies the search keeps are shared, so they are cleared first; otherwise a cookie from an
// earlier test would go out with the first request.
class ShoppingSearchTest : public testing::Test {
protected:
    ShoppingSearchTest() {
        clearSharedCookies();
        port.setKeyword("a b");
        port.setCount("44");
        // Offset 0 serves page1.html, which has three goods; any other offset serves page45.html,
        // which has 45.
        server.route("/search", [this](const test::RecordedRequest& request) {
            if (onRequest) onRequest(request);
            return served(offsetOf(request.target()) == "0" ? "page1.html" : "page45.html");
        });
        // The search reads its start address from the port. A test can replace it while a run is
        // going, and offsets are appended as "&s=".
        port.setStartAddress(shoppingSearchAddress(server.hostAndPort(), "a b", ""));
    }

    // A fresh ShoppingSearch each run, so it keeps nothing between cases.
    void run() {
        ShoppingSearch search;
        runSearch(search, port.inputs(), port, *makeStopToken());
    }
    std::function<void(const test::RecordedRequest&)> onRequest;
    test::FixtureServer server;
    test::FakeSearchPort port{9};
};

// Every byte is escaped, letters included. "中" comes out as two bytes where UTF-8 would give
// three, so the keyword is re-encoded before escaping. The third argument is appended unchanged.
TEST(ShoppingAddress, KeywordBytesAreAllPercentEncodedWithoutUtf8) {
    EXPECT_EQ(shoppingSearchAddress("shop.example", "a b", ""),
              "http://shop.example/search?q=%61%20%62");
    EXPECT_EQ(shoppingSearchAddress("shop.example", "中", "&sort=sale-desc"),
              "http://shop.example/search?q=%D6%D0&sort=sale-desc");
}

// Count "44" gives exactly one page. It goes out as a GET with "&s=0", and the headers are
// expected in this order.
TEST_F(ShoppingSearchTest, PagesGoOutThroughTheRequestRoutine) {
    run();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET /search?q=%61%20%62&s=0 HTTP/1.1");
    const std::string url = "http://" + server.hostAndPort() + "/search?q=%61%20%62&s=0";
    std::vector<std::string> headers = requests[0].headerLines;
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.front(), "Host: " + server.hostAndPort());
    // Host comes first and carries the fixture's port; after it is dropped, the rest can be
    // compared as a fixed list. Referer is the page's own address, and a form Content-Type is sent
    // even though the body is empty.
    headers.erase(headers.begin());
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)",
                           "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn",
                           "Content-Type: application/x-www-form-urlencoded"}));
    EXPECT_TRUE(requests[0].body.empty());
}

// Each page is 44 goods, so "88" gives offsets 0 and 44 and "132" adds 88. The 45-good page is
// capped at 44 rows, so "88" lists 3 + 44 = 47.
TEST_F(ShoppingSearchTest, CountGivesThePagesAndTheirOffsets) {
    struct Case {
        const char* count;
        std::vector<std::string> offsets;
        std::size_t rows;
    };
    const Case cases[] = {
        {"44", {"0"}, 3},
        {"88", {"0", "44"}, 3 + 44},  // the second page holds 45 goods: 44 are listed
        {"132", {"0", "44", "88"}, 3 + 44 + 44},
        {"", {}, 0},  // no count selected: no page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        server.clearRequests();
        port.setCount(c.count);
        run();
        std::vector<std::string> offsets;
        for (const std::string& target : server.targets()) offsets.push_back(offsetOf(target));
        EXPECT_EQ(offsets, c.offsets);
        const std::vector<Row> rows = port.rows();
        ASSERT_EQ(rows.size(), c.rows);
        // Numbering continues across pages rather than restarting on each one.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        // The last status line carries the total row count.
        EXPECT_EQ(port.statusLog().back(), "status 3 " + std::to_string(c.rows));
    }
}

// Count "44" gives one page, so all three rows come from page1.html: a running number, then the
// eight fields of each good.
TEST_F(ShoppingSearchTest, EveryColumnFollowsItsRule) {
    run();
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{
                  {"1", "中文连衣裙 2023新款", "199.00", "89.00", "2500", "旗舰店", "天猫商城",
                   "https://detail.tmall.com/item.htm?id=11&ns=1", "http://img.example.com/11.jpg"},
                  {"2", "Plain \"quoted\" cup", "20.00", "15.50", "3", "小店", "淘宝网",
                   "http://item.taobao.com/item.htm?id=12", "http://img.example.com/12.png"},
                  // "tmall" counts only in small letters.
                  {"3", "Capital address", "5.00", "4.00", "0", "大店", "淘宝网",
                   "https://detail.TMALL.com/item.htm?id=13", "http://img.example.com/13.jpg"},
              }));
}

// Both offsets serve page1.html here, and only the first sets a cookie. With count "88" there are
// two requests.
TEST_F(ShoppingSearchTest, CookiesThatPageOneSetsGoWithPageTwo) {
    server.route("/search", [](const test::RecordedRequest& request) {
        test::FixtureResponse response = served("page1.html");
        if (offsetOf(request.target()) == "0")
            response.headers.push_back({"Set-Cookie", "cna=abc123; Path=/"});
        return response;
    });
    port.setCount("88");
    run();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // There is no cookie on the first request because the fixture cleared the shared cookies. The
    // second request sends the name and value only, without the Path attribute.
    EXPECT_FALSE(requests[0].header("Cookie").has_value());
    EXPECT_EQ(requests[1].header("Cookie"), "cna=abc123");
}

// The start address is replaced during page 1. Page 2 is built from the new address plus "&s=44",
// so the worker reads the address again before each page.
TEST_F(ShoppingSearchTest, ARunningWorkerReadsANewAddressAtItsNextPage) {
    // A click on a sort header while page 1 is being served.
    onRequest = [this](const test::RecordedRequest& request) {
        if (offsetOf(request.target()) == "0") {
            port.setStartAddress(
                shoppingSearchAddress(server.hostAndPort(), "a b", "&sort=price-asc"));
        }
    };
    port.setCount("88");
    run();
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/search?q=%61%20%62&s=0",
                                        "/search?q=%61%20%62&sort=price-asc&s=44"}));
}

}  // namespace
}  // namespace orvanix
