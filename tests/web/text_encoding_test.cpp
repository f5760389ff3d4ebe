#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <random>
#include <string>

#include "web/code_page.h"

namespace orvanix {
namespace {

// The stored files' GB18030, UTF-8 and UTF-16 of the same texts.
TEST(TextEncoding, ConvertsBetweenStoredTextUtf8AndUtf16) {
    const struct {
        const char* name;
        std::string stored;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ASCII", "abc", "abc", u"abc"},
        {"Chinese", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"full-width space", "\xA1\xA1", "\xE3\x80\x80", u"\u3000"},
        {"0x80 is the euro sign", "\x80", "\xE2\x82\xAC", u"\u20AC"},
        {"a zero byte is a character", std::string("a\0b", 3), std::string("a\0b", 3),
         std::u16string(u"a\0b", 3)},
        {"empty", "", "", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gb18030ToUtf8(c.stored), c.utf8) << c.name;
        EXPECT_EQ(utf8ToGb18030(c.utf8), c.stored) << c.name;
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.name;
    }
}

// Titles in many scripts: what GBK lacks is stored as four-byte GB18030 and comes
// back exactly; what GBK has keeps GBK's bytes.
TEST(TextEncoding, EveryCharacterSurvivesTheStoredFiles) {
    for (const char* utf8 :
         {"기생충 Parasite 😀 パラサイト", "Amélie — ½ «Ελληνικά»",
          "👨‍👩‍👧 🇨🇳 Русский العربية ©", "𠀀 U+20000",
          "ｱｲ half-width kana", "中文 € plain", "soft\u00ADhyphen \u2764\uFE0F", "\xEF\xBF\xBD"}) {
        const std::string stored = utf8ToGb18030(utf8);
        EXPECT_EQ(stored.find('?'), std::string::npos) << utf8;
        EXPECT_EQ(gb18030ToUtf8(stored), utf8);
    }
    EXPECT_EQ(utf8ToGb18030("中文 €"), "\xD6\xD0\xCE\xC4 \x80");
    EXPECT_EQ(utf8ToGb18030("𠀀"), "\x95\x32\x82\x36");
    EXPECT_EQ(utf8ToGb18030("한"), "\x83\x36\x84\x33");
}

TEST(TextEncoding, WhatCannotBeReadBecomesReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";            // U+FFFD
    EXPECT_EQ(utf8ToGb18030("\xC3(x"), "\x84\x31\xA4\x37(x");  // broken UTF-8 stored as U+FFFD
    EXPECT_EQ(validUtf8("a\xED\xA0\x80z").find('a'), 0u);
    EXPECT_EQ(validUtf8("ok \xC3("), "ok " + replacement + "(");
    EXPECT_EQ(validUtf8("中文"), "中文");
    EXPECT_EQ(pageBytesToText("ok \xC3(", TextEncoding::utf8), "ok " + replacement + "(");
    EXPECT_EQ(pageBytesToText("\xD6\xD0\x81\x20!", TextEncoding::gb18030),
              "中" + replacement + " !");
    EXPECT_EQ(pageBytesToText("a\xFF\xD6\xD0", TextEncoding::gb18030), "a" + replacement + "中");
    EXPECT_EQ(pageBytesToText("\xD6\xD0\x95\x32\x82\x36", TextEncoding::gb18030), "中𠀀");
    EXPECT_EQ(pageBytesToText(std::string("\xD6\xD0\0!", 4), TextEncoding::gb18030),
              std::string("中\0!", 5));
    EXPECT_EQ(utf16ToUtf8(u"\xD800x"), "?x");  // a lone surrogate cannot be written
}

TEST(TextEncoding, TellsWellFormedUtf8) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"中文", true},
        {"😀", true},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xE4\xB8", false},
        {"\xD6\xD0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

// The converters' answer for a whole text in one call, as the reference for the
// piecewise conversion.
std::u16string wholeToUtf16(const char* codePage, const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    std::u16string out(bytes.size() + 1, u'\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()),
                                         static_cast<int32_t>(out.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string wholeFromUtf16(const char* codePage, const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter, "?", 1, &status);
    std::string out(units.size() * 3 + 1, '\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                           reinterpret_cast<const UChar*>(units.data()),
                                           static_cast<int32_t>(units.size()), &status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// GBK's bytes for each code point it has, GB18030's for the others, "?" for a
// lone surrogate.
std::string gbkOrGb18030(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size();) {
        std::size_t length = 1;
        if (U16_IS_LEAD(units[i]) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1])) length = 2;
        const std::u16string one = units.substr(i, length);
        i += length;
        if (U16_IS_SURROGATE(one[0]) && length == 1) {
            out += '?';
            continue;
        }
        // GBK's converter answers "?" for what it lacks, or nothing for an invisible
        // character such as the soft hyphen.
        const std::string gbk = wholeFromUtf16("windows-936", one);
        out += gbk.empty() || gbk == "?" ? wholeFromUtf16("gb18030", one) : gbk;
    }
    return out;
}

// ASCII runs are copied and the rest converted in pieces; the result must be the
// converter's own for the whole text, also for broken sequences at the joins.
TEST(TextEncoding, PiecewiseConversionEqualsWholeConversion) {
    std::mt19937 random(99);
    const std::string bytes = "aB<\x80\x81\xD6\xD0\xE4\xB8\xAD\xFE\x40\x7F ";
    const std::u16string units = u"aZ\u00AD\u4E2D\U0001F600\xD800\xDC00\u20AC\u0E01";
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        std::u16string wide;
        for (std::size_t i = random() % 12; i > 0; --i) {
            text.push_back(bytes[random() % bytes.size()]);
            wide.push_back(units[random() % units.size()]);
        }
        ASSERT_EQ(utf8ToUtf16(text), wholeToUtf16("UTF-8", text)) << round;
        ASSERT_EQ(utf8ToGb18030(utf16ToUtf8(wide)), gbkOrGb18030(wide)) << round;
        ASSERT_EQ(gb18030ToUtf8(text), wholeFromUtf16("UTF-8", wholeToUtf16("windows-936", text)))
            << round;
    }
}

}  // namespace
}  // namespace orvanix
