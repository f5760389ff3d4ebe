/*
 * Builds the four search pages inside the tab widget from two per-tab tables: searchTab() gives
 * the columns, sort headers and combo items, and tabWidgets() gives the object names, captions and
 * menu items. Each builder runs searchPage for the shared keyword row and then adds its own
 * captions and combos at fixed design coordinates. It then calls resultPanel and listMenu and
 * returns the filled SearchPage by value. Fields a tab does not use stay nullptr. Widgets are
 * created in focus order, which is why the netdisk page's beside runs between its combo and its
 * result panel.
 */
#include "search/gui/search_pages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <span>

#include "base/gui/design_controls.h"
#include "search/gui/goods_headers.h"
#include "search/gui/report_list.h"
#include "search/gui/report_panel.h"

namespace orvanix {

namespace {

// Caption shared by the magnet and share pages' mode combos.
constexpr const char* kModeLabel = "模式:";

// Every literal in these builders is UTF-8, so each one passes through here to become a QString.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The combo's texts, in table order, so an item's index in the combo is its index in the table.
QStringList items(std::span<const ComboItem> texts) {
    QStringList list;
    for (const ComboItem& item : texts) list.append(u(item.text));
    return list;
}

// A search page with the row every search page starts with: caption, keyword box,
// start and stop.
SearchPage searchPage(QTabWidget& tabs, int index, const char* labelName) {
    const SearchTabInfo& tab = searchTab(index);
    const TabControls& controls = tabWidgets(index).controls;
    SearchPage page;
    // The tab index is the key into both tables for every later step: resultPanel, the combos and
    // listMenu all look the page up by it.
    page.tab = index;
    page.page = designPage(tabs, tab.title);
    QWidget* p = page.page;
    QLabel* caption = label(p, labelName, "关键字：", 26, 32, 64, 32);
    page.keywordBox = labelled(place<QLineEdit>(p, controls.keywordBox, 91, 36, 232, 24), caption);
    page.startButton = button(p, controls.startButton, "开始搜索", 327, 32, 80, 32);
    page.stopButton = button(p, controls.stopButton, "停止", 416, 32, 80, 32);
    return page;
}

void resultPanel(SearchPage& page, int x, int y, int w, int h) {
    const SearchTabInfo& tab = searchTab(page.tab);
    ListColumns columns;
    // Captions, column kinds and the link column all come from the tab's table, so a list's
    // columns are changed there, not here.
    for (const char* caption : tab.columns) columns.captions.append(u(caption));
    columns.kinds.assign(tab.columnKinds.begin(), tab.columnKinds.end());
    columns.linkColumn = tab.linkColumn;
    // The panel is parented to the page, which owns and deletes it. The list's object name comes
    // from the tab's resultList name.
    page.panel =
        new ReportPanel(u(tabWidgets(page.tab).controls.resultList), std::move(columns), page.page);
    ReportList& list = page.panel->list();
    page.list = &list;
    list.setAccessibleName(u("搜索结果"));
    QString description =
        u("每行一条结果。点击列标题按该列排序，再点一次反序；菜单键或 Shift+F10 打开当前行的菜单；"
          "Ctrl+A 全选，Ctrl+C 复制所选链接");
    // Only tabs whose table lists sort items get the sentence about re-searching by a header.
    if (!tab.sortItems.empty()) description += u("；销量、价格列标题按该列重新搜索");
    list.setAccessibleDescription(description);
    claimSortHeaders(list, tab);
    // The columns only some sources fill wait for a search whose sources do.
    for (int column = tab.fixedColumns; column < static_cast<int>(tab.columns.size()); ++column)
        list.setColumnHidden(column, true);
    // The list's design rectangle holds the strip and the list.
    TabControl::placeByDesign(page.panel, QRect(x, y, w, h));
}

void countCombo(SearchPage& page, QLabel* caption, int x, int y, int w, int h) {
    const SearchTabInfo& tab = searchTab(page.tab);
    const char* name = tabWidgets(page.tab).controls.countCombo;
    // The caption is passed to labelled together with the combo, so each combo is paired with the
    // label made just before it.
    page.countCombo = labelled(combo(page.page, name, items(tab.countItems), x, y, w, h), caption);
}

void modeCombo(SearchPage& page, QLabel* caption, int x, int y, int w, int h) {
    const SearchTabInfo& tab = searchTab(page.tab);
    const char* name = tabWidgets(page.tab).controls.modeCombo;
    page.modeCombo = labelled(combo(page.page, name, items(tab.modeItems), x, y, w, h), caption);
}

// The result list's popup menu, its items in the order the tab lists them.
void listMenu(SearchPage& page) {
    const SearchTabWidgets& widgets = tabWidgets(page.tab);
    page.menu = popupMenu(page.page, widgets.menu);
    for (const MenuItem& item : widgets.menuItems) {
        // Separators go into the QMenu only. menuItems therefore holds only the real actions, and
        // its indexes do not match QMenu::actions().
        if (item.action == RowAction::separator) {
            page.menu->addSeparator();
        } else {
            page.menuItems.push_back({item.action, page.menu->addAction(u(item.caption))});
        }
    }
}

}  // namespace

SearchPage buildNetdiskPage(QTabWidget& tabs, const std::function<void(QWidget& page)>& beside) {
    // Netdisk: the count combo, then whatever beside adds, then a list at x 225 that is 687 wide.
    // The other pages' lists start at x 8 and are 904 wide.
    SearchPage page = searchPage(tabs, kNetdiskTab, "透明标签1");
    QLabel* count =
        label(page.page, "透明标签2", tabWidgets(kNetdiskTab).countLabel, 520, 40, 112, 24);
    countCombo(page, count, 632, 40, 72, 20);
    // An empty std::function is skipped, so the page is built without the extra controls.
    if (beside) beside(*page.page);
    resultPanel(page, 225, 75, 687, 475);
    listMenu(page);
    return page;
}

SearchPage buildMagnetPage(QTabWidget& tabs) {
    SearchPage page = searchPage(tabs, kMagnetTab, "透明标签3");
    QLabel* mode = label(page.page, "透明标签7", kModeLabel, 520, 40, 38, 24);
    // The mode combo sits before the count combo here and on the share page, which sets their
    // order in the focus chain.
    modeCombo(page, mode, 558, 40, 72, 20);
    QLabel* count =
        label(page.page, "透明标签4", tabWidgets(kMagnetTab).countLabel, 648, 40, 56, 24);
    countCombo(page, count, 704, 40, 72, 20);
    // The page's hint, in small type under the keyword box; the skin gives its colour.
    // A line of CJK text is 16 pixels high, between the keyword box and the list.
    label(page.page, "透明标签_提示", "可离线下载到网盘观看电影,或收藏资料", 91, 60, 232, 16);
    resultPanel(page, 8, 75, 904, 475);
    listMenu(page);
    return page;
}

SearchPage buildSharePage(QTabWidget& tabs) {
    SearchPage page = searchPage(tabs, kShareTab, "透明标签5");
    QLabel* mode = label(page.page, "透明标签10", kModeLabel, 520, 38, 38, 24);
    modeCombo(page, mode, 558, 40, 80, 20);
    QLabel* count =
        label(page.page, "透明标签6", tabWidgets(kShareTab).countLabel, 648, 40, 56, 24);
    countCombo(page, count, 704, 40, 72, 16);
    resultPanel(page, 8, 75, 904, 475);
    listMenu(page);
    return page;
}

SearchPage buildShoppingPage(QTabWidget& tabs) {
    SearchPage page = searchPage(tabs, kShoppingTab, "透明标签8");
    QLabel* count =
        label(page.page, "透明标签9", tabWidgets(kShoppingTab).countLabel, 520, 40, 48, 24);
    countCombo(page, count, 568, 40, 64, 20);
    // The timer is only created and named here, not started. It is parented to the page, so it is
    // deleted with it.
    page.timer = new QTimer(page.page);
    page.timer->setObjectName(u("时钟1"));
    resultPanel(page, 8, 75, 904, 475);
    listMenu(page);
    return page;
}

}  // namespace orvanix
