/*
 * Splits a subcommand's words into one keyword and its options, finds a combo choice by its text,
 * and runs one search through a ConsolePort before printing the rows. splitCommandWords and
 * itemIndex write each mistake to err and return nothing, leaving the exit status to the caller.
 * runAndPrint turns the port's rows into output cells and hands them to writeRows together with
 * the order that shapedRows gives.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "cli/console_port.h"
#include "cli/row_output.h"
#include "search/row_export.h"
#include "search/search_frame.h"
#include "search/search_texts.h"
#include "web/stop_token.h"

namespace orvanix {

std::optional<CommandWords> splitCommandWords(const std::vector<std::string>& args,
                                              std::span<const std::string_view> known,
                                              std::ostream& err,
                                              std::span<const std::string_view> flags) {
    CommandWords words;
    bool haveKeyword = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" ends the options; after it every word, even one starting with '-',
        // counts as the keyword.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            // Flags are matched by the name before any '=', so "--flag=1" is found and then
            // refused.
            if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                if (equals != std::string::npos) {
                    err << "orvanix-cli: " << name << " takes no value\n";
                    return std::nullopt;
                }
                words.options.emplace_back(name, std::string());
                continue;
            }
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                err << "orvanix-cli: unknown option \"" << arg << "\"\n";
                return std::nullopt;
            }
            if (equals != std::string::npos) {
                words.options.emplace_back(name, arg.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                words.options.emplace_back(name, args[++i]);
            } else {
                err << "orvanix-cli: " << name << " needs a value\n";
                return std::nullopt;
            }
        } else if (haveKeyword) {
            err << "orvanix-cli: more than one keyword (quote a keyword with blanks)\n";
            return std::nullopt;
        } else {
            words.keyword = arg;
            haveKeyword = true;
        }
    }
    if (!haveKeyword) {
        err << "orvanix-cli: the keyword is missing\n";
        return std::nullopt;
    }
    return words;
}

std::optional<int> itemIndex(std::span<const std::string_view> items, std::string_view value,
                             std::string_view option, std::ostream& err) {
    const auto found = std::find(items.begin(), items.end(), value);
    if (found != items.end()) return static_cast<int>(found - items.begin());
    err << "orvanix-cli: unknown " << option << " \"" << value << "\"; use one of ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For three items a, b and c this writes "a, b or c"; for two, "a or b".
        err << (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") << items[i];
    }
    err << "\n";
    return std::nullopt;
}

int runAndPrint(SearchEngine& engine, SearchInputs inputs, const std::vector<std::string>& captions,
                std::span<const int> shown, RowFormat format, const RowShaping& shaping,
                const FetchSettings& fetch, std::ostream& out, std::ostream& err) {
    ConsolePort port(static_cast<int>(captions.size()), err);
    // Nothing ever asks this token to stop, so the search runs to its end.
    const SharedStopToken never = makeStopToken();
    port.setStatus(kStatusPart, search_text::kSearching);
    // Nothing changes the arguments while the search runs.
    const TabInputs fixed(std::move(inputs));
    runSearch(engine, fixed, port, *never, fetch);

    std::vector<std::vector<std::string>> rows;
    rows.reserve(port.rows().size());
    for (const std::vector<std::string>& row : port.rows()) {
        std::vector<std::string>& cells = rows.emplace_back();
        cells.reserve(row.size());
        // Rows keep an indexer's key in its links; no output shows it.
        for (const std::string& cell : row) cells.push_back(outputCell(cell));
    }
    // The rows are read only after runSearch has returned.
    writeRows(out, format, captions, shown, rows, shapedRows(rows, shaping));
    out.flush();
    return 0;
}

}  // namespace orvanix
