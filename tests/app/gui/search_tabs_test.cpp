// Every search tab's description against the built window: the controls it names
// exist with its captions and items, every item of its menu is wired, and the
// controls each page's builder hands back are the ones of those names.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "search/gui/control_settings.h"
#include "search/gui/report_panel.h"
#include "search/gui/row_menu.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"
#include "search/tab_settings.h"
#include "sites/gui/site_list_state.h"
#include "window_controls.h"

namespace orvanix {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList texts(std::span<const ComboItem> items) {
    QStringList list;
    for (const ComboItem& item : items) list << u(item.text);
    return list;
}

QStringList comboItems(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
}

TEST(SearchTabs, EveryDescriptionMatchesTheBuiltWindow) {
    MainWindow window;
    attachSearch(window, processState());
    for (const SearchTabInfo& tab : searchTabs()) {
        SCOPED_TRACE(tab.command);
        EXPECT_EQ(window.tabs().tabText(tab.page), u(tab.title));
        QWidget* page = window.tabs().widget(tab.page);
        const SearchTabWidgets& widgets = tabWidgets(tab.page);
        const TabControls& c = widgets.controls;
        auto* keyword = findControl<QLineEdit>(window, u(c.keywordBox));
        ASSERT_NE(keyword, nullptr);
        EXPECT_TRUE(page->isAncestorOf(keyword));
        for (const char* button : {c.startButton, c.stopButton}) {
            auto* found = findControl<QPushButton>(window, u(button));
            ASSERT_NE(found, nullptr) << button;
            EXPECT_TRUE(page->isAncestorOf(found)) << button;
        }

        ReportList* list = findControl<ReportList>(window, u(c.resultList));
        ASSERT_NE(list, nullptr);
        QStringList captions;
        for (int i = 0; i < list->rows().columnCount(); ++i) {
            captions << list->rows().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        QStringList expected;
        for (const char* caption : tab.columns) expected << u(caption);
        EXPECT_EQ(captions, expected);
        EXPECT_LT(tab.linkColumn, list->rows().columnCount());

        auto* count = findControl<QComboBox>(window, u(c.countCombo));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(comboItems(count), texts(tab.countItems));
        if (c.modeCombo) {
            auto* mode = findControl<QComboBox>(window, u(c.modeCombo));
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(comboItems(mode), texts(tab.modeItems));
        } else {
            EXPECT_TRUE(tab.modeItems.empty());
        }
        if (c.checkList) {
            EXPECT_NE(findControl<QListWidget>(window, u(c.checkList)), nullptr);
        }

        // The menu the page handed back, item by item, and each item handed back
        // with its action in the same order.
        const SearchPage& built = window.searchPages()[tab.page];
        const QMenu* menu = built.menu;
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), u(widgets.menu));
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(widgets.menuItems.size()));
        std::size_t handed = 0;
        for (std::size_t i = 0; i < widgets.menuItems.size(); ++i) {
            const MenuItem& item = widgets.menuItems[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            if (item.action == RowAction::separator) {
                EXPECT_TRUE(action->isSeparator());
                continue;
            }
            EXPECT_EQ(action->text(), u(item.caption));
            EXPECT_EQ(action->property(kRowActionProperty), QVariant(static_cast<int>(item.action)))
                << item.caption << " is not wired";
            ASSERT_LT(handed, built.menuItems.size()) << item.caption;
            EXPECT_EQ(built.menuItems[handed].item, action) << item.caption;
            EXPECT_EQ(built.menuItems[handed].action, item.action) << item.caption;
            ++handed;
        }
        EXPECT_EQ(handed, built.menuItems.size());
    }
}

// The window's part of each tab sits in a table of its own: a tab without its
// entry, or with one that does not fit the tab, would build a page without
// controls the searches and settings expect.
TEST(SearchTabs, EveryTabHasItsWidgets) {
    ASSERT_EQ(searchTabWidgets().size(), searchTabs().size());
    for (const SearchTabInfo& tab : searchTabs()) {
        SCOPED_TRACE(tab.command);
        const SearchTabWidgets& widgets = tabWidgets(tab.page);
        EXPECT_EQ(widgets.tab, tab.page);
        const TabControls& c = widgets.controls;
        for (const char* name :
             {c.keywordBox, c.startButton, c.stopButton, c.resultList, c.countCombo,
              widgets.description, widgets.countLabel, widgets.menu}) {
            ASSERT_NE(name, nullptr);
            EXPECT_NE(name[0], '\0');
        }
        EXPECT_EQ(c.modeCombo != nullptr, !tab.modeItems.empty());
        EXPECT_EQ(c.checkList != nullptr, tab.siteList);
        // Every result list's menu has the actions that act on the list itself.
        bool clears = false;
        bool copies = false;
        for (const MenuItem& item : widgets.menuItems) {
            clears = clears || item.action == RowAction::clearList;
            copies = copies || item.action == RowAction::copySelected;
        }
        EXPECT_TRUE(clears);
        EXPECT_TRUE(copies);
    }
}

// The window and its handlers work with the controls the builders hand back; a
// builder that handed back the wrong control (a count combo for a mode combo)
// would have settings, searches and menus act on it.
TEST(SearchTabs, EveryPageHandsBackTheControlsItNames) {
    MainWindow window;
    const SearchPages& pages = window.searchPages();
    const auto same = [&window](const QObject* handed, const char* name) {
        if (name == nullptr) return handed == nullptr;
        return handed != nullptr && handed == findControl<QObject>(window, u(name));
    };
    for (const SearchTabInfo& tab : searchTabs()) {
        SCOPED_TRACE(tab.command);
        const SearchPage& page = pages[tab.page];
        const TabControls& c = tabWidgets(tab.page).controls;
        EXPECT_EQ(page.tab, tab.page);
        EXPECT_EQ(page.page, window.tabs().widget(tab.page));
        EXPECT_TRUE(same(page.keywordBox, c.keywordBox));
        EXPECT_TRUE(same(page.startButton, c.startButton));
        EXPECT_TRUE(same(page.stopButton, c.stopButton));
        EXPECT_TRUE(same(page.countCombo, c.countCombo));
        EXPECT_TRUE(same(page.modeCombo, c.modeCombo));
        EXPECT_TRUE(same(page.list, c.resultList));
        EXPECT_TRUE(same(page.checkList, c.checkList));
        ASSERT_NE(page.panel, nullptr);
        EXPECT_EQ(&page.panel->list(), page.list);
        EXPECT_TRUE(same(page.timer, tab.pictureColumn >= 0 ? "时钟1" : nullptr));
    }

    const SitePanel& sites = window.sitePanel();
    EXPECT_TRUE(same(sites.list, "选择列表框_网盘资源"));
    EXPECT_TRUE(same(sites.tickAll, "选择框1"));
    EXPECT_TRUE(same(sites.removeButton, "按钮_删除网盘项目"));
    EXPECT_TRUE(same(sites.addButton, "按钮_添加2"));
    EXPECT_NE(sites.state, nullptr);

    // The remembered controls by tab are those the settings name.
    const std::vector<ControlSetting> boxes = keywordSettings();
    const std::vector<TabSetting> boxesByTab = keywordTabSettings();
    ASSERT_EQ(boxes.size(), boxesByTab.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(same(pages[boxesByTab[i].tab].keywordBox, boxes[i].control)) << i;
    }
    const std::vector<ControlSetting> combos = comboSettings();
    const std::vector<TabSetting> combosByTab = comboTabSettings();
    ASSERT_EQ(combos.size(), combosByTab.size());
    for (std::size_t i = 0; i < combos.size(); ++i) {
        EXPECT_TRUE(same(pages[combosByTab[i].tab].combo(combosByTab[i].combo), combos[i].control))
            << combos[i].control;
    }
}

}  // namespace
}  // namespace orvanix
