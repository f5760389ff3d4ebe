// Every search tab's description against the built window: the controls it names
// exist with its captions and items, and every item of its menu is wired.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "search/gui/row_menu.h"
#include "search/search_tabs.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Descriptions hold UTF-8 C strings, converted here so they compare with the widgets' QString
// texts.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Returns the captions of a description's combo items, in order.
QStringList texts(std::span<const ComboItem> items) {
    QStringList list;
    for (const ComboItem& item : items) list << u(item.text);
    return list;
}

// Returns the items a built combo box shows, in order, for comparison with texts().
QStringList comboItems(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
}

// Builds the real window with search attached, then checks each description against it. It checks
// the title at the tab's page index, then the keyword box and buttons, found by name and placed
// inside that page. Then come the column captions with a link column in range, the combo items, an
// optional check list, and the tab's menu.
TEST(SearchTabs, EveryDescriptionMatchesTheBuiltWindow) {
    MainWindow window;
    attachSearch(window, processState());
    for (const SearchTabInfo& tab : searchTabs()) {
        SCOPED_TRACE(tab.command);
        EXPECT_EQ(window.tabs().tabText(tab.page), u(tab.title));
        QWidget* page = window.tabs().widget(tab.page);
        const TabControls& c = tab.controls;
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
            // A tab without a mode combo must describe no mode items either.
            EXPECT_TRUE(tab.modeItems.empty());
        }
        if (c.checkList) {
            EXPECT_NE(findControl<QListWidget>(window, u(c.checkList)), nullptr);
        }

        QMenu* menu = window.menu(u(tab.menu));
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        // Equal counts make each index below pair one action with its item.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(tab.menuItems.size()));
        for (std::size_t i = 0; i < tab.menuItems.size(); ++i) {
            const MenuItem& item = tab.menuItems[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            if (item.action == RowAction::separator) {
                EXPECT_TRUE(action->isSeparator());
                continue;
            }
            EXPECT_EQ(action->text(), u(item.caption));
            // An action counts as wired when it carries its row action as an int property; a
            // missing property fails with the caption named.
            EXPECT_EQ(action->property(kRowActionProperty), QVariant(static_cast<int>(item.action)))
                << item.caption << " is not wired";
        }
    }
}

}  // namespace
}  // namespace orvanix
