/*
 * Turns result cells into sortable doubles and compares cells or keys for ordering result lists.
 * sortKey chooses a number, size or date reader by column kind. Each reader scans the UTF-16 text
 * from its first digit with readNumber or readDigits, and a cell without a value gets NaN.
 * compareKeys and compareTexts then order keys or raw cells, putting valueless ones last in either
 * direction.
 */
#include "search/result_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "search/text_fold.h"

namespace orvanix {

namespace {

// NaN marks a missing key, and isMissingKey tests for it with isnan, since NaN never equals
// itself.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr char16_t kTenThousand = u'\u4E07';     // 万
constexpr char16_t kHundredMillion = u'\u4EBF';  // 亿

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A number read from `at` on: digits with "," between groups and one ".";
// `at` ends after it. Nothing when no digit is there.
std::optional<double> readNumber(std::u16string_view text, std::size_t& at) {
    double whole = 0;
    bool any = false;
    while (at < text.size()) {
        const char16_t c = text[at];
        if (isDigit(c)) {
            whole = whole * 10 + (c - u'0');
            any = true;
        } else if (!(c == u',' && any && at + 1 < text.size() && isDigit(text[at + 1]))) {
            break;
        }
        ++at;
    }
    if (!any) return std::nullopt;
    // A dot counts only with a digit after it: "3.5" gives 3.5, but "3." gives 3 and leaves `at`
    // on the dot.
    if (at + 1 < text.size() && text[at] == u'.' && isDigit(text[at + 1])) {
        double scale = 0.1;
        // Each fractional digit weighs a tenth of the one before it: "2.25" is 2 + 0.2 + 0.05.
        for (++at; at < text.size() && isDigit(text[at]); ++at, scale /= 10) {
            whole += (text[at] - u'0') * scale;
        }
    }
    return whole;
}

std::size_t firstDigit(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i])) return i;
    }
    return text.size();
}

void skipBlanks(std::u16string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
}

// A number where the first digit stands; a minus sign right before it counts.
double numberKey(std::u16string_view cell) {
    std::size_t at = firstDigit(cell);
    // The minus must sit directly before the first digit: "-5" gives -5, but "- 5" gives 5.
    const bool negative = at > 0 && at < cell.size() && cell[at - 1] == u'-';
    std::optional<double> value = readNumber(cell, at);
    if (!value) return kMissing;
    skipBlanks(cell, at);
    // Blanks may come before the multiplier: "1.2 万" gives 12000 and "3亿" gives 300000000. Both
    // checks test the same character, so at most one applies.
    if (at < cell.size() && cell[at] == kTenThousand) *value *= 1e4;
    if (at < cell.size() && cell[at] == kHundredMillion) *value *= 1e8;
    return negative ? -*value : *value;
}

double sizeKey(std::u16string_view cell) {
    std::size_t at = firstDigit(cell);
    std::optional<double> value = readNumber(cell, at);
    if (!value) return kMissing;
    skipBlanks(cell, at);
    // The character after the number is upper-cased if it is an ASCII letter, and its place in
    // "KMGTP" picks the power of 1024: "1.5G" gives 1.5 × 1024³ and "700 mb" gives 700 × 1024².
    // Any other character, or none, leaves the value in bytes. Unlike numberKey, a minus sign is
    // ignored.
    if (at < cell.size()) {
        constexpr std::u16string_view kUnits = u"KMGTP";
        const char16_t upper = cell[at] >= u'a' && cell[at] <= u'z' ? cell[at] - 32 : cell[at];
        const std::size_t unit = kUnits.find(upper);
        if (unit != std::u16string_view::npos) *value *= std::pow(1024.0, unit + 1);
    }
    return *value;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
double daysFromCivil(int year, int month, int day) {
    // Years begin in March here: January and February count toward the year before, so a leap day
    // falls at the end of its year.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // Days since March 1. Month 3 gives (153*0+2)/5 = 0, and month 4 gives (153*1+2)/5 = 31.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The offset makes 1970-01-01 come out as 0: that date gives era 4 and day of era 135080, and
    // 4*146097 + 135080 = 719468.
    return era * 146097.0 + dayOfEra - 719468;
}

bool isDateSeparator(char16_t c) {
    return c == u'-' || c == u'/' || c == u'.' || c == u'\u5E74' || c == u'\u6708';  // 年 月
}

// Reads up to `most` digits from `at`; -1 when there is none.
int readDigits(std::u16string_view text, std::size_t& at, std::size_t most) {
    int value = 0;
    std::size_t read = 0;
    while (at < text.size() && read < most && isDigit(text[at])) {
        value = value * 10 + (text[at++] - u'0');
        ++read;
    }
    return read == 0 ? -1 : value;
}

// The first "YYYY-MM-DD" in the cell, with a time of day after it.
double dateKey(std::u16string_view cell) {
    for (std::size_t start = firstDigit(cell); start < cell.size(); ++start) {
        // A date must begin where a run of digits begins, so "12024-01-05" never matches inside
        // its first number.
        if (!isDigit(cell[start]) || (start > 0 && isDigit(cell[start - 1]))) continue;
        std::size_t at = start;
        const int year = readDigits(cell, at, 4);
        // Exactly four year digits, then any separator. Separators may differ, and months and days
        // may have one digit, so "2024/01-05" and "2024年1月5日" both read.
        if (at - start != 4 || at >= cell.size() || !isDateSeparator(cell[at])) continue;
        ++at;
        const int month = readDigits(cell, at, 2);
        if (month < 1 || month > 12 || at >= cell.size() || !isDateSeparator(cell[at])) continue;
        ++at;
        const int day = readDigits(cell, at, 2);
        if (day < 1 || day > 31) continue;
        double key = daysFromCivil(year, month, day);
        if (at < cell.size() && cell[at] == u'\u65E5') ++at;  // 日
        skipBlanks(cell, at);
        const int hour = readDigits(cell, at, 2);
        // A time needs an hour under 24 followed by a colon, and seconds are optional. "2024-01-05
        // 12:30" adds 45000/86400, about 0.521 of a day.
        if (hour >= 0 && hour < 24 && at < cell.size() && cell[at] == u':') {
            ++at;
            const int minute = readDigits(cell, at, 2);
            int second = 0;
            if (at < cell.size() && cell[at] == u':') {
                ++at;
                second = readDigits(cell, at, 2);
            }
            // If no minute follows the colon, readDigits gives -1 and the time is dropped, leaving
            // the date alone.
            if (minute >= 0 && second >= 0) key += (hour * 3600 + minute * 60 + second) / 86400.0;
        }
        // The first candidate that passes these checks wins. A failed candidate only moves the
        // search on by one character.
        return key;
    }
    return kMissing;
}

bool saysNothing(std::u16string_view cell) {
    // Only the exact text "未提供" counts; with blanks around it, the cell is compared as ordinary
    // text.
    return cell.empty() || cell == u"\u672A\u63D0\u4F9B";  // 未提供
}

}  // namespace

double sortKey(ColumnKind kind, std::u16string_view cell) {
    switch (kind) {
        case ColumnKind::number:
            return numberKey(cell);
        case ColumnKind::size:
            return sizeKey(cell);
        case ColumnKind::date:
            return dateKey(cell);
        // Text columns have no key; they are ordered with compareTexts instead.
        case ColumnKind::text:
            break;
    }
    return kMissing;
}

bool isMissingKey(double key) {
    return std::isnan(key);
}

int compareKeys(double left, double right, bool descending) {
    const bool leftMissing = isMissingKey(left), rightMissing = isMissingKey(right);
    // A missing key sorts after any value whichever way the column is ordered, and two missing
    // keys tie.
    if (leftMissing || rightMissing) return leftMissing == rightMissing ? 0 : leftMissing ? 1 : -1;
    if (left == right) return 0;
    // Descending flips only the value comparison: 1 against 2 gives -1 ascending and 1 descending.
    return (left < right) != descending ? -1 : 1;
}

int compareTexts(std::u16string_view left, std::u16string_view right, bool descending) {
    const bool leftNothing = saysNothing(left), rightNothing = saysNothing(right);
    if (leftNothing || rightNothing) return leftNothing == rightNothing ? 0 : leftNothing ? 1 : -1;
    const std::size_t common = std::min(left.size(), right.size());
    int order = 0;
    for (std::size_t i = 0; i < common && order == 0; ++i) {
        // UTF-16 units are compared after foldedUnit, one pair at a time, until a pair differs.
        order = int{foldedUnit(left[i])} - int{foldedUnit(right[i])};
    }
    // When one cell is a prefix of the other, the shorter one comes first before any reversal.
    if (order == 0) order = left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
    // Negation comes after the valueless cells have been handled above, so those cells stay last.
    return descending ? -order : order;
}

}  // namespace orvanix
