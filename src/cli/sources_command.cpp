/*
 * Carries out the `sources` subcommand. With no arguments it lists each catalogued source with its
 * bound hosts and any missing settings; `check` loads definition files and reports each one. `try`
 * runs a definition's reader over a saved page without fetching. It prints to err the addresses a
 * search would ask for, then cuts the page into numbered rows with keys hidden. It shows the tab's
 * fixed columns plus those the definition fills, and writes them shaped and formatted like a
 * search's output. Exit statuses are 0 when all went well, 1 for problems in files or the catalog,
 * and 2 for a wrong command line.
 */
#include "cli/sources_command.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "cli/command_line.h"
#include "cli/row_output.h"
#include "search/bound_source.h"
#include "search/count_text.h"
#include "search/mode_choices.h"
#include "search/search_tabs.h"
#include "sources/answer_rows.h"
#include "sources/definition_loader.h"
#include "web/endpoints.h"
#include "web/page_fetch.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

std::optional<std::string> readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives nothing, while an empty file gives an empty string.
    if (!file) return std::nullopt;
    // istreambuf_iterator copies raw bytes, whitespace included, and binary mode keeps line ends
    // unchanged.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const SearchTabInfo* tabServedBy(SourceTab sourceTab) {
    for (const SearchTabInfo& tab : searchTabs()) {
        // The first tab whose source tab matches is returned, or nullptr when none does.
        if (sourceTabOf(tab) == sourceTab) return &tab;
    }
    return nullptr;
}

std::string joinedHosts(const BoundSource& bound) {
    std::string hosts;
    for (const std::string& host : bound.hosts) hosts += (hosts.empty() ? "" : ",") + host;
    return hosts;
}

int listSources(std::ostream& out) {
    const std::vector<std::string> folders = sourceFolders();
    const SourceCatalog catalog = SourceCatalog::read(folders);
    // The caption line goes through writeRowLine, so it is escaped the same way as the rows below
    // it.
    writeRowLine(out, {"id", "tab", "name", "hosts", "file", "state"});
    for (const SourcePointer& source : catalog.sources()) {
        const BoundSource bound = bindSource(source, endpoints());
        const std::string missing = bound.missingText();
        // The state column shows "ok" only when binding reports nothing missing.
        writeRowLine(out, {source->id, std::string(sourceTabName(source->tab)), source->name,
                           joinedHosts(bound), source->file, missing.empty() ? "ok" : missing});
    }
    for (const std::string& problem : catalog.problems()) {
        // The text before a problem's first colon fills the file column: "a.yaml: bad key" gives
        // "a.yaml", and text without a colon is used whole.
        writeRowLine(out, {"", "", "", "", problem.substr(0, problem.find(':')), problem});
    }
    // The exit status is 1 when the catalog reported any problem, even though every loaded source
    // was still listed.
    return catalog.problems().empty() ? 0 : 1;
}

int checkFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << "orvanix-cli: sources check needs one FILE at least\n";
        return 2;
    }
    int status = 0;
    for (const std::string& file : files) {
        const LoadedDefinition loaded = loadDefinitionFile(file);
        if (loaded.definition) {
            out << file << ": ok (" << loaded.definition->id << ", "
                << sourceTabName(loaded.definition->tab) << ")\n";
        } else {
            out << loaded.problem->text() << "\n";
            // Once any file fails the status stays 1, but the remaining files are still checked.
            status = 1;
        }
    }
    return status;
}

// The addresses a search at the tab's first count asks for, at every host.
std::vector<std::string> addressesOf(const SourceDefinition& source, const SearchTabInfo& tab,
                                     const std::string& keyword, const std::string& label) {
    const BoundSource bound =
        bindSource(std::shared_ptr<const SourceDefinition>(&source, [](const SourceDefinition*) {}),
                   endpoints());
    const std::string encoded = source.encodedKeyword(keyword);
    const std::string count = tab.countItems.empty() ? "" : tab.countItems[0].text;
    TemplateValues values;
    values.keyword = encoded;
    values.count = count;
    // The label goes in encoded as the site name and raw as the site address.
    const std::string encodedLabel = source.encodedKeyword(label);
    values.siteName = encodedLabel;
    values.siteAddress = label;
    const std::string start = [&] {
        TemplateValues startValues = values;
        // The start address is expanded once, against the first host only.
        startValues.host = bound.hosts.empty() ? "" : bound.hosts[0];
        return expandTemplate(source.startAddress, startValues);
    }();
    values.start = start;
    // A per-site source asks for one page; otherwise the page count follows the first count item.
    const int pages = source.pagePerSite ? 1 : source.pageCount(countFromText(count));
    std::vector<std::string> addresses;
    for (int page = 0; page < pages; ++page) {
        // With firstPage 1 and perPage 20, loop page 0 asks for page 1 at offset 0, and loop page
        // 1 for page 2 at offset 20.
        values.page = page + source.firstPage;
        values.offset = page * source.perPage;
        const PageRequest request = sourcePage(bound, values);
        addresses.push_back(request.address);
        // Each page's mirrors are printed right after its main address.
        for (const std::string& mirror : request.mirrors) addresses.push_back(mirror);
    }
    return addresses;
}

int tryFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> known{"--page", "--keyword", "--label", "--format"};
    known.insert(known.end(), std::begin(kShapingOptions), std::end(kShapingOptions));
    const std::optional<CommandWords> words = splitCommandWords(args, known, err, kShapingFlags);
    if (!words) return 2;
    // The keyword slot of the split command line holds the definition file's path.
    const LoadedDefinition loaded = loadDefinitionFile(words->keyword);
    if (!loaded.definition) {
        err << loaded.problem->text() << "\n";
        return 1;
    }
    const SourceDefinition& source = *loaded.definition;
    const SearchTabInfo* tab = tabServedBy(source.tab);
    std::string page, keyword, label;
    RowFormat format = RowFormat::tsv;
    RowShaping shaping;
    shaping.linkColumn = tab->linkColumn;
    shaping.kinds = tab->columnKinds;
    bool valid = true;
    for (const auto& [name, value] : words->options) {
        if (readShapingOption(name, value, tab->columns, shaping, valid, err)) continue;
        // For a repeated --page, --keyword or --label, the last value counts.
        if (name == "--page") page = value;
        if (name == "--keyword") keyword = value;
        if (name == "--label") label = value;
        if (name == "--format") {
            constexpr std::string_view kFormats[] = {"tsv", "json"};
            const std::optional<int> index = itemIndex(kFormats, value, name, err);
            valid = valid && index.has_value();
            format = index.value_or(0) == 1 ? RowFormat::json : RowFormat::tsv;
        }
    }
    if (!valid) return 2;
    if (page.empty()) {
        err << "orvanix-cli: sources try needs --page SAVED.html\n";
        return 2;
    }
    const std::optional<std::string> saved = readFileBytes(page);
    if (!saved) {
        err << "orvanix-cli: cannot read " << page << "\n";
        return 1;
    }
    // "keyword" fills in only for the printed addresses when none was given; the reader gets the
    // saved page itself.
    const std::string searched = keyword.empty() ? "keyword" : keyword;
    const std::string_view method = source.request.post ? "POST " : "GET ";
    for (const std::string& address : addressesOf(source, *tab, searched, label)) {
        // Keys are hidden before the addresses are printed.
        err << method << hideSecrets(address) << "\n";
    }
    const std::vector<std::string> captions(tab->columns.begin(), tab->columns.end());
    std::vector<std::vector<std::string>> rows;
    AnswerRows answer = source.reader->read(*saved, label, StopToken());
    if (!answer.failure.empty()) err << "failure: " << hideSecrets(answer.failure) << "\n";
    // An empty record path is reported only when the reader did not fail.
    if (answer.failure.empty() && !answer.emptyPath.empty())
        err << "no records at " << answer.emptyPath << "\n";
    if (!answer.note.empty()) err << "note: " << answer.note << "\n";
    std::vector<RowCells> cut = std::move(answer.rows);
    for (RowCells& cells : cut) {
        // Padding to the caption count makes every column index exist; a longer row keeps its
        // extra cells.
        cells.resize(std::max(cells.size(), captions.size()));
        std::vector<std::string>& row = rows.emplace_back();
        // Rows keep an indexer's key in its links; no output shows it.
        for (const std::string& cell : cells) row.push_back(outputCell(cell));
        // The first cell is set to the row's number from 1, counted before shaping, so numbers
        // keep their rows after ordering or filtering.
        row[0] = std::to_string(rows.size());
    }
    // The tab's own columns, then those after them that the definition fills.
    std::vector<int> shown;
    const std::vector<int> filled = source.filledColumns();
    for (int column = 0; column < static_cast<int>(captions.size()); ++column) {
        // With fixedColumns 5 and filled columns {6}, columns 0 to 4 and 6 are shown, and column 5
        // is left out.
        if (column < tab->fixedColumns ||
            std::find(filled.begin(), filled.end(), column) != filled.end())
            shown.push_back(column);
    }
    const std::vector<std::size_t> order = shapedRows(rows, shaping);
    writeRows(out, format, captions, shown, rows, order);
    const auto number = order.size();
    err << "rows: " << number;
    // When shaping dropped rows the count reads, for example, "rows: 3 of 10".
    if (static_cast<std::size_t>(number) != rows.size()) err << " of " << rows.size();
    err << "\n";
    return 0;
}

}  // namespace

std::string sourcesCommandUsage() {
    return "  orvanix-cli sources\n"
           "      One line per source: id, tab, name, hosts, file, ok or what is wrong.\n"
           "      Definition files (*.yaml) are read from sources/ beside the program, the\n"
           "      user's sources/ folder and the folder ORVANIX_SOURCES names, after the\n"
           "      built-in ones; a file with a built-in id replaces that source.\n"
           "  orvanix-cli sources check FILE...\n"
           "      Checks definition files; exit status 1 when one has a problem.\n"
           "  orvanix-cli sources try FILE --page SAVED.html [--keyword K] [--label L] [--format "
           "tsv|json]\n"
           "      [--filter WORDS] [--order COLUMN[:desc]] [--unique]\n"
           "      Cuts a saved result page with a definition and prints the rows the search\n"
           "      would list; the addresses it would ask for (at the tab's first count)\n"
           "      go to standard error. Nothing is fetched. --label is the netdisk tab's\n"
           "      site. --filter, --order and --unique shape the rows as in a search.\n";
}

int runSourcesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return listSources(out);
    // `rest` drops the subcommand word, so each handler sees only its own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "check") return checkFiles(rest, out, err);
    if (args[0] == "try") {
        const int status = tryFile(rest, out, err);
        // Only a status of 2, a wrong command line, adds the usage; an unreadable page or
        // definition gives 1 without it.
        if (status == 2) err << "usage:\n" << sourcesCommandUsage();
        return status;
    }
    err << "orvanix-cli: unknown sources command \"" << args[0] << "\"\nusage:\n"
        << sourcesCommandUsage();
    return 2;
}

}  // namespace orvanix
