// The magnet tab in the real window (offscreen): a search against two fixture
// servers with the mode switched while it runs, and the list's menu with the shell
// faked.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <future>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/gui/row_menu.h"
#include "search/gui/row_view.h"
#include "search/gui/search_control.h"
#include "search/gui/source_items.h"
#include "search/magnet_sources.h"
#include "search/search_tabs.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/endpoints.h"
#include "window_controls.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;

// The control names and expected texts are UTF-8 literals, read with fromUtf8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Serves a fixture page from the magnet folder; a file that cannot be read is served as an empty
// page.
test::FixtureResponse served(const char* name) {
    return test::FixtureResponse::page(
        test::readWholeFile(test::fixturesDir() + "/magnet/" + name).value_or(""));
}

// Two fixture servers stand for the BT and DHT modes and a third for the public services, so every
// request the tab makes goes to a local server that records it.
class MagnetTabTest : public testing::Test {
protected:
    MagnetTabTest() {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(window, processState());
        // The endpoint table sends each magnet service to one of the local servers; the engine is
        // built from it.
        Endpoints table;
        table.setHost(Endpoint::magnetBt, bt.hostAndPort());
        table.setHost(Endpoint::magnetDht, dht.hostAndPort());
        // The public services too, so that nothing here goes beyond 127.0.0.1.
        for (const Endpoint service : {Endpoint::magnetDmhy, Endpoint::magnetNyaa,
                                       Endpoint::magnetTorrentsCsv, Endpoint::magnetArchive})
            table.setHost(service, pub.baseUrl());
        // The table is copied into the factory, so each search start builds the magnet tab's
        // engine against these hosts.
        window.searchPages().control->setEngine(kMagnetTab, [table] {
            return searchTab(kMagnetTab).makeEngine({table, {}});
        });
    }

    // Servers are stopped first, then workers get up to 15 s to end before the window is
    // destroyed.
    ~MagnetTabTest() override {
        bt.stop();
        dht.stop();
        pub.stop();
        (void)QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000);
    }

    template <typename T>
    T* control(const char* name) {
        return findControl<T>(window, u(name));
    }
    ReportList& list() { return findReportList(window, u("超级列表框_磁链检索内容")); }
    QString status(int part) { return window.statusBar().part(part); }
    QStringList column(int column) { return test::columnCells(list().rows(), column); }
    // The ASSERT returns from this helper only, so a missing item fails the test while the caller
    // goes on.
    void trigger(const char* item) {
        QAction* action = findMenuItem(window, u("磁链超级列表框"), u(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    test::FakeShell::Log shell;
    MainWindow window;
    test::FixtureServer bt;
    test::FixtureServer dht;
    test::FixtureServer pub;
};

TEST_F(MagnetTabTest, SwitchingToDhtDuringTheBtRunListsBothSources) {
    // The BT樱桃 page is held back until the mode combo has been switched.
    std::promise<void> switched;
    // A shared future can be copied into the route's handler; the handler's answer waits until the
    // promise is set after the mode switch.
    std::shared_future<void> released = switched.get_future().share();
    bt.route("/search", [released](const test::RecordedRequest&) {
        released.wait_for(20s);
        return served("bt_page1.html");
    });
    // DHT pages 1 and 2 are routed by path, so the test can count exactly which pages were asked
    // for.
    dht.route("/search/%E4%B8%AD/1", served("dht_page1.html"));
    dht.route("/search/%E4%B8%AD/2", served("dht_page2.html"));

    control<QLineEdit>("编辑框_搜索的内容1")->setText(u("中"));
    control<QComboBox>("组合框_模式")->setCurrentIndex(0);
    control<QComboBox>("组合框1")->setCurrentIndex(0);  // "20"
    control<QPushButton>("按钮_开始搜索_磁链搜索")->click();

    // The BT request having arrived shows the run is under way in BT mode; its mode description is
    // then in status part 5.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !bt.requests().empty(); }, 10000));
    EXPECT_EQ(status(5), u("基于DHT协议的BT资源搜索引擎，所有资源来源于爬虫24小时从DHT网络自动"
                           "抓取，所有排行数据由程序自动生成。"));
    control<QComboBox>("组合框_模式")->setCurrentIndex(1);
    // Released only after the switch, so the switch happens while the BT page is still being
    // fetched.
    switched.set_value();

    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return status(1) == u("搜索完成") && SearchControl::runningWorkers() == 0; },
        10000));
    // One BT page and two DHT pages were fetched: the switch mid-run added the DHT pages instead
    // of ending the BT part.
    EXPECT_EQ(bt.requests().size(), 1u);
    EXPECT_EQ(dht.requests().size(), 2u);
    // Row numbers run on across both sources, 1 to 7, and names and links are kept as the pages
    // give them, including empty ones and fragments such as "<" and "magnet".
    EXPECT_EQ(column(kMagnetNumber), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column(kMagnetName),
              (QStringList{u("中文 影片 合集<"), "Name<", "<", "Big Buck Bunny " + u("中文字幕"),
                           "Second", "", u("第二页 p2")}));
    EXPECT_EQ(
        column(kMagnetLink),
        (QStringList{"magnet:?xt=urn:btih:AB12CD34", "magnet:?xt=urn:btih:ABC",
                     "magnet:?xt=urn:btih:", "magnet:?xt=urn:btih:ABC",
                     "magnet:?xt=urn:btih:XYZ&dn=" + u("中"), "magnet", "magnet:?xt=urn:btih:D2"}));
    // After the run the description shows the DHT mode's text and part 3 counts the 7 rows.
    EXPECT_EQ(status(5), u("基于DHT协议的BT资源搜索引擎，国外网站搜索速度较慢.."));
    EXPECT_EQ(status(3), u("7"));
    // The start button is usable again once the run has finished.
    EXPECT_TRUE(control<QPushButton>("按钮_开始搜索_磁链搜索")->isEnabled());
}

TEST_F(MagnetTabTest, TheProgressBarShowsPagesDoneOfPlannedUntilTheSearchEndsOrStops) {
    QProgressBar* bar = findControl<QProgressBar>(window, u("搜索进度"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->accessibleName(), u("搜索进度"));
    // The bar stays hidden while no search has run and the window is not shown.
    EXPECT_FALSE(bar->isVisible());
    window.show();
    control<QLineEdit>("编辑框_搜索的内容1")->setText(u("中"));
    control<QComboBox>("组合框_模式")->setCurrentIndex(1);  // DHT: 10 a page
    control<QComboBox>("组合框1")->setCurrentIndex(1);      // "40": 4 pages
    // Runs twice: once left to end and once stopped while page 2 is held.
    for (const bool stopHalfWay : {false, true}) {
        SCOPED_TRACE(stopHalfWay ? "stopped" : "ended");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Routes are set again on each pass because each pass has a new promise; the earlier one
        // was already set.
        dht.route("/search/%E4%B8%AD/1", served("dht_page1.html"));
        dht.route("/search/%E4%B8%AD/2", [released](const test::RecordedRequest&) {
            released.wait_for(20s);
            return served("dht_page2.html");
        });
        dht.route("/search/%E4%B8%AD/3", served("no_records.html"));
        dht.route("/search/%E4%B8%AD/4", served("no_records.html"));
        control<QPushButton>("按钮_开始搜索_磁链搜索")->click();
        // Value 1 means page 1 is done while page 2 is held; the maximum of 4 is the planned
        // pages, 40 results at 10 a page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 1; }, 10000));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_EQ(status(1), u("正在搜索中。。。。"));
        // Stopping hides the bar at once, even while the held page 2 request is still open.
        if (stopHalfWay) {
            control<QPushButton>("按钮_停止1")->click();
            EXPECT_FALSE(bar->isVisible());
        }
        // Lets the held request answer so the worker can end in both passes.
        release.set_value();
        ASSERT_TRUE(QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 10000));
        // Handles events still queued from the ended worker before the bar and status are checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(status(1), stopHalfWay ? u("搜索已停止") : u("搜索完成"));
        if (!stopHalfWay) {
            // An ended run counts every planned page as done, including pages 3 and 4, which have
            // no records.
            EXPECT_EQ(bar->value(), 4);
        }
    }
}

TEST_F(MagnetTabTest, MenuItemsActOnTheSelectedLink) {
    const QString home = netdiskHomeAddress(endpoints());
    struct Case {
        const char* link;  // the selected row's "磁链" cell; nullptr: no row selected
        bool handedToShell;
    };
    // Of these cases, only the two links starting with "magnet:?xt=urn:btih:" are handed to the
    // shell; an unselected row, an empty cell, fragments and a torrent address are not.
    const Case cases[] = {
        {"magnet:?xt=urn:btih:ABC", true},
        {"magnet:?xt=urn:btih:", true},
        {nullptr, false},
        {"", false},
        {"magnet", false},
        {"<", false},
        // Fetched by the program (from a port where nothing listens), never handed
        // to the desktop as an address.
        {"http://127.0.0.1:1/a.torrent", false},
    };
    for (const Case& c : cases) {
        const QString link = c.link ? u(c.link) : QString();
        // Each case rebuilds the list with a first row whose link must never be used, so an action
        // on the wrong row shows in the logs.
        list().rows().clear();
        list().setCurrentIndex({});
        list().rows().appendRow(u("1"));
        list().rows().setCell(0, kMagnetLink, u("magnet:?xt=urn:btih:OTHER"));
        // Without a link no row is selected and the expected link is a null QString.
        if (c.link) {
            const int row = list().rows().appendRow(u("2"));
            list().rows().setCell(row, kMagnetLink, link);
            list().setCurrentIndex(test::shownIndex(list(), row, kMagnetLink));
        }
        // The shell log is reset before each action so each check sees only that action's calls.
        shell = {};

        trigger("下载文件(必需安装迅雷或其它magnet工具)");
        EXPECT_EQ(shell.opened, c.handedToShell ? QStringList{link} : QStringList{}) << c.link;

        shell = {};
        trigger("复制链接");
        // Copying puts exactly the selected cell on the clipboard, even when it is empty, and
        // opens nothing.
        EXPECT_EQ(shell.clipboard, QStringList{link}) << c.link;
        EXPECT_TRUE(shell.opened.isEmpty());

        // The netdisk page is opened whatever the link.
        shell = {};
        trigger("在线观看|复制链接并打开百度网盘离线下载后可在线观看");
        EXPECT_EQ(shell.clipboard, QStringList{link}) << c.link;
        EXPECT_EQ(shell.opened, QStringList{home}) << c.link;
    }
    EXPECT_TRUE(home.startsWith(u("http://")));
}

TEST_F(MagnetTabTest, ClearAllEmptiesTheListAndResetsTheRowCount) {
    // Two passes: with two rows and with none; part 3 is first set to 9 so the reset to 0 is
    // visible even when nothing is cleared.
    for (int rows : {2, 0}) {
        for (int i = 0; i < rows; ++i) list().rows().appendRow(QString::number(i + 1));
        window.statusBar().setPart(3, u("9"));
        trigger("全部清空");
        EXPECT_EQ(list().rows().rowCount(), 0);
        EXPECT_EQ(status(3), u("0"));
    }
}

TEST_F(MagnetTabTest, AllSourcesShowsTheSourceAndSeederColumnsOnlyWhileTheyAreFilled) {
    bt.route("/search", served("bt_page1.html"));
    dht.route("/search/%E4%B8%AD/1", served("dht_page1.html"));
    dht.route("/search/%E4%B8%AD/2", served("dht_page2.html"));
    // Serves a fixture under the fixtures folder with the given content type.
    auto answer = [](const std::string& path, const char* type) {
        return test::FixtureResponse::page(
            test::readWholeFile(test::fixturesDir() + "/" + path).value_or(""), type);
    };
    pub.route("/topics/rss/rss.xml", answer("dmhy/topics/rss/rss.xml", "application/xml"));
    pub.route("/", answer("nyaa/index.html", "application/xml"));
    pub.route("/service/search", answer("torrents_csv/service/search", "application/json"));
    pub.route("/advancedsearch.php", answer("archive/advancedsearch.php", "application/json"));
    // Adds the catalog's sources to the mode combo; the combo's last entry must then be 全部来源.
    addSourceItems(window.searchPages(), *sourceCatalog());
    auto* modes = control<QComboBox>("组合框_模式");
    ASSERT_EQ(modes->itemText(modes->count() - 1), u("全部来源"));

    control<QLineEdit>("编辑框_搜索的内容1")->setText(u("中"));
    control<QComboBox>("组合框1")->setCurrentIndex(0);  // "20" from each source
    modes->setCurrentIndex(modes->count() - 1);
    control<QPushButton>("按钮_开始搜索_磁链搜索")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return status(1) == u("搜索完成") && SearchControl::runningWorkers() == 0; },
        15000));
    // A run over all sources fills the source, seeder and download columns, so all 8 are shown.
    for (int column = 0; column < 8; ++column) EXPECT_FALSE(list().isColumnHidden(column));
    // Column 5 holds each row's source name, and every one of the six sources must appear.
    const QStringList sources = column(5);
    for (const char* name :
         {"BT樱桃", "DHT", "动漫花园", "nyaa", "Torrents-CSV", "Internet Archive"})
        EXPECT_TRUE(sources.contains(u(name))) << name;
    // Seeders as numbers: the second click puts the best-seeded first.
    QHeaderView* header = list().horizontalHeader();
    // Clicks 5 px inside the seeder header twice; after the second, row 0 shows 12 above row 2's
    // 7, which text order would put the other way.
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(6) + 5, 5));
    EXPECT_EQ(list().view().index(0, 6).data().toString(), u("12"));
    EXPECT_EQ(list().view().index(2, 6).data().toString(), u("7"));

    // One source again: its own columns only.
    modes->setCurrentIndex(0);
    control<QPushButton>("按钮_开始搜索_磁链搜索")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return status(1) == u("搜索完成") && SearchControl::runningWorkers() == 0; },
        15000));
    for (int column = 5; column < 8; ++column) EXPECT_TRUE(list().isColumnHidden(column));
}

}  // namespace
}  // namespace orvanix
