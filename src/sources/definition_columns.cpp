// The columns of a definition and the steps of each.
#include <algorithm>
#include <charconv>

#include "sources/added_columns.h"
#include "sources/definition_reader.h"

namespace orvanix {

namespace {

// The keys a marker-cut column may have; knownKeys refuses any other key.
constexpr std::string_view kColumnKeys[] = {"column", "from", "left", "right", "steps"};
// The keys of the map that if_cell_contains takes as its argument.
constexpr std::string_view kConditionKeys[] = {"column", "text", "then", "else"};
// Steps written as a bare name; readStep refuses an argument for any of them.
constexpr std::pair<std::string_view, StepKind> kPlainSteps[] = {
    {"percent_decode", StepKind::percentDecode},   {"escape_decode", StepKind::escapeDecode},
    {"html_to_text", StepKind::htmlToText},        {"decode_entities", StepKind::decodeEntities},
    {"collapse_blanks", StepKind::collapseBlanks}, {"or_not_given", StepKind::orNotGiven},
};
// Steps that need an argument: a map for if_cell_contains, a text for each of the others.
constexpr std::pair<std::string_view, StepKind> kTextSteps[] = {
    {"prefix", StepKind::prefix},          {"suffix", StepKind::suffix},
    {"drop_suffix", StepKind::dropSuffix}, {"remove", StepKind::remove},
    {"constant", StepKind::constant},      {"if_cell_contains", StepKind::ifCellContains},
};
// Every step name, used only for the suggestion after an unknown step; a name missing here would
// never be suggested.
constexpr std::string_view kStepNames[] = {
    "percent_decode",  "escape_decode", "html_to_text", "decode_entities",
    "collapse_blanks", "or_not_given",  "prefix",       "suffix",
    "drop_suffix",     "remove",        "constant",     "if_cell_contains"};

// The values `from` may take. An absent or empty `from` keeps the default in ColumnDefinition.
constexpr std::pair<std::string_view, CutFrom> kFroms[] = {
    {"record", CutFrom::record},
    {"percent_decoded", CutFrom::percentDecoded},
    {"escape_decoded", CutFrom::escapeDecoded},
    {"label", CutFrom::label},
};

// The highest column a definition may fill.
constexpr int kMaxColumn = 63;

}  // namespace

// Captions of the tab's added columns are tried first, then a number from 1 to kMaxColumn. On the
// magnet tab "来源" gives 5 and "7" gives 7. "0", "64", "-3" and "12abc" get the range message, and
// "abc" gets the unknown-column message.
std::optional<int> DefinitionReader::columnIndex(const YAML::Node& node, SourceTab tab) {
    // A node that is not a scalar reads as empty text, which fails as a number and is not taken
    // for a caption, so it gets the range message.
    const std::string value = node.IsScalar() ? node.Scalar() : std::string();
    const std::span<const AddedColumn> added = addedColumns(tab);
    for (const AddedColumn& column : added) {
        if (column.caption == value) return column.column;
    }
    int index = 0;
    // from_chars accepts a leading minus but no plus and stops at the first non-digit, so `end`
    // shows whether the whole text was a number.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    const bool number =
        !value.empty() && error == std::errc() && end == value.data() + value.size();
    if (number && index >= 1 && index <= kMaxColumn) return index;
    // A text that is no number is taken for a caption.
    const bool caption = !value.empty() && error == std::errc::invalid_argument;
    if (!caption) {
        fail(node.Mark(),
             "\"column\" must be a whole number from 1 to " + std::to_string(kMaxColumn));
        return std::nullopt;
    }
    std::string known;
    // Lists the tab's captions, such as "来源", "做种", "下载数" for the magnet tab.
    for (const AddedColumn& column : added)
        known += (known.empty() ? "" : ", ") + quoted(column.caption);
    fail(node.Mark(), "unknown column " + quoted(value) +
                          (known.empty() ? "; the " + std::string(sourceTabName(tab)) +
                                               " tab's columns are given by number"
                                         : "; known: " + known + ", or a number"));
    return std::nullopt;
}

// Structured sources are handed off once the list is checked. For marker sources each entry
// becomes a ColumnDefinition, and the first bad entry stops the read with its problem already
// recorded by fail.
bool DefinitionReader::readColumns(const YAML::Node& root, SourceDefinition& source) {
    const YAML::Node columns = root["columns"];
    if (!columns) {
        fail(root.Mark(), "missing key \"columns\"");
        return false;
    }
    if (!columns.IsSequence() || columns.size() == 0) {
        fail(columns.Mark(), "\"columns\" must be a list of columns");
        return false;
    }
    // readRecords has already run, so `structured` is set here when the records used json, xml or
    // xpath.
    if (source.structured) return readStructuredColumns(columns, source);
    for (const YAML::Node& node : columns) {
        if (!isMap(node, "a column") || !knownKeys(node, kColumnKeys)) return false;
        ColumnDefinition column;
        if (!node["column"]) {
            fail(node.Mark(), "missing key \"column\"");
            return false;
        }
        const std::optional<int> index = columnIndex(node["column"], source.tab);
        // `from` is read only when the index was good, so a column reports a single problem. When
        // absent it comes back as empty text.
        const std::optional<std::string> from = index ? text(node, "from", false) : std::nullopt;
        if (!index || !from) return false;
        column.column = *index;
        if (!from->empty()) {
            const auto found =
                std::find_if(std::begin(kFroms), std::end(kFroms),
                             [&](const auto& entry) { return entry.first == *from; });
            if (found == std::end(kFroms)) {
                fail(node["from"].Mark(),
                     "unknown \"from\" " + quoted(*from) +
                         "; use record, percent_decoded, escape_decoded or label");
                return false;
            }
            column.from = found->second;
        }
        const bool hasLeft = static_cast<bool>(node["left"]);
        const bool hasRight = static_cast<bool>(node["right"]);
        // Markers are ignored on a label column. Any other column needs both markers or neither,
        // and with neither it cuts nothing.
        if (column.from != CutFrom::label) {
            if (hasLeft != hasRight) {
                fail(node.Mark(),
                     std::string("a column with markers needs both \"left\" and \"right\""));
                return false;
            }
            if (!hasLeft) column.from = CutFrom::nothing;
        }
        // Markers are matched against the page's own bytes (or its percent
        // decoding), or against the program's text once escapes are decoded.
        const bool utf8 = source.pageIsUtf8 || (column.from != CutFrom::record &&
                                                column.from != CutFrom::percentDecoded);
        for (const char* key : {"left", "right"}) {
            // Skips markers that are absent, and markers written on a label column.
            if (!node[key] || column.from == CutFrom::label) continue;
            const std::optional<std::string> marker = text(node, key, true);
            if (!marker) return false;
            // An empty marker is refused here, before it can reach the cutting code.
            if (marker->empty()) {
                fail(node[key].Mark(), std::string("empty marker \"") + key + "\"");
                return false;
            }
            const auto bytes = inEncoding(node[key], *marker, utf8, "the marker");
            if (!bytes) return false;
            (std::string_view(key) == "left" ? column.left : column.right) = *bytes;
        }
        // Steps are optional. When present they must form a list and are kept in the order
        // written.
        if (const YAML::Node steps = node["steps"]) {
            if (!steps.IsSequence()) {
                fail(steps.Mark(), "\"steps\" must be a list of steps");
                return false;
            }
            for (const YAML::Node& stepNode : steps) {
                std::optional<CellStep> step = readStep(stepNode);
                if (!step) return false;
                column.steps.push_back(std::move(*step));
            }
        }
        source.columns.push_back(std::move(column));
    }
    return true;
}

// A step is either a bare name or a map of one name to its argument. The plain table is searched
// first, then the text table, and a name in neither gets a suggestion.
std::optional<CellStep> DefinitionReader::readStep(const YAML::Node& node) {
    std::string name;
    YAML::Node argument;
    bool hasArgument = false;
    if (node.IsScalar()) {
        name = node.Scalar();
    } else if (node.IsMap() && node.size() == 1) {
        // A key that is not a scalar gives an empty name, which matches no step and ends in the
        // unknown-step message.
        name = node.begin()->first.IsScalar() ? node.begin()->first.Scalar() : std::string();
        argument = node.begin()->second;
        hasArgument = true;
    } else {
        fail(node.Mark(), "a step is a name, or a map of one name to its argument");
        return std::nullopt;
    }
    for (const auto& [known, kind] : kPlainSteps) {
        if (known != name) continue;
        if (hasArgument) {
            fail(node.Mark(), "step " + quoted(name) + " takes no argument");
            return std::nullopt;
        }
        return CellStep{kind, {}};
    }
    for (const auto& [known, kind] : kTextSteps) {
        if (known != name) continue;
        if (!hasArgument) {
            fail(node.Mark(), "step " + quoted(name) + " needs an argument");
            return std::nullopt;
        }
        CellStep step{kind, {}};
        if (kind == StepKind::ifCellContains) {
            if (!isMap(argument, "\"if_cell_contains\"") || !knownKeys(argument, kConditionKeys))
                return std::nullopt;
            if (!argument["column"]) {
                fail(argument.Mark(), "missing key \"column\"");
                return std::nullopt;
            }
            // Absence was caught just above, so the fallback of 1 is never used; the column must
            // be from 1 to kMaxColumn.
            const std::optional<int> column = number(argument, "column", 1, kMaxColumn, 1);
            if (!column) return std::nullopt;
            step.column = *column;
            // Each text is read only when the one before succeeded. "text" and "then" are
            // required, while an absent "else" gives an empty cell.
            const auto condition = text(argument, "text", true);
            const auto then = condition ? text(argument, "then", true) : std::nullopt;
            const auto otherwise = then ? text(argument, "else", false) : std::nullopt;
            if (!otherwise) return std::nullopt;
            step.text = *condition;
            step.then = *then;
            step.otherwise = *otherwise;
            return step;
        }
        if (!argument.IsScalar()) {
            fail(argument.Mark(), "step " + quoted(name) + " takes a text");
            return std::nullopt;
        }
        // Only constant may take empty text, which blanks the cell; for the other steps empty text
        // would do nothing or match everywhere.
        if (argument.Scalar().empty() && kind != StepKind::constant) {
            fail(argument.Mark(), "step " + quoted(name) + " needs a text that is not empty");
            return std::nullopt;
        }
        step.text = argument.Scalar();
        return step;
    }
    fail(node.Mark(), "unknown step " + quoted(name) + " (did you mean " +
                          quoted(nearestName(name, kStepNames)) + "?)");
    return std::nullopt;
}

}  // namespace orvanix
