// Sequential and parallel searches side by side against a local server that takes
// 200 ms per page: a 10-site netdisk search, a DHT magnet search of count 100 and
// a goods search of count 264. Prints each run's wall time and its ratio to the
// physical limit, one round trip per wave of pages: ceil(pages / min(N, M)) waves
// of 200 ms (plus the goods search's first page, which goes out alone).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "search/search_tabs.h"
#include "search/shopping_search.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/curl_global.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;
// Every route sleeps this long before it answers, so each page costs one delay, and the printed
// limit counts waves of pages in multiples of it.
constexpr auto kDelay = 200ms;

// A tab that only counts what it is given.
class CountingPort : public SearchPort {
public:
    // Only the row count is kept: clearRows zeroes it, addPage adds each page's size, and main
    // reads `rows` after runSearch returns.
    void clearRows() override { rows = 0; }
    int rowCount() override { return rows; }
    void addPage(std::span<const RowCells> page) override { rows += static_cast<int>(page.size()); }
    void setStatus(int, std::string_view) override {}
    void enableStart() override {}
    void showHealth(std::span<const std::string>) override {}

    int rows = 0;
};

// Reads a fixture below the fixtures directory; a file that cannot be read gives an empty page
// instead of stopping the bench.
std::string fixture(const std::string& path) {
    return test::readWholeFile(test::fixturesDir() + "/" + path).value_or("");
}

// Sleeps on the server's handler before handing back the response, which adds the per-page delay
// to every route.
test::FixtureResponse later(test::FixtureResponse response) {
    std::this_thread::sleep_for(kDelay);
    return response;
}

// One search to time: the tab index, the count text and mode put into its inputs, the pages it is
// expected to fetch, and whether its first page goes out before any other.
struct Case {
    const char* name;
    int tab;
    const char* count;
    int mode;
    int pages;
    bool firstAlone;
};

}  // namespace
}  // namespace orvanix

int main() {
    using namespace orvanix;
    // One server for all three searches, so every page goes to the same host and the per-host
    // limit caps how many run at once.
    test::FixtureServer server;
    server.route("/s", [](const test::RecordedRequest&) {
        return later(test::FixtureResponse::page(fixture("netdisk/site_a.html")));
    });
    for (int page = 1; page <= 10; ++page) {
        // One route for each page number from 1 to 10, all answering with the same fixture page.
        server.route("/search/%78/" + std::to_string(page), [](const test::RecordedRequest&) {
            return later(test::FixtureResponse::page(fixture("magnet/dht_page1.html")));
        });
    }
    server.route("/search", [](const test::RecordedRequest& request) {
        test::FixtureResponse response = test::FixtureResponse::page(fixture("goods/page1.html"));
        // Only the request whose target ends in "&s=0" gets a cookie back.
        if (request.target().ends_with("&s=0")) response.headers.push_back({"Set-Cookie", "a=1"});
        return later(response);
    });
    // The three endpoints these searches use all point at the local server.
    Endpoints hosts;
    for (Endpoint endpoint : {Endpoint::webSearch, Endpoint::magnetDht, Endpoint::shop}) {
        hosts.setHost(endpoint, server.hostAndPort());
    }
    std::vector<SiteRecord> sites;
    std::vector<std::string> names;
    // Ten sites, site0 to site9, all ticked by name, so the netdisk search fetches ten pages.
    for (char i = '0'; i <= '9'; ++i) {
        sites.push_back({std::string("site") + i, "pan.a.example"});
        names.push_back(sites.back().name);
    }

    const Case cases[] = {
        {"netdisk, 10 sites", kNetdiskTab, "20", 0, 10, false},
        {"magnet DHT, count 100", kMagnetTab, "100", 1, 10, false},
        {"goods, count 264", kShoppingTab, "264", 0, 6, true},
    };
    const FetchSettings parallel{6, 3};
    std::printf("200 ms per page, parallel mode N=%d, M=%d per host (all pages on one host)\n",
                parallel.parallel, parallel.perHost);
    for (const Case& c : cases) {
        double seconds[2] = {};
        int rows[2] = {};
        for (int mode = 0; mode < 2; ++mode) {
            // Cookies are cleared before each run, so the parallel run does not start with a
            // cookie the sequential run picked up.
            clearSharedCookies();
            CountingPort port;
            const TabInputs inputs(
                SearchInputs{.keyword = "x",
                             .count = {c.count, 0},
                             .mode = {{}, c.mode},
                             .tickedSites = names,
                             .startAddress = shoppingSearchAddress(server.hostAndPort(), "x", "")});
            // The site lookup ignores its argument and always returns the ten sites above.
            const auto engine = searchTab(c.tab).makeEngine(
                {hosts, [&](const std::vector<std::string>&) { return sites; }});
            const auto start = std::chrono::steady_clock::now();
            // Mode 0 runs with default FetchSettings, the sequential run; mode 1 runs with
            // `parallel`.
            runSearch(*engine, inputs, port, *makeStopToken(),
                      mode == 0 ? FetchSettings{} : parallel);
            seconds[mode] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            rows[mode] = port.rows;
        }
        // Pages in flight at once on the one host: min(6, 3) = 3. Netdisk: 10 pages, ceil(10 / 3)
        // = 4 waves, limit 0.8 s. Goods: the first page alone, then 5 pages in ceil(5 / 3) = 2
        // waves, 3 waves in all, limit 0.6 s.
        const int width = std::min(parallel.parallel, parallel.perHost);
        const int rest = c.firstAlone ? c.pages - 1 : c.pages;
        const int waves = (rest + width - 1) / width + (c.firstAlone ? 1 : 0);
        const double limit = waves * std::chrono::duration<double>(kDelay).count();
        std::printf(
            "%-22s %2d pages: sequential %.3f s (%d rows), parallel %.3f s (%d rows); "
            "limit %.3f s, parallel/limit %.2f (goal at most 1.3)\n",
            c.name, c.pages, seconds[0], rows[0], seconds[1], rows[1], limit, seconds[1] / limit);
    }
    return 0;
}
