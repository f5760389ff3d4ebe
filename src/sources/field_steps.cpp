/*
 * Turns raw field text into shown values: byte counts and sized text into binary-unit sizes, digit
 * strings into whole numbers, dates into a local format, and infohashes into magnet links. Each
 * public function first trims spaces and tabs and, when the text is not of a form it reads, gives
 * the input back unchanged (wholeNumber gives "" instead, and magnetFromInfohash gives "" unless
 * the text is already a link). Dates are tried as ISO 8601, then as RFC 822. A date with a zone is
 * turned into UTC seconds by utcSeconds and then into local fields; numericText writes those
 * fields before strftime is tried. Sizes go through shownSize, whose hundredths reproduces "%.2f"
 * rounding without printf.
 */
#include "sources/field_steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>

namespace orvanix {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Reads `digits` digits at `at`; -1 when they are not there.
int digitsAt(std::string_view text, std::size_t& at, std::size_t digits) {
    // The bounds check comes first, so text[at + i] never reads past the end; `at` moves only when
    // every digit is read, so a failed read leaves it where it was.
    if (at + digits > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (!isDigit(text[at + i])) return -1;
        value = value * 10 + (text[at + i] - '0');
    }
    at += digits;
    return value;
}

int monthNamed(std::string_view name) {
    constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    // Only the first three letters are compared, so "June" and "Jun" both give 6; the +32
    // lowercasing touches ASCII capitals alone.
    if (name.size() < 3) return -1;
    std::string lower(name.substr(0, 3));
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == lower) return static_cast<int>(i) + 1;
    }
    return -1;
}

// A time as read: its fields, and its zone's offset from UTC when it names one.
struct ReadTime {
    std::tm fields{};
    std::optional<int> offsetSeconds;
};

// "Z", "+0800", "+08:00", "GMT", "UTC" at `at`.
std::optional<int> zoneAt(std::string_view text, std::size_t at) {
    // std::min keeps substr from throwing when `at` is past the end, and trimming lets a space
    // precede the zone. For "+08:00": hours 8, the colon is skipped, minutes 0, offset 28800;
    // "-0530" gives -19800.
    const std::string_view zone = trimmed(text.substr(std::min(at, text.size())));
    if (zone == "Z" || zone == "GMT" || zone == "UTC" || zone == "UT") return 0;
    if (zone.size() < 5 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
    std::size_t i = 1;
    const int hours = digitsAt(zone, i, 2);
    if (i < zone.size() && zone[i] == ':') ++i;
    const int minutes = digitsAt(zone, i, 2);
    if (hours < 0 || minutes < 0) return std::nullopt;
    const int offset = hours * 3600 + minutes * 60;
    return zone[0] == '-' ? -offset : offset;
}

// "HH:MM[:SS]" at `at`.
bool clockAt(std::string_view text, std::size_t& at, std::tm& fields) {
    fields.tm_hour = digitsAt(text, at, 2);
    if (fields.tm_hour < 0 || at >= text.size() || text[at] != ':') return false;
    ++at;
    fields.tm_min = digitsAt(text, at, 2);
    if (fields.tm_min < 0) return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        fields.tm_sec = digitsAt(text, at, 2);
        if (fields.tm_sec < 0) return false;
        // Fractions of a second are not shown.
        if (at < text.size() && text[at] == '.') {
            ++at;
            while (at < text.size() && isDigit(text[at])) ++at;
        }
    }
    return true;
}

// "2023-06-10", "2023-06-10T14:23:45Z", "2023-06-10 14:23:45+08:00".
std::optional<ReadTime> isoTime(std::string_view text) {
    ReadTime read;
    std::size_t at = 0;
    // Example: "2023-06-10T14:23:45Z" reads year 2023, month 6, day 10, then 'T', the clock, and
    // zone "Z" as offset 0.
    const int year = digitsAt(text, at, 4);
    if (year < 0 || at >= text.size() || text[at++] != '-') return std::nullopt;
    const int month = digitsAt(text, at, 2);
    if (month < 1 || month > 12 || at >= text.size() || text[at++] != '-') return std::nullopt;
    const int day = digitsAt(text, at, 2);
    if (day < 1 || day > 31) return std::nullopt;
    read.fields.tm_year = year - 1900;
    read.fields.tm_mon = month - 1;
    read.fields.tm_mday = day;
    // A date alone, or a date and clock with no zone, returns without an offset, so dateText takes
    // its fields as local time as they are.
    if (at == text.size()) return read;
    if (text[at] != 'T' && text[at] != ' ') return std::nullopt;
    ++at;
    if (!clockAt(text, at, read.fields)) return std::nullopt;
    if (at == text.size()) return read;
    read.offsetSeconds = zoneAt(text, at);
    if (!read.offsetSeconds) return std::nullopt;
    return read;
}

// "Sat, 13 Jun 2020 18:26:55 +0000" (the weekday may be missing).
std::optional<ReadTime> rfc822Time(std::string_view text) {
    ReadTime read;
    // Everything up to the comma is dropped unread, so the weekday's name is never checked.
    if (const auto comma = text.find(','); comma != std::string_view::npos) {
        text = trimmed(text.substr(comma + 1));
    }
    std::size_t at = 0;
    int day = 0;
    while (at < text.size() && isDigit(text[at]) && at < 2) day = day * 10 + (text[at++] - '0');
    if (at == 0 || day < 1 || day > 31 || at >= text.size() || text[at++] != ' ')
        return std::nullopt;
    const int month = monthNamed(text.substr(at));
    if (month < 0) return std::nullopt;
    // The year starts after the next space, so a full month name such as "June" is read as well as
    // "Jun".
    at = text.find(' ', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
    const int year = digitsAt(text, at, 4);
    if (year < 0 || at >= text.size() || text[at++] != ' ') return std::nullopt;
    read.fields.tm_year = year - 1900;
    read.fields.tm_mon = month - 1;
    read.fields.tm_mday = day;
    if (!clockAt(text, at, read.fields)) return std::nullopt;
    // An empty zone fails zoneAt's five-byte minimum, so this form needs a zone.
    read.offsetSeconds = zoneAt(text, at);
    if (!read.offsetSeconds) return std::nullopt;
    return read;
}

// A number below 1024 in hundredths, rounded as "%.2f" rounds it: exactly, half
// to even. The double is a whole number over a power of two, and that number
// times 100 fits 64 bits. Nothing for a negative zero, which "%.2f" writes "-0.00".
std::optional<std::uint64_t> hundredths(double value) {
    // The negated test also turns away NaN, which fails every comparison.
    if (!(value >= 0 && value < 1024) || std::signbit(value)) return std::nullopt;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    // frexp gives a fraction in [0.5, 1), so `whole` is the 53-bit mantissa as an integer, at most
    // 2^53 - 1; zero gives 0 with exponent 0.
    const auto whole = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // value = whole / 2^shift, shift >= 43
    // With shift above 60 the value is below 2^53 / 2^61 = 2^-8, under 0.005, so it rounds to zero
    // hundredths.
    if (shift > 60) return 0;         // under half a hundredth
    // shift >= 43 means whole * 100 < 2^60, so the product cannot overflow. Example: 1.5 is 0.75 *
    // 2^1, whole = 3 * 2^51, shift 52, scaled >> 52 = 150, rest 0, giving "1.50".
    const std::uint64_t scaled = whole * 100;
    std::uint64_t rounded = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // An exact half rounds to the even neighbour, as "%.2f" does.
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
    return rounded;
}

// What sizeFromBytes shows for a count of bytes: the number as "%.2f" writes it
// (std::to_chars gives the same digits), in at most 47 bytes as sizes have always
// been shown, without the zeros after the point.
std::string shownSize(double value) {
    constexpr std::array<std::string_view, 6> kUnits = {"B", "KB", "MB", "GB", "TB", "PB"};
    std::size_t unit = 0;
    // Units stop at PB, so a value past 1024 PB stays in PB with a large number.
    while (value >= 1024 && unit + 1 < kUnits.size()) {
        value /= 1024;
        ++unit;
    }
    // The largest double has 309 digits before the point.
    char shown[400];
    char* end = shown;
    // hundredths fails only for a value of 1024 or more (possible in PB) or negative zero;
    // to_chars with fixed precision 2 then gives the same digits.
    if (const std::optional<std::uint64_t> cents = hundredths(value)) {
        end = std::to_chars(shown, shown + sizeof shown, *cents / 100).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + *cents % 100 / 10);
        *end++ = static_cast<char>('0' + *cents % 10);
    } else {
        end = std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, 2).ptr;
    }
    std::string_view number(shown,
                            std::min<std::size_t>(static_cast<std::size_t>(end - shown), 47));
    // "1.50" reads "1.5", "2.00" reads "2".
    while (number.ends_with('0')) number.remove_suffix(1);
    if (number.ends_with('.')) number.remove_suffix(1);
    std::string text;
    text.reserve(number.size() + 1 + kUnits[unit].size());
    text.append(number);
    text += ' ';
    text.append(kUnits[unit]);
    return text;
}

// The power of 1024 a unit stands for ("GiB", "gb", "G": 3); -1 for no unit known.
int unitPower(std::string_view unit) {
    std::string lower(unit);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // No unit at all means plain bytes.
    if (lower == "" || lower == "b" || lower == "byte" || lower == "bytes") return 0;
    constexpr std::string_view kPrefixes = "kmgtp";
    // `lower` is not empty here, since the empty unit returned above. Example: "GiB" gives 'g' at
    // index 2, rest "ib", so power 3.
    const std::size_t power = kPrefixes.find(lower.front());
    if (power == std::string_view::npos) return -1;
    const std::string_view rest = std::string_view(lower).substr(1);
    if (rest != "" && rest != "b" && rest != "ib") return -1;
    return static_cast<int>(power) + 1;
}

bool isHashHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isBase32(char c) {
    return (c >= '2' && c <= '7') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the text starts with a scheme and its colon, as a link given whole does.
bool startsWithScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '+' ||
               c == '-' || c == '.';
    });
}

// Every byte but the unreserved ones as "%XX", as a magnet link's dn carries text.
std::string percentEncoded(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The RFC 3986 unreserved set stays as it is; a space becomes "%20" and each byte of a
        // UTF-8 character is encoded on its own.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 15]);
        }
    }
    return encoded;
}

// Seconds since 1970 of a time read with its zone, as timegm gives them: days by
// the proleptic Gregorian calendar, where a day, hour or minute past its end
// carries into the next.
std::time_t utcSeconds(const ReadTime& read) {
    const std::tm& fields = read.fields;
    const int month = fields.tm_mon + 1;
    // January and February count as the previous year's months, so a year runs from March and a
    // leap day falls at its end.
    const long long year = fields.tm_year + 1900LL - (month <= 2 ? 1 : 0);
    // Subtracting 399 before dividing makes the division floor for negative years, so an era is
    // always 400 whole years.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear =
        (153LL * (month > 2 ? month - 3 : month + 9) + 2) / 5 + fields.tm_mday - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. Example: 1970-01-01 gives year 1969,
    // era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, days 0.
    const long long days = era * 146097 + dayOfEra - 719468;
    // The zone's offset is subtracted: 14:00 at +08:00 is 06:00 UTC. dateText calls this only when
    // offsetSeconds holds a value.
    return static_cast<std::time_t>(days * 86400 + fields.tm_hour * 3600LL + fields.tm_min * 60LL +
                                    fields.tm_sec) -
           *read.offsetSeconds;
}

// strftime's text for a format of numbers alone ("%Y-%m-%d %H:%M", as date steps
// nearly always ask), written without strftime's cost; nothing for any other
// format, or fields it does not write as plain digits.
std::optional<std::string> numericText(std::string_view format, const std::tm& fields) {
    std::string text;
    text.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text += format[i];
            continue;
        }
        // A lone '%' at the end gives nothing, leaving the format to strftime.
        if (++i == format.size()) return std::nullopt;
        int value = 0;
        switch (format[i]) {
            case '%':
                text += '%';
                continue;
            case 'Y': {
                const long long year = fields.tm_year + 1900LL;
                // A negative year gives nothing, leaving it to strftime.
                if (year < 0) return std::nullopt;
                char digits[24];
                text.append(digits, std::to_chars(digits, digits + sizeof digits, year).ptr);
                continue;
            }
            case 'm':
                value = fields.tm_mon + 1;
                break;
            case 'd':
                value = fields.tm_mday;
                break;
            case 'H':
                value = fields.tm_hour;
                break;
            case 'M':
                value = fields.tm_min;
                break;
            case 'S':
                value = fields.tm_sec;
                break;
            default:
                return std::nullopt;
        }
        // A field outside 0 to 99 cannot be written as two digits here, so strftime writes it
        // instead.
        if (value < 0 || value > 99) return std::nullopt;
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    }
    // strftime gives nothing for an empty text or one that does not fit its buffer.
    if (text.empty() || text.size() >= 128) return std::nullopt;
    return text;
}

std::optional<std::tm> localFields(std::time_t when) {
    std::tm fields{};
    // When localtime_r fails, dateText gives back the input.
    if (localtime_r(&when, &fields) == nullptr) return std::nullopt;
    return fields;
}

}  // namespace

std::string sizeFromBytes(std::string_view bytes) {
    const std::string_view text = trimmed(bytes);
    double value = 0;
    // The text must be a whole non-negative number, such as "1536"; any trailing byte or a leading
    // '+' makes the input come back unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::string(bytes);
    return shownSize(value);
}

std::string sizeFromText(std::string_view text) {
    const std::string_view size = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
    // The number must start with a digit, so "-1 GB" and ".5 GB" come back unchanged; the unit is
    // whatever follows it, so "700MB" and "700 MB" read alike. Example: "1.5 GiB" is 1.5 * 1024^3,
    // which shownSize divides back to "1.5 GB".
    if (size.empty() || !isDigit(size.front()) || error != std::errc()) return std::string(text);
    const int power = unitPower(trimmed(size.substr(static_cast<std::size_t>(end - size.data()))));
    if (power < 0) return std::string(text);
    for (int i = 0; i < power; ++i) value *= 1024;
    return shownSize(value);
}

std::string wholeNumber(std::string_view text) {
    std::string_view number = trimmed(text);
    // At most 18 digits are taken; leading zeros go, but one is kept, so "000" gives "0".
    if (number.empty() || number.size() > 18 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return isDigit(c); }))
        return {};
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return std::string(number);
}

std::string dateText(std::string_view when, const std::string& format) {
    const std::string_view text = trimmed(when);
    std::optional<std::tm> local;
    // Up to 13 digits are read as a Unix time; more than 11 are taken as milliseconds, so
    // "1686406800000" becomes 1686406800 seconds.
    if (!text.empty() && text.size() <= 13 &&
        std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); })) {
        long long seconds = 0;
        // The text is all digits and at most 13 long, so this parse cannot fail or overflow.
        std::from_chars(text.data(), text.data() + text.size(), seconds);
        // Milliseconds, as some services give them.
        if (text.size() > 11) seconds /= 1000;
        local = localFields(static_cast<std::time_t>(seconds));
    } else {
        std::optional<ReadTime> read = isoTime(text);
        if (!read) read = rfc822Time(text);
        if (!read) return std::string(when);
        if (read->offsetSeconds) {
            local = localFields(utcSeconds(*read));
        } else {
            local = read->fields;
        }
    }
    if (!local) return std::string(when);
    if (std::optional<std::string> numbers = numericText(format, *local))
        return std::move(*numbers);
    char shown[128];
    // strftime returns 0 both for an empty result and for one that does not fit, and either way
    // the input is given back.
    const std::size_t written = std::strftime(shown, sizeof shown, format.c_str(), &*local);
    return written == 0 ? std::string(when) : std::string(shown, written);
}

std::string magnetFromInfohash(std::string_view hash, std::string_view name) {
    const std::string_view text = trimmed(hash);
    // An infohash is 40 hex digits or 32 base32 characters, with the letters in either case.
    const bool hex = text.size() == 40 && std::all_of(text.begin(), text.end(), isHashHex);
    const bool base32 = text.size() == 32 && std::all_of(text.begin(), text.end(), isBase32);
    if (!hex && !base32) return startsWithScheme(text) ? std::string(hash) : std::string();
    constexpr std::string_view kStart = "magnet:?xt=urn:btih:";
    std::string link;
    link.reserve(kStart.size() + text.size());
    link.append(kStart).append(text);
    // The dn part is added only when a name is given.
    if (!name.empty()) link.append("&dn=").append(percentEncoded(name));
    return link;
}

}  // namespace orvanix
