/*
 * Checks the main window as it is built, with no search attached: its title and place, the tab
 * pages, every control's parent, design rectangle and caption against a table, the combos' items,
 * the result lists' columns, the status bar parts, the popup menus, and how minimising, the tray
 * icon and its menu behave. Each test gets a fresh window whose shell is a fake writing to
 * `shell`, so the pointer position a menu opens beside is set by the test. Controls and menus are
 * looked up by object name, so a renamed control shows up as a null lookup.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/gui/main_window.h"
#include "fake_shell.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Control names, captions and item texts are UTF-8 literals, read with fromUtf8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Each test builds a fresh window and hands it a fake shell writing to `shell`; no search is
// attached here.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() { window.setShell(std::make_unique<test::FakeShell>(shell)); }

    // Returns null when no control has that name, which the callers assert against.
    QWidget* widget(const char* name) { return findControl<QWidget>(window, u(name)); }

    test::FakeShell::Log shell;
    MainWindow window;
};

TEST_F(MainWindowTest, WindowHasItsTitleAndDesignGeometry) {
    EXPECT_EQ(window.objectName(), u("主窗口"));
    EXPECT_EQ(window.windowTitle(), u("★Orvanix★V2.5"));
    EXPECT_EQ(window.size(), QSize(938, 586));  // the client area of a 943x620 frame
    EXPECT_EQ(window.pos(), QPoint(50, 50));
}

TEST_F(MainWindowTest, TabPagesInOrder) {
    auto& tabs = window.tabs();
    EXPECT_EQ(tabs.objectName(), u("高级选择夹1"));
    EXPECT_EQ(tabs.geometry(), QRect(8, 8, 920, 555));
    const QStringList titles{u("网盘搜索区"), u("★大片★资料★磁链搜索 "), u("百度网盘搜索"),
                             u("淘宝/天猫商品搜索"), u("反馈留言")};
    // Asserted first, so the loop below never indexes past the expected titles.
    ASSERT_EQ(tabs.count(), titles.size());
    for (int i = 0; i < tabs.count(); ++i) EXPECT_EQ(tabs.tabText(i), titles[i]);
}

// Every control: its name, the page it sits on (-1: the window itself), its
// design rectangle (an empty one: not fixed) and its caption. A result list's
// rectangle is its panel's, which holds the filter strip above the list.
struct ControlCase {
    const char* name;
    int page;
    // A rect of zero width and height, such as the labels' {x, y, 0, 0}, is null, so neither
    // branch below checks it; a rect that is neither valid nor null has only its top-left
    // compared.
    QRect rect;
    // Null: the caption is not checked.
    const char* text;
};

// One entry for each named control; page -1 means the window itself is the parent.
const ControlCase kControls[] = {
    {"组合框_皮肤", -1, {784, 3, 80, 22}, nullptr},
    {"图片框3", -1, {656, 3, 22, 22}, nullptr},
    {"图片框1", -1, {686, 3, 90, 22}, nullptr},
    {"超文本浏览框1", -1, {872, 0, 48, 24}, nullptr},
    {"编辑框1", -1, {648, -16, 32, 24}, nullptr},
    {"状态条1", -1, {0, 566, 938, 20}, nullptr},
    {"透明标签1", 0, {26, 32, 0, 0}, "关键字："},
    {"编辑框_搜索的内容", 0, {91, 36, 232, 24}, nullptr},
    {"按钮_开始搜索_网盘搜索", 0, {327, 32, 80, 32}, "开始搜索"},
    {"按钮_停止", 0, {416, 32, 80, 32}, "停止"},
    {"透明标签2", 0, {520, 40, 112, 24}, "每个网盘检索条目:"},
    {"组合框4", 0, {632, 40, 72, 20}, nullptr},
    {"选择列表框_网盘资源", 0, {16, 75, 200, 445}, nullptr},
    {"选择框1", 0, {18, 531, 56, 19}, "全选"},
    {"按钮_删除网盘项目", 0, {74, 526, 64, 24}, "删除"},
    {"按钮_添加2", 0, {152, 526, 64, 24}, "添加"},
    {"超级列表框_检索内容_面板", 0, {225, 75, 687, 475}, nullptr},
    {"透明标签3", 1, {26, 32, 0, 0}, "关键字："},
    {"编辑框_搜索的内容1", 1, {91, 36, 232, 24}, nullptr},
    {"按钮_开始搜索_磁链搜索", 1, {327, 32, 80, 32}, "开始搜索"},
    {"按钮_停止1", 1, {416, 32, 80, 32}, "停止"},
    {"透明标签7", 1, {520, 40, 0, 0}, "模式:"},
    {"组合框_模式", 1, {558, 40, 72, 20}, nullptr},
    {"透明标签4", 1, {648, 40, 0, 0}, "搜索数量:"},
    {"组合框1", 1, {704, 40, 72, 20}, nullptr},
    {"透明标签_提示", 1, {91, 60, 232, 16}, "可离线下载到网盘观看电影,或收藏资料"},
    {"超级列表框_磁链检索内容_面板", 1, {8, 75, 904, 475}, nullptr},
    {"透明标签5", 2, {26, 32, 0, 0}, "关键字："},
    {"编辑框_搜索的内容2", 2, {91, 36, 232, 24}, nullptr},
    {"按钮_开始搜索_百度网盘搜索", 2, {327, 32, 80, 32}, "开始搜索"},
    {"按钮_停止2", 2, {416, 32, 80, 32}, "停止"},
    {"透明标签10", 2, {520, 38, 0, 0}, "模式:"},
    {"组合框_百度云模式", 2, {558, 40, 80, 20}, nullptr},
    {"透明标签6", 2, {648, 40, 0, 0}, "搜索数量:"},
    {"组合框2", 2, {704, 40, 72, 16}, nullptr},
    {"超级列表框_百度网盘检索内容_面板", 2, {8, 75, 904, 475}, nullptr},
    {"透明标签8", 3, {26, 32, 0, 0}, "关键字："},
    {"编辑框_搜索的内容_购物", 3, {91, 36, 232, 24}, nullptr},
    {"按钮_开始搜索_购物", 3, {327, 32, 80, 32}, "开始搜索"},
    {"按钮_停止3", 3, {416, 32, 80, 32}, "停止"},
    {"透明标签9", 3, {520, 40, 0, 0}, "商品数:"},
    {"组合框3", 3, {568, 40, 64, 20}, nullptr},
    {"超级列表框_商品搜索_面板", 3, {8, 75, 904, 475}, nullptr},
    {"超文本浏览框_反馈", 4, {56, 32, 800, 496}, nullptr},
};

// Page controls are placed in the tab control's coordinates, the tab bar included.
TEST_F(MainWindowTest, EveryControlSitsOnItsPageWithItsGeometryAndCaption) {
    window.show();
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        QWidget* control = widget(c.name);
        ASSERT_NE(control, nullptr);
        QWidget* expectedParent = c.page < 0 ? &window : window.tabs().widget(c.page);
        EXPECT_EQ(control->parentWidget(), expectedParent);
        // mapTo walks from the control's parent up to the origin, so a page control's position
        // includes the page's offset inside the tab control.
        const QWidget* origin = c.page < 0 ? static_cast<QWidget*>(&window) : &window.tabs();
        const QRect actual(control->parentWidget()->mapTo(origin, control->pos()), control->size());
        if (c.rect.isValid()) {
            EXPECT_EQ(actual, c.rect);
        } else if (!c.rect.isNull()) {
            EXPECT_EQ(actual.topLeft(), c.rect.topLeft());
        }
        if (c.text) {
            QString text;
            // Captions are read from labels and buttons only; any other control leaves the text
            // empty, so a caption given for it would fail.
            if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
            EXPECT_EQ(text, u(c.text));
        }
    }
}

TEST_F(MainWindowTest, CombosOfferTheirItems) {
    // Each combo's items must match in count and order.
    const std::pair<const char*, QStringList> combos[] = {
        {"组合框_皮肤", {u("皮肤一"), u("皮肤二"), u("皮肤三"), u("皮肤四"), u("皮肤五")}},
        {"组合框4", {"20", "40", "60", "80", "100"}},
        {"组合框_模式", {u("BT樱桃"), "DHT"}},
        {"组合框1", {"20", "40", "60", "80", "100"}},
        {"组合框_百度云模式", {u("模式一"), u("模式二"), u("模式三")}},
        {"组合框2", {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {"组合框3", {"44", "88", "132", "176", "220", "264"}},
    };
    for (const auto& [name, expected] : combos) {
        auto* combo = findControl<QComboBox>(window, u(name));
        ASSERT_NE(combo, nullptr) << name;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
        EXPECT_EQ(texts, expected) << name;
    }
}

TEST_F(MainWindowTest, ReportListsHaveTheirColumns) {
    struct List {
        const char* name;
        QStringList captions;
        int shown;  // 来源, 做种 and 下载数 wait for a search whose sources fill them
    };
    const List lists[] = {
        {"超级列表框_检索内容",
         {u("序号"), u("文件名"), u("站点"), u("文件大小"), u("上传日期"), u("网盘链接")},
         6},
        {"超级列表框_磁链检索内容",
         {u("序号"), u("文件名"), u("文件大小"), u("收录时间"), u("磁链"), u("来源"), u("做种"),
          u("下载数")},
         5},
        {"超级列表框_百度网盘检索内容",
         {u("序号"), u("文件名"), u("文件大小"), u("收录时间"), u("网盘链接"), u("来源")},
         5},
        {"超级列表框_商品搜索",
         {u("序号"), u("商品名称"), u("原价"), u("价格"), u("销量"), u("店铺名称"), u("类型"),
          u("商品地址"), u("图片地址")},
         9},
    };
    for (const List& expected : lists) {
        ReportList& list = findReportList(window, u(expected.name));
        RowModel& rows = list.rows();
        QStringList captions, shown;
        for (int i = 0; i < rows.columnCount(); ++i) {
            const QString caption = rows.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            captions.append(caption);
            if (!list.isColumnHidden(i)) shown.append(caption);
        }
        EXPECT_EQ(captions, expected.captions) << expected.name;
        // The first `shown` captions are visible and the rest hidden: the magnet list shows 序号 to
        // 磁链 and hides 来源, 做种 and 下载数.
        EXPECT_EQ(shown, expected.captions.mid(0, expected.shown)) << expected.name;
        // Every list starts with no rows.
        EXPECT_EQ(rows.rowCount(), 0);
    }
}

TEST_F(MainWindowTest, StatusBarPartsHaveTheirWidthsAndStartTexts) {
    // Each part's label width and starting text, in part order 0 to 5.
    const std::pair<int, const char*> parts[] = {
        {40, "状态："}, {100, "空闲"},  {65, "列表数量："},
        {50, "0"},      {40, "说明："}, {700, "绿色无毒 永久免费 欢迎使用！"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(window.statusBar().part(i), u(parts[i].second)) << i;
        // Each part is its own label named 状态条1_ followed by the part index.
        auto* label = findControl<QLabel>(window, QStringLiteral("状态条1_%1").arg(i));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->width(), parts[i].first) << i;
    }
    // A set part reads back as written.
    window.statusBar().setPart(3, "17");
    EXPECT_EQ(window.statusBar().part(3), "17");
}

// The menus as their builders handed them back: the site list's, each result
// list's and the window's own tray menu.
TEST_F(MainWindowTest, PopupMenusHaveTheirItemsInOrder) {
    struct Expected {
        const QMenu* menu;
        const char* caption;
        QStringList items;
    };
    const SearchPages& pages = window.searchPages();
    // Each expected list gives the items in order, separators as "-".
    const Expected menus[] = {
        {window.sitePanel().menu,
         "选择框右键菜单",
         {u("添加项目"), u("数据不对?"), "-", u("删除此项")}},
        // Every result list's menu ends with "复制所选链接" and "导出列表…" after
        // its own items.
        {pages[kNetdiskTab].menu,
         "超级列表框菜单",
         {u("打开网盘链接"), "-", u("清空所有项目"), "-", u("复制所选链接"), u("导出列表…")}},
        {pages[kMagnetTab].menu,
         "磁链超级列表框",
         {u("下载文件(必需安装迅雷或其它magnet工具)"), u("发送到下载器"), u("复制链接"),
          u("在线观看|复制链接并打开百度网盘离线下载后可在线观看"), "-", u("全部清空"), "-",
          u("复制所选链接"), u("导出列表…")}},
        {pages[kShareTab].menu,
         "百度网盘右键",
         {u("打开"), u("打开此用户网盘分享主页"), "-", u("清空"), "-", u("复制所选链接"),
          u("导出列表…")}},
        {pages[kShoppingTab].menu,
         "商品搜索",
         {u("去淘宝看宝贝"), u("加Q群买便宜拿返利"), "-", u("清空宝贝"), "-", u("复制所选链接"),
          u("导出列表…")}},
        {&window.trayMenu(), "托盘", {u("打开主程序"), "-", u("退出")}},
    };
    for (const Expected& expected : menus) {
        const char* caption = expected.caption;
        ASSERT_NE(expected.menu, nullptr) << caption;
        EXPECT_EQ(expected.menu->objectName(), u(caption));
        EXPECT_EQ(expected.menu->title(), u(caption));
        QStringList items;
        for (QAction* action : expected.menu->actions())
            items.append(action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(items, expected.items) << caption;
    }
    // The site list's items, as handed back, are those of their captions.
    const SitePanel& sites = window.sitePanel();
    const QList<QAction*> siteItems = sites.menu->actions();
    ASSERT_EQ(siteItems.size(), 4);
    EXPECT_EQ(sites.addItem, siteItems[0]);
    EXPECT_EQ(sites.dataHelp, siteItems[1]);
    EXPECT_EQ(sites.deleteItem, siteItems[3]);
    // The window's quit item is the tray menu's last entry.
    EXPECT_EQ(&window.quitItem(), window.trayMenu().actions().last());
}

TEST_F(MainWindowTest, RightClickOnAnyPartOfAReportListOpensItsMenuBesideThePointer) {
    window.show();
    const std::pair<const char*, const char*> lists[] = {
        {"超级列表框_检索内容", "超级列表框菜单"},
        {"超级列表框_磁链检索内容", "磁链超级列表框"},
        {"超级列表框_百度网盘检索内容", "百度网盘右键"},
        {"超级列表框_商品搜索", "商品搜索"},
    };
    for (int i = 0; i < 4; ++i) {
        window.tabs().setCurrentIndex(i);
        ReportList& list = findReportList(window, u(lists[i].first));
        // A distinct pointer for each list, so each menu's place can be told apart.
        shell.pointer = QPoint(300 + i * 10, 200);
        // An empty part of the list: no row under the pointer.
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(40, 300));
        QMenu* menu = window.searchPages()[i].menu;
        EXPECT_EQ(menu->objectName(), u(lists[i].second));
        EXPECT_TRUE(menu->isVisible()) << lists[i].second;
        // The menu sits 3 px right of and below the pointer: for the second list the pointer is
        // (310, 200) and the menu opens at (313, 203).
        EXPECT_EQ(menu->pos(), shell.pointer + QPoint(3, 3)) << lists[i].second;
        // Hidden before the next tab so only one menu is open at a time.
        menu->hide();
    }
}

TEST_F(MainWindowTest, ReportListModelAppendsAndClearsRows) {
    RowModel& rows = findReportList(window, u("超级列表框_检索内容")).rows();
    // appendRow returns the new row's index and fills its first column with the given text.
    const int row = rows.appendRow("1");
    rows.setCell(row, 1, u("电影.mkv"));
    // A column past the list's six and a row that does not exist are both ignored, so the count
    // stays 1.
    rows.setCell(row, 9, "ignored");
    rows.setCell(5, 1, "ignored");
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.cell(0, 0), "1");
    EXPECT_EQ(rows.cell(0, 1), u("电影.mkv"));
    // A cell never set reads as an empty string.
    EXPECT_EQ(rows.cell(0, 2), "");
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
}

// Minimising hides the window behind the tray icon only when a tray exists.
TEST_F(MainWindowTest, MinimisingHidesOnlyWhenATrayIsAvailable) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // The callable decides whether a tray exists each time the window asks.
        window.setTrayAvailable([available] { return available; });
        // Shows the window again after the previous pass left it minimised and hidden.
        window.showNormal();
        ASSERT_TRUE(window.isVisible());
        window.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        // With a tray the minimised window is hidden; without one it stays visible, or it could
        // not be brought back.
        EXPECT_EQ(window.isVisible(), !available);
    }
}

TEST_F(MainWindowTest, MaximisingKeepsTheWindowVisible) {
    window.setTrayAvailable([] { return true; });
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, TrayDoubleClickRestoresAndSingleClickDoesNothing) {
    window.setTrayAvailable([] { return true; });
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isVisible());

    // A single click on the tray icon leaves the window hidden.
    window.onTrayActivated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isVisible());

    window.onTrayActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    // A double click brings the window back in its normal state, neither minimised nor maximised.
    EXPECT_FALSE(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

TEST_F(MainWindowTest, TrayContextShowsTheTrayMenuAndQuitClosesTheWindow) {
    window.show();
    // The tray icon is shown first, so quitting can be seen to hide it again.
    window.showTrayIcon();
    window.onTrayActivated(QSystemTrayIcon::Context);
    QMenu* tray = &window.trayMenu();
    EXPECT_TRUE(tray->isVisible());
    // The tray menu opens 3 px right of and below the fake shell's pointer, as the list menus do.
    EXPECT_EQ(tray->pos(), shell.pointer + QPoint(3, 3));
    tray->hide();

    // Counts emissions of the window's closed signal.
    QSignalSpy closed(&window, &MainWindow::closed);
    findMenuItem(window, u("托盘"), u("退出"))->trigger();
    // Quitting closes the window once, hides the tray icon and hides the window.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.trayIcon().isVisible());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ShoppingPageCarriesItsTimer) {
    // The timer is looked up by name among the children of page 3.
    EXPECT_NE(window.tabs().widget(3)->findChild<QTimer*>(u("时钟1")), nullptr);
}

}  // namespace
}  // namespace orvanix
