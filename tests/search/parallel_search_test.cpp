// The parallel fetch mode against fixture servers that take their time: for every
// tab the same rows, status texts and requests as one page after another, the
// limits on transfers at once, the goods site's cookies, and an exact stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "search/search_tabs.h"
#include "search/shopping_search.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/curl_global.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;

// Reads a fixture relative to the fixtures directory; a missing file gives an empty page.
std::string fixture(const std::string& path) {
    return test::readWholeFile(test::fixturesDir() + "/" + path).value_or("");
}

// Counts the requests a server is answering at the same moment.
struct Overlap {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    void enter() {
        const int current = ++now;
        int seen = most.load();
        // compare_exchange_weak reloads seen when another thread raised most first, and the loop
        // stops once most already holds current or more, so most only ever grows.
        while (current > seen && !most.compare_exchange_weak(seen, current)) {
        }
    }
    void leave() { --now; }
};

// Every page is answered after a pause; the page parameter picks the reply.
class SlowSite {
public:
    // Each request is counted in perHost and, if given, in the shared counter, and it is held 60
    // ms inside that window, so transfers sent together overlap long enough for the counters to
    // see them. The reply is chosen from the request target.
    SlowSite(std::string path, std::function<test::FixtureResponse(const std::string&)> reply,
             Overlap* overall = nullptr) {
        server.route(std::move(path), [this, reply, overall](const test::RecordedRequest& request) {
            perHost.enter();
            if (overall) overall->enter();
            std::this_thread::sleep_for(60ms);
            test::FixtureResponse response = reply(request.target());
            if (overall) overall->leave();
            perHost.leave();
            return response;
        });
    }
    // A set, because the parallel mode may send pages in another order; the comparison checks that
    // the same pages were asked, not their order.
    std::set<std::string> targets() const {
        const std::vector<std::string> asked = server.targets();
        return {asked.begin(), asked.end()};
    }

    test::FixtureServer server;
    Overlap perHost;
};

struct Outcome {
    std::vector<test::FakeSearchPort::Row> rows;
    std::vector<std::string> status;
    std::vector<std::string> health;
};

// Shared cookies are cleared first, so one run's cookies, such as the goods site's, cannot reach
// the next run. The port gets the tab's column count, and the engine comes from the tab's factory
// bound to the given hosts and lookup.
Outcome run(int tab, const Endpoints& hosts, const FetchSettings& fetch,
            const std::function<void(test::FakeSearchPort&)>& setControls,
            NetdiskSearch::SiteLookup lookup = {}) {
    clearSharedCookies();
    const SearchTabInfo& info = searchTab(tab);
    test::FakeSearchPort port(static_cast<int>(info.columns.size()));
    setControls(port);
    const auto engine = info.makeEngine({hosts, std::move(lookup)});
    runSearch(*engine, port.inputs(), port, *makeStopToken(), fetch);
    return {port.rows(), port.statusLog(), port.health()};
}

// Runs the default settings, one page after another, then {6, 3}, which the tests below treat as
// transfers at once in all and per host. forget clears the server's record between the runs, so
// the second targets() holds only the parallel run's requests.
void expectSameAsInTurn(const std::function<Outcome(const FetchSettings&)>& search,
                        const std::function<std::set<std::string>()>& targets,
                        const std::function<void()>& forget) {
    const Outcome inTurn = search({});
    const std::set<std::string> asked = targets();
    forget();
    const Outcome atOnce = search({6, 3});
    // Two empty outcomes would compare equal without showing anything.
    EXPECT_FALSE(inTurn.rows.empty());
    EXPECT_EQ(atOnce.rows, inTurn.rows);
    EXPECT_EQ(atOnce.status, inTurn.status);
    EXPECT_EQ(atOnce.health, inTurn.health);
    EXPECT_EQ(targets(), asked);
}

TEST(ParallelSearch, MagnetPagesListAsInTurn) {
    // Pages 1 and 2 hold rows, 3 is an error page with rows, 4 is empty, 5 is missing.
    SlowSite bt("/search", [](const std::string& target) {
        // The page number is the text after the last "&p=".
        const std::string page = target.substr(target.rfind("&p=") + 3);
        if (page == "1") return test::FixtureResponse::page(fixture("magnet/bt_page1.html"));
        if (page == "2") return test::FixtureResponse::page(fixture("magnet/bt_page2.html"));
        // An error status whose body holds rows checks that both modes treat the same answer
        // alike.
        if (page == "3") return test::FixtureResponse::status(500, fixture("magnet/bt_page1.html"));
        if (page == "4") return test::FixtureResponse::page("");
        return test::FixtureResponse::status(404, "none");
    });
    Endpoints hosts;
    hosts.setHost(Endpoint::magnetBt, bt.server.hostAndPort());
    expectSameAsInTurn(
        [&](const FetchSettings& fetch) {
            return run(kMagnetTab, hosts, fetch, [](test::FakeSearchPort& port) {
                port.setKeyword("中");
                port.setCount("100");
                port.setMode(0);
            });
        },
        [&] { return bt.targets(); }, [&] { bt.server.clearRequests(); });
    // The peak covers both runs, and the in-turn run keeps to one page at a time, so at least 2
    // shows the parallel pages overlapped and at most 3 shows the per-host limit held.
    EXPECT_LE(bt.perHost.most.load(), 3);
    EXPECT_GE(bt.perHost.most.load(), 2) << "the pages should overlap";
}

TEST(ParallelSearch, SharePagesListAsInTurn) {
    SlowSite site1("/", [](const std::string& target) {
        // The offset after the last "&pn=" picks the reply: 0 and 3 hold rows, 1 is a 404, and the
        // rest have no records.
        const std::string pn = target.substr(target.rfind("&pn=") + 4);
        if (pn == "0" || pn == "3")
            return test::FixtureResponse::page(fixture("share/site1_page1.html"));
        if (pn == "1") return test::FixtureResponse::status(404, "none");
        return test::FixtureResponse::page(fixture("share/no_records.html"));
    });
    Endpoints hosts;
    hosts.setHost(Endpoint::shareSite1, site1.server.hostAndPort());
    expectSameAsInTurn(
        [&](const FetchSettings& fetch) {
            return run(kShareTab, hosts, fetch, [](test::FakeSearchPort& port) {
                port.setKeyword("资料");
                port.setCount("50");
                port.setMode(1);
            });
        },
        [&] { return site1.targets(); }, [&] { site1.server.clearRequests(); });
}

TEST(ParallelSearch, NetdiskSitesListAsInTurnWithinTheLimits) {
    Overlap overall;
    auto reply = [](const std::string& target) {
        const bool a = target.find("pan.a.example") != std::string::npos;
        return test::FixtureResponse::page(
            fixture(a ? "netdisk/site_a.html" : "netdisk/site_b.html"));
    };
    // Both servers share overall, so it counts requests across hosts; two serves only the second
    // part of this test.
    SlowSite one("/s", reply, &overall), two("/s", reply, &overall);
    std::vector<SiteRecord> sites;
    // Sixteen records, a0 to a7 at pan.a.example and b0 to b7 at pan.b.example; the lookup returns
    // them all, whatever names are ticked.
    for (const char* letter : {"a", "b"}) {
        for (char i = '0'; i < '8'; ++i) {
            sites.push_back({std::string(letter) + i, std::string("pan.") + letter + ".example"});
        }
    }
    Endpoints hosts;
    hosts.setHost(Endpoint::webSearch, one.server.hostAndPort());
    auto search = [&](const FetchSettings& fetch) {
        return run(
            kNetdiskTab, hosts, fetch,
            [&](test::FakeSearchPort& port) {
                port.setKeyword("资料");
                port.setCount("20");
                std::vector<std::string> names;
                for (const SiteRecord& site : sites) names.push_back(site.name);
                port.setChecked(names);
            },
            [&](const std::vector<std::string>&) { return sites; });
    };
    expectSameAsInTurn(
        search, [&] { return one.targets(); }, [&] { one.server.clearRequests(); });
    // All sixteen queries go to one host, so only the per-host limit of 3 bounds them.
    EXPECT_LE(one.perHost.most.load(), 3);

    // Over two hosts, at most 4 at once in all with 3 per host.
    overall.most = 0;
    test::FakeSearchPort port(6);
    port.setKeyword("x");
    port.setCount("20");
    port.setChecked({"s"});
    // An engine that hands out twelve pages, even counts to a_ and odd to b_, then ends with
    // nullopt; each answer is read with the netdisk record rule.
    class TwoHosts : public SearchEngine {
    public:
        TwoHosts(std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {}
        std::optional<PageRequest> nextPage(const TabInputs&, SearchPort&) override {
            if (next_ == 12) return std::nullopt;
            const std::string& host = next_++ % 2 == 0 ? a_ : b_;
            return PageRequest{"http://" + host + "/s?site%3Apan.a.example", {}};
        }
        const AnswerReader& reader(const PageRequest&) const override { return reader_; }

    private:
        MarkerReader reader_{netdiskRecordRule()};
        std::string a_, b_;
        int next_ = 0;
    };
    TwoHosts engine(one.server.hostAndPort(), two.server.hostAndPort());
    // At most 4 transfers in all and 3 per host, over six pages on each host.
    runSearch(engine, port.inputs(), port, *makeStopToken(), {4, 3});
    EXPECT_EQ(port.statusLog().front(), "status 1 搜索完成");
    EXPECT_LE(overall.most.load(), 4);
    // At least 3 shows the pages did overlap; two is checked against its own per-host limit.
    EXPECT_GE(overall.most.load(), 3);
    EXPECT_LE(two.perHost.most.load(), 3);
}

TEST(ParallelSearch, GoodsPagesCarryTheFirstPagesCookies) {
    SlowSite shop("/search", [](const std::string& target) {
        test::FixtureResponse response = test::FixtureResponse::page(fixture("goods/page1.html"));
        // Only the first page, offset "&s=0", sets the cookie, so every later page that carries it
        // went out after the first page's answer was read, even in parallel.
        if (target.ends_with("&s=0")) response.headers.push_back({"Set-Cookie", "cna=c1; Path=/"});
        return response;
    });
    Endpoints hosts;
    hosts.setHost(Endpoint::shop, shop.server.hostAndPort());
    auto search = [&](const FetchSettings& fetch) {
        return run(kShoppingTab, hosts, fetch, [&](test::FakeSearchPort& port) {
            port.setCount("264");
            port.setStartAddress(shoppingSearchAddress(shop.server.hostAndPort(), "a", ""));
        });
    };
    expectSameAsInTurn(
        search, [&] { return shop.targets(); }, [&] { shop.server.clearRequests(); });
    const auto requests = shop.server.requests();
    // Six requests, all from the parallel run, since forget cleared the in-turn run's record.
    ASSERT_EQ(requests.size(), 6u);
    for (const auto& request : requests) {
        if (request.target().ends_with("&s=0")) continue;
        EXPECT_EQ(request.header("Cookie"), "cna=c1") << request.target();
    }
}

TEST(ParallelSearch, StopEndsEveryTransferAtOnceAndListsNothingMore) {
    test::FixtureServer hung;
    // The route never answers, so every transfer stays open until it is stopped.
    hung.route("/search", test::FixtureResponse::hang());
    Endpoints hosts;
    hosts.setHost(Endpoint::magnetBt, hung.hostAndPort());
    test::FakeSearchPort port(5);
    port.setKeyword("x");
    port.setCount("100");
    const SharedStopToken stop = makeStopToken();
    const auto engine = searchTab(kMagnetTab).makeEngine({hosts, {}});
    auto worker = std::async(std::launch::async, [&] {
        runSearch(*engine, port.inputs(), port, *stop, {6, 3});
    });
    // Three waiting requests mean transfers are in flight, up to the per-host limit of 3, when the
    // stop comes.
    ASSERT_TRUE(hung.waitForRequests(3, 10s));
    const auto stoppedAt = std::chrono::steady_clock::now();
    stop->requestStop();
    ASSERT_EQ(worker.wait_for(5s), std::future_status::ready);
    // Returning under 150 ms after the stop shows the open transfers were ended, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, 150ms);
    // The source's description came before the pages went out; nothing after the stop.
    const std::vector<std::string> log = port.log();
    // Only "clear" and the source's status 5 line may be logged: no rows and no end steps after a
    // stop.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "clear");
    EXPECT_TRUE(log[1].starts_with("status 5 ")) << log[1];
    EXPECT_TRUE(port.rows().empty());
}

}  // namespace
}  // namespace orvanix
