#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/result_keys.h"
#include "search/row_filter.h"

namespace orvanix {

// A column to order rows by, counted from 0, and which way.
struct RowOrder {
    int column = 0;
    bool descending = false;
};

// What the companion does to a search's rows before writing them, as the window's
// list does with its filter box, a click on a column header and "合并重复".
struct RowShaping {
    RowFilter filter;                   // no words: every row stays
    std::optional<RowOrder> order;      // nothing: the order the rows came in
    bool unique = false;                // drop rows whose link repeats an earlier row's
    int linkColumn = -1;                // the column holding a row's link
    std::span<const ColumnKind> kinds;  // how each column is ordered; beyond it text
};

// Reads an --order value: "COLUMN", "COLUMN:asc" or "COLUMN:desc", the column
// named by its caption or by its number from 1. On a mistake writes it to err
// (naming the captions) and gives nothing.
std::optional<RowOrder> parseRowOrder(std::string_view value, std::span<const char* const> captions,
                                      std::ostream& err);

// The options that shape rows: --filter and --order take a value, --unique none.
inline constexpr std::string_view kShapingOptions[] = {"--filter", "--order"};
inline constexpr std::string_view kShapingFlags[] = {"--unique"};

// Reads one of those options into `shaping` and gives true, or false when `name`
// is none of them. A bad value is written to err and clears `valid`.
bool readShapingOption(std::string_view name, std::string_view value,
                       std::span<const char* const> captions, RowShaping& shaping, bool& valid,
                       std::ostream& err);

// The rows to write, in the order to write them, as indexes into `rows` (UTF-8
// cells). A row repeats a link when an earlier row has the same one, whether or
// not the filter keeps that earlier row. Rows with equal keys keep their order.
std::vector<std::size_t> shapedRows(const std::vector<std::vector<std::string>>& rows,
                                    const RowShaping& shaping);

}  // namespace orvanix
