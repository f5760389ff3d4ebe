#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/cell_steps.h"
#include "web/text_steps.h"

// How a source cuts a page with markers into records and records into cells, and
// how its pages are fetched: the tables a definition file is turned into.
namespace orvanix {

// The cells of one result row, indexed by column, in the program's text. Column 0
// is left empty: whoever lists the row writes its number there.
using RowCells = std::vector<std::string>;

// What a column's markers cut from.
enum class CutFrom {
    record,          // the record as received, read in the page's encoding
    percentDecoded,  // the record with its percent escapes decoded, read the same way
    escapeDecoded,   // the record's escape decoding ("%uXXXX", "\uXXXX" and the like)
    label,           // no cut: the cell is the page request's label
    nothing,         // no cut: the cell starts empty (for steps that make it)
};

// How one column of a row is filled from its record.
struct FieldRule {
    int column;
    // `text between` markers cutting the cell out of the record: in the page's
    // encoding when cut from the record or its percent decoding, else in the
    // program's own text.
    std::string_view left, right;
    // Turns the cut into the cell (percent decoding, fallbacks); nullptr keeps it.
    std::string (*finish)(std::string cut) = nullptr;
    CutFrom from = CutFrom::record;
    // Done to the cell after `finish`, in order (a source read from a definition).
    std::span<const CellStep> steps = {};
};

// How a page is cut into records and records into cells.
struct RecordRule {
    // `all texts between` markers of the records.
    std::string_view left, right;
    // In the order the columns are written.
    std::span<const FieldRule> fields;
    // At most this many records of a page are listed; 0: all of them.
    std::size_t maxRecords = 0;
    // Whether maxRecords is the limit a user's definition has without `max:`, so
    // that a page it cuts short is mentioned in the health line.
    bool maxIsDefault = false;
    // What the page is written in: how it is walked while cutting, and how a cut
    // becomes the program's text.
    TextEncoding encoding = TextEncoding::gb18030;
};

// The two ways a search fetches its pages.
enum class FetchRoute {
    pageFetch,        // HTTP/1.0 GET, no cookies
    pageTextRequest,  // the HTTP/1.1 request routine with the process-wide cookie store
};

// The records of a page: `all texts between` the rule's markers, at most its maximum;
// `cut`, when given, tells whether the page held more.
std::vector<std::string> markerRecords(std::string_view page, const RecordRule& rule,
                                       bool* cut = nullptr);

// One record's cells by the rule's fields, in the order of the fields; the row has
// as many cells as the highest column named needs. `label` is the page's label (the
// netdisk tab's site name).
RowCells markerRow(std::string_view record, const RecordRule& rule, std::string_view label);

}  // namespace orvanix
