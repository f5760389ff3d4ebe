/*
 * Binds each subsystem's handlers to the main window in turn; the site list and search attachments
 * ignore the process state.
 */
#include "app/gui/event_map.h"

#include "app/gui/main_window.h"
#include "app/gui/page_switch.h"
#include "search/gui/search_events.h"
#include "sites/gui/site_panel.h"

namespace orvanix {

void wireEventMap(MainWindow& window, ProcessState& state) {
    attachSettings(window, state);
    attachSiteList(window, state);
    attachSearch(window, state);
    attachSkinChange(window, state);
}

void attachSiteList(MainWindow& window, ProcessState&) {
    // A page chosen in the site panel goes through this window's common page switch.
    attachSitePanel(window.sitePanel(), window,
                    [&window](int page) { handlePageSwitch(window, page); });
}

void attachSearch(MainWindow& window, ProcessState&) {
    attachSearchPages(window.searchPages(), window);
}

}  // namespace orvanix
