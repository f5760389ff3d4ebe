#include "cli/row_shaping.h"

#include <algorithm>
#include <unordered_set>

#include "web/code_page.h"

namespace orvanix {

namespace {

const std::string& cellOf(const std::vector<std::string>& row, int column) {
    static const std::string none;
    return column >= 0 && static_cast<std::size_t>(column) < row.size()
               ? row[static_cast<std::size_t>(column)]
               : none;
}

// A column's number from 1 written in plain digits, or 0.
int columnNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return 0;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool keptByFilter(const RowFilter& filter, const std::vector<std::string>& row) {
    if (filter.empty()) return true;
    std::vector<std::u16string> cells;
    cells.reserve(row.size());
    for (const std::string& cell : row) cells.push_back(utf8ToUtf16(cell));
    const std::vector<std::u16string_view> views(cells.begin(), cells.end());
    return filter.matches(views);
}

void orderRows(std::vector<std::size_t>& kept, const std::vector<std::vector<std::string>>& rows,
               const RowOrder& order, std::span<const ColumnKind> kinds) {
    const ColumnKind kind = static_cast<std::size_t>(order.column) < kinds.size()
                                ? kinds[static_cast<std::size_t>(order.column)]
                                : ColumnKind::text;
    // Each kept row's cell is read once, not at every comparison.
    std::vector<std::u16string> texts(rows.size());
    for (const std::size_t row : kept) texts[row] = utf8ToUtf16(cellOf(rows[row], order.column));
    if (kind == ColumnKind::text) {
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            return compareTexts(texts[a], texts[b], order.descending) < 0;
        });
        return;
    }
    std::vector<double> keys(rows.size());
    for (const std::size_t row : kept) keys[row] = sortKey(kind, texts[row]);
    std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
        return compareKeys(keys[a], keys[b], order.descending) < 0;
    });
}

}  // namespace

std::optional<RowOrder> parseRowOrder(std::string_view value, std::span<const char* const> captions,
                                      std::ostream& err) {
    RowOrder order;
    std::string_view column = value;
    if (const std::size_t colon = value.rfind(':'); colon != std::string_view::npos) {
        const std::string_view way = value.substr(colon + 1);
        if (way != "asc" && way != "desc") {
            err << "orvanix-cli: --order takes COLUMN, COLUMN:asc or COLUMN:desc, got \"" << value
                << "\"\n";
            return std::nullopt;
        }
        order.descending = way == "desc";
        column = value.substr(0, colon);
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (column == captions[i]) {
            order.column = static_cast<int>(i);
            return order;
        }
    }
    const int number = columnNumber(column);
    if (number >= 1 && static_cast<std::size_t>(number) <= captions.size()) {
        order.column = number - 1;
        return order;
    }
    err << "orvanix-cli: unknown --order column \"" << column << "\"; use one of ";
    for (std::size_t i = 0; i < captions.size(); ++i) err << (i == 0 ? "" : ", ") << captions[i];
    err << " or a number from 1 to " << captions.size() << "\n";
    return std::nullopt;
}

bool readShapingOption(std::string_view name, std::string_view value,
                       std::span<const char* const> captions, RowShaping& shaping, bool& valid,
                       std::ostream& err) {
    if (name == "--filter") {
        shaping.filter = RowFilter(utf8ToUtf16(value));
    } else if (name == "--order") {
        shaping.order = parseRowOrder(value, captions, err);
        valid = valid && shaping.order.has_value();
    } else if (name == "--unique") {
        shaping.unique = true;
    } else {
        return false;
    }
    return true;
}

std::vector<std::size_t> shapedRows(const std::vector<std::vector<std::string>>& rows,
                                    const RowShaping& shaping) {
    std::vector<std::size_t> kept;
    kept.reserve(rows.size());
    std::unordered_set<std::string_view> links;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (shaping.unique) {
            // Every row's link counts, a row the filter drops included, as in the
            // window where the filter and the merge hide rows independently.
            const std::string& link = cellOf(rows[row], shaping.linkColumn);
            if (!link.empty() && !links.insert(link).second) continue;
        }
        if (keptByFilter(shaping.filter, rows[row])) kept.push_back(row);
    }
    if (shaping.order) orderRows(kept, rows, *shaping.order, shaping.kinds);
    return kept;
}

}  // namespace orvanix
