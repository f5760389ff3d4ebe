#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "search/gui/row_menu.h"
#include "search/gui/search_control.h"
#include "search/search_tabs.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"
#include "web/endpoints.h"

namespace orvanix {

void attachSearch(MainWindow& window, ProcessState&) {
    auto* control = new SearchControl(window);
    for (const SearchTabInfo& tab : searchTabs()) {
        if (tab.makeEngine) {
            control->setEngine(tab.page, [&tab] {
                // The netdisk search finds its site addresses in the site table.
                const EngineContext context{endpoints(),
                                            [](const std::vector<std::string>& names) {
                                                return tickedSitePairs(siteTablePath(), names);
                                            }};
                return tab.makeEngine(context);
            });
        }
        attachRowMenu(window, tab);
    }
}

}  // namespace orvanix
