/*
 * Keeps a search's rows in memory and writes its status texts and host lines to the status stream,
 * flushing each one so that it shows while the search goes on.
 */
#include "cli/console_port.h"

namespace orvanix {

ConsolePort::ConsolePort(int columns, std::ostream& status) : columns_(columns), status_(status) {}

void ConsolePort::addPage(std::span<const RowCells> rows) {
    for (const RowCells& cells : rows) {
        RowCells& row = rows_.emplace_back(cells);
        row.resize(static_cast<std::size_t>(columns_));
        // Each row is padded or cut to the column count, and its first cell becomes its 1-based
        // place in the whole list: the first row of a page after 20 rows gets "21". So columns
        // must be at least 1.
        row[0] = std::to_string(rows_.size());
    }
}

void ConsolePort::setStatus(int part, std::string_view text) {
    const char* caption = part == kStatusPart        ? "状态："
                          : part == kRowCountPart    ? "列表数量："
                          : part == kDescriptionPart ? "说明："
                                                     : "";
    status_ << caption << text << '\n' << std::flush;
}

void ConsolePort::showHealth(std::span<const std::string> lines) {
    for (const std::string& line : lines) status_ << "来源：" << line << '\n';
    status_ << std::flush;
}

}  // namespace orvanix
