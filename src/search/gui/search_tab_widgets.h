#pragma once

#include <span>

namespace orvanix {

// The actions a result list's menu offers. Each tab's menu names the ones it has;
// the window connects every one of them (a menu item without its action is a
// wiring fault that a test finds).
enum class RowAction {
    separator,         // not an action: a line between items
    openLink,          // the row's link in the web browser (http and https only)
    downloadMagnet,    // a magnet link to the desktop's magnet handler; a torrent file's
                       // address to the downloader, or saved and opened
    sendToDownloader,  // the selected rows' links to the [downloader] of endpoints.ini
    copyLink,          // the row's link to the clipboard
    watchOnline,       // copy the link, then open the netdisk home page
    openSharerHome,    // the share-home page of the user named in the link ("uk=")
    openGoods,         // hide the picture preview, then open the row's link
    contact,           // the maker's contact link
    clearList,         // empty the list, row count "0"
    copySelected,      // the selected rows' links to the clipboard, one per line
    exportList,        // the shown rows to a CSV or JSON Lines file the user picks
};

struct MenuItem {
    const char* caption;  // UTF-8; unused for a separator
    RowAction action;
};

// The names (UTF-8 objectNames) of a tab's controls; nullptr: the tab has none.
struct TabControls {
    const char* keywordBox;
    const char* startButton;
    const char* stopButton;
    const char* resultList;
    const char* countCombo;
    const char* modeCombo;
    const char* checkList;
};

// What only the window shows of a search tab: its controls' names, the texts
// around them and the result list's menu. What the searches and the companion
// read stays in the tab's description (search/search_tabs.h).
struct SearchTabWidgets {
    int tab;                  // index into searchTabs()
    const char* description;  // status part 5 while the page is shown (UTF-8)
    TabControls controls;
    const char* countLabel;  // the caption before the count combo
    const char* menu;        // the list's popup menu caption (UTF-8)
    std::span<const MenuItem> menuItems;
};

// The four search tabs' widgets, by tab index.
std::span<const SearchTabWidgets> searchTabWidgets();
const SearchTabWidgets& tabWidgets(int tab);

}  // namespace orvanix
