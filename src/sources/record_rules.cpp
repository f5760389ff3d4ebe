#include "sources/record_rules.h"

#include <algorithm>
#include <optional>

#include "web/code_page.h"
#include "web/escape_decoding.h"
#include "web/text_cut.h"
#include "web/url_coding.h"

namespace orvanix {

namespace {

// Where a field's first percent_decode step is, when it must see the cut's own
// bytes: on a GBK page, raw UTF-8 around the escapes (an address written out as the
// browser shows it) is UTF-8 together with them, which reading the cut as GBK first
// would have turned into other characters.
std::optional<std::size_t> rawPercentDecodeStep(const FieldRule& field, TextEncoding page) {
    if (page != TextEncoding::gb18030 || field.finish != nullptr) return std::nullopt;
    for (std::size_t i = 0; i < field.steps.size(); ++i) {
        if (field.steps[i].kind == StepKind::percentDecode) return i;
    }
    return std::nullopt;
}

// Steps whose texts are written as the page's bytes are.
std::vector<CellStep> inPageEncoding(std::span<const CellStep> steps, TextEncoding page) {
    std::vector<CellStep> converted(steps.begin(), steps.end());
    for (CellStep& step : converted) {
        step.text = textInPageEncoding(step.text, page);
        step.then = textInPageEncoding(step.then, page);
        step.otherwise = textInPageEncoding(step.otherwise, page);
    }
    return converted;
}

}  // namespace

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
            std::string cut = textBetween(source, field.left, field.right, page);
            if (const auto decodeAt = rawPercentDecodeStep(field, page)) {
                // The steps before it run on the page's bytes, with their texts
                // in the page's encoding, so that the escapes are decoded with
                // the raw bytes around them.
                const std::span<const CellStep> steps = field.steps;
                cut = applySteps(std::move(cut), inPageEncoding(steps.first(*decodeAt), page),
                                 cells, page);
                cell = percentDecodingPageBytes(cut, page);
                cell = applySteps(std::move(cell), steps.subspan(*decodeAt + 1), cells, page);
                continue;
            }
            cell = pageBytesToText(cut, page);
        }
        if (field.finish) cell = field.finish(std::move(cell));
        if (!field.steps.empty()) cell = applySteps(std::move(cell), field.steps, cells, page);
    }
    return cells;
}

}  // namespace orvanix
