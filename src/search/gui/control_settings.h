#pragma once

#include <vector>

#include "base/settings_keys.h"

namespace orvanix {

// The remembered controls of the search tabs by their names: the keyword boxes
// in the order of keywordTabSettings(), the count and mode combos in the order of
// comboTabSettings().
std::vector<ControlSetting> keywordSettings();
std::vector<ControlSetting> comboSettings();

}  // namespace orvanix
