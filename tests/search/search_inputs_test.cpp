// A tab's inputs as a worker reads them: whole values while another thread writes
// them, and the moments the frame reads them at (before every page one after
// another, once at the start when the pages are asked for at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "search/search_frame.h"
#include "search/search_inputs.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"

namespace orvanix {
namespace {

// The GUI thread's part is played by a writer thread: each combo choice it writes
// has a text that names its own index, and every read must see such a pair whole
// and never an older one than it saw before.
TEST(TabInputs, AWorkerReadsWholeValuesWhileTheyAreWritten) {
    TabInputs inputs(SearchInputs{.keyword = "0", .count = {"0", 0}, .mode = {"0", 0}});
    constexpr int kWrites = 20000;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 1; i <= kWrites; ++i) {
            inputs.setKeyword(std::to_string(i));
            inputs.setCount({std::to_string(i), i});
            inputs.setMode({std::to_string(i), i});
            inputs.setTickedSites(
                std::vector<std::string>(static_cast<std::size_t>(i % 7), std::to_string(i)));
        }
        writing = false;
    });
    // Checks, until the writer is done, that each read is whole and not older
    // than the one before; the first read that is not stops the loop.
    int lastCount = 0;
    int reads = 0;
    std::string fault;
    for (bool last = false; !last && fault.empty(); ++reads) {
        last = !writing.load();
        const ComboChoice count = inputs.count();
        const SearchInputs all = inputs.snapshot();
        if (count.text != std::to_string(count.index)) fault = "count torn: " + count.text;
        if (count.index < lastCount) fault = "count went back to " + count.text;
        lastCount = count.index;
        if (all.mode.text != std::to_string(all.mode.index)) fault = "mode torn: " + all.mode.text;
        // Written in this order, so a snapshot never has a newer count than keyword.
        if (std::stoi(all.keyword) < all.count.index) fault = "snapshot mixed";
        for (const std::string& site : all.tickedSites) {
            if (site != all.tickedSites.front()) fault = "sites torn";
        }
    }
    writer.join();
    EXPECT_EQ(inputs.count(), (ComboChoice{std::to_string(kWrites), kWrites}));
    EXPECT_EQ(inputs.keyword(), std::to_string(kWrites));
    EXPECT_EQ(fault, "");
    EXPECT_GT(reads, 0);
}

// Pages "/p1?q=KEYWORD", "/p2?q=...", each asked for with the keyword the engine
// reads at that moment. After it has asked for page 1 the user edits the keyword,
// as the window's keyword box would write it meanwhile.
class KeywordPagesEngine : public SearchEngine {
public:
    KeywordPagesEngine(std::string base, test::FakeSearchPort& tab, bool allAtOnce)
        : base_(std::move(base)), tab_(tab), allAtOnce_(allAtOnce) {}
    std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort&) override {
        if (next_ == 3) return std::nullopt;
        ++next_;
        PageRequest page{base_ + "/p" + std::to_string(next_) + "?q=" + inputs.keyword(), {}};
        if (next_ == 1) tab_.setKeyword("edited");
        return page;
    }
    const AnswerReader& reader(const PageRequest&) const override { return reader_; }
    bool listsAsTheyCome() const override { return allAtOnce_; }

private:
    static constexpr FieldRule kFields[] = {{1, "<b>", "</b>"}};
    static constexpr RecordRule kRule{"<li>", "</li>", kFields};
    MarkerReader reader_{kRule};
    std::string base_;
    test::FakeSearchPort& tab_;
    bool allAtOnce_;
    int next_ = 0;
};

TEST(SearchFrameInputs, AnEditReachesTheLaterPagesOnlyWhenTheyAreAskedForInTurn) {
    struct Case {
        const char* name;
        FetchSettings fetch;
        bool allAtOnce;  // every source at once
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"one after another", {}, false, {"/p1?q=start", "/p2?q=edited", "/p3?q=edited"}},
        {"parallel", {3, 3}, false, {"/p1?q=start", "/p2?q=start", "/p3?q=start"}},
        {"every source at once", {}, true, {"/p1?q=start", "/p2?q=start", "/p3?q=start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureServer server;
        for (const char* path : {"/p1", "/p2", "/p3"}) {
            server.route(path, test::FixtureResponse::page("<li><b>x</b></li>"));
        }
        test::FakeSearchPort port(2);
        port.setKeyword("start");
        KeywordPagesEngine engine(server.baseUrl(), port, c.allAtOnce);
        runSearch(engine, port.inputs(), port, *makeStopToken(), c.fetch);
        std::vector<std::string> targets = server.targets();
        // Pages asked for at once may arrive in any order.
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(port.rows().size(), 3u);
        // The edit is there for the next search.
        EXPECT_EQ(port.inputs().keyword(), "edited");
    }
}

}  // namespace
}  // namespace orvanix
