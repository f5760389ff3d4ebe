#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "search/gui/search_tab_widgets.h"
#include "search/search_inputs.h"
#include "search/search_tabs.h"

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace orvanix {

class GoodsPreview;
class KeywordCompletion;
class ReportList;
class ReportPanel;
class SearchControl;

// An item of a result list's menu and what it does.
struct RowMenuItem {
    RowAction action;
    QAction* item;
};

// One search tab's page and its controls, as its builder made them. The window
// holds it; everything that works with the page's controls is handed these.
struct SearchPage {
    int tab = -1;  // index into searchTabs(), also the page's index
    QWidget* page = nullptr;
    QLineEdit* keywordBox = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;
    QComboBox* countCombo = nullptr;
    QComboBox* modeCombo = nullptr;    // nullptr: the tab has none
    ReportPanel* panel = nullptr;      // the result list with its filter strip
    ReportList* list = nullptr;        // the panel's list
    QListWidget* checkList = nullptr;  // the netdisk page's site list; nullptr elsewhere
    QTimer* timer = nullptr;           // the goods page's 时钟1; nullptr elsewhere
    // The result list's popup menu and its items in menu order (separators left out).
    QMenu* menu = nullptr;
    std::vector<RowMenuItem> menuItems;
    // Made when the search is attached (attachSearchPages); nullptr before.
    KeywordCompletion* history = nullptr;
    GoodsPreview* preview = nullptr;  // the goods page's picture preview
    // What the page's searches read, kept as the controls show it once the search
    // is attached; each worker of the page shares it.
    std::shared_ptr<TabInputs> inputs = std::make_shared<TabInputs>();

    // The page's count combo (Combo::Count) or mode combo; nullptr: none.
    QComboBox* combo(Combo which) const { return which == Combo::Count ? countCombo : modeCombo; }
};

// The four search pages, by tab, and what they share.
struct SearchPages {
    std::array<SearchPage, kSearchTabs> tabs;
    // Made when the search is attached; nullptr before.
    SearchControl* control = nullptr;

    SearchPage& operator[](int tab) { return tabs.at(static_cast<std::size_t>(tab)); }
    const SearchPage& operator[](int tab) const { return tabs.at(static_cast<std::size_t>(tab)); }
};

// The builders of the search pages: each adds its page to `tabs`, places the
// page's controls at their design positions and builds its result list's menu.
// `beside` (when set) adds the controls another folder puts on the page, in their
// place in the tab order: after the combos, before the result list.
SearchPage buildNetdiskPage(QTabWidget& tabs, const std::function<void(QWidget& page)>& beside);
SearchPage buildMagnetPage(QTabWidget& tabs);
SearchPage buildSharePage(QTabWidget& tabs);
SearchPage buildShoppingPage(QTabWidget& tabs);

}  // namespace orvanix
