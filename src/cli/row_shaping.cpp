/*
 * Reads the row-shaping options (--filter, --order, --unique) and works out which rows to write
 * and in what order. shapedRows wraps the rows in CollectedRows, which converts to UTF-16 only the
 * cells the filter or the order reads. It also works out sort keys for non-text order columns and
 * marks rows whose link identity an earlier row already had. RowArrangement filters, merges and
 * sorts through that interface and gives back indexes into the original rows. parseRowOrder takes
 * a column by caption or by its number from 1.
 */
#include "cli/row_shaping.h"

#include <algorithm>
#include <unordered_set>

#include "base/text_encoding.h"
#include "search/link_identity.h"
#include "search/row_arrangement.h"

namespace orvanix {

namespace {

// A static empty string lets a short row or a column of -1 read as empty through a reference that
// outlives the call, without copying.
const std::string& cellOf(const std::vector<std::string>& row, int column) {
    static const std::string none;
    return column >= 0 && static_cast<std::size_t>(column) < row.size()
               ? row[static_cast<std::size_t>(column)]
               : none;
}

// A column's number from 1 written in plain digits, or 0.
int columnNumber(std::string_view text) {
    // Capping at three digits keeps the number far from int overflow; "12" gives 12, while "1a"
    // and "0" give 0, which callers reject like any failure.
    if (text.empty() || text.size() > 3) return 0;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The rows as the arrangement reads them: the cells the filter or the order
// needs are read from UTF-8 once, the order's keys worked out once.
class CollectedRows final : public ArrangedRows {
public:
    CollectedRows(const std::vector<std::vector<std::string>>& rows, const RowShaping& shaping)
        : rows_(rows), cells_(rows.size()), repeats_(rows.size(), 0) {
        // -1 stands for no ordering; the order column is then never converted.
        const int ordered = shaping.order ? shaping.order->column : -1;
        const ColumnKind kind = kindOf(shaping);
        // keys_ stays empty when the order column is text, so there are no keys to give then.
        if (kind != ColumnKind::text) keys_.resize(rows.size());
        std::unordered_set<std::string> links;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            std::vector<std::u16string>& cells = cells_[row];
            // The filter searches every cell, so with one the whole row is converted; without one
            // only the ordered cell is.
            if (!shaping.filter.empty()) {
                for (const std::string& cell : rows[row]) cells.push_back(utf8ToUtf16(cell));
            }
            if (ordered >= 0) {
                // Growing the row's cells makes the ordered index exist even when the row is
                // shorter; the missing cell stays empty, matching cellOf.
                cells.resize(std::max(cells.size(), static_cast<std::size_t>(ordered) + 1));
                std::u16string& cell = cells[static_cast<std::size_t>(ordered)];
                if (shaping.filter.empty()) cell = utf8ToUtf16(cellOf(rows[row], ordered));
                if (kind != ColumnKind::text) keys_[row] = sortKey(kind, cell);
            }
            const std::string& link = cellOf(rows[row], shaping.linkColumn);
            // insert reports false when the identity was seen before. The first row with a link
            // stays unmarked and each later one is marked, rows the filter drops included; empty
            // links never count.
            if (!link.empty() && !links.insert(linkIdentity(link)).second) repeats_[row] = 1;
        }
    }

    static ColumnKind kindOf(const RowShaping& shaping) {
        if (!shaping.order) return ColumnKind::text;
        const auto column = static_cast<std::size_t>(shaping.order->column);
        // Columns past the end of `kinds` order as text.
        return column < shaping.kinds.size() ? shaping.kinds[column] : ColumnKind::text;
    }

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    void cells(int row, std::vector<std::u16string_view>& cells) const override {
        const std::vector<std::u16string>& own = cells_[static_cast<std::size_t>(row)];
        // The views point into cells_, so they stay valid only while this object lives.
        cells.assign(own.begin(), own.end());
    }
    std::u16string_view cell(int row, int column) const override {
        // No bounds check: callers may ask only for columns this row's cells_ holds.
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    double key(int row, int) const override { return keys_[static_cast<std::size_t>(row)]; }
    bool repeatsLink(int row) const override {
        return repeats_[static_cast<std::size_t>(row)] != 0;
    }

private:
    const std::vector<std::vector<std::string>>& rows_;
    std::vector<std::vector<std::u16string>> cells_;
    std::vector<double> keys_;
    std::vector<char> repeats_;
};

}  // namespace

std::optional<RowOrder> parseRowOrder(std::string_view value, std::span<const char* const> captions,
                                      std::ostream& err) {
    RowOrder order;
    std::string_view column = value;
    // Splitting at the last colon lets the column part itself hold colons: "Size:desc" gives
    // column "Size", descending.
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
    // Captions are tried before numbers, so a caption written in digits wins over the number
    // reading.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (column == captions[i]) {
            order.column = static_cast<int>(i);
            return order;
        }
    }
    const int number = columnNumber(column);
    // With 5 captions, "3" gives column 2, while "0" and "6" fall through to the error.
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
        // A repeated option replaces the earlier value, so the last --filter or --order counts.
        shaping.filter = RowFilter(utf8ToUtf16(value));
    } else if (name == "--order") {
        shaping.order = parseRowOrder(value, captions, err);
        // `valid` is only ever cleared here, never set back; a bad value also leaves `order`
        // empty.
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
    // CollectedRows keeps a reference to `rows`, which the caller's vector outlives for the whole
    // call.
    const CollectedRows collected(rows, shaping);
    Arrangement arrangement;
    arrangement.filter = shaping.filter;
    // Every row's link counts, a row the filter drops included, as in the window
    // where the filter and the merge hide rows independently.
    arrangement.merge = shaping.unique;
    if (shaping.order) {
        arrangement.column = shaping.order->column;
        arrangement.kind = CollectedRows::kindOf(shaping);
        arrangement.descending = shaping.order->descending;
    }
    RowArrangement arranged(collected);
    arranged.arrange(std::move(arrangement));
    // The shown indexes are copied out before `arranged` goes out of scope.
    return {arranged.shown().begin(), arranged.shown().end()};
}

}  // namespace orvanix
