/*
 * Tests the site list panel against two files: the site table wp.edb and the tick file xz.db. Five
 * table records are built before each test. load() fills the list, and the tests then drive ticks,
 * the select-all checkbox, the delete button and the right-button menu. A load takes its ticks
 * from xz.db but never writes it. Each tick change rewrites the file from the list alone, in list
 * order with CRLF endings. The button's delete only hides an entry until the next load, while the
 * menu's delete removes a table record and reloads.
 */
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "base/settings.h"
#include "site_list_fixture.h"
#include "window_controls.h"

namespace orvanix::test {
namespace {

// The name as the list shows it, in UTF-8; checks on the tick file's bytes use kBaiduStored
// instead.
const std::string kBaidu = "百度";
// Its bytes in xz.db, which is GBK.
const std::string kBaiduStored = "\xB0\xD9\xB6\xC8";

class SiteListEvents : public SiteListFixture {
protected:
    SiteListEvents() {
        // The table is created but not loaded, so a test can first seed xz.db or append records
        // and then call load() itself.
        makeTable(
            {{"A", "a.com"}, {"B", "b.com"}, {"C", "c.com"}, {"D", "d.com"}, {kBaidu, "e.com"}});
    }

    void click(const char* name) {
        // Controls are found by object name; u turns the UTF-8 literal into a QString.
        QTest::mouseClick(findControl<QPushButton>(window, u(name)), Qt::LeftButton);
    }
    void clickSelectAll() {
        // The click lands at (5, 8), near the checkbox's left edge rather than at its default
        // centre.
        QTest::mouseClick(findControl<QCheckBox>(window, u("选择框1")), Qt::LeftButton, {},
                          QPoint(5, 8));
    }
    // The current row is the one the delete button and the menu's delete act on.
    void select(int row) { list().setCurrentRow(row); }
    void triggerMenu(const char* item) {
        // Triggers the action directly, without popping the menu up.
        findMenuItem(window, u("选择框右键菜单"), u(item))->trigger();
    }
};

// "Unknown" and "E" match no entry and tick nothing, while B and kBaiduStored tick rows 1 and 4;
// the stale names stay in the file because loading writes nothing.
TEST_F(SiteListEvents, LoadShowsTableOrderWithTheFilesTicksAndWritesNothing) {
    writeBytes(checked(), "Unknown\r\nE\r\n" + kBaiduStored + "\r\nB\r\n");
    load();
    EXPECT_EQ(entries(), (QStringList{"A", "[x] B", "C", "D", u("[x] 百度")}));
    EXPECT_EQ(readBytes(checked()), "Unknown\r\nE\r\n" + kBaiduStored + "\r\nB\r\n");
}

TEST_F(SiteListEvents, EveryTickChangeRewritesTheFileInListOrder) {
    load();
    EXPECT_FALSE(std::filesystem::exists(checked()));  // a load writes nothing

    // Row 4 is ticked before row 1, yet B is written first: the file follows list order, not tick
    // order.
    setTicked(4, true);
    setTicked(1, true);
    EXPECT_EQ(readBytes(checked()), "B\r\n" + kBaiduStored + "\r\n");
    EXPECT_EQ(tickedSiteNames(window.sitePanel()), (std::vector<std::string>{"B", kBaidu}));

    // Unticking everything leaves an empty file behind rather than removing it.
    setTicked(1, false);
    setTicked(4, false);
    EXPECT_TRUE(std::filesystem::exists(checked()));
    EXPECT_EQ(readBytes(checked()), "");
}

TEST_F(SiteListEvents, UnknownNamesInTheFileGoAtTheNextTick) {
    // "Gone" survives the load, but the first tick rewrites the file from the list's ticks, so A
    // is added, C kept and Gone dropped.
    writeBytes(checked(), "Gone\r\nC\r\n");
    load();
    setTicked(0, true);
    EXPECT_EQ(readBytes(checked()), "A\r\nC\r\n");
}

TEST_F(SiteListEvents, SelectAllTicksEverythingThenNothing) {
    load();
    // One click ticks all five rows and writes all five names; the second click unticks them and
    // writes an empty file.
    clickSelectAll();
    EXPECT_EQ(entries(), (QStringList{"[x] A", "[x] B", "[x] C", "[x] D", u("[x] 百度")}));
    EXPECT_EQ(readBytes(checked()), "A\r\nB\r\nC\r\nD\r\n" + kBaiduStored + "\r\n");

    clickSelectAll();
    EXPECT_EQ(entries(), (QStringList{"A", "B", "C", "D", u("百度")}));
    EXPECT_EQ(readBytes(checked()), "");
}

TEST_F(SiteListEvents, DuplicateNamesAreTickedTogetherAtTheNextLoad) {
    // The second B becomes row 5; ticking it writes "B" once, and the next load ticks every row of
    // that name, rows 1 and 5.
    ASSERT_TRUE(appendSite(table(), "B", "b2.com"));
    load();
    setTicked(5, true);  // the second "B"
    EXPECT_EQ(readBytes(checked()), "B\r\n");
    load();
    EXPECT_EQ(entries(), (QStringList{"A", "[x] B", "C", "D", u("百度"), "[x] B"}));
}

// "删除" hides the entry until the next load; the files stay as they are.
TEST_F(SiteListEvents, DeleteAsksThenRemovesTheSelectedEntryFromTheListOnly) {
    writeBytes(checked(), "B\r\n");
    load();
    const std::string tableBefore = readBytes(table());

    // Declining the confirmation leaves all five entries.
    messages.answer = false;
    select(1);
    click("按钮_删除网盘项目");
    EXPECT_EQ(messages.shown,
              QStringList{u("危险操作|此操作不可返回,请确认删除;我这里可没有后悔药!")});
    EXPECT_EQ(entries().size(), 5);

    messages.answer = true;
    // Once confirmed, row 1 goes, its tick with it, while both files keep their bytes.
    click("按钮_删除网盘项目");
    EXPECT_EQ(entries(), (QStringList{"A", "C", "D", u("百度")}));
    EXPECT_TRUE(tickedSiteNames(window.sitePanel()).empty());  // not searched any more
    EXPECT_EQ(readBytes(checked()), "B\r\n");
    EXPECT_TRUE(readBytes(table()) == tableBefore);

    // Leaving the tab and coming back starts a new load, which brings B back ticked from the file.
    window.tabs().setCurrentIndex(1);
    window.tabs().setCurrentIndex(0);
    waitForLoads();
    EXPECT_EQ(entries(), (QStringList{"A", "[x] B", "C", "D", u("百度")}));
}

TEST_F(SiteListEvents, DeleteWithNothingSelectedAsksAndChangesNothing) {
    load();
    list().clearSelection();
    // The confirmation still shows once, and nothing is removed.
    click("按钮_删除网盘项目");
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(entries().size(), 5);
}

// "删除此项" deletes from the table: the first record with the selected name, even
// when the second entry of that name is the one selected.
TEST_F(SiteListEvents, DeleteItemRemovesTheFirstRecordOfTheNameAndReloads) {
    // The appended A is row 5 and is ticked from the file.
    ASSERT_TRUE(appendSite(table(), "A", "a2.com"));
    writeBytes(checked(), "A\r\n");
    load();
    select(5);
    // Selecting row 5 still deletes the a.com record; a2.com survives at the end and is ticked on
    // reload, with no confirmation shown.
    triggerMenu("删除此项");
    waitForLoads();

    EXPECT_EQ(
        readSiteTable(table()),
        (std::vector<SiteRecord>{
            {"B", "b.com"}, {"C", "c.com"}, {"D", "d.com"}, {kBaidu, "e.com"}, {"A", "a2.com"}}));
    EXPECT_EQ(entries(), (QStringList{"B", "C", "D", u("百度"), "[x] A"}));
    EXPECT_EQ(readBytes(checked()), "A\r\n");     // not rewritten
    EXPECT_EQ(readSetting(setting::kPage), "0");  // the page switch ran
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SiteListEvents, DeleteItemWithNothingSelectedDeletesTheFirstEmptyName) {
    // With no selection the record with the empty name goes: six records become five.
    ASSERT_TRUE(appendSite(table(), "", "blank.com"));
    load();
    list().clearSelection();
    triggerMenu("删除此项");
    waitForLoads();
    EXPECT_EQ(entries(), (QStringList{"A", "B", "C", "D", u("百度")}));
    EXPECT_EQ(readSiteTable(table()).size(), 5u);
}

TEST_F(SiteListEvents, WrongDataItemOnlyExplains) {
    load();
    const std::string tableBefore = readBytes(table());
    // Only a message: the table bytes and the list stay the same.
    triggerMenu("数据不对?");
    EXPECT_EQ(messages.shown,
              QStringList{u("信息：|找回老版本手动添加的项目数据.需要复制老版本目录下db目录下的"
                            "wp.edb文件到新版本同目录下覆盖即可 !")});
    EXPECT_TRUE(readBytes(table()) == tableBefore);
    EXPECT_EQ(entries().size(), 5);
}

// The right button pops the menu up beside the pointer and leaves the selection
// where it was, so "删除此项" acts on the entry selected before.
TEST_F(SiteListEvents, RightPressPopsUpTheMenuWithoutMovingTheSelection) {
    load();
    // The window is shown so the list has real item rectangles and the menu can become visible.
    window.show();
    select(0);
    // The menu is expected at (303, 203), three pixels right and down of this reported pointer
    // position.
    shell.pointer = QPoint(300, 200);
    const QRect under = list().visualItemRect(list().item(2));
    // The right press is over row 2, while row 0 stays selected.
    QTest::mousePress(list().viewport(), Qt::RightButton, {}, under.center());

    QMenu* menu = findControl<QMenu>(window, u("选择框右键菜单"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(menu->pos(), QPoint(303, 203));
    EXPECT_EQ(list().currentRow(), 0);
    menu->hide();

    // It is A in row 0 that goes, not C.
    triggerMenu("删除此项");
    waitForLoads();
    EXPECT_EQ(entries(), (QStringList{"B", "C", "D", u("百度")}));
}

}  // namespace
}  // namespace orvanix::test
