#pragma once

#include <string_view>

namespace orvanix {

// What a result column holds, for ordering it: plain text, or a value compared
// as a number.
enum class ColumnKind : unsigned char {
    text,    // compared as text
    number,  // a plain number: a row number, a price, sales ("1.2万" is 12000)
    size,    // a size with its unit: "1.2 GB", "700 MB", "1.5G", bytes when none
    date,    // a date "YYYY-MM-DD" (or "/", "." between), an "HH:MM[:SS]" after it
};

// The value a cell is ordered by: bytes of a size, days (with the time of day as
// a fraction) of a date, a number. NaN when the cell holds none ("未提供", empty,
// no digits): such cells go last whichever way a column is ordered. A text
// column has no key (NaN).
double sortKey(ColumnKind kind, std::u16string_view cell);

// Whether a key stands for "no value".
bool isMissingKey(double key);

// Orders two keys ascending, keys without a value last: negative, zero or
// positive. With `descending` the values are reversed, the missing ones still last.
int compareKeys(double left, double right, bool descending);

// Orders two cells of a text column: ASCII letters alike in either case, the rest
// by their UTF-16 units. Cells that say nothing (empty, "未提供") go last whichever
// way the column is ordered. Negative, zero or positive, as compareKeys.
int compareTexts(std::u16string_view left, std::u16string_view right, bool descending);

}  // namespace orvanix
