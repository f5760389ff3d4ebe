#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The JSON Lines writer the window's export shares.
#include "search/row_export.h"

namespace orvanix {

// A cell for a tab-separated line: tab, CR, LF and backslash written as "\t",
// "\r", "\n" and "\\"; everything else unchanged.
std::string escapeCell(std::string_view cell);

// A row's cell as the companion writes it: an indexer's key in a link hidden, and
// a zero byte, which no line of text holds, as U+FFFD.
std::string outputCell(std::string_view cell);

// One line: the escaped cells joined by tabs, then LF.
void writeRowLine(std::ostream& out, const std::vector<std::string>& cells);

// How the rows are written: tab-separated lines after a caption line, or JSON Lines
// (an object per row keyed by the captions, nothing else).
enum class RowFormat { tsv, json };

// Writes rows (UTF-8 cells, a cell per caption) in the order `order` gives as
// indexes into `rows`, with the columns `shown` only, in `format`.
void writeRows(std::ostream& out, RowFormat format, const std::vector<std::string>& captions,
               std::span<const int> shown, const std::vector<std::vector<std::string>>& rows,
               std::span<const std::size_t> order);

}  // namespace orvanix
