#include "search/gui/source_items.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "app/gui/gui_call.h"
#include "app/gui/main_window.h"
#include "search/mode_choices.h"

namespace orvanix {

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
        callOnGui(&window, [&] {
            auto* combo = window.control<QComboBox>(QString::fromUtf8(tab.controls.modeCombo));
            if (combo == nullptr) return;
            const QSignalBlocker quiet(combo);
            for (const ModeChoice& choice : added)
                combo->addItem(QString::fromStdString(choice.text));
            combo->setToolTip(problems);
        });
    }
}

}  // namespace orvanix
