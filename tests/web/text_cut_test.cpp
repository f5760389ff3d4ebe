/*
 * Tests the helpers that cut text out of pages. textSearch gives 1-based byte positions, but only
 * where a character starts. textBetween and allTextsBetween cut text between markers, and
 * blankTrimming strips half- and full-width spaces. The TextEncoding argument decides how bytes
 * group into characters: GB18030 in two- or four-byte sequences, UTF-8 in its own sequences. Two
 * randomized tests compare the real functions with plain walks written here over
 * gbCharacterLength.
 */
#include "web/text_cut.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvanix {
namespace {

using Records = std::vector<std::string>;

// GBK bytes of a few characters used below.
// Most cases are GBK pages' bytes, walked as GB18030.
constexpr TextEncoding kGb = TextEncoding::gb18030;
const std::string kZhong = "\xD6\xD0";               // 中
const std::string kFullSpace = "\xA1\xA1";           // full-width space
const std::string kQuoteWord = "#\xD2\xFD\xBA\xC5";  // #引号

// One textSearch call and its expected 1-based position, or -1 when there is none.
struct SearchCase {
    const char* name;
    std::string text;
    std::string needle;
    int start;
    bool ignoreCase;
    int expected;
};

TEST(TextSearch, FindsOnCharacterStartsOnly) {
    // A start below 1 counts as 1, and a start past the last byte gives -1. After \x81 the next
    // byte is its second byte and never a candidate, unless start points straight at it. An empty
    // needle answers 1 whatever the start, as long as the start is inside the text.
    const std::vector<SearchCase> cases = {
        {"plain", "hello world", "world", 1, false, 7},
        {"first occurrence wins", "abab", "ab", 1, false, 1},
        {"from start on", "abab", "ab", 2, false, 3},
        {"start below one counts as one", "abab", "ab", -5, false, 1},
        {"start beyond the last byte", "abc", "c", 4, false, -1},
        {"start on the last byte", "abc", "c", 3, false, 3},
        {"not found", "abc", "x", 1, false, -1},
        {"needle longer than the rest", "abc", "bcd", 1, false, -1},
        {"case counts", "ABC", "b", 1, false, -1},
        {"case ignored", "ABC", "b", 1, true, 2},
        {"case ignored in needle", "abc", "BC", 1, true, 2},
        {"only letters fold", "@[", "`{", 1, true, -1},
        {"second byte of a character is skipped", "\x81\x41\x41", "A", 1, false, 3},
        {"second byte skipped with case ignored", "\x81\x61\x41", "a", 1, true, 3},
        {"UTF-8 bytes step in pairs too", "\xE4\xB8\xAD<", "<", 1, false, -1},
        {"walk starts at start", "\x81\x41\x41", "A", 2, false, 2},
        {"double-byte needle on a boundary", "a" + kZhong + kZhong, kZhong, 1, false, 2},
        {"double-byte needle across two characters", "\xB0\xD6\xD0\xB0", kZhong, 1, false, -1},
        {"empty needle gives 1, not start", "abcdef", "", 5, false, 1},
        {"empty needle past the end", "abc", "", 4, false, -1},
        {"empty text", "", "", 1, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textSearch(c.text, c.needle, c.start, c.ignoreCase, kGb), c.expected) << c.name;
    }
}

// The walk as written: one candidate per character, compared byte by byte.
int referenceSearch(const std::string& text, const std::string& needle, int start,
                    bool ignoreCase) {
    // Clamps start first and checks the end before the empty needle, so "abc" with an empty needle
    // at start 4 gives -1, not 1.
    if (start < 1) start = 1;
    auto n = static_cast<int>(text.size());
    if (start > n) return -1;
    if (needle.empty()) return 1;
    // Folds only A to Z, so "@[" and "`{", which lie 32 apart as well, never compare equal.
    auto fold = [&](unsigned char c) {
        return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    };
    // p is a 0-based character start, and the loop stops once the needle would run past the end of
    // the text.
    for (int p = start - 1; p + static_cast<int>(needle.size()) <= n;) {
        bool equal = true;
        for (std::size_t k = 0; k < needle.size() && equal; ++k) {
            equal = fold(static_cast<unsigned char>(text[p + static_cast<int>(k)])) ==
                    fold(static_cast<unsigned char>(needle[k]));
        }
        if (equal) return p + 1;
        // Advances by the whole character at p, so a candidate is only ever a character start.
        p += static_cast<int>(gbCharacterLength(text, static_cast<std::size_t>(p)));
    }
    return -1;
}

// The fast search filters blocks of candidates and checks character starts backwards;
// it must agree with the plain walk on texts dense in lead bytes, letters of both
// cases and near misses, at every length around the block size.
TEST(TextSearch, AgreesWithThePlainWalk) {
    // A fixed seed makes every run draw the same cases, so a failure can be reproduced.
    std::mt19937 random(12345);
    // Lead bytes, the bytes of 中 and the full-width space, both letter cases, markers and digits
    // make texts dense in multi-byte sequences and near misses.
    const std::string alphabet = "aAbB<>\x81\xA1\xD6\xD0 05";
    auto draw = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s.push_back(alphabet[random() % alphabet.size()]);
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        // Texts of 0 to 69 bytes, needles of 1 to 4 bytes and starts from -1 to 70 cover empty
        // texts, starts below 1 and starts past the end.
        const std::string text = draw(random() % 70);
        const std::string needle = draw(1 + random() % 4);
        const int start = static_cast<int>(random() % 72) - 1;
        const bool ignoreCase = random() % 2 == 0;
        ASSERT_EQ(textSearch(text, needle, start, ignoreCase, kGb),
                  referenceSearch(text, needle, start, ignoreCase))
            << "text of " << text.size() << " bytes, needle " << needle << ", start " << start;
    }
}

// textBetween compares case-sensitively and returns, untrimmed, the stretch from the first left
// marker to the next right marker after it. #引号 in a marker matches a double quote, and an empty
// right marker gives empty text.
TEST(TextBetween, CutsTheFirstStretchWithCaseCounting) {
    const struct {
        const char* name;
        std::string text, left, right, expected;
    } cases[] = {
        {"both markers", "<b>x</b>", "<b>", "</b>", "x"},
        {"left marker missing", "<b>x</b>", "<i>", "</b>", ""},
        {"right marker missing", "<b>x</b>", "<b>", "</i>", ""},
        {"case counts", "<b>x</b>", "<B>", "</b>", ""},
        {"markers touch", "ab", "a", "b", ""},
        {"first left, next right", "[1][2]", "[", "]", "1"},
        {"right searched after the left marker", "]x[y]", "[", "]", "y"},
        {"nothing trimmed", "< x\r\n>", "<", ">", " x\r\n"},
        {"quote word in the left marker", "<a href=\"u\">", "href=" + kQuoteWord, kQuoteWord, "u"},
        {"empty left marker starts at the text", "abc", "", "c", "ab"},
        {"empty right marker gives nothing", "abc", "a", "", ""},
        {"right marker on a second byte is not found", "<\x81>>", "<", ">", "\x81>"},
    };
    // In the last case \x81 takes the first ">" as its second byte, so the right marker found is
    // the second ">" and the result is "\x81>".
    for (const auto& c : cases)
        EXPECT_EQ(textBetween(c.text, c.left, c.right, kGb), c.expected) << c.name;
}

// allTextsBetween ignores case and trims each record. It stops at the first blank or empty record,
// or at the first missing right marker. Each right marker is searched after its left marker, so a
// left marker in between stays inside the record.
TEST(AllTextsBetween, ScansRecordsInPageOrder) {
    const struct {
        const char* name;
        std::string text;
        Records expected;
    } cases[] = {
        {"trimmed records", "<li> a </li><li>b</li>", {"a", "b"}},
        {"case ignored on every search", "<LI>a</Li><li>b</LI>", {"a", "b"}},
        {"blank record ends the scan", "<li>a</li><li> </li><li>z</li>", {"a"}},
        {"empty record ends the scan", "<li></li><li>z</li>", {}},
        {"missing right marker ends the scan", "<li>a</li><li>b", {"a"}},
        {"next left marker searched from the right marker", "<li>a<li>b</li>", {"a<li>b"}},
        {"full-width spaces trimmed, line break kept",
         "<li>" + kFullSpace + "x" + kFullSpace + "\r\n</li>",
         {"x" + kFullSpace + "\r\n"}},
        {"no records", "nothing here", {}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allTextsBetween(c.text, "<li>", "</li>", kGb), c.expected) << c.name;
    }
}

TEST(AllTextsBetween, RightMarkerMayStartTheNextRecord) {
    // The scan resumes at the right marker, so it can serve as the next left marker.
    EXPECT_EQ(allTextsBetween("|a|b|c", "|", "|", kGb), (Records{"a", "b"}));
}

TEST(AllTextsBetween, QuoteWordIsTakenLiterally) {
    // Unlike textBetween, #引号 here matches only itself: the quoted "a" yields no record, while
    // literal #引号 markers yield "a".
    EXPECT_EQ(allTextsBetween("\"a\"", kQuoteWord, kQuoteWord, kGb), Records{});
    EXPECT_EQ(allTextsBetween(kQuoteWord + "a" + kQuoteWord, kQuoteWord, kQuoteWord, kGb),
              Records{"a"});
}

TEST(AllTextsBetween, EmptyMarkersEndTheScan) {
    // An empty left marker is always found at 1: one record, never an endless list.
    EXPECT_EQ(allTextsBetween("ab|cd|", "", "|", kGb), (Records{"ab"}));
    // An empty right marker makes the first record empty, and an empty record ends the scan at
    // once.
    EXPECT_EQ(allTextsBetween("ab|cd|", "|", "", kGb), Records{});
}

// Only a space, or an A1 A1 pair that starts a character, counts as blank. A lone lead byte as the
// last byte is dropped, and blanks before it are then kept.
TEST(BlankTrimming, TrimsHalfAndFullWidthSpacesOnly) {
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"half-width spaces", "  a b  ", "a b"},
        {"full-width spaces", kFullSpace + "a" + kFullSpace + " ", "a"},
        {"tabs and line breaks stay", "\ta\r\n", "\ta\r\n"},
        {"only blanks", " " + kFullSpace + " ", ""},
        {"empty", "", ""},
        {"lone lead byte at the end is dropped, end not trimmed", "a \x81", "a "},
        {"lone lead byte alone", "\x81", ""},
        {"lone A1 after blanks", "  \xA1", ""},
        {"A1 A1 across two characters is not a blank", "a\x81\xA1\xA1 ", "a\x81\xA1\xA1 "},
        {"20 as a second byte is not a blank", "\x81\x20", "\x81\x20"},
        {"blank before a double-byte character stays", "a " + kZhong + " ", "a " + kZhong},
        {"double-byte ending in A1 before blanks", "x\xB0\xA1 " + kFullSpace, "x\xB0\xA1"},
        {"leading full-width then lone A1", kFullSpace + "a" + "\xA1", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(blankTrimming(c.text, kGb), c.expected) << c.name;
}

// The trimming as written: one walk over the characters.
std::string referenceTrimming(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            i += 1;
        } else if (i + 1 < s.size() && s.compare(i, 2, kFullSpace) == 0) {
            i += 2;
        } else {
            break;
        }
    }
    const std::size_t begin = i;
    std::size_t end = begin;
    while (i < s.size()) {
        // Bytes below 0x80 are one-byte characters, and only a space leaves end where it is.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            if (s[i] != ' ') end = i + 1;
            i += 1;
        } else if (i + 1 == s.size()) {
            return s.substr(begin, i - begin);
        } else {
            // Other characters take gbCharacterLength bytes, so a space or \xA1 inside one is
            // never taken for a blank.
            const std::size_t length = gbCharacterLength(s, i);
            if (s.compare(i, 2, kFullSpace) != 0) end = i + length;
            i += length;
        }
    }
    return s.substr(begin, end - begin);
}

TEST(BlankTrimming, AgreesWithOneWalkOverTheCharacters) {
    std::mt19937 random(777);
    // \xA1 appears three times in the alphabet, so full-width pairs, lone \xA1 and \xA1 as a
    // second byte all turn up; texts are 0 to 13 bytes long.
    const std::string alphabet = " a\xA1\xA1\xA1\x81\xB0\t3";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t i = random() % 14; i > 0; --i)
            text.push_back(alphabet[random() % alphabet.size()]);
        ASSERT_EQ(blankTrimming(text, kGb), referenceTrimming(text)) << "round " << round;
    }
}

// A four-byte GB18030 character (𠀀 is 95 32 82 36) is one character: a marker
// right after it is found, a marker made of its inner bytes is not.
TEST(TextSearch, TreatsAFourByteSequenceAsOneCharacter) {
    const std::string kExtended = "\x95\x32\x82\x36";  // 𠀀
    const std::string kHangul = "\x83\x36\x84\x33";    // 한
    // Each four-byte sequence is a single candidate, so "<b>" after it is at byte 5. A lead byte
    // followed by a digit, with no valid four-byte tail, stays a two-byte character, so the next
    // "2" is found at 3.
    const std::vector<SearchCase> cases = {
        {"marker right after it", kExtended + "<b>", "<b>", 1, false, 5},
        {"its digit is not a character", kExtended, "2", 1, false, -1},
        {"its second half is not a character", kExtended + kExtended, "\x82\x36\x95\x32", 1, false,
         -1},
        {"the next one is found", kHangul + kExtended, kExtended, 1, false, 5},
        {"two GBK characters are not taken for one", kZhong + "2" + kZhong, "2", 1, false, 3},
        {"a lead and a digit with no four bytes stay two",
         "\x81\x32"
         "2",
         "2", 1, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textSearch(c.text, c.needle, c.start, c.ignoreCase, kGb), c.expected) << c.name;
    // textBetween and blankTrimming walk the same four-byte characters: the markers around 𠀀 are
    // found, and the space after it is trimmed.
    EXPECT_EQ(textBetween(kHangul + "<a>" + kExtended + "</a>" + kHangul, "<a>", "</a>", kGb),
              kExtended);
    EXPECT_EQ(blankTrimming(kFullSpace + kExtended + " " + kFullSpace, kGb), kExtended);
}

// A UTF-8 page is walked by its own sequences: a marker after a three-byte character
// is found (the two-byte walk would take its last byte with the "<").
TEST(TextCut, UTF8PagesAreWalkedByTheirOwnSequences) {
    const std::string name = "\xEA\xB8\xB0\xEC\x83\x9D\xEC\xB6\xA9";  // 기생충
    const std::string record = "<a>" + name + "</a><s>1 GB</s>";
    EXPECT_EQ(textBetween(record, "<a>", "</a>", kGb), "");  // walked as GBK, "<" is swallowed
    EXPECT_EQ(textBetween(record, "<a>", "</a>", TextEncoding::utf8), name);
    // Walked as UTF-8, the three bytes of 中 are one character, so "<" is found at byte 4 and the
    // inner two bytes never match.
    EXPECT_EQ(textSearch("\xE4\xB8\xAD<", "<", 1, false, TextEncoding::utf8), 4);
    EXPECT_EQ(textSearch("\xE4\xB8\xAD", "\xB8\xAD", 1, false, TextEncoding::utf8), -1);
    // The upper-case "<LI>" still matches because case is ignored, and the UTF-8 full-width space
    // around "x" is trimmed as A1 A1 is in GBK.
    EXPECT_EQ(allTextsBetween("<li> " + name + "</li><li>\xE3\x80\x80x\xE3\x80\x80</li>", "<LI>",
                              "</li>", TextEncoding::utf8),
              (Records{name, "x"}));
    // The last character keeps its bytes; no lone lead byte is dropped in UTF-8.
    EXPECT_EQ(blankTrimming("\xE4\xB8\xAD ", TextEncoding::utf8), "\xE4\xB8\xAD");
}

}  // namespace
}  // namespace orvanix
