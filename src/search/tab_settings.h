#pragma once

#include <vector>

#include "base/settings_keys.h"
#include "search/search_inputs.h"

namespace orvanix {

// A remembered setting of a search tab's control: the tab, which of its combos
// (unused for a keyword box) and the setting.
struct TabSetting {
    int tab;
    Combo combo;
    SettingKey setting;
};

// The four keyword boxes of the search tabs, in the order the start-up restore
// fills them (the order of the tabs).
std::vector<TabSetting> keywordTabSettings();

// The six count and mode combos, in the order the start-up restore sets them.
std::vector<TabSetting> comboTabSettings();

}  // namespace orvanix
