// The window from the keyboard alone (offscreen): keys sent to the real window
// where the focus is, as a user presses them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/file_locations.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/row_view.h"
#include "search/gui/search_control.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"
#include "support/scoped_file_locations.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const std::vector<QStringList> kMagnets{
    {"1", "Big Buck Bunny", "2.5 GB", "2022-01-02", "magnet:?xt=urn:btih:A"},
    {"2", "Second", "700 MB", "2019-09-09", "magnet:?xt=urn:btih:B"},
    {"3", "bunny two", "3 KB", "2023-04-05", "magnet:?xt=urn:btih:C"},
    {"4", "Huge", "1.2 GB", "2018-08-08", "magnet:?xt=urn:btih:D"},
};

class KeyboardTest : public testing::Test {
protected:
    KeyboardTest() {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(window, processState());
        // The start steps only: no worker goes to the network.
        for (int tab = 0; tab < kSearchTabs; ++tab)
            window.searchPages().control->setEngine(tab, {});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~KeyboardTest() override {
        for (int tab = 0; tab < kSearchTabs; ++tab) window.searchPages().control->stop(tab);
    }

    ReportList& list(int tab) {
        return findReportList(window, u(tabWidgets(tab).controls.resultList));
    }
    QLineEdit& keywordBox(int tab) {
        return *findControl<QLineEdit>(window, u(tabWidgets(tab).controls.keywordBox));
    }
    QPushButton& startButton(int tab) {
        return *findControl<QPushButton>(window, u(tabWidgets(tab).controls.startButton));
    }
    void showPage(int tab, QWidget* focus = nullptr) {
        // Back from a menu, which took the activation while it was open.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.tabs().setCurrentIndex(tab);
        if (focus) focus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // A key as the user presses it: to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, static_cast<Qt::Key>(key), keys);
    }
    QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    test::TempDir dir;
    test::ScopedFileLocations files{dir.path()};
    test::FakeShell::Log shell;
    MainWindow window;
};

TEST_F(KeyboardTest, CtrlFGoesToTheShownPagesFilterBoxAndEscEmptiesIt) {
    list(kMagnetTab).rows().appendRows(kMagnets);
    for (int tab = 0; tab < kSearchTabs; ++tab) {
        SCOPED_TRACE(tab);
        showPage(tab, &keywordBox(tab));
        press(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), &list(tab).filterBar().filterBox());
    }
    showPage(kMagnetTab, &keywordBox(kMagnetTab));
    press(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "bunny");
    EXPECT_EQ(list(kMagnetTab).view().rowCount(), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(list(kMagnetTab).filterBar().filterBox().text(), QString());
    EXPECT_EQ(list(kMagnetTab).view().rowCount(), 4);
    EXPECT_EQ(QApplication::focusWidget(), &list(kMagnetTab).filterBar().filterBox());

    // The feedback page has no list: the focus stays where it was.
    showPage(4, window.tabs().tabBar());
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.tabs().tabBar());
}

TEST_F(KeyboardTest, PageKeysTurnThePagesFromAnyControl) {
    struct Case {
        int key;
        Qt::KeyboardModifiers keys;
        int from, to;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 4, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, 4},
        {Qt::Key_PageDown, Qt::ControlModifier, 1, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 4, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 3, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 0, 4},
    };
    for (const Case& c : cases) {
        // From the keyword box, from the list, and from the filter box.
        std::vector<QWidget*> origins{window.tabs().tabBar()};
        if (c.from < kSearchTabs) {
            origins = {&keywordBox(c.from), &list(c.from), &list(c.from).filterBar().filterBox()};
        }
        for (QWidget* origin : origins) {
            SCOPED_TRACE(testing::Message() << c.key << " from page " << c.from << " in "
                                            << origin->objectName().toStdString());
            showPage(c.from, origin);
            press(c.key, c.keys);
            EXPECT_EQ(window.tabs().currentIndex(), c.to);
        }
    }
}

TEST_F(KeyboardTest, MenuKeyAndShiftF10OpenTheRowMenuOnTheCurrentRow) {
    list(kMagnetTab).rows().appendRows(kMagnets);
    ReportList& l = list(kMagnetTab);
    QMenu* menu = window.searchPages()[kMagnetTab].menu;
    ASSERT_NE(menu, nullptr);
    shell.pointer = QPoint(5, 5);  // far from the list: the keys do not follow the pointer
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                          {Qt::Key_F10, Qt::ShiftModifier}};
    int row = 1;
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        showPage(kMagnetTab, &l);
        l.setCurrentIndex(l.view().index(row, 1));
        press(key, modifiers);
        ASSERT_TRUE(menu->isVisible());
        const QRect shown = l.visualRect(l.currentIndex());
        const QPoint top = l.viewport()->mapFromGlobal(menu->pos());
        EXPECT_GT(top.y(), shown.top());
        EXPECT_LE(top.y(), shown.bottom() + 2);
        EXPECT_GE(top.x(), 0);
        // Its items act on that row.
        QAction* copy = findMenuItem(window, menu->objectName(), u("复制链接"));
        ASSERT_NE(copy, nullptr);
        copy->trigger();
        menu->hide();
        EXPECT_EQ(shell.clipboard.back(), kMagnets[static_cast<std::size_t>(row)][4]);
        row = 3;
    }
    // Shift+F10 with nothing current opens the menu at the top of the rows.
    showPage(kMagnetTab, &l);
    l.setCurrentIndex({});
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(KeyboardTest, CtrlASelectsEveryShownRow) {
    list(kMagnetTab).rows().appendRows(kMagnets);
    ReportList& l = list(kMagnetTab);
    showPage(kMagnetTab, &l);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(l.selectedRows(), std::vector<int>({0, 1, 2, 3}));

    l.clearSelection();
    l.filterBar().filterBox().setText("bunny");
    l.setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(l.selectedRows(), l.shownRows());
    EXPECT_EQ(l.selectedRows().size(), 2u);
    // In a text box Ctrl+A stays the box's own: all of its text.
    l.filterBar().filterBox().setFocus();
    l.clearSelection();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(l.filterBar().filterBox().selectedText(), "bunny");
    EXPECT_TRUE(l.selectedRows().empty());
}

TEST_F(KeyboardTest, F5RunsThePagesLastSearchAgain) {
    showPage(kMagnetTab, &keywordBox(kMagnetTab));
    // Before any search there is nothing to run again.
    press(Qt::Key_F5);
    EXPECT_TRUE(startButton(kMagnetTab).isEnabled());

    keywordBox(kMagnetTab).setText("first");
    startButton(kMagnetTab).click();
    window.searchPages().control->stop(kMagnetTab);
    keywordBox(kMagnetTab).setText("typed since");
    showPage(kMagnetTab, &list(kMagnetTab));
    press(Qt::Key_F5);
    EXPECT_EQ(keywordBox(kMagnetTab).text(), "first");
    EXPECT_FALSE(startButton(kMagnetTab).isEnabled());

    // While it runs, F5 leaves it alone.
    keywordBox(kMagnetTab).setText("typed while it runs");
    press(Qt::Key_F5);
    EXPECT_EQ(keywordBox(kMagnetTab).text(), "typed while it runs");

    // Another page's F5 runs that page's own last search, of which there is none.
    showPage(kShareTab, &keywordBox(kShareTab));
    press(Qt::Key_F5);
    EXPECT_TRUE(startButton(kShareTab).isEnabled());
}

// Tab from the keyword box visits the page's controls as they read, left to
// right and top to bottom, then the tabs and the skin combo, and comes back.
TEST_F(KeyboardTest, TabMovesThroughThePageInReadingOrder) {
    const QString strip[] = {u("筛选"), u("合并重复")};
    const auto chain = [&](int tab, QStringList middle) {
        const SearchTabWidgets& info = tabWidgets(tab);
        QStringList names{u(info.controls.keywordBox), u(info.controls.startButton),
                          u(info.controls.stopButton)};
        names += middle;
        names << strip[0] << strip[1] << u(info.controls.resultList)
              << QStringLiteral("qt_tabwidget_tabbar") << u("组合框_皮肤")
              << u(info.controls.keywordBox);
        return names;
    };
    const std::pair<int, QStringList> pages[] = {
        {kNetdiskTab, chain(kNetdiskTab, {u("组合框4"), u("选择列表框_网盘资源"), u("选择框1"),
                                          u("按钮_删除网盘项目"), u("按钮_添加2")})},
        {kMagnetTab, chain(kMagnetTab, {u("组合框_模式"), u("组合框1")})},
        {kShareTab, chain(kShareTab, {u("组合框_百度云模式"), u("组合框2")})},
        {kShoppingTab, chain(kShoppingTab, {u("组合框3")})},
    };
    for (const auto& [tab, expected] : pages) {
        SCOPED_TRACE(tab);
        showPage(tab, &keywordBox(tab));
        QStringList visited{focusName()};
        for (int i = 1; i < expected.size(); ++i) {
            press(Qt::Key_Tab);
            visited << focusName();
        }
        EXPECT_EQ(visited, expected);
        // Shift+Tab goes back the same way.
        QStringList back{focusName()};
        for (int i = 1; i < expected.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(focusName());
        }
        EXPECT_EQ(back, expected);
    }
}

}  // namespace
}  // namespace orvanix
