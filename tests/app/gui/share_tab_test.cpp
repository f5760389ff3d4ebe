// The share tab in the real window (offscreen): a search of "模式三" against a
// fixture server, and the list's menu with the shell faked.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/gui/row_menu.h"
#include "search/gui/search_control.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"
#include "search/share_sources.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/endpoints.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Exercises the share tab in a real offscreen main window whose share engine is built from an
// endpoint table that points shareSite2 at a local fixture server. One test runs a mode-three
// search for a keyword and checks the request, the listed columns and the status parts. Others put
// one row with a chosen link in the list and trigger the list's menu items, reading what the fake
// shell was asked to open. The destructor stops the server before waiting for search workers, so a
// pending request cannot keep a worker alive.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

class ShareTabTest : public testing::Test {
protected:
    ShareTabTest() {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(window, processState());
        Endpoints table;
        table.setHost(Endpoint::shareSite2, server.hostAndPort());
        // The factory captures the endpoint table by value, so each engine it makes has its own
        // copy pointing at the fixture server.
        window.searchPages().control->setEngine(kShareTab, [table] {
            return searchTab(kShareTab).makeEngine({table, {}});
        });
    }
    // Stopping the server ends any pending request; the wait for zero workers then gets up to 15
    // s, and its result is ignored.
    ~ShareTabTest() override {
        server.stop();
        (void)QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000);
    }

    ReportList& list() {
        return findReportList(window, u(tabWidgets(kShareTab).controls.resultList));
    }
    // Returns every cell of one column, in row order, for whole-column comparisons.
    QStringList column(int column) { return test::columnCells(list().rows(), column); }
    void trigger(const char* item) {
        QAction* action = findMenuItem(window, u("百度网盘右键"), u(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    // One listed row with this link, selected.
    void selectRowWithLink(const QString& link) {
        // Leaves exactly one row, numbered "1", whose link column holds `link`, and makes that
        // cell current so the menu acts on it.
        list().rows().clear();
        const int row = list().rows().appendRow(u("1"));
        list().rows().setCell(row, kShareLink, link);
        list().setCurrentIndex(test::shownIndex(list(), row, kShareLink));
    }

    test::FakeShell::Log shell;
    MainWindow window;
    test::FixtureServer server;
};

TEST_F(ShareTabTest, ModeThreeListsItsRowsAndShowsItsDescription) {
    server.route(
        "/s.php",
        test::FixtureResponse::page(
            test::readWholeFile(test::fixturesDir() + "/share/site2_page1.html").value_or("")));
    findControl<QLineEdit>(window, u("编辑框_搜索的内容2"))->setText(u("资料"));
    // Selects mode index 2 and count index 0 before clicking start, so the search uses mode three
    // and fetches a single page.
    findControl<QComboBox>(window, u("组合框_百度云模式"))->setCurrentIndex(2);
    findControl<QComboBox>(window, u("组合框2"))->setCurrentIndex(0);  // "10": one page
    findControl<QPushButton>(window, u("按钮_开始搜索_百度网盘搜索"))->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            // Both conditions are needed: the status can read done while a worker is still ending.
            return window.statusBar().part(1) == u("搜索完成") &&
                   SearchControl::runningWorkers() == 0;
        },
        10000));
    ASSERT_EQ(server.requests().size(), 1u);
    // The keyword typed above goes out as its percent-encoded UTF-8 bytes, with the fixed
    // parameters wp=15 and start=0.
    EXPECT_EQ(server.requests()[0].target(), "/s.php?q=%E8%B5%84%E6%96%99&wp=15&start=0");
    // Names are kept as parsed, including the double space in the second one.
    EXPECT_EQ(column(kShareName), (QStringList{u("资料 全集"), u("Second  last")}));
    EXPECT_EQ(column(kShareSize), (QStringList{u("未提供"), u("未提供")}));
    EXPECT_EQ(column(kShareLink), (QStringList{"http://pan.example.com/share/link?uk=9&shareid=3&",
                                               "http://pan.example.com/s/1q&"}));
    EXPECT_EQ(window.statusBar().part(5), u("速度较慢,数据全,链接完整."));
    // Part 3 holds the row count and part 5 the mode's description; the tooltip of part 1 gives
    // host, pages and rows.
    EXPECT_EQ(window.statusBar().part(3), u("2"));
    EXPECT_EQ(window.statusBar().partToolTip(1),
              QString::fromStdString(server.hostAndPort()) + u(": 1 页 / 2 行"));
    EXPECT_TRUE(findControl<QPushButton>(window, u("按钮_开始搜索_百度网盘搜索"))->isEnabled());
}

// Each case selects one link, then checks the open item and the sharer's-home item separately.
// Open passes only http and https links to the shell. The home item always opens the netdisk home
// URL with the text between "uk=" and the next "&", so "shareid=5&uk=77&fid=1" gives 77, and a
// link with no "uk=", or none followed by "&", gives an empty uk.
TEST_F(ShareTabTest, MenuItemsOpenTheShareAndItsSharersHome) {
    const QString home = u("http://") + QString::fromStdString(endpointHost(Endpoint::netdisk)) +
                         u("/share/home?uk=");
    struct Case {
        const char* link;
        const char* opened;  // by "打开"; nullptr: nothing
        const char* uk;      // the uk value "打开此用户网盘分享主页" opens
    };
    const Case cases[] = {
        {"http://pan.example.com/share/link?shareid=5&uk=77&fid=1",
         "http://pan.example.com/share/link?shareid=5&uk=77&fid=1", "77"},
        {"http://pan.example.com/share/link?uk=9&shareid=3&",
         "http://pan.example.com/share/link?uk=9&shareid=3&", "9"},
        {"http://pan.example.com/s/1q", "http://pan.example.com/s/1q", ""},  // no "uk="
        {"https://pan.example.com/?uk=12", "https://pan.example.com/?uk=12",
         ""},  // no "&" after it
        {"javascript:alert(1)&uk=1&", nullptr, "1"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        selectRowWithLink(u(c.link));
        shell = {};
        trigger("打开");
        EXPECT_EQ(shell.opened, c.opened ? QStringList{u(c.opened)} : QStringList{});
        shell = {};
        trigger("打开此用户网盘分享主页");
        EXPECT_EQ(shell.opened, QStringList{home + u(c.uk)});
    }
}

// Part 3 is preset to 9 so the test can see the clear item reset it to 0 along with emptying the
// rows.
TEST_F(ShareTabTest, ClearEmptiesTheListAndResetsTheRowCount) {
    selectRowWithLink(u("http://pan.example.com/s/1q"));
    window.statusBar().setPart(3, u("9"));
    trigger("清空");
    EXPECT_EQ(list().rows().rowCount(), 0);
    EXPECT_EQ(window.statusBar().part(3), u("0"));
}

}  // namespace
}  // namespace orvanix
