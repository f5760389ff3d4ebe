#include "sources/json_text_repair.h"

#include <cstdint>
#include <cstring>

#include "base/text_encoding.h"

namespace orvanix {

namespace {

constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
constexpr std::string_view kReplacementEscape = "\\ufffd";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The unit of the `\uXXXX` escape at `at` (its backslash), or -1 when there is none.
int escapedUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int digit = hexValue(text[k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether some `\uXXXX` escape is a surrogate without its partner. A backslash
// always starts an escape (outside strings it is no JSON anyway), so the escapes
// are found by walking from one backslash to the next.
bool hasLoneSurrogateEscape(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos;) {
        const int unit = escapedUnit(text, at);
        if (isLowSurrogate(unit)) return true;
        if (isHighSurrogate(unit)) {
            if (!isLowSurrogate(escapedUnit(text, at + 6))) return true;
            at += 12;
        } else {
            at += 2;
        }
        at = text.find('\\', at);
    }
    return false;
}

}  // namespace

std::optional<std::string> repairedJsonText(std::string_view text) {
    if (isValidUtf8(text) && !hasLoneSurrogateEscape(text)) return std::nullopt;
    std::string repaired;
    repaired.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            std::size_t bad = 0;
            const std::size_t length = utf8SequenceAt(text, at, bad);
            if (length > 0) {
                repaired.append(text.substr(at, length));
                at += length;
            } else {
                repaired.append(kReplacementBytes);
                at += bad;
            }
            continue;
        }
        if (c != '\\') {
            repaired.push_back(static_cast<char>(c));
            ++at;
            continue;
        }
        const int unit = escapedUnit(text, at);
        if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(text, at + 6))) {
            repaired.append(text.substr(at, 12));
            at += 12;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            repaired.append(kReplacementEscape);
            at += 6;
        } else {
            // Any other escape, copied whole so that an escaped backslash is not
            // taken for the start of the next one (a byte beyond ASCII after it is
            // looked at on its own).
            const bool ascii =
                at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0x80;
            repaired.append(text.substr(at, ascii ? 2 : 1));
            at += ascii ? 2 : 1;
        }
    }
    return repaired;
}

}  // namespace orvanix
