// The shared search frame: numbering from the rows present when a page is cut,
// and nothing at all after a stop, also while a fetch hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "search/search_frame.h"
#include "search_fake_port.h"
#include "support/fixture_server.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;
using Row = test::FakeSearchPort::Row;

// A source of numbered pages "/p1", "/p2", ...: records between <li> and </li>,
// column 1 between <b> and </b>, column 2 the page's label.
class PagesEngine : public SearchEngine {
public:
    PagesEngine(std::string base, int pages) : base_(std::move(base)), pages_(pages) {}
    std::optional<PageRequest> nextPage(const TabInputs&, SearchPort&) override {
        if (next_ >= pages_) return std::nullopt;
        ++next_;
        return PageRequest{base_ + "/p" + std::to_string(next_), "page" + std::to_string(next_)};
    }
    const AnswerReader& reader(const PageRequest&) const override { return reader_; }
    int plannedPages() const override { return pages_; }

    static constexpr FieldRule kFields[] = {{1, "<b>", "</b>"},
                                            {2, {}, {}, nullptr, CutFrom::label}};
    static constexpr RecordRule kRule{"<li>", "</li>", kFields};

private:
    MarkerReader reader_{kRule};
    std::string base_;
    int pages_;
    int next_ = 0;
};

class SearchFrameTest : public testing::Test {
protected:
    SearchFrameTest() {
        server.route("/p1", test::FixtureResponse::page("<li><b>a</b></li><li><b>b</b></li>"));
        server.route("/p3", test::FixtureResponse::page("<li><b>e</b></li>"));
    }
    test::FixtureServer server;
    test::FakeSearchPort port{3};
    SharedStopToken stop = makeStopToken();
};

TEST_F(SearchFrameTest, PagesAreNumberedFromTheRowsPresentWhenTheyAreCut) {
    // While page 2 is fetched the user empties the list: its rows start again at 1,
    // and page 3 continues from there. A record without <b> gets an empty cell.
    server.route("/p2", [this](const test::RecordedRequest&) {
        port.clearRows();
        return test::FixtureResponse::page("<LI><b>c</b></LI><li>no bold</li>");
    });
    PagesEngine engine(server.baseUrl(), 3);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_EQ(port.rows(),
              (std::vector<Row>{{"1", "c", "page2"}, {"2", "", "page2"}, {"3", "e", "page3"}}));
    EXPECT_EQ(port.log().back(), "status 3 3");
    EXPECT_EQ(port.progress(), (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3", "end"}));
}

// A kind of answer the frame has never seen (lines of "name|size") is one more
// reader: the frame lists its rows, states its failure in the health line and
// numbers the rows as for any other.
TEST_F(SearchFrameTest, AnotherKindOfAnswerIsOneMoreReader) {
    class LinesReader : public AnswerReader {
    public:
        AnswerRows read(std::string_view answer, std::string_view label,
                        const StopToken&) const override {
            AnswerRows rows;
            if (!answer.starts_with("lines\n")) {
                rows.failure = "no lines";
                return rows;
            }
            answer.remove_prefix(6);
            while (!answer.empty()) {
                const std::string_view line = answer.substr(0, answer.find('\n'));
                answer.remove_prefix(std::min(answer.size(), line.size() + 1));
                const std::size_t bar = line.find('|');
                rows.rows.push_back({"", std::string(line.substr(0, bar)), std::string(label)});
            }
            return rows;
        }
    };
    class LinesEngine : public PagesEngine {
    public:
        using PagesEngine::PagesEngine;
        const AnswerReader& reader(const PageRequest&) const override { return reader_; }

    private:
        LinesReader reader_;
    };
    server.route("/p1", test::FixtureResponse::page("lines\na|1\nb|2"));
    server.route("/p2", test::FixtureResponse::page("<li><b>c</b></li>"));
    LinesEngine engine(server.baseUrl(), 2);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_EQ(port.rows(), (std::vector<Row>{{"1", "a", "page1"}, {"2", "b", "page1"}}));
    ASSERT_EQ(port.health().size(), 1u);
    EXPECT_NE(port.health()[0].find("no lines"), std::string::npos) << port.health()[0];
}

TEST_F(SearchFrameTest, ProgressInParallelCountsPagesAsTheyAreListed) {
    server.route("/p2", test::FixtureResponse::page("<li><b>c</b></li>"));
    PagesEngine engine(server.baseUrl(), 3);
    runSearch(engine, port.inputs(), port, *stop, FetchSettings{.parallel = 3, .perHost = 3});
    EXPECT_EQ(port.rows().size(), 4u);
    EXPECT_EQ(port.progress(), (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3", "end"}));
}

TEST_F(SearchFrameTest, StopDuringAFetchListsNothingMoreAndSkipsTheEndSteps) {
    server.route("/p2", [this](const test::RecordedRequest&) {
        stop->requestStop();
        return test::FixtureResponse::page("<li><b>c</b></li>");
    });
    PagesEngine engine(server.baseUrl(), 3);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_EQ(port.rows(), (std::vector<Row>{{"1", "a", "page1"}, {"2", "b", "page1"}}));
    EXPECT_EQ(port.log(), (std::vector<std::string>{"clear", "row 1", "row 2"}));
    EXPECT_EQ(server.requests().size(), 2u);
    // Stopped half-way: the window hides the progress itself, the worker says no more.
    EXPECT_EQ(port.progress(), (std::vector<std::string>{"0/3", "1/3"}));
}

TEST_F(SearchFrameTest, StopWhileAPageIsCutAddsNothingOfThatPage) {
    // The stop comes while the second record of page 2 is cut.
    class StoppingReader : public MarkerReader {
    public:
        explicit StoppingReader(StopToken& stop) : MarkerReader(PagesEngine::kRule), stop_(stop) {}

    protected:
        RowCells rowOf(std::string_view record, std::string_view label) const override {
            if (label == "page2" && ++cut_ == 2) stop_.requestStop();
            return MarkerReader::rowOf(record, label);
        }

    private:
        StopToken& stop_;
        mutable int cut_ = 0;
    };
    class StoppingEngine : public PagesEngine {
    public:
        StoppingEngine(std::string base, StopToken& stop)
            : PagesEngine(std::move(base), 3), reader_(stop) {}
        const AnswerReader& reader(const PageRequest&) const override { return reader_; }

    private:
        StoppingReader reader_;
    };
    server.route(
        "/p2", test::FixtureResponse::page("<li><b>c</b></li><li><b>d</b></li><li><b>e</b></li>"));
    StoppingEngine engine(server.baseUrl(), *stop);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_EQ(port.rows(), (std::vector<Row>{{"1", "a", "page1"}, {"2", "b", "page1"}}));
    EXPECT_EQ(port.log(), (std::vector<std::string>{"clear", "row 1", "row 2"}));
}

TEST_F(SearchFrameTest, StopAbortsAHangingFetchAndTheWorkerEnds) {
    server.route("/p2", test::FixtureResponse::hang());
    PagesEngine engine(server.baseUrl(), 3);
    auto worker =
        std::async(std::launch::async, [&] { runSearch(engine, port.inputs(), port, *stop); });
    ASSERT_TRUE(server.waitForRequests(2, 10s));
    EXPECT_EQ(worker.wait_for(200ms), std::future_status::timeout) << "the fetch should hang";
    stop->requestStop();
    // Without the abort the fetch would wait for the server's silence time-out.
    ASSERT_EQ(worker.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(port.log(), (std::vector<std::string>{"clear", "row 1", "row 2"}));
}

TEST_F(SearchFrameTest, AWorkerStoppedBeforeItRunsTouchesNothing) {
    stop->requestStop();
    PagesEngine engine(server.baseUrl(), 3);
    runSearch(engine, port.inputs(), port, *stop);
    EXPECT_TRUE(port.log().empty());
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace orvanix
