/*
 * Builds the lists of remembered tab settings that the start-up restore walks: one keyword setting
 * per search tab, and the count and mode combos in a fixed order, each paired with its tab's
 * settings section and the key for its kind.
 */
#include "search/tab_settings.h"

#include "search/search_port.h"
#include "search/search_tabs.h"

namespace orvanix {

std::vector<TabSetting> keywordTabSettings() {
    std::vector<TabSetting> settings;
    for (const SearchTabInfo& tab : searchTabs()) {
        // Combo::Count only fills the field here: a keyword box has no combo, so nothing reads it.
        settings.push_back({tab.page, Combo::Count, {tab.settingsSection, setting::kKeywordKey}});
    }
    return settings;
}

std::vector<TabSetting> comboTabSettings() {
    // The restore sets the combos in this order, which is not the order of the tabs.
    struct Entry {
        int tab;
        Combo combo;
    };
    constexpr Entry kOrder[] = {
        {kNetdiskTab, Combo::Count}, {kMagnetTab, Combo::Count},   {kMagnetTab, Combo::Mode},
        {kShareTab, Combo::Count},   {kShoppingTab, Combo::Count}, {kShareTab, Combo::Mode},
    };
    std::vector<TabSetting> settings;
    for (const Entry& entry : kOrder) {
        const SearchTabInfo& tab = searchTab(entry.tab);
        // Every entry of kOrder is Count or Mode, so each entry that is not Count takes the mode
        // key.
        const bool count = entry.combo == Combo::Count;
        settings.push_back({entry.tab,
                            entry.combo,
                            {tab.settingsSection, count ? setting::kCountKey : setting::kModeKey}});
    }
    return settings;
}

}  // namespace orvanix
