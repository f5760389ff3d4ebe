#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/netdisk_search.h"
#include "search/result_keys.h"
#include "search/search_frame.h"

namespace orvanix {

class Endpoints;

inline constexpr int kNetdiskTab = 0;
inline constexpr int kMagnetTab = 1;
inline constexpr int kShareTab = 2;
inline constexpr int kShoppingTab = 3;
inline constexpr int kSearchTabs = 4;

// A combo item: its text (UTF-8) and the word the command line uses for it.
struct ComboItem {
    const char* text;
    const char* cliWord;
};

// A sorted search that a click on a column header starts.
struct SortItem {
    int column;               // the header clicked
    const char* suffix;       // what the address gets after the keyword
    const char* cliWord;      // the command line's --sort value
    std::string_view status;  // status part 1 meanwhile
};

// What an engine is made from: the hosts, and for the netdisk search where its
// site addresses come from.
struct EngineContext {
    const Endpoints& endpoints;
    NetdiskSearch::SiteLookup siteLookup;
};

// What the searches, the settings and the command line know of one search tab.
// What only the window shows (control names, menus) is beside the page builders
// (search/gui/search_tab_widgets.h).
struct SearchTabInfo {
    int page;                                 // index in the tab control
    const char* title;                        // the tab's caption (UTF-8)
    std::span<const char* const> columns;     // column captions (UTF-8), column 0 first
    std::span<const ColumnKind> columnKinds;  // how each column is ordered, column 0 first
    // The columns every search of the tab fills, from column 0; the ones after them
    // (来源, 做种, 下载数) are shown only when the search's sources fill them.
    int fixedColumns;
    int sourceColumn;  // 来源: the source's name when every source is asked; -1: none
    std::span<const ComboItem> countItems;
    std::span<const ComboItem> modeItems;  // empty: the tab has no mode combo
    std::string_view settingsSection;      // section of config.ini
    int linkColumn;                        // the column the menu's link actions use
    bool siteList;                         // searches the sites ticked in the site list
    // A tab whose address is made when its search starts (from the keyword box and a
    // sort suffix); nullptr: its worker makes its addresses itself.
    std::string (*startAddress)(const Endpoints& hosts, std::string_view keyword,
                                std::string_view sortSuffix);
    std::span<const SortItem> sortItems;  // the headers that start a sorted search
    int pictureColumn;                    // the column a left click previews; -1: none
    const char* command;                  // the orvanix-cli subcommand
    const char* commandHelp;
    std::unique_ptr<SearchEngine> (*makeEngine)(const EngineContext& context);
};

// The four search tabs, by page index.
std::span<const SearchTabInfo> searchTabs();
const SearchTabInfo& searchTab(int page);

}  // namespace orvanix
