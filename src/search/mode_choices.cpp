/*
 * Builds the items of a search tab's mode combo and maps a chosen item back to sources and
 * columns. sourceTabOf links a tab page to the catalog's tab. modeChoices lists the tab's own
 * combo items, pairing item i with the catalog's i-th source, then appends what addedModeChoices
 * returns: the extra sources and a final all-sources item. shownColumns turns a chosen index into
 * the visible columns. modeChoiceIndex turns a command-line value into an index.
 */
#include "search/mode_choices.h"

#include <algorithm>

namespace orvanix {

std::optional<SourceTab> sourceTabOf(const SearchTabInfo& tab) {
    switch (tab.page) {
        case kNetdiskTab:
            return SourceTab::netdisk;
        case kMagnetTab:
            return SourceTab::magnet;
        case kShareTab:
            return SourceTab::share;
        case kShoppingTab:
            return SourceTab::goods;
        default:
            return std::nullopt;
    }
}

std::vector<ModeChoice> addedModeChoices(const SearchTabInfo& tab, const SourceCatalog& catalog) {
    std::vector<ModeChoice> added;
    const std::optional<SourceTab> sourceTab = sourceTabOf(tab);
    // With no source tab or no combo items nothing is added, not even the all-sources item.
    if (!sourceTab || tab.modeItems.empty()) return added;
    // The tab's own items stand for its first shipped sources; shipped sources
    // after those, and the users' own, add items.
    std::size_t fixed = 0;
    for (const SourcePointer& source : catalog.ofTab(*sourceTab)) {
        // Shipped sources are passed over only until as many have been passed over as the tab has
        // items. With 2 items and shipped sources bt, dht, x, only x is added. A user source is
        // added wherever it stands.
        if (catalog.isShipped(source->id) && fixed < tab.modeItems.size()) {
            ++fixed;
            continue;
        }
        // An added source's id serves as its command-line word too.
        added.push_back({source->name, source->id, source->id});
    }
    // The all-sources item has an empty id, so modeChoiceIndex reaches it only by its word or its
    // number.
    added.push_back({std::string(kAllSourcesText), std::string(kAllSourcesWord), ""});
    return added;
}

std::vector<int> shownColumns(const SearchTabInfo& tab, const SourceCatalog& catalog, int mode) {
    const int all = static_cast<int>(tab.columns.size());
    std::vector<char> shown(static_cast<std::size_t>(all), 0);
    for (int column = 0; column < all; ++column) {
        shown[static_cast<std::size_t>(column)] = column < tab.fixedColumns ? 1 : 0;
    }
    const std::optional<SourceTab> sourceTab = sourceTabOf(tab);
    // Without modes or a source tab every column shows, and the steps below can only add columns.
    if (tab.modeItems.empty() || !sourceTab) std::fill(shown.begin(), shown.end(), 1);
    const std::vector<SourcePointer> sources =
        sourceTab ? catalog.ofTab(*sourceTab) : std::vector<SourcePointer>{};
    // The index one past the sources is the all-sources item. With 3 sources, mode 3 shows every
    // source's filled columns plus the source column.
    const bool every = mode == static_cast<int>(sources.size());
    if (every && tab.sourceColumn >= 0 && tab.sourceColumn < all)
        shown[static_cast<std::size_t>(tab.sourceColumn)] = 1;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Otherwise only the source at the chosen index adds its columns, and a mode past the
        // sources adds none.
        if (!every && static_cast<int>(i) != mode) continue;
        for (const int column : sources[i]->filledColumns()) {
            // Columns a source claims outside the tab's range are ignored.
            if (column >= 0 && column < all) shown[static_cast<std::size_t>(column)] = 1;
        }
    }
    std::vector<int> columns;
    for (int column = 0; column < all; ++column) {
        if (shown[static_cast<std::size_t>(column)] != 0) columns.push_back(column);
    }
    return columns;
}

std::vector<ModeChoice> modeChoices(const SearchTabInfo& tab, const SourceCatalog& catalog) {
    std::vector<ModeChoice> choices;
    const std::optional<SourceTab> sourceTab = sourceTabOf(tab);
    const std::vector<SourcePointer> sources =
        sourceTab ? catalog.ofTab(*sourceTab) : std::vector<SourcePointer>{};
    for (std::size_t i = 0; i < tab.modeItems.size(); ++i) {
        const ComboItem& item = tab.modeItems[i];
        // A tab item with no catalog source at its position gets an empty id.
        choices.push_back({item.text, item.cliWord, i < sources.size() ? sources[i]->id : ""});
    }
    for (ModeChoice& added : addedModeChoices(tab, catalog)) choices.push_back(std::move(added));
    return choices;
}

std::optional<int> modeChoiceIndex(const std::vector<ModeChoice>& choices, std::string_view value) {
    // Words are tried before ids and ids before numbers, so a choice whose word is "2" is found
    // before the second choice.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].cliWord == value) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (!choices[i].id.empty() && choices[i].id == value) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Numbers count from 1: "1" names index 0.
        if (std::to_string(i + 1) == value) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace orvanix
