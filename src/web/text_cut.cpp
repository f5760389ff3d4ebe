#include "web/text_cut.h"

#include <cstddef>

#include "web/text_find.h"

namespace orvanix {

namespace {

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Tells whether offsets are character starts when the text is walked character by
// character from a given offset. From the nearest place before an offset at which
// every walk stops (see isGbResyncPoint: in a page of markup, nearly always the
// offset itself) the walk goes forward to the offset. Candidates are asked in
// increasing order and the known start moves forward with them, so the bytes
// looked at stay close to the bytes the search passes anyway.
class CharacterStarts {
public:
    CharacterStarts(std::string_view text, std::size_t walkStart)
        : text_(text), walkStart_(walkStart), knownStart_(walkStart) {}

    bool isStart(std::size_t offset) {
        if (offset <= knownStart_) return offset == knownStart_;
        std::size_t walk = offset;
        while (walk > knownStart_ && !isGbResyncPoint(text_, walkStart_, walk)) --walk;
        while (walk < offset) walk += gbCharacterLength(text_, walk);
        // Walking on from a start past the offset: the offset is inside a character.
        knownStart_ = walk;
        return walk == offset;
    }

private:
    std::string_view text_;
    std::size_t walkStart_;
    std::size_t knownStart_;
};

// Offset of needle at or after the 0-based from, on a character start of the walk
// that begins at from, or kNotFound. The needle is not empty.
std::size_t findOnCharacterStart(std::string_view text, std::string_view needle, std::size_t from,
                                 bool ignoreCase, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) {
        // A UTF-8 sequence holds no byte that starts another, so a needle that is
        // itself UTF-8 only matches on a character start; a page's stray bytes
        // cannot make one start inside a character either.
        std::size_t at = from;
        while ((at = findBytes(text, at, needle, ignoreCase)) != kNotFound) {
            if (!isUtf8Continuation(text[at])) return at;
            ++at;
        }
        return kNotFound;
    }
    CharacterStarts starts(text, from);
    std::size_t at = from;
    while ((at = findBytes(text, at, needle, ignoreCase)) != kNotFound) {
        if (starts.isStart(at)) return at;
        ++at;
    }
    return kNotFound;
}

// Replaces every "#引号", written in the marker's encoding, by a double quote.
std::string withQuotes(std::string_view marker, TextEncoding encoding) {
    static constexpr std::string_view kGbQuoteWord = "#\xD2\xFD\xBA\xC5";
    const std::string_view kQuoteWord = encoding == TextEncoding::utf8 ? "#引号" : kGbQuoteWord;
    std::string result;
    std::size_t done = 0;
    for (;;) {
        const std::size_t at = findOnCharacterStart(marker, kQuoteWord, done, false, encoding);
        if (at == kNotFound) break;
        result.append(marker.substr(done, at - done));
        result.push_back('"');
        done = at + kQuoteWord.size();
    }
    result.append(marker.substr(done));
    return result;
}

}  // namespace

int textSearch(std::string_view text, std::string_view needle, int start, bool ignoreCase,
               TextEncoding encoding) {
    if (start < 1) start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return -1;
    if (needle.empty()) return 1;
    const std::size_t at = findOnCharacterStart(text, needle, from, ignoreCase, encoding);
    return at == kNotFound ? -1 : static_cast<int>(at + 1);
}

std::string textBetween(std::string_view text, std::string_view left, std::string_view right,
                        TextEncoding encoding) {
    const std::string leftMarker = withQuotes(left, encoding);
    const std::string rightMarker = withQuotes(right, encoding);
    const int l = textSearch(text, leftMarker, 1, false, encoding);
    if (l == -1) return {};
    const int s = l + static_cast<int>(leftMarker.size());
    const int r = textSearch(text, rightMarker, s, false, encoding);
    // An empty right marker is found at 1, before s: that is no stretch at all.
    if (r < s) return {};
    return std::string(
        text.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(r - s)));
}

std::vector<std::string> allTextsBetween(std::string_view text, std::string_view left,
                                         std::string_view right, TextEncoding encoding) {
    std::vector<std::string> records;
    int p = 1;
    for (;;) {
        const int l = textSearch(text, left, p, true, encoding);
        // An empty left marker is always found at 1; going back would repeat the
        // same record for ever, so the scan ends instead.
        if (l == -1 || l < p) break;
        const int s = l + static_cast<int>(left.size());
        const int r = textSearch(text, right, s, true, encoding);
        if (r < s) break;
        std::string record = blankTrimming(
            text.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(r - s)),
            encoding);
        if (record.empty()) break;
        records.push_back(std::move(record));
        p = r;
    }
    return records;
}

namespace {

constexpr std::string_view kUtf8FullWidthSpace = "\xE3\x80\x80";

std::string utf8BlankTrimming(std::string_view text) {
    for (;;) {
        if (text.starts_with(' ')) {
            text.remove_prefix(1);
        } else if (text.starts_with(kUtf8FullWidthSpace)) {
            text.remove_prefix(kUtf8FullWidthSpace.size());
        } else if (text.ends_with(' ')) {
            text.remove_suffix(1);
        } else if (text.ends_with(kUtf8FullWidthSpace)) {
            text.remove_suffix(kUtf8FullWidthSpace.size());
        } else {
            return std::string(text);
        }
    }
}

}  // namespace

std::string blankTrimming(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) return utf8BlankTrimming(text);
    const std::size_t size = text.size();
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };

    std::size_t begin = 0;
    for (;;) {
        if (begin < size && byteAt(begin) == 0x20) {
            begin += 1;
        } else if (begin + 1 < size && byteAt(begin) == 0xA1 && byteAt(begin + 1) == 0xA1) {
            begin += 2;
        } else {
            break;
        }
    }

    // Only the bytes from the start of the trailing run of 20 and A1 bytes, widened
    // back to a place where every walk stops, can change the end. Everything before
    // that run ends in a character that is not a blank.
    std::size_t tailRun = size;
    while (tailRun > begin && (byteAt(tailRun - 1) == 0x20 || byteAt(tailRun - 1) == 0xA1))
        --tailRun;
    std::size_t walk = tailRun;
    while (walk > begin && !isGbResyncPoint(text, begin, walk)) --walk;

    std::size_t end = walk;  // end of the last character that is not a blank
    while (walk < size) {
        const unsigned char c = byteAt(walk);
        if (c < 0x80) {
            walk += 1;
            if (c != 0x20) end = walk;
        } else if (walk + 1 == size) {
            // A lead byte with nothing to pair with: dropped, and the end stays as is.
            return std::string(text.substr(begin, walk - begin));
        } else {
            const bool fullWidthSpace = c == 0xA1 && byteAt(walk + 1) == 0xA1;
            walk += gbCharacterLength(text, walk);
            if (!fullWidthSpace) end = walk;
        }
    }
    if (end < begin) end = begin;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace orvanix
