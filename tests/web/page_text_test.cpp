// A cut of a page becomes the program's text as browsers read the page: GBK and
// GB18030 by the WHATWG decoder (the euro sign both ways, four-byte sequences, each
// malformed sequence one U+FFFD with an ASCII byte after it read again), UTF-8 with
// each broken sequence one U+FFFD.
#include <gtest/gtest.h>

#include "web/code_page.h"

namespace orvanix {
namespace {

struct Case {
    const char* what;
    std::string page;  // the page's bytes
    const char* text;  // UTF-8, as a browser shows them
};

TEST(PageText, GbkPagesReadAsBrowsersReadThem) {
    const Case cases[] = {
        {"ASCII", "abc <li>", "abc <li>"},
        {"GBK", "\xD6\xD0\xCE\xC4", "中文"},
        {"the euro sign as one byte", "\x80", "€"},
        {"the euro sign as two bytes", "\xA2\xE3", "€"},
        {"the ideographic space", "\xA1\xA1|\xA3\xA0", "\u3000|\u3000"},
        {"vertical punctuation moved out of private use", "\xA6\xD9\xA6\xDA\xA6\xF3",
         "\uFE10\uFE12\uFE19"},
        {"an ideograph component moved out of private use", "\xFE\x59", "\u9FB4"},
        {"a private-use code GBK keeps", "\xAA\xA1", "\uE000"},
        {"four bytes: U+0080", "\x81\x30\x81\x30", "\u0080"},
        {"four bytes: the private-use E7C7", "\x81\x35\xF4\x37", "\uE7C7"},
        {"four bytes: the last of the BMP", "\x84\x31\xA4\x39", "\uFFFF"},
        {"four bytes: U+10000", "\x90\x30\x81\x30", "\U00010000"},
        {"four bytes: an ideograph of extension B", "\x95\x32\x82\x36", "𠀀"},
        {"four bytes: U+10FFFF", "\xE3\x32\x9A\x35", "\U0010FFFF"},
        {"four bytes between the BMP and the planes", "a\x84\x31\xA5\x30z", "a\uFFFDz"},
        {"four bytes beyond U+10FFFF", "\xE3\x32\x9A\x36", "\uFFFD"},
        {"0xFF", "a\xFFz", "a\uFFFDz"},
        {"a lead at the end", "a\x81", "a\uFFFD"},
        {"a lead before ASCII", "\x81 z", "\uFFFD z"},
        {"a lead before DEL", "\xA1\x7F", "\uFFFD\x7F"},
        {"a lead before 0xFF", "\x81\xFFz", "\uFFFDz"},
        {"lead and digit at the end", "\x81\x30", "\uFFFD"},
        {"lead and digit before ASCII", "\x81\x30 ", "\uFFFD0 "},
        {"lead, digit, lead at the end", "\x81\x30\x81", "\uFFFD"},
        {"lead, digit, lead before ASCII", "\x81\x30\x81 ", "\uFFFD0\uFFFD "},
        {"lead, digit, lead, lead", "\x81\x30\x81\xD6\xD0", "\uFFFD0\u4F52\uFFFD"},
        {"a broken character between good ones", "\xD6\xD0\x81\x20\xCE\xC4", "中\uFFFD 文"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageBytesToText(c.page, TextEncoding::gb18030), c.text) << c.what;
    }
}

TEST(PageText, Utf8PagesGiveOneReplacementPerBrokenSequence) {
    const Case cases[] = {
        {"a cut sequence", "a\xE4\xB8z", "a\uFFFDz"},
        {"a cut four-byte sequence at the end", "a\xF0\x9F\x98", "a\uFFFD"},
        {"an overlong form", "\xC0\x80", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a lone continuation byte", "\x80z", "\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageBytesToText(c.page, TextEncoding::utf8), c.text) << c.what;
    }
}

// Text in every script, written as a GB18030 page and as a UTF-8 page, reads back
// as it was, the euro sign and the four-byte characters included.
TEST(PageText, EveryScriptReadsBackFromBothEncodings) {
    const char* texts[] = {
        "中文 繁體 日本語のかなカナ",
        "한국어 텍스트",
        "Ελληνικά Русский",
        "العربية עברית",
        "हिन्दी ไทย",
        "€ 100 £ ¥",
        "😀 👨‍👩‍👧 🇨🇳",
        "𠀀𪚥 U+10FFFF:\U0010FFFF",
        "ＡＢＣ１２３　全角",
    };
    for (const char* text : texts) {
        EXPECT_EQ(pageBytesToText(utf8ToGb18030(text), TextEncoding::gb18030), text);
        EXPECT_EQ(pageBytesToText(text, TextEncoding::utf8), text);
    }
}

}  // namespace
}  // namespace orvanix
