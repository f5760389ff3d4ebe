#include "sources/record_rules.h"

#include <algorithm>
#include <optional>

#include "web/code_page.h"
#include "web/escape_decoding.h"
#include "web/text_cut.h"
#include "web/url_coding.h"

namespace orvanix {

std::vector<std::string> markerRecords(std::string_view page, const RecordRule& rule, bool* cut) {
    std::vector<std::string> records = allTextsBetween(page, rule.left, rule.right, rule.encoding);
    const bool more = rule.maxRecords > 0 && records.size() > rule.maxRecords;
    if (more) records.resize(rule.maxRecords);
    if (cut != nullptr) *cut = more;
    return records;
}

RowCells markerRow(std::string_view record, const RecordRule& rule, std::string_view label) {
    const std::span<const FieldRule> fields = rule.fields;
    const TextEncoding page = rule.encoding;
    int columns = 1;
    for (const FieldRule& field : fields) columns = std::max(columns, field.column + 1);
    RowCells cells(static_cast<std::size_t>(columns));
    // The decoded forms are made on first use, once per record. The percent
    // decoding stays in the page's bytes; the escape decoding gives the program's text.
    std::optional<std::string> percentDecoded;
    std::optional<std::string> escapeDecoded;
    for (const FieldRule& field : fields) {
        std::string& cell = cells[static_cast<std::size_t>(field.column)];
        std::string_view source = record;
        switch (field.from) {
            case CutFrom::label:
                cell = label;
                continue;
            case CutFrom::nothing:
                cell = applySteps({}, field.steps, cells, page);
                continue;
            case CutFrom::percentDecoded:
                if (!percentDecoded) percentDecoded = percentDecodedBytes(record);
                source = *percentDecoded;
                break;
            case CutFrom::escapeDecoded:
                if (!escapeDecoded) escapeDecoded = escapeDecoding(pageBytesToText(record, page));
                source = *escapeDecoded;
                break;
            case CutFrom::record:
                break;
        }
        if (field.from == CutFrom::escapeDecoded) {
            cell = textBetween(source, field.left, field.right);
        } else {
            cell = pageBytesToText(textBetween(source, field.left, field.right, page), page);
        }
        if (field.finish) cell = field.finish(std::move(cell));
        if (!field.steps.empty()) cell = applySteps(std::move(cell), field.steps, cells, page);
    }
    return cells;
}

}  // namespace orvanix
