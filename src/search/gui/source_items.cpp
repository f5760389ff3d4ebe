#include "search/gui/source_items.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "base/gui/gui_call.h"
#include "search/bound_source.h"
#include "search/gui/search_pages.h"
#include "search/mode_choices.h"
#include "web/endpoints.h"

namespace orvanix {

void addSourceItems(const SearchPages& pages, const SourceCatalog& catalog) {
    QString problems;
    for (const std::string& problem : catalog.problems()) {
        if (!problems.isEmpty()) problems += '\n';
        problems += QString::fromStdString(problem);
    }
    for (const SearchTabInfo& tab : searchTabs()) {
        if (tabWidgets(tab.page).controls.modeCombo == nullptr) continue;
        const std::vector<ModeChoice> added = addedModeChoices(tab, catalog);
        // The tab's sources that ask nothing until a setting is written say so.
        QString tip = problems;
        const std::optional<SourceTab> sourceTab = sourceTabOf(tab);
        for (const SourcePointer& source :
             sourceTab ? catalog.ofTab(*sourceTab) : std::vector<SourcePointer>{}) {
            const std::string missing = bindSource(source, endpoints()).missingText();
            if (missing.empty()) continue;
            if (!tip.isEmpty()) tip += '\n';
            tip += QString::fromStdString(source->name + ": " + missing);
        }
        // The combo is made with the window and never replaced: its address may be
        // taken here, its items are changed on the GUI thread.
        QComboBox* combo = pages[tab.page].modeCombo;
        if ((added.empty() && tip.isEmpty()) || combo == nullptr) continue;
        callOnGui(combo, [&] {
            const QSignalBlocker quiet(combo);
            for (const ModeChoice& choice : added)
                combo->addItem(QString::fromStdString(choice.text));
            combo->setToolTip(tip);
        });
    }
}

}  // namespace orvanix
