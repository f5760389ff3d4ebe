// Starting and stopping searches in the real window (offscreen) against the
// fixture server: the netdisk tab end to end, the shared worker slot across tabs,
// Enter in a keyword box, exact stop with a hung server, the result-list menu.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/gui/gui_call.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/gui/search_control.h"
#include "search/gui/search_tab_widgets.h"
#include "search/netdisk_search.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;

// Every literal that names a control, a status text or a cell goes through this, so non-ASCII text
// compares equal to what the window shows.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Holds server replies back until the test lets them go.
class Gate {
public:
    // Called on the fixture server's thread from the route handler; it returns once open() has run
    // or after 30 s, so a test that never opens the gate still lets the reply go eventually.
    void wait() {
        std::unique_lock lock(mutex_);
        // The predicate covers an open() that came before the wait, and spurious wakeups.
        changed_.wait_for(lock, 30s, [this] { return open_; });
    }
    void open() {
        {
            // The flag is set under the lock so a waiter between its predicate check and its sleep
            // cannot miss it; the notify follows after the lock is released.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // notify_all because several held replies can wait on one gate, as when gateA and
        // gateSecondB point at the same Gate.
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Never reset: once open, every later wait() returns at once.
    bool open_ = false;
};

// The tabs without an engine of their own yet get pages "/tabN/p1", "/tabN/p2".
class ListPagesEngine : public SearchEngine {
public:
    explicit ListPagesEngine(std::string base) : base_(std::move(base)) {}
    // Inputs are ignored; the counter yields "/p1", then "/p2", then nullopt. The fixture server
    // hangs "/p2", so a worker on this engine stalls on its second page until it is stopped or the
    // server stops.
    std::optional<PageRequest> nextPage(const TabInputs&, SearchPort&) override {
        if (next_ == 2) return std::nullopt;
        return PageRequest{base_ + "/p" + std::to_string(++next_), {}};
    }
    const AnswerReader& reader(const PageRequest&) const override { return reader_; }

    // A record runs from <li> to </li> and its field 1 from <b> to </b>, so
    // "<li><b>x</b></li><li><b>y</b></li>" gives two rows with x and y in column 1.
    static constexpr FieldRule kFields[] = {{1, "<b>", "</b>"}};
    static constexpr RecordRule kRule{"<li>", "</li>", kFields};

private:
    MarkerReader reader_{kRule};
    std::string base_;
    // Per engine object; each call of the factory passed to setEngine makes a new one that starts
    // again at "/p1".
    int next_ = 0;
};

class SearchControlTest : public testing::Test {
protected:
    SearchControlTest() {
        // The fake shell records into the fixture's shell log, which OpenLinkOpensOnlyWebAddresses
        // reads.
        window.setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(window, processState());
        control = window.searchPages().control;

        // The netdisk engine below resolves ticked site names through the table at this path,
        // which sites() rewrites.
        tablePath = dir.file("wp.edb");

        // The handler runs on the server's thread. It picks the reply by the percent-encoded
        // "site:<host> " term in the target; the trailing %20 keeps one host from matching a
        // longer one that starts with it.
        server.route("/s", [this](const test::RecordedRequest& request) {
            const std::string target = request.target();
            auto has = [&](const char* site) {
                return target.find(std::string("site%3A") + site + "%20") != std::string::npos;
            };
            // Never answered; only an aborted fetch or server.stop() ends this request.
            if (has("pan.hang.example")) return test::FixtureResponse::hang();
            if (has("pan.a.example") && gateA) gateA->wait();
            // The && order means only requests for site B are counted; the counter is atomic since
            // the server thread bumps it. Only the second B request is held, and only when
            // gateSecondB is set.
            if (has("pan.b.example") && ++bRequests == 2 && gateSecondB) gateSecondB->wait();
            // Any other site gets the no-hits page; an unreadable fixture gives an empty page.
            const char* file = has("pan.a.example")   ? "site_a.html"
                               : has("pan.b.example") ? "site_b.html"
                                                      : "no_hits.html";
            return test::FixtureResponse::page(
                test::readWholeFile(test::fixturesDir() + "/netdisk/" + file).value_or(""));
        });
        // Both list tabs get a two-row first page and a hung second page.
        for (const char* tab : {"/tab1", "/tab2"}) {
            server.route(std::string(tab) + "/p1",
                         test::FixtureResponse::page("<li><b>x</b></li><li><b>y</b></li>"));
            server.route(std::string(tab) + "/p2", test::FixtureResponse::hang());
        }
        const std::string host = server.hostAndPort();
        const std::string table = tablePath;
        // host and table are captured by value, so the factory and the site lookup it builds read
        // no fixture members when they run.
        control->setEngine(kNetdiskTab, [host, table] {
            return std::make_unique<NetdiskSearch>(
                host, [table](const auto& names) { return tickedSitePairs(table, names); });
        });
        const std::string base = server.baseUrl();
        control->setEngine(kMagnetTab,
                           [base] { return std::make_unique<ListPagesEngine>(base + "/tab1"); });
        control->setEngine(kShareTab,
                           [base] { return std::make_unique<ListPagesEngine>(base + "/tab2"); });

        keywordBox()->setText(u("资料"));
    }

    // Order matters: opening the gate releases held replies, stopping the server ends hung ones,
    // and only then can every worker finish before the window and server members are destroyed.
    ~SearchControlTest() override {
        gate.open();
        server.stop();  // ends hung replies, so every worker can finish
        // A worker still running after 15 s fails the test here.
        EXPECT_TRUE(QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000));
    }

    // The site table and page 0's check list: (name, address, ticked).
    void sites(std::initializer_list<std::tuple<const char*, const char*, bool>> entries) {
        std::vector<SiteRecord> records;
        // The names in this check list and the records in the table must match, since the netdisk
        // engine maps ticked names to addresses through the table; list order is the order sites
        // are queried, as the tests below rely on.
        auto* list = findControl<QListWidget>(window, u("选择列表框_网盘资源"));
        list->clear();
        for (const auto& [name, address, ticked] : entries) {
            records.push_back({std::string(name), address});
            auto* item = new QListWidgetItem(u(name), list);
            // Without ItemIsUserCheckable the check state would not count as a tick.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        // The old table is removed so createSiteTable writes only these records; the ASSERT
        // returns from sites() alone.
        std::filesystem::remove(tablePath);
        ASSERT_TRUE(createSiteTable(tablePath, records));
    }

    QLineEdit* keywordBox(int tab = kNetdiskTab) {
        return findControl<QLineEdit>(window, u(tabWidgets(tab).controls.keywordBox));
    }
    QPushButton* startButton(int tab) {
        return findControl<QPushButton>(window, u(tabWidgets(tab).controls.startButton));
    }
    QPushButton* stopButton(int tab) {
        return findControl<QPushButton>(window, u(tabWidgets(tab).controls.stopButton));
    }
    ReportList& list(int tab) {
        return findReportList(window, u(tabWidgets(tab).controls.resultList));
    }
    // Part 1 holds the search status text and part 3 the row count, as the tests use them.
    QString status(int part) { return window.statusBar().part(part); }
    int rows(int tab = kNetdiskTab) { return list(tab).rows().rowCount(); }
    QStringList column(int tab, int column) { return test::columnCells(list(tab).rows(), column); }
    // qWaitFor processes events while it polls, which is how the workers' calls onto the GUI
    // thread get served.
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // Waits for the server to have seen n requests, serving the workers' GUI requests meanwhile.
    bool requestsArrived(std::size_t n) {
        return waitFor([this, n] { return server.requests().size() >= n; });
    }
    bool workersEnd() {
        return waitFor([] { return SearchControl::runningWorkers() == 0; });
    }
    // The end steps are done and no worker runs any more.
    bool finished() {
        // Both conditions: the status text alone can show before the worker has ended.
        return waitFor(
            [this] { return status(1) == u("搜索完成") && SearchControl::runningWorkers() == 0; });
    }

    test::FakeShell::Log shell;
    MainWindow window;
    SearchControl* control = nullptr;
    test::FixtureServer server;
    test::TempDir dir;
    std::string tablePath;
    Gate gate;
    Gate* gateA = nullptr;
    Gate* gateSecondB = nullptr;
    std::atomic<int> bRequests{0};
};

TEST_F(SearchControlTest, NetdiskSearchRunsEndToEnd) {
    sites({{"甲盘", "pan.a.example", true},
           {"丙盘", "pan.none.example", false},
           {"乙盘", "pan.b.example", true}});
    // A stale count of 9 shows that the end sets the count from the rows rather than adding to it.
    window.statusBar().setPart(3, u("9"));
    startButton(kNetdiskTab)->click();
    EXPECT_EQ(status(1), u("正在搜索中。。。。"));
    EXPECT_FALSE(startButton(kNetdiskTab)->isEnabled());

    ASSERT_TRUE(finished());
    EXPECT_TRUE(startButton(kNetdiskTab)->isEnabled());
    EXPECT_EQ(status(3), u("4"));
    // Numbers run on across sites: three rows from site A, then one from site B.
    EXPECT_EQ(column(0, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(0, 1), (QStringList{u("中文资料.zip"), "Report 2020.pdf", u("电影 ++more"),
                                         u("B盘文件.txt")}));
    EXPECT_EQ(column(0, 2), (QStringList{u("甲盘"), u("甲盘"), u("甲盘"), u("乙盘")}));
    EXPECT_EQ(column(0, 3), (QStringList{"1.5G", u("未提供"), u("未提供"), "42K"}));
    EXPECT_EQ(column(0, 4), (QStringList{"2019-05-01", u("未提供"), "2021-12-31", "2018-02-03"}));
    // Only the two ticked sites are queried; the unticked one is skipped.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(workersEnd());
    // Paints held back while the rows streamed in are let through again.
    EXPECT_TRUE(waitFor([this] { return list(kNetdiskTab).updatesEnabled(); }));

    // A stop after the end keeps rows and count and only changes the status.
    stopButton(kNetdiskTab)->click();
    EXPECT_EQ(status(1), u("搜索已停止"));
    EXPECT_EQ(status(3), u("4"));
    EXPECT_EQ(rows(), 4);
}

TEST_F(SearchControlTest, StopBeforeAnySearchOnlySetsTheStatus) {
    // No worker has taken the shared slot yet.
    EXPECT_EQ(control->slot(), nullptr);
    stopButton(kShareTab)->click();
    EXPECT_EQ(status(1), u("搜索已停止"));
    EXPECT_TRUE(startButton(kShareTab)->isEnabled());
    EXPECT_EQ(status(3), u("0"));
}

TEST_F(SearchControlTest, ASearchWithoutRowsEndsWithZero) {
    sites({{"丙盘", "pan.none.example", true}});
    // The stale 7 must be replaced by the real 0.
    window.statusBar().setPart(3, u("7"));
    startButton(kNetdiskTab)->click();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status(3), u("0"));
    EXPECT_EQ(rows(), 0);
}

TEST_F(SearchControlTest, StopWithAHungServerIsExactAndKeepsTheRows) {
    // Site A answers with three rows, then the hung site's request never gets an answer.
    sites({{"甲盘", "pan.a.example", true}, {"挂", "pan.hang.example", true}});
    startButton(kNetdiskTab)->click();
    ASSERT_TRUE(requestsArrived(2));
    ASSERT_TRUE(waitFor([this] { return rows() == 3; }));

    stopButton(kNetdiskTab)->click();
    EXPECT_EQ(status(1), u("搜索已停止"));
    EXPECT_TRUE(startButton(kNetdiskTab)->isEnabled());
    // The hung fetch is aborted: the worker ends although the server never answers.
    ASSERT_TRUE(workersEnd());
    // Gives any late post time to land; the status must stay on the stopped text, and the count
    // part is not filled from the streamed rows after a stop.
    QTest::qWait(50);
    EXPECT_EQ(status(1), u("搜索已停止"));
    EXPECT_EQ(status(3), u("0"));
    EXPECT_EQ(rows(), 3);
}

TEST_F(SearchControlTest, StopOnOneTabEndsTheSlotsWorkerOfAnother) {
    // The magnet worker takes the shared slot and stalls on its hung second page.
    startButton(kMagnetTab)->click();
    ASSERT_TRUE(waitFor([this] { return rows(kMagnetTab) == 2; }));
    ASSERT_TRUE(requestsArrived(2));  // page 2 hangs

    // Disabled by hand to show that the stop re-enables its own tab's button, while the magnet
    // tab's button stays disabled until its own stop.
    startButton(kNetdiskTab)->setEnabled(false);
    stopButton(kNetdiskTab)->click();
    ASSERT_TRUE(workersEnd());
    EXPECT_EQ(rows(kMagnetTab), 2);
    EXPECT_EQ(status(1), u("搜索已停止"));
    EXPECT_TRUE(startButton(kNetdiskTab)->isEnabled());
    EXPECT_FALSE(startButton(kMagnetTab)->isEnabled());
    stopButton(kMagnetTab)->click();
    EXPECT_TRUE(startButton(kMagnetTab)->isEnabled());
}

TEST_F(SearchControlTest, OnlyTheNewestWorkerIsStopped) {
    sites({{"甲盘", "pan.a.example", true}});
    gateA = &gate;
    startButton(kNetdiskTab)->click();
    ASSERT_TRUE(requestsArrived(1));
    // Starting the share tab makes its worker the newest in the slot; the netdisk worker is still
    // held at gate A.
    startButton(kShareTab)->click();
    ASSERT_TRUE(waitFor([this] { return rows(kShareTab) == 2; }));
    stopButton(kShareTab)->click();
    // The one left is the netdisk worker, still waiting at the gate.
    ASSERT_TRUE(waitFor([] { return SearchControl::runningWorkers() == 1; }));

    gate.open();
    ASSERT_TRUE(finished());
    EXPECT_EQ(rows(kNetdiskTab), 3);
    EXPECT_EQ(status(3), u("3"));
    EXPECT_TRUE(startButton(kNetdiskTab)->isEnabled());
    EXPECT_EQ(rows(kShareTab), 2);
}

TEST_F(SearchControlTest, EnterStartsAndFocusesTheListAndEnterAgainStartsASecondWorker) {
    // Focus checks need an active window, even offscreen.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Trace: the first worker gets B's single row and waits on A; the second worker's B request is
    // held too. After the gate opens, 3 (first A) + 1 (second B) + 3 (second A) = 7 rows.
    sites({{"乙盘", "pan.b.example", true}, {"甲盘", "pan.a.example", true}});
    gateA = &gate;
    gateSecondB = &gate;
    keywordBox()->setFocus();

    QTest::keyClick(keywordBox(), Qt::Key_Return);
    EXPECT_EQ(status(1), u("正在搜索中。。。。"));
    EXPECT_FALSE(startButton(kNetdiskTab)->isEnabled());
    EXPECT_TRUE(list(kNetdiskTab).hasFocus());
    // Token identity tells the first worker from the second one.
    const SharedStopToken first = control->slot();
    ASSERT_TRUE(waitFor([this] { return rows() == 1; }));  // site B listed, site A held back
    ASSERT_TRUE(requestsArrived(2));

    // The button is disabled, but Enter starts a second worker, which first empties the list.
    QTest::keyClick(keywordBox(), Qt::Key_Enter);
    EXPECT_NE(control->slot(), first);
    ASSERT_TRUE(waitFor([this] { return rows() == 0; }));
    ASSERT_TRUE(requestsArrived(3));

    gate.open();
    ASSERT_TRUE(workersEnd());
    // Both workers list into the same list: A's page for each, B's for the second.
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(status(1), u("搜索完成"));
    EXPECT_EQ(status(3), u("7"));
}

TEST_F(SearchControlTest, ClearingDuringASearchRestartsTheNumbering) {
    sites({{"乙盘", "pan.b.example", true}, {"甲盘", "pan.a.example", true}});
    gateA = &gate;
    startButton(kNetdiskTab)->click();
    ASSERT_TRUE(waitFor([this] { return rows() == 1; }));
    // A stale 5 shows that clearing sets the count to 0.
    window.statusBar().setPart(3, u("5"));

    // Clears B's row while A's reply is held, so A's three rows are numbered 1 to 3.
    findMenuItem(window, u("超级列表框菜单"), u("清空所有项目"))->trigger();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(3), u("0"));

    gate.open();
    ASSERT_TRUE(finished());
    EXPECT_EQ(column(0, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(status(3), u("3"));
}

// While a worker cuts a page, the user empties the list and another worker adds
// rows: the page still lands whole, numbered after the rows present at that moment,
// each record's cells in its own row.
TEST_F(SearchControlTest, APageLandsWholeWhateverHappensWhileItIsCut) {
    // While the first record is cut, the list is emptied and refilled on the GUI thread.
    class InterruptingReader : public MarkerReader {
    public:
        explicit InterruptingReader(ReportList& list)
            : MarkerReader(ListPagesEngine::kRule), list_(list) {}

    protected:
        // rowOf is const, so the flag is mutable; only the first record triggers the interruption.
        RowCells rowOf(std::string_view record, std::string_view label) const override {
            if (!interrupted_) {
                interrupted_ = true;
                // Runs on the GUI thread from the worker: the five old rows go and three rows
                // numbered "0" come in.
                callOnGui(QCoreApplication::instance(), [this] {
                    list_.rows().clear();
                    for (const char* cell : {"o1", "o2", "o3"}) {
                        list_.rows().setCell(list_.rows().appendRow(u("0")), 1, u(cell));
                    }
                });
            }
            return MarkerReader::rowOf(record, label);
        }

    private:
        ReportList& list_;
        mutable bool interrupted_ = false;
    };
    class InterruptedEngine : public ListPagesEngine {
    public:
        InterruptedEngine(std::string base, ReportList& list)
            : ListPagesEngine(std::move(base)), reader_(list) {}
        // Hands out only "/p1", so the hung "/p2" is never fetched and the worker ends by itself.
        std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort& port) override {
            if (done_) return std::nullopt;
            done_ = true;
            return ListPagesEngine::nextPage(inputs, port);
        }
        const AnswerReader& reader(const PageRequest&) const override { return reader_; }

    private:
        InterruptingReader reader_;
        bool done_ = false;
    };
    ReportList& magnetList = list(kMagnetTab);
    // These five rows are cleared by the interruption, so their numbers must not count toward the
    // page's numbering.
    for (int i = 0; i < 5; ++i) magnetList.rows().appendRow(u("old"));
    const std::string base = server.baseUrl();
    // The list is captured by reference; it belongs to the fixture's window, which outlives the
    // worker.
    control->setEngine(kMagnetTab, [base, &magnetList] {
        return std::make_unique<InterruptedEngine>(base + "/tab1", magnetList);
    });
    startButton(kMagnetTab)->click();
    ASSERT_TRUE(finished());
    // Trace: three rows are present when the page lands, so x and y get 4 and 5.
    EXPECT_EQ(column(kMagnetTab, 0), (QStringList{"0", "0", "0", "4", "5"}));
    EXPECT_EQ(column(kMagnetTab, 1), (QStringList{"o1", "o2", "o3", "x", "y"}));
    EXPECT_EQ(status(3), u("5"));
}

TEST_F(SearchControlTest, OpenLinkOpensOnlyWebAddresses) {
    RowModel& model = list(kNetdiskTab).rows();
    const char* links[] = {"http://pan.a.example/s/1abc",
                           "HTTPS://pan.b.example/s/2",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "",
                           "/usr/bin/xterm"};
    // Each link goes into column 5 of its own row.
    for (const char* link : links) model.setCell(model.appendRow("n"), 5, u(link));
    QAction* open = findMenuItem(window, u("超级列表框菜单"), u("打开网盘链接"));

    // With no current row the action must open nothing.
    open->trigger();  // no row selected
    for (int row = 0; row < model.rowCount(); ++row) {
        list(kNetdiskTab).setCurrentIndex(test::shownIndex(list(kNetdiskTab), row, 0));
        open->trigger();
    }
    // Only the http and https links, scheme matched without regard to case, reach the shell.
    EXPECT_EQ(shell.opened, (QStringList{links[0], links[1]}));
}

}  // namespace
}  // namespace orvanix
