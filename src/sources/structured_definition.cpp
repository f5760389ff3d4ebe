// The keys of a definition that reads JSON, XML or HTML by path.
#include <algorithm>
#include <charconv>

#include "sources/definition_reader.h"
#include "sources/xml_stream_plan.h"
#include "sources/xpath_check.h"

namespace orvanix {

namespace {

// Lists of the keys each map of a structured definition may hold, handed to knownKeys to check
// that map against.
constexpr std::string_view kStructuredRecordKeys[] = {"json", "xml", "xpath", "max", "failure"};
constexpr std::string_view kFailureKeys[] = {"code", "message"};
constexpr std::string_view kStructuredColumnKeys[] = {"column", "from", "field", "steps"};
constexpr std::string_view kTemplateKeys[] = {"text", "when_empty", "unless"};
constexpr std::string_view kUnlessKeys[] = {"field", "contains"};
constexpr std::string_view kMagnetKeys[] = {"name"};
// Field steps that take no argument, each mapped straight to its kind; fieldStep refuses any of
// these names when it is given an argument.
constexpr std::pair<std::string_view, FieldStep::Kind> kPlainFieldSteps[] = {
    {"size_from_bytes", FieldStep::Kind::sizeFromBytes},
    {"size_from_text", FieldStep::Kind::sizeFromText},
    {"whole_number", FieldStep::Kind::wholeNumber},
};

// Only the three path delimiters end a name, so a name may hold spaces, dashes or bytes beyond
// ASCII.
bool isNameByte(char c) {
    return c != '.' && c != '[' && c != ']';
}

// "data.list[0].url"; on a problem, its reason and byte offset.
std::optional<JsonPath> parseJsonPath(std::string_view text, std::string& error, std::size_t& at) {
    // The loop takes one step at a time, a name or a bracketed index. After each step it needs a
    // ".", a "[" or the end of the text.
    JsonPath path;
    std::size_t i = 0;
    while (i < text.size()) {
        // An index is the digits up to the next "]". For "links[0]" at i=5, close is 7 and the
        // digits are "0", so the index is 0. When there is no "]", last is set to first so
        // from_chars sees an empty range. The offset reported is that of the "[".
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i);
            std::size_t index = 0;
            const char* first = text.data() + i + 1;
            const char* last = close == std::string_view::npos ? first : text.data() + close;
            // from_chars takes no sign, so "[-1]" and "[+1]" fail. An index too large for size_t
            // gives result_out_of_range and is refused as well.
            const auto [end, failed] = std::from_chars(first, last, index);
            if (close == std::string_view::npos || first == last || failed != std::errc() ||
                end != last) {
                error = "an index is a number in brackets, as in \"links[0]\"";
                at = i;
                return std::nullopt;
            }
            path.emplace_back(index);
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < text.size() && isNameByte(text[end])) ++end;
            // An empty name comes from a leading ".", a doubled ".", or a "]" with no "[" before
            // it. For "a..b" the name "a" ends at 1, i moves to 2, and the empty name is reported
            // at offset 2.
            if (end == i) {
                error = "an empty name in the path";
                at = i;
                return std::nullopt;
            }
            path.emplace_back(std::string(text.substr(i, end - i)));
            i = end;
        }
        // A "." must lead to another step, while "[" may follow a step directly, as in
        // "list[0][1]". Anything else can only follow an index or be a stray "]", as in "a[0]b" or
        // "a]".
        if (i < text.size() && text[i] == '.') {
            if (++i == text.size()) {
                error = "a path cannot end with \".\"";
                // The offset points at the trailing "." itself, not past it.
                at = i - 1;
                return std::nullopt;
            }
        } else if (i < text.size() && text[i] != '[') {
            error = "unexpected " + quoted(text.substr(i, 1)) + " in the path";
            at = i;
            return std::nullopt;
        }
    }
    // An empty text would give an empty path, but both callers refuse empty text before they get
    // here.
    return path;
}

}  // namespace

// Moves the node's mark onto the byte at offset within its scalar, so a problem is shown at its
// exact column. A scalar spanning lines keeps the node's own mark. yaml-cpp tags a quoted scalar
// "!", and its opening quote puts the text one column after the mark. So for a quote at column 6
// and offset 7, the column becomes 14.
YAML::Mark DefinitionReader::markAt(const YAML::Node& node, std::size_t offset) const {
    YAML::Mark mark = node.Mark();
    // A plain or quoted scalar on one line: point at the byte itself.
    if (node.IsScalar() && node.Scalar().find('\n') == std::string::npos) {
        mark.column += static_cast<int>(offset) + (node.Tag() == "!" ? 1 : 0);
    }
    return mark;
}

// Reads one path, of a record or of a field. An XPath is only checked by xpathProblem and kept as
// text. A JSON path is also split into steps in json. Either way a failure is reported at the
// offending byte through markAt.
std::optional<FieldPath> DefinitionReader::fieldPath(const YAML::Node& node, AnswerKind kind) {
    if (!node.IsScalar() || node.Scalar().empty()) {
        fail(node.Mark(), kind == AnswerKind::json
                              ? "a JSON path must be a text such as \"data.list\""
                              : "an XPath must be a text such as \"channel/item\"");
        return std::nullopt;
    }
    // For XML and HTML answers json stays empty; only text is used.
    FieldPath path{node.Scalar(), {}};
    if (kind != AnswerKind::json) {
        if (const auto problem = xpathProblem(path.text)) {
            fail(markAt(node, problem->at), problem->reason);
            return std::nullopt;
        }
        return path;
    }
    std::string error;
    std::size_t at = 0;
    std::optional<JsonPath> parsed = parseJsonPath(path.text, error, at);
    if (!parsed) {
        fail(markAt(node, at), "bad JSON path " + quoted(path.text) + ": " + error);
        return std::nullopt;
    }
    path.json = std::move(*parsed);
    return path;
}

// Splits a template into parts, each a literal followed by an optional field.
// "{url}?pwd={password}" gives {"", url} and {"?pwd=", password}. Nothing trails it, so no
// field-less last part is added.
std::optional<FieldTemplate> DefinitionReader::fieldTemplate(const YAML::Node& node,
                                                             AnswerKind kind) {
    if (!node.IsScalar()) {
        fail(node.Mark(), "a template must be a text such as \"{url}?pwd={password}\"");
        return std::nullopt;
    }
    const std::string& text = node.Scalar();
    FieldTemplate parsed;
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // There is no escape for "{". A "}" outside braces is kept as literal text.
        if (text[i] != '{') {
            literal.push_back(text[i]);
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        // Covers both an unclosed "{" and an empty "{}".
        if (close == std::string::npos || close == i + 1) {
            fail(markAt(node, i), "a \"{\" needs a field name and its \"}\"");
            return std::nullopt;
        }
        FieldPath path{text.substr(i + 1, close - i - 1), {}};
        std::string error;
        std::size_t at = 0;
        if (kind == AnswerKind::json) {
            std::optional<JsonPath> json = parseJsonPath(path.text, error, at);
            if (!json) {
                // i + 1 + at turns an offset within the field name into an offset within the whole
                // template.
                fail(markAt(node, i + 1 + at), "bad JSON path " + quoted(path.text) + ": " + error);
                return std::nullopt;
            }
            path.json = std::move(*json);
        } else if (const auto problem = xpathProblem(path.text)) {
            fail(markAt(node, i + 1 + problem->at), problem->reason);
            return std::nullopt;
        }
        parsed.parts.push_back({std::move(literal), std::move(path)});
        // The literal was moved from, so it is cleared to start the next part from a known empty
        // state.
        literal.clear();
        // The loop's ++i then steps past the "}".
        i = close;
    }
    // Text after the last field becomes a part without a field. An empty template yields no parts
    // at all.
    if (!literal.empty()) parsed.parts.push_back({std::move(literal), std::nullopt});
    return parsed;
}

// Builds a StructuredSource from the records map. The answer kind comes from whichever of json,
// xml or xpath is present, and "xpath" means HTML. Then it reads the record paths, the optional
// failure rule and max. The result is moved into source only after all of these succeed.
bool DefinitionReader::readStructuredRecords(const YAML::Node& records, SourceDefinition& source) {
    if (!knownKeys(records, kStructuredRecordKeys)) return false;
    StructuredSource structured;
    const char* key = nullptr;
    int kinds = 0;
    // Each key present is counted and the last one sets kind and key. More than one is refused
    // just below.
    for (const auto& [name, kind] :
         {std::pair{"json", AnswerKind::json}, std::pair{"xml", AnswerKind::xml},
          std::pair{"xpath", AnswerKind::html}}) {
        if (!records[name]) continue;
        ++kinds;
        key = name;
        structured.kind = kind;
    }
    if (kinds > 1) {
        fail(records.Mark(), "records come from one of \"json\", \"xml\" or \"xpath\"");
        return false;
    }
    const YAML::Node paths = records[key];
    // A non-empty list gives one record path per entry, kept in order. Anything else goes to
    // fieldPath as a single path, which refuses a non-scalar, so an empty list is an error.
    if (paths.IsSequence() && paths.size() > 0) {
        for (const YAML::Node& node : paths) {
            std::optional<FieldPath> path = fieldPath(node, structured.kind);
            if (!path) return false;
            structured.records.push_back(std::move(*path));
        }
    } else {
        std::optional<FieldPath> path = fieldPath(paths, structured.kind);
        if (!path) return false;
        structured.records.push_back(std::move(*path));
    }
    if (const YAML::Node failure = records["failure"]) {
        if (!isMap(failure, "\"failure\"") || !knownKeys(failure, kFailureKeys)) return false;
        if (!failure["message"]) {
            fail(failure.Mark(), "missing key \"message\"");
            return false;
        }
        if (failure["code"] && structured.kind != AnswerKind::json) {
            fail(failure["code"].Mark(),
                 "\"code\" is for JSON answers; an XPath \"message\" that finds text is the "
                 "failure");
            return false;
        }
        // Both parts are read with the answer's kind. The conditional picks which refusal member
        // the parsed path is moved into.
        for (const char* part : {"code", "message"}) {
            if (!failure[part]) continue;
            std::optional<FieldPath> path = fieldPath(failure[part], structured.kind);
            if (!path) return false;
            (std::string_view(part) == "code" ? structured.refusal.code
                                              : structured.refusal.message) = std::move(*path);
        }
    }
    // readMaxRecords writes max into source first. Its result is then copied, so source and
    // structured agree.
    if (!readMaxRecords(records, source)) return false;
    structured.maxRecords = static_cast<std::size_t>(source.maxRecords);
    structured.maxIsDefault = source.maxIsDefault;
    structured.htmlIsUtf8 = source.pageIsUtf8;
    // readStructuredColumns dereferences source.structured, so it needs this call to have returned
    // true first.
    source.structured = std::move(structured);
    return true;
}

// Reads one entry of "steps", either a bare name or a map with a single key holding its argument.
// isFieldStep becomes false only for a name that is none of the field steps, so the caller can try
// it as a text step. While it stays true, an empty result means the step was refused.
std::optional<FieldStep> DefinitionReader::fieldStep(const YAML::Node& node, AnswerKind kind,
                                                     bool& isFieldStep) {
    isFieldStep = true;
    std::string name;
    YAML::Node argument;
    bool hasArgument = false;
    // A map with several keys, or with a key that is not a scalar, leaves name empty. It then
    // matches nothing here and goes to the text steps.
    if (node.IsScalar()) {
        name = node.Scalar();
    } else if (node.IsMap() && node.size() == 1 && node.begin()->first.IsScalar()) {
        name = node.begin()->first.Scalar();
        argument = node.begin()->second;
        hasArgument = true;
    }
    FieldStep step;
    for (const auto& [known, plainKind] : kPlainFieldSteps) {
        if (known != name) continue;
        if (hasArgument) {
            fail(node.Mark(), "step " + quoted(name) + " takes no argument");
            return std::nullopt;
        }
        step.kind = plainKind;
        return step;
    }
    // Without an argument the link is built with no name field. With one, the argument must be a
    // map that gives "name".
    if (name == "magnet_from_infohash") {
        step.kind = FieldStep::Kind::magnetFromInfohash;
        if (!hasArgument) return step;
        if (!isMap(argument, "\"magnet_from_infohash\"") || !knownKeys(argument, kMagnetKeys))
            return std::nullopt;
        if (!argument["name"]) {
            fail(argument.Mark(), "missing key \"name\" (the field the link's dn comes from)");
            return std::nullopt;
        }
        step.name = fieldPath(argument["name"], kind);
        if (!step.name) return std::nullopt;
        return step;
    }
    // Without an argument the format stays "%Y-%m-%d". An argument must hold at least one "%".
    if (name == "date") {
        step.kind = FieldStep::Kind::date;
        if (!hasArgument) return step;
        if (!argument.IsScalar() || argument.Scalar().empty() ||
            argument.Scalar().find('%') == std::string::npos) {
            fail(argument.Mark(), "step \"date\" takes a format such as \"%Y-%m-%d %H:%M\"");
            return std::nullopt;
        }
        step.format = argument.Scalar();
        return step;
    }
    // The failure points at the argument when there is one, else at the step itself.
    if (name == "first_of") {
        step.kind = FieldStep::Kind::firstOf;
        if (!hasArgument || !argument.IsSequence() || argument.size() == 0) {
            fail(hasArgument ? argument.Mark() : node.Mark(),
                 "step \"first_of\" takes a list of fields, as in [magneturl, link]");
            return std::nullopt;
        }
        for (const YAML::Node& field : argument) {
            std::optional<FieldPath> path = fieldPath(field, kind);
            if (!path) return std::nullopt;
            step.fields.push_back(std::move(*path));
        }
        return step;
    }
    // The argument is either the template text itself, or a map with "text" and optional
    // "when_empty" and "unless".
    if (name == "template") {
        step.kind = FieldStep::Kind::fillTemplate;
        if (!hasArgument) {
            fail(node.Mark(), "step \"template\" needs a text such as \"{url}?pwd={password}\"");
            return std::nullopt;
        }
        // In yaml-cpp, assigning one defined node to another writes into the target, which here
        // would alter argument. reset instead makes text refer to the "text" node.
        YAML::Node text = argument;
        if (argument.IsMap()) {
            if (!knownKeys(argument, kTemplateKeys)) return std::nullopt;
            if (!argument["text"]) {
                fail(argument.Mark(), "missing key \"text\"");
                return std::nullopt;
            }
            text.reset(argument["text"]);
            if (const YAML::Node whenEmpty = argument["when_empty"]) {
                step.whenEmpty = fieldTemplate(whenEmpty, kind);
                if (!step.whenEmpty) return std::nullopt;
            }
            if (const YAML::Node unless = argument["unless"]) {
                if (!isMap(unless, "\"unless\"") || !knownKeys(unless, kUnlessKeys))
                    return std::nullopt;
                if (!unless["field"] || !unless["contains"]) {
                    fail(unless.Mark(), "\"unless\" needs \"field\" and \"contains\"");
                    return std::nullopt;
                }
                // The field and the "contains" text are both read before either is checked, then
                // both must have come through.
                step.unlessField = fieldPath(unless["field"], kind);
                const std::optional<std::string> contains = this->text(unless, "contains", true);
                if (!step.unlessField || !contains) return std::nullopt;
                step.unlessText = *contains;
            }
        }
        // In both forms the main template is parsed last, after its options.
        std::optional<FieldTemplate> parsed = fieldTemplate(text, kind);
        if (!parsed) return std::nullopt;
        step.text = std::move(*parsed);
        return step;
    }
    // An unknown name is no error here; the caller hands it to readStep.
    isFieldStep = false;
    return std::nullopt;
}

// Reads each column map of a structured source: its index, "from", "field" and "steps". Columns
// are appended in the order given. The XML streaming plan is worked out only once every column has
// been read.
bool DefinitionReader::readStructuredColumns(const YAML::Node& columns, SourceDefinition& source) {
    StructuredSource& structured = *source.structured;
    for (const YAML::Node& node : columns) {
        if (!isMap(node, "a column") || !knownKeys(node, kStructuredColumnKeys)) return false;
        if (!node["column"]) {
            fail(node.Mark(), "missing key \"column\"");
            return false;
        }
        StructuredColumn column;
        const std::optional<int> index = columnIndex(node["column"], source.tab);
        // "from" is read only when the index succeeded, so one error is reported at a time.
        const std::optional<std::string> from = index ? text(node, "from", false) : std::nullopt;
        if (!index || !from) return false;
        column.column = *index;
        // Only an empty "from" or "label" is accepted here.
        if (!from->empty() && *from != "label") {
            fail(node["from"].Mark(),
                 "a column of a " +
                     std::string(structured.kind == AnswerKind::json ? "JSON" : "markup") +
                     " answer takes \"field\", or \"from: label\"");
            return false;
        }
        column.label = *from == "label";
        if (const YAML::Node field = node["field"]) {
            column.field = fieldPath(field, structured.kind);
            if (!column.field) return false;
        }
        if (const YAML::Node steps = node["steps"]) {
            if (!steps.IsSequence()) {
                fail(steps.Mark(), "\"steps\" must be a list of steps");
                return false;
            }
            for (const YAML::Node& stepNode : steps) {
                bool isFieldStep = false;
                std::optional<FieldStep> step = fieldStep(stepNode, structured.kind, isFieldStep);
                // Field steps must all precede text steps. In [date, T, whole_number], where T is
                // a text step, whole_number is refused because textSteps is no longer empty.
                if (isFieldStep) {
                    if (!step) return false;
                    if (!column.textSteps.empty()) {
                        fail(stepNode.Mark(),
                             "steps on fields (size_from_bytes, size_from_text, "
                             "whole_number, date, template, first_of, "
                             "magnet_from_infohash) come before the others");
                        return false;
                    }
                    column.fieldSteps.push_back(std::move(*step));
                    continue;
                }
                // readStep reports its own failure when the entry is no text step either.
                std::optional<CellStep> textStep = readStep(stepNode);
                if (!textStep) return false;
                column.textSteps.push_back(std::move(*textStep));
            }
        }
        structured.columns.push_back(std::move(column));
    }
    // The plan covers record and field paths together, so it has to wait until all columns are in.
    structured.xmlStream = planXmlStream(structured);
    return true;
}

}  // namespace orvanix
