#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_tabs.h"
#include "sources/source_catalog.h"

namespace orvanix {

// One item of a tab's mode combo: what it shows (UTF-8), the command line's word
// for it and the id of the source behind it.
struct ModeChoice {
    std::string text;
    std::string cliWord;
    std::string id;
};

// The tab a search tab's sources serve.
std::optional<SourceTab> sourceTabOf(const SearchTabInfo& tab);

// The items that follow the built-in ones: one per source users added to the tab,
// in the order they were read, then "全部来源" (every source at once), so stored
// indices of the built-in items keep their meaning.
std::vector<ModeChoice> addedModeChoices(const SearchTabInfo& tab, const SourceCatalog& catalog);

// The built-in items, then the added ones.
std::vector<ModeChoice> modeChoices(const SearchTabInfo& tab, const SourceCatalog& catalog);

// The item that asks every source of a tab at once, and its command-line word.
inline constexpr std::string_view kAllSourcesText = "全部来源";
inline constexpr std::string_view kAllSourcesWord = "all";

// The columns a search of the tab in mode `mode` (an index of modeChoices) shows,
// ascending: the tab's fixed columns, then those of the others that its source
// fills (every source's, and 来源, for "全部来源"). A tab without modes shows all.
std::vector<int> shownColumns(const SearchTabInfo& tab, const SourceCatalog& catalog, int mode);

// The index of the choice a command-line value names: its word, its source's id,
// or its number from 1. Nothing when none fits.
std::optional<int> modeChoiceIndex(const std::vector<ModeChoice>& choices, std::string_view value);

}  // namespace orvanix
