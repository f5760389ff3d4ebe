/*
 * Tests that starting the window restores every control from config.ini without writing the
 * restored values back. This covers the keyword boxes, count and mode combos, skin, page, status
 * text and tray icon. Each test writes config.ini with setConfig, starts the window and reads the
 * controls back. A local server answers the version check that follows the restore. Parameterised
 * cases feed stored values that are out of range or not numbers. The last test holds the start-up
 * lock to show that the restore blocks until the lock is released.
 */
#include "app/gui/startup_restore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <mutex>

#include "app/gui/app_services.h"
#include "app/gui/startup.h"
#include "base/settings_keys.h"
#include "search/gui/control_settings.h"
#include "search/tab_settings.h"
#include "settings_fixture.h"
#include "support/fixture_server.h"

namespace orvanix::test {
namespace {

class StartupRestore : public SettingsFixture {
protected:
    StartupRestore() {
        // The version check that follows the restore asks a local server, which
        // names the running version as the current one.
        maker.route("/orvlune/banben.txt", FixtureResponse::page(gbk("★Orvanix★V2.5")));
        // Points the version check at the local server.
        appServices(window).setMakerHost(maker.hostAndPort());
    }

    // QComboBox reports -1 when no item is current, which several odd cases expect.
    int selected(const char* combo) { return control<QComboBox>(combo)->currentIndex(); }
    QString keyword(const char* box) { return control<QLineEdit>(box)->text(); }

    FixtureServer maker;
};

// The pieces joined into one text.
std::string join(std::initializer_list<std::string> pieces) {
    std::string text;
    // Lets GBK key pieces and ASCII be joined byte for byte.
    for (const auto& piece : pieces) text.append(piece);
    return text;
}

// A config.ini as the user left it, hand-edited a little (comment, odd case,
// an unknown key).
std::string preparedConfig() {
    // CRLF lines, a comment, an unknown key and a section name that mixes ASCII with GBK; the same
    // key names repeat in several sections, so each value must be read by section.
    return join({"; kept by hand\r\n",
                 "[",
                 gbk("全局"),
                 "]\r\n",
                 gbk("皮肤"),
                 "=3\r\n",
                 gbk("选择夹"),
                 "=2\r\n",
                 "extra=keep\r\n",
                 "\r\n",
                 "[orvan",
                 gbk("网盘搜索"),
                 "]\r\n",
                 gbk("搜索内容"),
                 "=",
                 gbk("电影 合集"),
                 "\r\n",
                 gbk("搜索数量"),
                 "=4\r\n",
                 "[",
                 gbk("大片搜索"),
                 "]\r\n",
                 gbk("搜索内容"),
                 "=magnet\r\n",
                 gbk("搜索数量"),
                 "=2\r\n",
                 gbk("模式"),
                 "=1\r\n",
                 "[",
                 gbk("百度网盘搜索"),
                 "]\r\n",
                 gbk("搜索内容"),
                 "=",
                 gbk("教程"),
                 "\r\n",
                 gbk("搜索数量"),
                 "=7\r\n",
                 gbk("模式"),
                 "=2\r\n",
                 "[",
                 gbk("购物"),
                 "]\r\n",
                 gbk("搜索内容"),
                 "=",
                 gbk("手机"),
                 "\r\n",
                 gbk("搜索数量"),
                 "=5\r\n"});
}

TEST_F(StartupRestore, EveryControlComesBack) {
    const std::string prepared = preparedConfig();
    setConfig(prepared);
    start();

    // Each section's keyword goes to its own box.
    EXPECT_EQ(keyword("编辑框_搜索的内容"), u("电影 合集"));
    EXPECT_EQ(keyword("编辑框_搜索的内容1"), u("magnet"));
    EXPECT_EQ(keyword("编辑框_搜索的内容2"), u("教程"));
    EXPECT_EQ(keyword("编辑框_搜索的内容_购物"), u("手机"));
    // Each stored count, mode and skin comes back as the combo index equal to its value: 3, then
    // 4, 2, 1, 7, 2, 5.
    EXPECT_EQ(selected("组合框_皮肤"), 3);
    EXPECT_EQ(selected("组合框4"), 4);
    EXPECT_EQ(selected("组合框1"), 2);
    EXPECT_EQ(selected("组合框_模式"), 1);
    EXPECT_EQ(selected("组合框2"), 7);
    EXPECT_EQ(selected("组合框_百度云模式"), 2);
    EXPECT_EQ(selected("组合框3"), 5);
    EXPECT_EQ(window.tabs().currentIndex(), 2);
    EXPECT_EQ(window.statusBar().part(5), u("百度网盘;海量资源;想存就存;想看就看."));
    EXPECT_TRUE(window.trayIcon().isVisible());
    // The db directory becomes the run directory plus "/db/".
    EXPECT_EQ(processState().dbDirectory.get(), dir.path() + "/db/");
    // Nothing the restore set was written back: the file is as it was.
    EXPECT_EQ(config(), prepared);

    // The user's next page switch changes exactly the page's value.
    QTabBar* bar = window.tabs().tabBar();
    // Clicking tab 3 rewrites only 选择夹, from 2 to 3; the comment, the unknown key and the line
    // order stay.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    std::string expected = prepared;
    const std::string before = join({gbk("选择夹"), "=2\r\n"});
    expected.replace(expected.find(before), before.size(), join({gbk("选择夹"), "=3\r\n"}));
    EXPECT_EQ(config(), expected);
}

TEST_F(StartupRestore, FirstRunWithoutFile) {
    // With no file, every keyword is empty, every combo is at 0 and page 0 is shown.
    start();
    for (const ControlSetting& entry : keywordSettings()) EXPECT_EQ(keyword(entry.control), u(""));
    for (const ControlSetting& entry : comboSettings()) EXPECT_EQ(selected(entry.control), 0);
    EXPECT_EQ(selected("组合框_皮肤"), 0);
    EXPECT_EQ(window.tabs().currentIndex(), 0);
    EXPECT_EQ(window.statusBar().part(5), u("主流网盘搜索,支持自定义添加."));
    // The page switch run by the restore creates the file.
    EXPECT_EQ(config(), join({"[", gbk("全局"), "]\r\n", gbk("选择夹"), "=0\r\n"}));
}

// Stored values out of range or not numbers.
struct OddValues {
    // The raw stored texts, each paired with the index expected from it.
    std::string skin, count, page;  // 全局/皮肤, 百度网盘搜索/搜索数量, 全局/选择夹
    int skinIndex, countIndex, pageIndex;
    friend void PrintTo(const OddValues& c, std::ostream* out) {
        *out << testing::PrintToString(c.skin) << ' ' << testing::PrintToString(c.count) << ' '
             << testing::PrintToString(c.page);
    }
};

class StartupRestoreOdd : public StartupRestore, public testing::WithParamInterface<OddValues> {};

TEST_P(StartupRestoreOdd, ConvertsAndClamps) {
    const OddValues& c = GetParam();
    setConfig(join({"[", gbk("全局"), "]\r\n", gbk("皮肤"), "=", c.skin, "\r\n", gbk("选择夹"), "=",
                    c.page, "\r\n[", gbk("百度网盘搜索"), "]\r\n", gbk("搜索数量"), "=", c.count,
                    "\r\n"}));
    start();
    EXPECT_EQ(selected("组合框_皮肤"), c.skinIndex);
    EXPECT_EQ(selected("组合框2"), c.countIndex);
    // A stored page of "9" is shown as 0, and 0 is what gets saved.
    EXPECT_EQ(window.tabs().currentIndex(), c.pageIndex);
    // The page switch of the restore saves the page that is really shown.
    EXPECT_EQ(readSetting(setting::kPage), std::to_string(c.pageIndex));
    // The combos' stored texts stay as they were.
    EXPECT_EQ(readSetting(setting::kSkin), c.skin);
    // Even "-3" or "1e1" stays in the file as written.
    EXPECT_EQ(readSetting({setting::kShare, setting::kCountKey}), c.count);
}

// Skins clamp to 4 ("7", "40") and counts to 9 ("12", and "1e1" read as 10). "2.9" truncates to 2,
// "-1" and "-3" give -1, while "-0.5" and "x" give 0. Pages read leading digits ("3abc" gives 3)
// and a full-width digit, but "9", "-2" and "abc" fall back to 0 rather than clamping.
INSTANTIATE_TEST_SUITE_P(Cases, StartupRestoreOdd,
                         testing::Values(OddValues{"7", "12", "3abc", 4, 9, 3},
                                         OddValues{"40", "-3", "abc", 4, -1, 0},
                                         OddValues{"-1", "2.9", gbk("３"), -1, 2, 3},
                                         OddValues{"2.9", "1e1", "9", 2, 9, 0},
                                         OddValues{"x", "-0.5", "-2", 0, 0, 0}));

// The restore waits for the start-up lock, held meanwhile by the version check.
TEST_F(StartupRestore, WaitsForTheStartupLock) {
    setConfig(join({"[", gbk("大片搜索"), "]\r\n", gbk("搜索内容"), "=later\r\n"}));
    // While the test thread holds the lock, the window stays hidden and the keyword stays empty
    // for at least 300 ms.
    std::unique_lock lock(processState().startupLock);
    runCreatedHandler(window, processState());
    QTest::qWait(300);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(keyword("编辑框_搜索的内容1"), u(""));
    lock.unlock();
    // Once unlocked, the restore goes on and fills the keyword.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    EXPECT_EQ(keyword("编辑框_搜索的内容1"), u("later"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // A try-lock that does not block, so the test ends only when nothing holds the lock
            // any more.
            std::unique_lock again(processState().startupLock, std::try_to_lock);
            return again.owns_lock();
        },
        10000));
}

}  // namespace
}  // namespace orvanix::test
