#pragma once

// How a definition reads an answer that is data rather than a page to cut with
// markers: JSON by paths, XML by XPath, or HTML by XPath.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sources/cell_steps.h"

namespace orvanix {

enum class AnswerKind { json, xml, html };

struct XmlStreamPlan;

// A JSON path: member names and array indexes, "data.list[0].url".
using JsonStep = std::variant<std::string, std::size_t>;
using JsonPath = std::vector<JsonStep>;

// A field of a record as the definition names it: a JSON path or an XPath
// expression relative to the record (compiled anew for each answer).
struct FieldPath {
    std::string text;
    JsonPath json;  // for JSON answers
};

// Text with fields in braces, "{url}?pwd={password}".
struct FieldTemplate {
    struct Part {
        std::string literal;
        std::optional<FieldPath> field;
    };
    std::vector<Part> parts;
};

// What is done to a field's value before the text steps (all on UTF-8 text).
struct FieldStep {
    enum class Kind {
        sizeFromBytes,       // "1610612736" -> "1.5 GB"
        sizeFromText,        // "1.5 GiB" -> "1.5 GB"
        wholeNumber,         // "12" stays, "-1" or "n/a" -> ""
        date,                // RFC 822, ISO 8601 or Unix seconds -> local "2023-06-10"
        magnetFromInfohash,  // a bare info hash -> its magnet link (`name`: its dn)
        fillTemplate,        // the value becomes `text` (or `whenEmpty`) over the record
        firstOf,             // the value becomes the first field that is not empty
    };
    Kind kind = Kind::sizeFromBytes;
    std::string format = "%Y-%m-%d";  // date: strftime's
    FieldTemplate text;
    std::optional<FieldTemplate> whenEmpty;
    // fillTemplate: `whenEmpty` also when this field holds this text.
    std::optional<FieldPath> unlessField;
    std::string unlessText;
    std::vector<FieldPath> fields;  // firstOf
    std::optional<FieldPath> name;  // magnetFromInfohash: the field its dn comes from
};

struct StructuredColumn {
    int column = 0;
    bool label = false;  // the cell is the page request's label
    std::optional<FieldPath> field;
    std::vector<FieldStep> fieldSteps;
    std::vector<CellStep> textSteps;  // after the field steps, on the cell's text
};

// Where an answer states that it refused: a JSON code (not 0) with its message,
// or the text an XPath finds (a Torznab "<error description>").
struct RefusalRule {
    std::optional<FieldPath> code;
    std::optional<FieldPath> message;
};

struct StructuredSource {
    AnswerKind kind = AnswerKind::json;
    std::vector<FieldPath> records;  // each in turn
    bool htmlIsUtf8 = true;          // an HTML page's encoding
    std::size_t maxRecords = 0;
    bool maxIsDefault = false;  // a user's definition without `max:` (see RecordRule)
    RefusalRule refusal;
    std::vector<StructuredColumn> columns;
    // An XML answer's records and fields as a streaming parser follows them, when
    // every path is of the simple forms (set when the definition is read); without
    // it the answer is read through a tree and XPath.
    std::shared_ptr<const XmlStreamPlan> xmlStream;
};

// One answer's rows, or why it gave none.
struct AnswerRows {
    std::vector<std::vector<std::string>> rows;  // cells in the program's text
    std::string failure;                         // UTF-8; empty: none
    std::string emptyPath;  // the record path that found nothing, when none found any
    std::string note;       // UTF-8: what the health line adds, as a page cut short
};

}  // namespace orvanix
