#include "search/gui/source_items.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <string_view>

#include "app/gui/gui_call.h"
#include "app/gui/main_window.h"
#include "app/settings.h"
#include "app/settings_conversion.h"
#include "search/mode_choices.h"
#include "search/tab_settings.h"

namespace orvanix {

namespace {

// The stored index of a combo, read from the settings file; -1 without one.
int storedIndex(const char* control) {
    for (const ControlSetting& entry : comboSettings()) {
        if (std::string_view(entry.control) == control) return toNumber(readSetting(entry.setting));
    }
    return -1;
}

}  // namespace

void addSourceItems(MainWindow& window, const SourceCatalog& catalog) {
    QString problems;
    for (const std::string& problem : catalog.problems()) {
        if (!problems.isEmpty()) problems += '\n';
        problems += QString::fromStdString(problem);
    }
    for (const SearchTabInfo& tab : searchTabs()) {
        if (tab.controls.modeCombo == nullptr) continue;
        const std::vector<ModeChoice> added = addedModeChoices(tab, catalog);
        if (added.empty() && problems.isEmpty()) continue;
        const int stored = added.empty() ? -1 : storedIndex(tab.controls.modeCombo);
        callOnGui(&window, [&] {
            auto* combo = window.control<QComboBox>(QString::fromUtf8(tab.controls.modeCombo));
            if (combo == nullptr) return;
            const QSignalBlocker quiet(combo);
            const int builtIn = combo->count();
            for (const ModeChoice& choice : added) combo->addItem(QString::fromStdString(choice.text));
            if (stored >= builtIn && stored < combo->count()) combo->setCurrentIndex(stored);
            combo->setToolTip(problems);
        });
    }
}

}  // namespace orvanix
