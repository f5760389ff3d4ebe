// Records and fields of a JSON answer.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "sources/answer_rows.h"
#include "sources/json_text_repair.h"

namespace orvanix {

namespace {

using Json = nlohmann::json;

// The library's own tree builder, refusing nesting deeper than kMaxJsonDepth and
// keeping where the text stopped being JSON.
class LimitedBuilder {
public:
    // With false as its second argument, the DOM builder does not throw; it reports failure
    // through return values, and parse_error keeps the position.
    explicit LimitedBuilder(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return dom_.number_float(value, text);
    }
    bool string(std::string& value) { return dom_.string(value); }
    bool binary(Json::binary_t& value) { return dom_.binary(value); }
    // The depth rises before the library opens the container. When deeper() refuses, the parse
    // stops there, so the lost decrement never matters.
    bool start_object(std::size_t size) { return deeper() && dom_.start_object(size); }
    bool key(std::string& value) { return dom_.key(value); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t size) { return deeper() && dom_.start_array(size); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception&) {
        // Returning false ends the parse. Only the byte position is kept, to be turned into a line
        // number later.
        failedAt_ = position;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::optional<std::size_t> failedAt() const { return failedAt_; }

private:
    // Objects and arrays count together: the (kMaxJsonDepth+1)th nested opening sets tooDeep_ and
    // stops the parse.
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::optional<std::size_t> failedAt_;
};

// Name steps need an object that holds the key, and index steps need an array long enough. Any
// mismatch gives nullptr. For ["data", 0, "title"] on {"data":[{"title":"x"}]} the result is "x".
// An empty path gives root.
const Json* valueAt(const Json& root, const JsonPath& path) {
    const Json* at = &root;
    for (const JsonStep& step : path) {
        if (const auto* name = std::get_if<std::string>(&step)) {
            if (!at->is_object()) return nullptr;
            const auto found = at->find(*name);
            if (found == at->end()) return nullptr;
            at = &*found;
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (!at->is_array() || index >= at->size()) return nullptr;
            at = &(*at)[index];
        }
    }
    return at;
}

// A value as a cell's text: strings as they are, numbers and truth values written
// out; objects, arrays and null are empty.
std::string textOf(const Json* value) {
    if (value == nullptr) return {};
    if (value->is_string()) return value->get_ref<const std::string&>();
    // dump writes 12 as "12" and true as "true". Floats follow the library's own formatting.
    if (value->is_number() || value->is_boolean()) return value->dump();
    return {};
}

class JsonRecord : public RecordFields {
public:
    explicit JsonRecord(const Json& record) : record_(record) {}
    std::string field(const FieldPath& path) const override {
        return textOf(valueAt(record_, path.json));
    }

private:
    // This is only a reference, so a record must not outlive the tree it came from. Each record
    // here lives only for one rowFromRecord call.
    const Json& record_;
};

std::string lineOf(std::string_view answer, std::size_t position) {
    const std::size_t end = std::min(position, answer.size());
    const auto lines = std::count(answer.begin(), answer.begin() + static_cast<long>(end), '\n');
    // The parser counts the byte it stopped at; a break there still ends the line before.
    const bool atBreak = end > 0 && answer[end - 1] == '\n';
    // For "a\nb", position 2 follows the break: one break counted, atBreak set, so line "1".
    // Position 3 gives line "2". Positions past the end are clamped.
    return std::to_string(lines + (atBreak ? 0 : 1));
}

}  // namespace

AnswerRows readJsonAnswer(const StructuredSource& source, std::string_view answer,
                          std::string_view label) {
    AnswerRows read;
    // The parser refuses a whole answer over one broken character; such characters
    // become U+FFFD first (a well-formed answer is only scanned, not copied).
    const std::optional<std::string> repaired = repairedJsonText(answer);
    // `repaired` stays in scope for the rest of the function, so the view into it stays valid.
    if (repaired) answer = *repaired;
    Json root;
    LimitedBuilder builder(root);
    Json::sax_parse(answer.begin(), answer.end(), &builder, nlohmann::detail::input_format_t::json,
                    true);
    // This is checked before failedAt because the parse stops through deeper() returning false,
    // not through parse_error.
    if (builder.tooDeep()) {
        read.failure = "JSON 嵌套过深";
        return read;
    }
    if (builder.failedAt()) {
        read.failure = "JSON 无效：第 " + lineOf(answer, *builder.failedAt()) + " 行";
        return read;
    }
    if (source.refusal.code) {
        const std::string code = textOf(valueAt(root, source.refusal.code->json));
        // A code of "0" or an empty code is not a refusal. For {"code":403} with no message, the
        // failure reads "code 403".
        if (!code.empty() && code != "0") {
            std::string message =
                source.refusal.message ? textOf(valueAt(root, source.refusal.message->json)) : "";
            read.failure = message.empty() ? "code " + code : std::move(message);
            return read;
        }
    }
    bool found = false;
    for (const FieldPath& path : source.records) {
        const Json* records = valueAt(root, path.json);
        if (records == nullptr || !records->is_array()) continue;
        // `found` becomes true only for a non-empty array. Empty arrays and missing paths leave
        // emptyPath to be reported.
        found = found || !records->empty();
        for (const Json& record : *records) {
            // A maxRecords of 0 means no cap. The cap counts rows across every path, and break
            // leaves only this path, so later paths stop at their first record.
            if (source.maxRecords > 0 && read.rows.size() >= source.maxRecords) {
                if (source.maxIsDefault) read.note = recordsCutNote(read.rows.size());
                break;
            }
            read.rows.push_back(rowFromRecord(source, JsonRecord(record), label));
        }
    }
    if (!found && !source.records.empty()) read.emptyPath = source.records.front().text;
    return read;
}

}  // namespace orvanix
