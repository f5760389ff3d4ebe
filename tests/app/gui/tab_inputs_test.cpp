// A search tab's inputs in the real window (offscreen): the controls write them as
// they change, a worker reads them with the GUI thread blocked, and an edit of the
// keyword box during a search one page after another reaches its later pages.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "search/gui/search_control.h"
#include "search/gui/search_pages.h"
#include "search/netdisk_search.h"
#include "support/fixture_server.h"
#include "tests/search/search_fake_port.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const std::vector<SiteRecord> kSites = {
    {"a", "pan.a.example"}, {"b", "pan.b.example"}, {"c", "pan.c.example"}};

class TabInputsTest : public testing::Test {
protected:
    TabInputsTest() {
        attachSearch(window, processState());
        control = window.searchPages().control;
        server.route("/s", [this](const test::RecordedRequest&) {
            std::unique_lock lock(mutex);
            ++served;
            changed.notify_all();
            // The first page waits until the test lets it go, when it holds it.
            changed.wait_for(lock, 30s, [this] { return !holdFirst || served > 1 || let; });
            return test::FixtureResponse::page("");
        });
        control->setEngine(kNetdiskTab, [this] { return engine(); });
        page().keywordBox->setText(u("资料"));
        for (const SiteRecord& site : kSites) {
            auto* item = new QListWidgetItem(QString::fromStdString(site.name), page().checkList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    ~TabInputsTest() override {
        letGo();
        server.stop();
        EXPECT_TRUE(QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000));
    }

    SearchPage& page(int tab = kNetdiskTab) { return window.searchPages()[tab]; }
    std::unique_ptr<SearchEngine> engine() {
        return std::make_unique<NetdiskSearch>(
            server.hostAndPort(), [](const std::vector<std::string>&) { return kSites; });
    }
    void letGo() {
        const std::lock_guard lock(mutex);
        let = true;
        changed.notify_all();
    }
    // The path the netdisk search asks for at a site, with the keyword (UTF-8) and
    // the count combo's item as the window shows them.
    std::string target(const SiteRecord& site, const char* keyword) {
        const std::string host = server.hostAndPort();
        const std::string address = netdiskQueryAddress(
            host, site.address, keyword, page().countCombo->currentText().toStdString());
        return address.substr(std::string("http://").size() + host.size());
    }

    MainWindow window;
    SearchControl* control = nullptr;
    test::FixtureServer server;
    std::mutex mutex;
    std::condition_variable changed;
    int served = 0;
    bool holdFirst = false;
    bool let = false;
};

TEST_F(TabInputsTest, TheControlsWriteTheirValuesAsTheyChange) {
    const TabInputs& netdisk = *page().inputs;
    page().keywordBox->setText(u("电影"));
    EXPECT_EQ(netdisk.keyword(), std::string("电影"));
    page().countCombo->setCurrentIndex(1);
    EXPECT_EQ(netdisk.count(), (ComboChoice{page().countCombo->itemText(1).toStdString(), 1}));
    QComboBox& mode = *page(kMagnetTab).modeCombo;
    mode.setCurrentIndex(1);
    EXPECT_EQ(page(kMagnetTab).inputs->mode(), (ComboChoice{mode.itemText(1).toStdString(), 1}));

    // Ticks are written once the event loop is back, however many came at once.
    page().checkList->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return netdisk.tickedSites() == std::vector<std::string>{"a", "c"};
        },
        5000));
    {
        // As the site list's reload refills it: the list's own signals blocked.
        const QSignalBlocker quiet(page().checkList);
        page().checkList->clear();
        auto* item = new QListWidgetItem(u("新"), page().checkList);
        item->setCheckState(Qt::Checked);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return netdisk.tickedSites() == std::vector<std::string>{"新"}; }, 5000));
}

TEST_F(TabInputsTest, AWorkerStartsFromWhatTheControlsShowEvenWithTheirSignalsBlocked) {
    {
        // As the start-up restore sets the combos.
        const QSignalBlocker quiet(page().countCombo);
        page().countCombo->setCurrentIndex(2);
    }
    page().checkList->item(0)->setCheckState(Qt::Unchecked);
    // Started in the same turn of the event loop as the tick.
    page().startButton->click();
    EXPECT_EQ(page().inputs->count().index, 2);
    EXPECT_EQ(page().inputs->tickedSites(), (std::vector<std::string>{"b", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 10000));
    EXPECT_EQ(server.targets().front(), target(kSites[0], "资料"));
}

TEST_F(TabInputsTest, TheGoodsStartStepsWriteTheStartAddress) {
    Endpoints hosts;
    hosts.setHost(Endpoint::shop, server.hostAndPort());
    control->setHosts(hosts);
    SearchPage& goods = page(kShoppingTab);
    goods.keywordBox->setText(u("鞋"));
    control->start(kShoppingTab);
    EXPECT_EQ(goods.inputs->startAddress(),
              searchTab(kShoppingTab).startAddress(hosts, std::string("鞋"), ""));
    control->stop(kShoppingTab);
}

// Nothing of the search's reading waits for the GUI thread: with that thread
// blocked, a worker reads the window's inputs and fetches every page.
TEST_F(TabInputsTest, AWorkerReadsItsInputsWhileTheGuiThreadIsBlocked) {
    const std::shared_ptr<const TabInputs> inputs = page().inputs;
    // The ticks of the list the fixture filled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->tickedSites().size() == 3; }, 5000));
    test::FakeSearchPort port(6);
    const std::unique_ptr<SearchEngine> search = engine();
    auto worker = std::async(std::launch::async,
                             [&] { runSearch(*search, *inputs, port, *makeStopToken()); });
    // Blocks the GUI thread: no event is handled until the worker is done.
    const bool done = worker.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(done);
    // Else it is let finish with the GUI thread serving it again.
    if (!done) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return worker.wait_for(0s) == std::future_status::ready; }, 30000));
    }
    worker.get();
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{target(kSites[0], "资料"), target(kSites[1], "资料"),
                                        target(kSites[2], "资料")}));
    EXPECT_EQ(port.log().back(), "status 3 0");
}

TEST_F(TabInputsTest, AnEditDuringASearchInTurnReachesItsLaterPages) {
    {
        const std::lock_guard lock(mutex);
        holdFirst = true;
    }
    page().startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 1; }, 10000));
    page().keywordBox->setText(u("新"));
    letGo();
    ASSERT_TRUE(QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 10000));
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{target(kSites[0], "资料"), target(kSites[1], "新"),
                                        target(kSites[2], "新")}));
}

}  // namespace
}  // namespace orvanix
