/*
 * Compile-time tables of what the window shows for each search tab: the object names of its
 * controls, the caption before the count combo, the popup menu's caption and the menu's items.
 * Both accessors read the one static array kWidgets, which lives for the whole program, so the
 * returned span and references can be kept. The page builders and the input binding look entries
 * up by tab index.
 */
#include "search/gui/search_tab_widgets.h"

#include <array>

#include "search/search_tabs.h"

namespace orvanix {

namespace {

// Separator entries have an empty caption that is never shown. The order of the entries is the
// order of the menu.
constexpr MenuItem kNetdiskMenu[] = {
    {"打开网盘链接", RowAction::openLink},     {"", RowAction::separator},
    {"清空所有项目", RowAction::clearList},    {"", RowAction::separator},
    {"复制所选链接", RowAction::copySelected}, {"导出列表…", RowAction::exportList},
};
constexpr MenuItem kMagnetMenu[] = {
    {"下载文件(必需安装迅雷或其它magnet工具)", RowAction::downloadMagnet},
    {"发送到下载器", RowAction::sendToDownloader},
    {"复制链接", RowAction::copyLink},
    {"在线观看|复制链接并打开百度网盘离线下载后可在线观看", RowAction::watchOnline},
    {"", RowAction::separator},
    {"全部清空", RowAction::clearList},
    {"", RowAction::separator},
    {"复制所选链接", RowAction::copySelected},
    {"导出列表…", RowAction::exportList},
};
constexpr MenuItem kShareMenu[] = {
    {"打开", RowAction::openLink},        {"打开此用户网盘分享主页", RowAction::openSharerHome},
    {"", RowAction::separator},           {"清空", RowAction::clearList},
    {"", RowAction::separator},           {"复制所选链接", RowAction::copySelected},
    {"导出列表…", RowAction::exportList},
};
constexpr MenuItem kShoppingMenu[] = {
    {"去淘宝看宝贝", RowAction::openGoods},
    {"加Q群买便宜拿返利", RowAction::contact},
    {"", RowAction::separator},
    {"清空宝贝", RowAction::clearList},
    {"", RowAction::separator},
    {"复制所选链接", RowAction::copySelected},
    {"导出列表…", RowAction::exportList},
};

// Entries must stay in tab-index order, because tabWidgets(tab) takes the entry at that position
// and never reads .tab. The controls follow TabControls' field order, and nullptr marks a control
// the tab lacks: the mode combo on netdisk and shopping, and the check list everywhere but
// netdisk.
constexpr std::array<SearchTabWidgets, kSearchTabs> kWidgets{{
    {
        .tab = kNetdiskTab,
        .description = "主流网盘搜索,支持自定义添加.",
        .controls = {"编辑框_搜索的内容", "按钮_开始搜索_网盘搜索", "按钮_停止",
                     "超级列表框_检索内容", "组合框4", nullptr, "选择列表框_网盘资源"},
        .countLabel = "每个网盘检索条目:",
        .menu = "超级列表框菜单",
        .menuItems = kNetdiskMenu,
    },
    {
        .tab = kMagnetTab,
        .description = "海量资源随心搜索,离线下载在线观看更方便.你懂得!",
        .controls = {"编辑框_搜索的内容1", "按钮_开始搜索_磁链搜索", "按钮_停止1",
                     "超级列表框_磁链检索内容", "组合框1", "组合框_模式", nullptr},
        .countLabel = "搜索数量:",
        .menu = "磁链超级列表框",
        .menuItems = kMagnetMenu,
    },
    {
        .tab = kShareTab,
        .description = "百度网盘;海量资源;想存就存;想看就看.",
        .controls = {"编辑框_搜索的内容2", "按钮_开始搜索_百度网盘搜索", "按钮_停止2",
                     "超级列表框_百度网盘检索内容", "组合框2", "组合框_百度云模式", nullptr},
        .countLabel = "搜索数量:",
        .menu = "百度网盘右键",
        .menuItems = kShareMenu,
    },
    {
        .tab = kShoppingTab,
        .description = "直接点击销量或价格可进行排序搜索",
        .controls = {"编辑框_搜索的内容_购物", "按钮_开始搜索_购物", "按钮_停止3",
                     "超级列表框_商品搜索", "组合框3", nullptr, nullptr},
        .countLabel = "商品数:",
        .menu = "商品搜索",
        .menuItems = kShoppingMenu,
    },
}};

}  // namespace

std::span<const SearchTabWidgets> searchTabWidgets() {
    return kWidgets;
}

// at() throws std::out_of_range for a tab outside 0 to kSearchTabs−1.
const SearchTabWidgets& tabWidgets(int tab) {
    return kWidgets.at(static_cast<std::size_t>(tab));
}

}  // namespace orvanix
