/*
 * Runs one search tab's search from the command line and builds that tab's usage text. Arguments
 * are split against the options the tab supports, with --mode, --site and --sort offered only when
 * the tab has those controls. Each option is then read into indexes, fetch settings, row shaping
 * or an output format; any bad value prints the usage and returns 2 after every option has been
 * read. The inputs and an engine context are then built, with sites coming from --site pairs or
 * from the ticked-site files. A start address gets an optional sort suffix, and everything goes to
 * runAndPrint, whose result is the exit status.
 */
#include "cli/search_command.h"

#include <optional>
#include <string_view>

#include "base/text_encoding.h"
#include "cli/command_line.h"
#include "cli/row_shaping.h"
#include "search/count_text.h"
#include "search/mode_choices.h"
#include "search/search_tabs.h"
#include "sites/checked_sites.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

bool hasModes(const SearchTabInfo& tab) {
    return !tab.modeItems.empty();
}
bool hasSites(const SearchTabInfo& tab) {
    return tab.siteList;
}
bool hasSorts(const SearchTabInfo& tab) {
    return !tab.sortItems.empty();
}

std::vector<std::string_view> sortWords(const SearchTabInfo& tab) {
    std::vector<std::string_view> words;
    for (const SortItem& item : tab.sortItems) words.emplace_back(item.cliWord);
    return words;
}

std::vector<std::string_view> cliWords(std::span<const ComboItem> items) {
    std::vector<std::string_view> words;
    for (const ComboItem& item : items) words.emplace_back(item.cliWord);
    return words;
}

// The separator goes before every item after the first, so the words "10" and "20" joined by "|"
// give "10|20".
std::string joined(std::span<const ComboItem> items, std::string_view separator) {
    std::string text;
    for (const ComboItem& item : items) {
        if (!text.empty()) text += separator;
        text += item.cliWord;
    }
    return text;
}

// The choices of a combo for the usage text: "WORD (TEXT)" where they differ.
std::string choices(std::span<const ComboItem> items) {
    std::string text;
    for (const ComboItem& item : items) {
        if (!text.empty()) text += ", ";
        text += item.cliWord;
        // A word that differs from its shown text gets the text in brackets, so "20" with text
        // "20条" gives "20 (20条)".
        if (std::string_view(item.cliWord) != item.text)
            text += std::string(" (") + item.text + ")";
    }
    return text;
}

}  // namespace

std::string searchCommandUsage(const SearchTabInfo& tab) {
    const std::string command = std::string("  orvanix-cli ") + tab.command + " KEYWORD";
    std::string usage = command;
    if (hasModes(tab))
        usage +=
            " [--mode " + joined(tab.modeItems, "|") + "|" + std::string(kAllSourcesWord) + "]";
    usage += " [--count " + joined(tab.countItems, "|") + "]";
    if (hasSorts(tab)) {
        usage += " [--sort";
        for (const SortItem& item : tab.sortItems) {
            // Comparing the item's address with data() marks the first item, which gets the space
            // after "--sort"; the rest get a bar.
            usage += std::string(&item == tab.sortItems.data() ? " " : "|") + item.cliWord;
        }
        usage += "]";
    }
    if (hasSites(tab)) usage += " [--site NAME=ADDRESS]...";
    // The captions are listed so that the completion offers them.
    usage += " [--filter WORDS] [--order ";
    for (const char* caption : tab.columns) {
        // The first caption is found by comparing pointers with front(), and it alone gets no bar.
        usage += std::string(caption == tab.columns.front() ? "" : "|") + caption;
    }
    usage += "[:desc]] [--unique]";
    usage += " [--format tsv|json] [--parallel N [--per-host M]]";
    // The help text and tab title follow on a line indented six spaces under the command.
    usage += std::string("\n      ") + tab.commandHelp + "\n      As the window's tab \"" +
             tab.title + "\".\n";
    if (hasModes(tab)) {
        usage += "      --mode WORD           " + choices(tab.modeItems) +
                 "; the first is the default.\n"
                 "                            " +
                 std::string(kAllSourcesWord) + " (" + std::string(kAllSourcesText) +
                 "): every source that can ask, at once,\n"
                 "                            --count results from each.\n"
                 "                            Also a source's id or its number from 1, sources\n"
                 "                            added as definition files included (see\n"
                 "                            orvanix-cli sources)\n";
    }
    usage +=
        "      --count N             " + choices(tab.countItems) + "; the first is the default\n";
    if (hasSorts(tab)) {
        usage += "      --sort WORD           the search a click on a column header starts:";
        for (const SortItem& item : tab.sortItems) {
            usage += std::string(&item == tab.sortItems.data() ? " " : ", ") + item.cliWord + " (" +
                     tab.columns[item.column] + ")";
        }
        usage += "\n";
    }
    usage +=
        "      --filter WORDS        keep the rows whose cells hold every word (ASCII\n"
        "                            letters in either case), as the window's filter box\n"
        "      --order COLUMN[:desc] order the rows by a column, named by its caption or\n"
        "                            its number from 1: sizes, dates and numbers by\n"
        "                            value, empty and 未提供 cells last either way; :desc\n"
        "                            reverses, :asc (the default) does not\n";
    if (hasSorts(tab)) {
        usage += "                            (--sort instead asks the site for a sorted search)\n";
    }
    usage +=
        "      --unique              leave out the rows whose link an earlier row has, as\n"
        "                            the window's \"合并重复\" does\n"
        "      --format tsv|json     tab-separated lines after a caption line (default), or\n"
        "                            JSON Lines: one object per row keyed by the captions\n"
        "      --parallel N          fetch up to N pages at once (1, the default: one after\n"
        "                            another); the keyword and choices are then read once\n"
        "      --per-host M          at most M of them at once to one host (default 3)\n";
    if (hasSites(tab)) {
        usage +=
            "      --site NAME=ADDRESS   query this site; repeat for more, in order. Without\n"
            "                            it: the ticked sites of db/wp.edb and xz.db beside\n"
            "                            the program, or in ~/.local/share/orvanix and\n"
            "                            ~/.config/orvanix when its folder is read-only\n";
    }
    return usage;
}

int runSearchCommand(const SearchTabInfo& tab, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    // These options hold for every tab. The others are added only with their controls, so a tab
    // without modes leaves --mode out of the list handed to splitCommandWords.
    std::vector<std::string_view> known{"--count", "--format", "--parallel", "--per-host"};
    if (hasModes(tab)) known.emplace_back("--mode");
    if (hasSites(tab)) known.emplace_back("--site");
    if (hasSorts(tab)) known.emplace_back("--sort");
    known.insert(known.end(), std::begin(kShapingOptions), std::end(kShapingOptions));
    // kShapingFlags is passed apart from `known` because --unique takes no value.
    const std::optional<CommandWords> words = splitCommandWords(args, known, err, kShapingFlags);
    if (!words) {
        err << "usage:\n" << searchCommandUsage(tab);
        return 2;
    }

    int countIndex = 0;
    int modeIndex = 0;
    // The built-in modes, then the sources users added to the tab.
    const std::vector<ModeChoice> modes =
        hasModes(tab) ? modeChoices(tab, *sourceCatalog()) : std::vector<ModeChoice>{};
    // -1 means no --sort was given, and the start address then gets an empty suffix.
    int sortIndex = -1;
    RowFormat format = RowFormat::tsv;
    RowShaping shaping;
    shaping.linkColumn = tab.linkColumn;
    shaping.kinds = tab.columnKinds;
    FetchSettings fetch = fetchSettings();
    std::optional<std::vector<SiteRecord>> sites;  // from --site
    // Every option is read even after a mistake, so each bad value is reported before the single
    // usage text.
    bool valid = true;
    for (const auto& [name, value] : words->options) {
        if (name == "--site") {
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                err << "orvanix-cli: --site takes NAME=ADDRESS, got \"" << value << "\"\n";
                valid = false;
                continue;
            }
            // `sites` stays empty unless --site appears; only then are the ticked-site files
            // bypassed. Repeats append in order.
            if (!sites) sites.emplace();
            sites->push_back(
                {validUtf8(value.substr(0, equals)), validUtf8(value.substr(equals + 1))});
            continue;
        }
        if (name == "--parallel" || name == "--per-host") {
            const int number = countFromText(value);
            // The round trip through to_string refuses any text that does not print back exactly,
            // such as "08" or "+4", whatever number it reads as.
            if (number < 1 || number > 64 || std::to_string(number) != value) {
                err << "orvanix-cli: " << name << " takes a number from 1 to 64, got \"" << value
                    << "\"\n";
                valid = false;
            }
            (name == "--parallel" ? fetch.parallel : fetch.perHost) = number;
            continue;
        }
        // Shaping options are taken before the rest, so --filter and --order never reach the
        // --count branch at the end.
        if (readShapingOption(name, value, tab.columns, shaping, valid, err)) continue;
        if (name == "--format") {
            constexpr std::string_view kFormats[] = {"tsv", "json"};
            const std::optional<int> index = itemIndex(kFormats, value, name, err);
            valid = valid && index.has_value();
            // A refused format falls back to TSV, but `valid` is already false by then.
            format = index.value_or(0) == 1 ? RowFormat::json : RowFormat::tsv;
            continue;
        }
        if (name == "--sort") {
            const std::optional<int> index = itemIndex(sortWords(tab), value, name, err);
            valid = valid && index.has_value();
            sortIndex = index.value_or(-1);
            continue;
        }
        if (name == "--mode") {
            // modeChoiceIndex is tried first. Only when it finds nothing does itemIndex match the
            // mode words and report the error.
            std::optional<int> index = modeChoiceIndex(modes, value);
            if (!index) {
                std::vector<std::string_view> modeWords;
                for (const ModeChoice& choice : modes) modeWords.emplace_back(choice.cliWord);
                index = itemIndex(modeWords, value, name, err);
            }
            valid = valid && index.has_value();
            modeIndex = index.value_or(0);
            continue;
        }
        // Every other option of `known` was handled above, so a name reaching here is --count.
        const std::optional<int> index = itemIndex(cliWords(tab.countItems), value, name, err);
        valid = valid && index.has_value();
        countIndex = index.value_or(0);
    }
    if (!valid) {
        err << "usage:\n" << searchCommandUsage(tab);
        return 2;
    }

    SearchInputs inputs;
    inputs.keyword = validUtf8(words->keyword);
    // countIndex defaults to 0, the tab's first count item, which the usage names as the default.
    inputs.count = {tab.countItems[static_cast<std::size_t>(countIndex)].text, countIndex};
    if (hasModes(tab)) {
        inputs.mode = {modes[static_cast<std::size_t>(modeIndex)].text, modeIndex};
    }
    EngineContext context{endpoints(), {}};
    if (sites) {
        for (const SiteRecord& site : *sites) inputs.tickedSites.push_back(site.name);
        // The lambda holds its own copy of the --site list and ignores the names it is asked for,
        // always giving every pair.
        context.siteLookup = [sites = *sites](const std::vector<std::string>&) { return sites; };
    } else if (hasSites(tab)) {
        // As the window's list shows it right after loading: table order, file ticks.
        inputs.tickedSites = tickedNamesAfterLoad(siteTablePath(), checkedSitesPath());
        context.siteLookup = [](const std::vector<std::string>& names) {
            return tickedSitePairs(siteTablePath(), names);
        };
    }
    if (tab.startAddress) {
        // What the window's start steps (or a click on a sort header) set.
        const std::string_view suffix =
            sortIndex < 0 ? "" : tab.sortItems[static_cast<std::size_t>(sortIndex)].suffix;
        inputs.startAddress = tab.startAddress(context.endpoints, inputs.keyword, suffix);
    }
    const std::unique_ptr<SearchEngine> engine = tab.makeEngine(context);
    std::vector<std::string> captions(tab.columns.begin(), tab.columns.end());
    // The columns after the tab's own only when the mode's sources fill them.
    const std::vector<int> shown = shownColumns(tab, *sourceCatalog(), modeIndex);
    // runAndPrint's result becomes the command's exit status.
    return runAndPrint(*engine, std::move(inputs), captions, shown, format, shaping, fetch, out,
                       err);
}

}  // namespace orvanix
