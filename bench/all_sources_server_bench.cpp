// "全部来源" against local servers: five sources, each on a host of its own, four answering after
// one round trip (200 ms) and one after 2 s. Prints when the four quick sources' rows were all
// listed (goal: about one round trip) and when the search ended, with its ratio to the slowest
// source's answer (goal: at most 1.15).
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "search/bound_source.h"
#include "search/mode_search.h"
#include "sources/definition_loader.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/curl_global.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kRoundTrip = 200ms;
constexpr auto kSlow = 2000ms;
constexpr int kSources = 5;
constexpr int kRowsEach = 2;  // the feed has two items

// A tab that notes when its rows came.
class TimingPort : public SearchPort {
public:
    explicit TimingPort(Clock::time_point start) : start_(start) {}
    void clearRows() override {}
    int rowCount() override { return rows_; }
    void addPage(std::span<const RowCells> page) override {
        std::lock_guard lock(mutex_);
        rows_ += static_cast<int>(page.size());
        if (rows_ == (kSources - 1) * kRowsEach) quickDone = Clock::now() - start_;
    }
    void setStatus(int, std::string_view) override {}
    void enableStart() override {}
    void showHealth(std::span<const std::string>) override {}

    Clock::duration quickDone{};

private:
    Clock::time_point start_;
    std::mutex mutex_;
    int rows_ = 0;
};

SourcePointer feed(int index) {
    const std::string id = "feed" + std::to_string(index);
    const LoadedDefinition loaded = loadDefinition(
        "id: " + id + "\ntab: magnet\nname: " + id +
            "\nhosts: {mirrors: [example.org]}\npages: {address: \"http://{host}/" + id +
            "?q={keyword}\", once: true}\nrecords: {xml: channel/item}\n" +
            "columns:\n  - {column: 1, field: title}\n  - {column: 4, field: link}\n",
        id + ".yaml");
    return loaded.definition;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace
}  // namespace orvanix

int main() {
    using namespace orvanix;
    const std::string rss =
        test::readWholeFile(test::fixturesDir() + "/structured/rss.xml").value_or("");
    // Each source a host of its own, as public services are.
    std::vector<std::unique_ptr<test::FixtureServer>> servers;
    std::vector<BoundSource> sources;
    for (int i = 0; i < kSources; ++i) {
        const auto delay = i == 0 ? kSlow : kRoundTrip;
        auto& server = *servers.emplace_back(std::make_unique<test::FixtureServer>());
        server.route("/feed" + std::to_string(i), [rss, delay](const test::RecordedRequest&) {
            std::this_thread::sleep_for(delay);
            return test::FixtureResponse::page(rss, "application/xml");
        });
        sources.push_back(bindSource(feed(i), server.hostAndPort()));
        sources.back().hosts.resize(1);
    }
    std::printf("全部来源: %d sources, %d answering after %.1f s, one after %.1f s\n", kSources,
                kSources - 1, seconds(kRoundTrip), seconds(kSlow));
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        TimingPort port(start);
        ModeSearch search(sources, 5);
        const TabInputs inputs(SearchInputs{
            .keyword = "x", .count = {"20", 0}, .mode = {{}, kSources}, .tickedSites = {}});
        runSearch(search, inputs, port, *makeStopToken());
        const auto total = Clock::now() - start;
        std::printf(
            "run %d: quick sources listed after %.3f s (round trip %.3f s, ratio %.2f); "
            "ended after %.3f s, %.2f x the slowest source (goal at most 1.15), %d rows\n",
            run + 1, seconds(port.quickDone), seconds(kRoundTrip),
            seconds(port.quickDone) / seconds(kRoundTrip), seconds(total),
            seconds(total) / seconds(kSlow), port.rowCount());
    }
    return 0;
}
