/*
 * Turns rows of UTF-8 cells into output text. A cell is made printable once when it is stored,
 * with keys hidden and zero bytes replaced. Each written line escapes its cells and joins them by
 * tabs. writeRows first narrows captions and rows to the shown columns, then walks the rows in the
 * given order. It writes either a caption line followed by tab-separated lines, or one JSON line
 * per row keyed by the captions.
 */
#include "cli/row_output.h"

#include "web/setting_values.h"

namespace orvanix {

std::string outputCell(std::string_view cell) {
    std::string shown = hideSecrets(cell);
    // The search resumes at the replaced position. U+FFFD encodes to three non-zero bytes, so the
    // loop never matches its own replacement; "a\0b" becomes "a", those three bytes, then "b".
    for (std::size_t zero = shown.find('\0'); zero != std::string::npos;
         zero = shown.find('\0', zero))
        shown.replace(zero, 1, "\uFFFD");
    return shown;
}

std::string escapeCell(std::string_view cell) {
    std::string escaped;
    // Most cells need no escaping, so the input size is a close guess; each escaped character adds
    // just one byte.
    escaped.reserve(cell.size());
    for (const char c : cell) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\n':
                escaped += "\\n";
                break;
            // The backslash is doubled so that a cell holding a real backslash followed by t never
            // reads the same as an escaped tab.
            case '\\':
                escaped += "\\\\";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void writeRowLine(std::ostream& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A separator goes only before cells after the first, so n cells give n-1 tabs and an
        // empty vector writes a bare LF.
        if (i > 0) out << '\t';
        out << escapeCell(cells[i]);
    }
    out << '\n';
}

namespace {

std::vector<std::string> shownCells(const std::vector<std::string>& cells,
                                    std::span<const int> shown) {
    std::vector<std::string> picked;
    picked.reserve(shown.size());
    for (const int column : shown) {
        // A negative column turns into a huge size_t and so falls out of range. Like a column past
        // a short row (column 5 of a 3-cell row), it gives an empty cell.
        const auto at = static_cast<std::size_t>(column);
        picked.push_back(at < cells.size() ? cells[at] : std::string());
    }
    return picked;
}

}  // namespace

void writeRows(std::ostream& out, RowFormat format, const std::vector<std::string>& captions,
               std::span<const int> shown, const std::vector<std::vector<std::string>>& rows,
               std::span<const std::size_t> order) {
    const std::vector<std::string> shownCaptions = shownCells(captions, shown);
    // Only TSV gets a caption line; JSON repeats the captions as keys in every row's object.
    if (format == RowFormat::tsv) writeRowLine(out, shownCaptions);
    // Only rows named in `order` are written, so rows the shaping dropped never appear; each index
    // must lie within `rows`.
    for (const std::size_t row : order) {
        if (format == RowFormat::json) {
            writeJsonRow(out, shownCaptions, shownCells(rows[row], shown));
        } else {
            writeRowLine(out, shownCells(rows[row], shown));
        }
    }
}

}  // namespace orvanix
