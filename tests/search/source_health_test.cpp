// How each host of a search did, counted by the search frame: pages, failures
// with the first one's reason, and rows, for both ways of fetching a page.
#include <gtest/gtest.h>

#include "search/search_frame.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"

namespace orvanix {
namespace {

// Fetches the given addresses in turn; records between <li> and </li>, column 1
// between <b> and </b>.
class AddressesEngine : public SearchEngine {
public:
    // The route decides which of the frame's two fetch paths each page takes, so one engine serves
    // both loops of the test below.
    AddressesEngine(std::vector<std::string> addresses, FetchRoute route)
        : addresses_(std::move(addresses)), route_(route) {}
    // Hands out each address once in order; nullopt then ends the search.
    std::optional<PageRequest> nextPage(const TabInputs&, SearchPort&) override {
        if (next_ >= addresses_.size()) return std::nullopt;
        return PageRequest{addresses_[next_++], {}};
    }
    const AnswerReader& reader(const PageRequest&) const override { return reader_; }
    FetchRoute fetchRoute() const override { return route_; }

private:
    // A record is the text between <li> and </li>, and column 1 is the text between <b> and </b>
    // inside it.
    static constexpr FieldRule kFields[] = {{1, "<b>", "</b>"}};
    static constexpr RecordRule kRule{"<li>", "</li>", kFields};
    MarkerReader reader_{kRule};
    std::vector<std::string> addresses_;
    std::size_t next_ = 0;
    FetchRoute route_;
};

// Health lines are grouped per host, in the order each host first appears. /a and /b share one
// host, so they make a single line of 2 pages and 3 rows.
TEST(SourceHealth, EachHostsPagesFailuresAndRowsAreCounted) {
    test::FixtureServer serving;
    serving.route("/a", test::FixtureResponse::page("<li><b>1</b></li><li><b>2</b></li>"));
    serving.route("/b", test::FixtureResponse::page("<li><b>3</b></li>"));
    test::FixtureServer failing;
    // The 500 answer still carries two records, and these are listed and counted as that host's
    // rows.
    failing.route("/err", test::FixtureResponse::status(500, "<li><b>x</b></li><li><b>y</b></li>"));
    // A port that nobody listens on any more.
    std::string refused;
    {
        test::FixtureServer gone;
        refused = gone.hostAndPort();
    }

    // Both fetch paths must give the same rows and the same failure reasons.
    for (const FetchRoute route : {FetchRoute::pageFetch, FetchRoute::pageTextRequest}) {
        SCOPED_TRACE(route == FetchRoute::pageFetch ? "page fetch" : "request routine");
        test::FakeSearchPort port(2);
        // ".invalid" names never resolve. "no address" is not a URL at all, and its health line is
        // keyed by that text as given.
        AddressesEngine engine({serving.url("/a"), "http://" + refused + "/p", failing.url("/err"),
                                serving.url("/b"), "http://nohost.invalid/q", "no address"},
                               route);
        runSearch(engine, port.inputs(), port, *makeStopToken());
        EXPECT_EQ(port.rows().size(), 5u) << "an error page's records are still listed";
        EXPECT_EQ(port.health(),
                  (std::vector<std::string>{
                      serving.hostAndPort() + ": 2 页 / 3 行",
                      refused + ": 1 页 / 1 失败: 无法连接 127.0.0.1 / 0 行",
                      failing.hostAndPort() + ": 1 页 / 1 失败: HTTP 500 / 2 行",
                      "nohost.invalid: 1 页 / 1 失败: 无法解析主机 nohost.invalid / 0 行",
                      "no address: 1 页 / 1 失败: 地址无效 / 0 行",
                  }));
    }
}

// Stop is requested before the run, so not even the unresolvable host gets a failure line.
TEST(SourceHealth, AStoppedSearchReportsNothing) {
    test::FakeSearchPort port(2);
    const SharedStopToken stop = makeStopToken();
    stop->requestStop();
    AddressesEngine engine({"http://nohost.invalid/q"}, FetchRoute::pageFetch);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_TRUE(port.health().empty());
}

}  // namespace
}  // namespace orvanix
