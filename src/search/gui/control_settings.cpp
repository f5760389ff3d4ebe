/*
 * Pairs each remembered tab setting with the widget that shows it, looking the widgets up by the
 * setting's tab.
 */
#include "search/gui/control_settings.h"

#include "search/gui/search_tab_widgets.h"
#include "search/search_inputs.h"
#include "search/tab_settings.h"

namespace orvanix {

std::vector<ControlSetting> keywordSettings() {
    std::vector<ControlSetting> settings;
    for (const TabSetting& entry : keywordTabSettings()) {
        settings.push_back({tabWidgets(entry.tab).controls.keywordBox, entry.setting});
    }
    return settings;
}

std::vector<ControlSetting> comboSettings() {
    std::vector<ControlSetting> settings;
    for (const TabSetting& entry : comboTabSettings()) {
        const TabControls& controls = tabWidgets(entry.tab).controls;
        // Every combo entry that is not Combo::Count maps to the mode combo.
        settings.push_back({entry.combo == Combo::Count ? controls.countCombo : controls.modeCombo,
                            entry.setting});
    }
    return settings;
}

}  // namespace orvanix
