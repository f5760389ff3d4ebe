/*
 * Maps tab names to and from SourceTab, and builds the marker tables a definition is read with at
 * search time. finish() rebuilds fields, records and reader from the columns and record settings,
 * so it runs after they are filled. The FieldRules view the columns' marker strings and the
 * RecordRule spans the fields vector, so neither may change afterwards without calling finish()
 * again.
 */
#include "sources/source_definition.h"

#include <algorithm>
#include <array>
#include <utility>

#include "web/url_coding.h"

namespace orvanix {

namespace {

// The names as definition files write them. Both lookups below are exact, case-sensitive scans; a
// tab not listed gives an empty name.
constexpr std::array<std::pair<std::string_view, SourceTab>, 4> kTabs{{
    {"netdisk", SourceTab::netdisk},
    {"magnet", SourceTab::magnet},
    {"share", SourceTab::share},
    {"goods", SourceTab::goods},
}};

}  // namespace

std::string_view sourceTabName(SourceTab tab) {
    for (const auto& [name, value] : kTabs) {
        if (value == tab) return name;
    }
    return {};
}

std::optional<SourceTab> sourceTabNamed(std::string_view name) {
    for (const auto& [text, value] : kTabs) {
        if (text == name) return value;
    }
    return std::nullopt;
}

// Each marker column becomes a FieldRule with no finish function, so its cut is only shaped by its
// steps. maxRecords 0 keeps every record. A page that is not UTF-8 is read as GB18030.
void SourceDefinition::finish() {
    fields.clear();
    fields.reserve(columns.size());
    for (const ColumnDefinition& column : columns) {
        FieldRule rule{column.column, column.left, column.right, nullptr, column.from};
        rule.steps = column.steps;
        fields.push_back(rule);
    }
    records = RecordRule{recordLeft,   recordRight,
                         fields,       static_cast<std::size_t>(maxRecords),
                         maxIsDefault, pageIsUtf8 ? TextEncoding::utf8 : TextEncoding::gb18030};
    reader = answerReaderFor(*this);
}

// The keyword's coding picks the bytes that get percent-encoded, UTF-8 or GB18030.
std::string SourceDefinition::encodedKeyword(std::string_view text) const {
    return urlEncoding(text,
                       keyword == KeywordCoding::utf8 ? TextEncoding::utf8 : TextEncoding::gb18030);
}

// Example: marker columns 3 and 1 with structured columns 3 and 5 give {1, 3, 5}, because sorting
// then unique drops the repeated 3.
std::vector<int> SourceDefinition::filledColumns() const {
    std::vector<int> filled;
    for (const ColumnDefinition& column : columns) filled.push_back(column.column);
    if (structured) {
        for (const StructuredColumn& column : structured->columns) filled.push_back(column.column);
    }
    std::sort(filled.begin(), filled.end());
    filled.erase(std::unique(filled.begin(), filled.end()), filled.end());
    return filled;
}

}  // namespace orvanix
