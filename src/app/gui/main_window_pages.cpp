#include "app/gui/main_window_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <span>

#include "app/gui/report_list.h"
#include "app/gui/report_panel.h"
#include "app/gui/tab_control.h"
#include "search/search_tabs.h"

namespace orvanix {

namespace {

constexpr const char* kTabPage = "tabPage";
constexpr const char* kModeLabel = "模式:";

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList items(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list.append(u(text));
    return list;
}

// Creates a named control at its design rectangle: on a tab page in the tab
// control's coordinates, elsewhere in its parent's.
template <typename T>
T* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new T(parent);
    widget->setObjectName(u(name));
    if (parent->property(kTabPage).toBool()) {
        TabControl::placeByDesign(widget, QRect(x, y, w, h));
    } else {
        widget->setGeometry(x, y, w, h);
    }
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w = 64,
              int h = 24) {
    auto* widget = place<QLabel>(parent, name, x, y, w, h);
    widget->setText(u(text));
    return widget;
}

QComboBox* combo(QWidget* parent, const char* name, QStringList texts, int x, int y, int w, int h) {
    auto* widget = place<QComboBox>(parent, name, x, y, w, h);
    widget->addItems(texts);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                    int h) {
    auto* widget = place<QPushButton>(parent, name, x, y, w, h);
    widget->setText(u(text));
    return widget;
}

// What a screen reader calls a control: the caption of its label, without the colon.
template <typename T>
T* named(T* widget, const char* caption) {
    QString name = u(caption).trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A))) name.chop(1);
    widget->setAccessibleName(name);
    return widget;
}

// A control and the label that captions it: on Linux a combo box is called by its
// label (the bus's "labelled by"), as its own name there is its current item.
template <typename T>
T* labelled(T* widget, QLabel* caption) {
    caption->setBuddy(widget);
    return named(widget, caption->text().toUtf8().constData());
}

QStringList items(std::span<const ComboItem> texts) {
    QStringList list;
    for (const ComboItem& item : texts) list.append(u(item.text));
    return list;
}

// The row that every search page starts with: caption, keyword box, start and stop.
void searchRow(QWidget* page, const char* labelName, const SearchTabInfo& tab) {
    QLabel* caption = label(page, labelName, "关键字：", 26, 32, 64, 32);
    labelled(place<QLineEdit>(page, tab.controls.keywordBox, 91, 36, 232, 24), caption);
    button(page, tab.controls.startButton, "开始搜索", 327, 32, 80, 32);
    button(page, tab.controls.stopButton, "停止", 416, 32, 80, 32);
}

QWidget* page(QTabWidget& tabs, const char* title) {
    auto* widget = new QWidget(&tabs);
    widget->setObjectName(QStringLiteral("page%1").arg(tabs.count()));
    widget->setProperty(kTabPage, true);
    tabs.addTab(widget, u(title));
    return widget;
}

QWidget* searchPage(QTabWidget& tabs, const SearchTabInfo& tab, const char* labelName) {
    QWidget* p = page(tabs, tab.title);
    searchRow(p, labelName, tab);
    return p;
}

void reportList(QWidget* parent, const SearchTabInfo& tab, int x, int y, int w, int h) {
    ListColumns columns;
    for (const char* caption : tab.columns) columns.captions.append(u(caption));
    columns.kinds.assign(tab.columnKinds.begin(), tab.columnKinds.end());
    columns.linkColumn = tab.linkColumn;
    auto* panel = new ReportPanel(u(tab.controls.resultList), std::move(columns), parent);
    std::vector<int> searchHeaders;
    for (const SortItem& sort : tab.sortItems) searchHeaders.push_back(sort.column);
    ReportList& list = panel->list();
    list.setAccessibleName(u("搜索结果"));
    QString description =
        u("每行一条结果。点击列标题按该列排序，再点一次反序；菜单键或 Shift+F10 打开当前行的菜单；"
          "Ctrl+A 全选，Ctrl+C 复制所选链接");
    if (!searchHeaders.empty()) description += u("；销量、价格列标题按该列重新搜索");
    list.setAccessibleDescription(description);
    list.setSearchHeaders(std::move(searchHeaders));
    // The list's design rectangle holds the strip and the list.
    TabControl::placeByDesign(panel, QRect(x, y, w, h));
}

void countCombo(QWidget* p, const SearchTabInfo& tab, QLabel* caption, int x, int y, int w, int h) {
    labelled(combo(p, tab.controls.countCombo, items(tab.countItems), x, y, w, h), caption);
}

void modeCombo(QWidget* p, const SearchTabInfo& tab, QLabel* caption, int x, int y, int w, int h) {
    labelled(combo(p, tab.controls.modeCombo, items(tab.modeItems), x, y, w, h), caption);
}

}  // namespace

void buildTopControls(QWidget& window) {
    named(combo(&window, "组合框_皮肤", items({"皮肤一", "皮肤二", "皮肤三", "皮肤四", "皮肤五"}),
                784, 3, 80, 22),
          "皮肤");
    auto* contactSmall = named(place<QLabel>(&window, "图片框3", 656, 3, 22, 22), "联系方式");
    contactSmall->setPixmap(QPixmap(QStringLiteral(":/orvanix/contact-small.png")));
    auto* contactWide = named(place<QLabel>(&window, "图片框1", 686, 3, 90, 22), "联系方式");
    contactWide->setPixmap(QPixmap(QStringLiteral(":/orvanix/contact-wide.png")));
    // Hosts the maker's usage page; too small to show anything.
    place<QWidget>(&window, "超文本浏览框1", 872, 0, 48, 24);
    // A scratch box, mostly above the client area.
    place<QLineEdit>(&window, "编辑框1", 648, -16, 32, 24)->hide();
}

void buildNetdiskPage(QTabWidget& tabs) {
    const SearchTabInfo& tab = searchTab(kNetdiskTab);
    QWidget* p = searchPage(tabs, tab, "透明标签1");
    QLabel* count = label(p, "透明标签2", tab.countLabel, 520, 40, 112, 24);
    countCombo(p, tab, count, 632, 40, 72, 20);
    auto* sites =
        named(place<QListWidget>(p, tab.controls.checkList, 16, 75, 200, 445), "网盘列表");
    sites->setAccessibleDescription(u("勾选要搜索的网盘，空格键勾选或取消当前网盘"));
    // Tall enough for the tick box and a line of CJK text.
    place<QCheckBox>(p, "选择框1", 18, 531, 56, 19)->setText(u("全选"));
    button(p, "按钮_删除网盘项目", "删除", 74, 526, 64, 24);
    button(p, "按钮_添加2", "添加", 152, 526, 64, 24);
    reportList(p, tab, 225, 75, 687, 475);
}

void buildMagnetPage(QTabWidget& tabs) {
    const SearchTabInfo& tab = searchTab(kMagnetTab);
    QWidget* p = searchPage(tabs, tab, "透明标签3");
    QLabel* mode = label(p, "透明标签7", kModeLabel, 520, 40, 38, 24);
    modeCombo(p, tab, mode, 558, 40, 72, 20);
    QLabel* count = label(p, "透明标签4", tab.countLabel, 648, 40, 56, 24);
    countCombo(p, tab, count, 704, 40, 72, 20);
    // The page's hint, in small type under the keyword box; the skin gives its colour.
    // A line of CJK text is 16 pixels high, between the keyword box and the list.
    label(p, "透明标签_提示", "可离线下载到网盘观看电影,或收藏资料", 91, 60, 232, 16);
    reportList(p, tab, 8, 75, 904, 475);
}

void buildSharePage(QTabWidget& tabs) {
    const SearchTabInfo& tab = searchTab(kShareTab);
    QWidget* p = searchPage(tabs, tab, "透明标签5");
    QLabel* mode = label(p, "透明标签10", kModeLabel, 520, 38, 38, 24);
    modeCombo(p, tab, mode, 558, 40, 80, 20);
    QLabel* count = label(p, "透明标签6", tab.countLabel, 648, 40, 56, 24);
    countCombo(p, tab, count, 704, 40, 72, 16);
    reportList(p, tab, 8, 75, 904, 475);
}

void buildShoppingPage(QTabWidget& tabs) {
    const SearchTabInfo& tab = searchTab(kShoppingTab);
    QWidget* p = searchPage(tabs, tab, "透明标签8");
    QLabel* count = label(p, "透明标签9", tab.countLabel, 520, 40, 48, 24);
    countCombo(p, tab, count, 568, 40, 64, 20);
    auto* timer = new QTimer(p);
    timer->setObjectName(u("时钟1"));
    reportList(p, tab, 8, 75, 904, 475);
}

void buildFeedbackPage(QTabWidget& tabs) {
    QWidget* p = page(tabs, "反馈留言");
    // The feedback page's view goes into this frame when the page is first shown.
    auto* frame = place<QWidget>(p, "超文本浏览框_反馈", 56, 32, 800, 496);
    auto* notice = new QLabel(u("反馈页面正在准备中……"), frame);
    notice->setObjectName(u("反馈提示"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setGeometry(0, 0, 800, 496);
}

}  // namespace orvanix
