#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/row_output.h"
#include "cli/row_shaping.h"
#include "search/search_inputs.h"
#include "web/fetch_settings.h"

namespace orvanix {

class SearchEngine;

// The words after a subcommand: one keyword and "--name VALUE" (or
// "--name=VALUE") options and "--flag"s, in the order given; "--" ends the options.
struct CommandWords {
    std::string keyword;                                       // UTF-8, as typed
    std::vector<std::pair<std::string, std::string>> options;  // name, value
};

// Splits the words; `known` lists the option names the subcommand takes with a
// value, `flags` those it takes alone (kept with an empty value). On a mistake
// writes it to err and gives nothing.
std::optional<CommandWords> splitCommandWords(const std::vector<std::string>& args,
                                              std::span<const std::string_view> known,
                                              std::ostream& err,
                                              std::span<const std::string_view> flags = {});

// The index of `value` among a combo's item texts, or nothing (with a message
// naming the choices on err).
std::optional<int> itemIndex(std::span<const std::string_view> items, std::string_view value,
                             std::string_view option, std::ostream& err);

// Runs a search of `inputs` through a console port, then writes the rows (UTF-8)
// that `shaping` keeps, in its order, to out in `format`, the columns `shown` of
// `captions` only. The exit status of a search that ended: 0.
int runAndPrint(SearchEngine& engine, SearchInputs inputs, const std::vector<std::string>& captions,
                std::span<const int> shown, RowFormat format, const RowShaping& shaping,
                const FetchSettings& fetch, std::ostream& out, std::ostream& err);

}  // namespace orvanix
