// A source with mirrors: a page its first host cannot give is asked of the next.
#include <gtest/gtest.h>

#include <chrono>

#include "search/mode_search.h"
#include "search_fake_port.h"
#include "sources/definition_loader.h"
#include "support/fixture_server.h"
#include "web/stop_token.h"

namespace orvanix {
namespace {

// FIRST, SECOND and DELAY are placeholders that definitionText replaces. With per_page 10, a count
// of "10" asks one page and "30" asks three.
constexpr const char* kDefinition = R"(id: mirrored
tab: magnet
name: Mirrored
hosts:
  mirrors: [FIRST, SECOND]
pages:
  address: "http://{host}/find?q={keyword}&p={page}"
  per_page: 10
fetch:
  delay_ms: DELAY
records: {left: "<li>", right: "</li>"}
columns:
  - {column: 1, left: "<b>", right: "</b>"}
)";

// Each replace swaps the first occurrence of a placeholder; 5, 6 and 5 are the lengths of FIRST,
// SECOND and DELAY.
std::string definitionText(const std::string& first, const std::string& second,
                           const std::string& delay) {
    std::string text = kDefinition;
    text.replace(text.find("FIRST"), 5, first);
    text.replace(text.find("SECOND"), 6, second);
    text.replace(text.find("DELAY"), 5, delay);
    return text;
}

// Runs a search over one source in mode 0 with keyword "x". A null health skips copying the health
// lines.
std::vector<test::FakeSearchPort::Row> rowsOf(const LoadedDefinition& loaded,
                                              std::vector<std::string>* health,
                                              const char* count = "10",
                                              const FetchSettings& fetch = {}) {
    // The source is bound to all of its mirrors in definition order, so the first mirror is asked
    // first.
    ModeSearch search({BoundSource{loaded.definition, loaded.definition->mirrors}});
    test::FakeSearchPort port(2);
    port.setKeyword("x");
    port.setCount(count);
    port.setMode(0);
    const SharedStopToken stop = makeStopToken();
    runSearch(search, port.inputs(), port, *stop, fetch);
    if (health) *health = port.health();
    return port.rows();
}

TEST(MirrorSearch, AHostRefusingConnectionsGivesWayToTheNext) {
    test::FixtureServer gone;
    const std::string goneHost = gone.hostAndPort();
    // The address is taken before the server stops, so requests to it are refused rather than sent
    // to some other server.
    gone.stop();
    test::FixtureServer second;
    second.route("/find", test::FixtureResponse::page("<li><b>from the mirror</b></li>"));
    const LoadedDefinition loaded =
        loadDefinition(definitionText(goneHost, second.hostAndPort(), "0"), "m.yaml");
    ASSERT_TRUE(loaded.definition) << loaded.problem->text();

    std::vector<std::string> health;
    const auto rows = rowsOf(loaded, &health);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "from the mirror");
    // Each host that was asked gets its own health line: the refused host counts a failed page,
    // and the mirror counts the page it answered.
    EXPECT_EQ(health,
              (std::vector<std::string>{goneHost + ": 1 页 / 1 失败: 无法连接 127.0.0.1 / 0 行",
                                        second.hostAndPort() + ": 1 页 / 1 行"}));
}

// Fetched at once, a page whose host is gone is asked of the mirror and listed in
// its place.
TEST(MirrorSearch, PagesFetchedAtOnceAskTheMirrorsTooInPageOrder) {
    test::FixtureServer first;
    test::FixtureServer second;
    // Each row's name ends with the page part of the request target, so the expected rows show
    // which page each came from. Page 2 alone fails with HTTP 500.
    first.route("/find", [](const test::RecordedRequest& request) {
        return request.target().ends_with("p=2")
                   ? test::FixtureResponse::status(500, "broken")
                   : test::FixtureResponse::page("<li><b>first " + request.target().substr(12) +
                                                 "</b></li>");
    });
    second.route("/find", test::FixtureResponse::page("<li><b>second p=2</b></li>"));
    const LoadedDefinition loaded =
        loadDefinition(definitionText(first.hostAndPort(), second.hostAndPort(), "0"), "m.yaml");
    ASSERT_TRUE(loaded.definition);
    FetchSettings parallel;
    parallel.parallel = 3;
    std::vector<std::string> health;
    // Count 30 gives three pages, fetched three at a time. The failed page 2 is answered by the
    // second host and still listed between pages 1 and 3.
    const auto rows = rowsOf(loaded, &health, "30", parallel);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "first p=1");
    EXPECT_EQ(rows[1][1], "second p=2");
    EXPECT_EQ(rows[2][1], "first p=3");
    EXPECT_EQ(health,
              (std::vector<std::string>{first.hostAndPort() + ": 3 页 / 1 失败: HTTP 500 / 2 行",
                                        second.hostAndPort() + ": 1 页 / 1 行"}));
}

TEST(MirrorSearch, AServerErrorGivesWayButANotFoundDoesNot) {
    test::FixtureServer first;
    test::FixtureServer second;
    second.route("/find", test::FixtureResponse::page("<li><b>second</b></li>"));
    first.route("/find", test::FixtureResponse::status(503, "busy"));
    const LoadedDefinition loaded =
        loadDefinition(definitionText(first.hostAndPort(), second.hostAndPort(), "0"), "m.yaml");
    ASSERT_TRUE(loaded.definition);
    EXPECT_EQ(rowsOf(loaded, nullptr).size(), 1u);

    // A 404 ends that page without asking the mirror, so no rows come and the second server sees
    // no request.
    first.route("/find", test::FixtureResponse::status(404, "gone"));
    // The second server's earlier request is cleared, so the check below covers only this run.
    second.clearRequests();
    EXPECT_TRUE(rowsOf(loaded, nullptr).empty());
    EXPECT_TRUE(second.targets().empty());
}

// Three pages with 150 ms between them take at least two delays, 300 ms. The second mirror,
// "unused.invalid", is never needed because every page is answered.
TEST(MirrorSearch, TheDelayComesBetweenPages) {
    test::FixtureServer server;
    server.route("/find", test::FixtureResponse::page("<li><b>row</b></li>"));
    const LoadedDefinition loaded =
        loadDefinition(definitionText(server.hostAndPort(), "unused.invalid", "150"), "m.yaml");
    ASSERT_TRUE(loaded.definition);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(rowsOf(loaded, nullptr, "30").size(), 3u);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}

}  // namespace
}  // namespace orvanix
