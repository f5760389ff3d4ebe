#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sources/structured_rules.h"

namespace orvanix {

// An answer this large or larger is not read (the fetch cuts a body at this size).
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024 * 1024;
// The records a user's definition lists from one page when its `records:` has no
// `max:`: a pair of markers that matches everywhere (`<` and `>`) would otherwise
// list hundreds of thousands of rows from one page.
inline constexpr int kDefaultMaxRecords = 5000;
// What the health line says of a page cut at that limit (UTF-8).
std::string recordsCutNote(std::size_t listed);

// JSON nested deeper than this is refused (no answer a search reads comes close).
inline constexpr int kMaxJsonDepth = 256;

// The fields of the record being read, as UTF-8 text (empty when missing).
class RecordFields {
public:
    virtual ~RecordFields() = default;
    virtual std::string field(const FieldPath& path) const = 0;
};

// One row's cells from one record: each column's field, its field steps, then,
// in the program's text, its text steps.
std::vector<std::string> rowFromRecord(const StructuredSource& source, const RecordFields& fields,
                                       std::string_view label);

// The rows of one answer, or the failure it states or why it could not be read.
AnswerRows readAnswer(const StructuredSource& source, std::string_view answer,
                      std::string_view label);

AnswerRows readJsonAnswer(const StructuredSource& source, std::string_view answer,
                          std::string_view label);
AnswerRows readMarkupAnswer(const StructuredSource& source, std::string_view answer,
                            std::string_view label);

}  // namespace orvanix
