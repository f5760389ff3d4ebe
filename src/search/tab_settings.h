#pragma once

#include <vector>

#include "base/settings_keys.h"

namespace orvanix {

// The four keyword boxes of the search tabs, in the order the start-up restore
// fills them.
std::vector<ControlSetting> keywordSettings();

// The six count and mode combos, in the order the start-up restore sets them.
std::vector<ControlSetting> comboSettings();

}  // namespace orvanix
