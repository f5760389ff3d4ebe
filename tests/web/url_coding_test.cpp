/*
 * Tests urlEncoding, which percent-encodes every byte of a text after converting it to the chosen
 * encoding. It also tests percentDecoding, which turns escapes back into bytes and reads the
 * result as UTF-8.
 */
#include "web/url_coding.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanix {
namespace {

const std::string kZhong = "中";
const std::string kReplacement = "\uFFFD";

TEST(UrlEncoding, EncodesEveryByte) {
    const struct {
        const char* name;
        std::string text;
        TextEncoding as;
        std::string expected;
    } cases[] = {
        {"letters, digits and space", "ab 1", TextEncoding::utf8, "%61%62%20%31"},
        {"unreserved signs too", "-._~+", TextEncoding::gb18030, "%2D%2E%5F%7E%2B"},
        {"small values get a leading zero", "\x01\x0F", TextEncoding::gb18030, "%01%0F"},
        {"UTF-8 bytes as they are", kZhong, TextEncoding::utf8, "%E4%B8%AD"},
        {"GBK's bytes", kZhong, TextEncoding::gb18030, "%D6%D0"},
        {"four-byte GB18030 for what GBK lacks", "한", TextEncoding::gb18030, "%83%36%84%33"},
        {"empty, UTF-8", "", TextEncoding::utf8, ""},
        {"empty, GBK", "", TextEncoding::gb18030, ""},
    };
    // Every byte is escaped with two upper-case hex digits, unreserved ones included; for gb18030
    // the UTF-8 input is converted first, so 中 gives two bytes and 한 gives four.
    for (const auto& c : cases) EXPECT_EQ(urlEncoding(c.text, c.as), c.expected) << c.name;
}

TEST(PercentDecoding, DecodesBytesThenConvertsFromUtf8) {
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"lower-case digits", "%e4%b8%ad", kZhong},
        {"upper-case digits", "%E4%B8%AD", kZhong},
        {"mixed with plain bytes", "x%20y", "x y"},
        {"final percent adds nothing", "100%", "100"},
        {"one digit missing at the end counts as 0", "A%4", "A\x40"},
        {"non-digit counts as -2", "%4G", ">"},
        {"two non-digits wrap to the low eight bits", "%GG%E4%B8%AD", kReplacement + kZhong},
        {"a percent takes the next two bytes, percent included", "%%41", kReplacement + "1"},
        {"decoded zero byte is left out", "a%00b", "ab"},
        {"plus stays", "a+b", "a+b"},
        {"invalid UTF-8 becomes U+FFFD", "%FFa", kReplacement + "a"},
        {"empty", "", ""},
    };
    // Each digit is read on its own: a missing digit is 0 and a non-hex one is -2, so "%4G" is
    // 4*16-2 = 62, ">". "%GG" is -34, low bits 0xDE, and "%%4" is -28, low bits 0xE4; neither
    // starts valid UTF-8 there, so each becomes U+FFFD. Zero bytes are dropped, and "+" stays as
    // it is.
    for (const auto& c : cases) EXPECT_EQ(percentDecoding(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace orvanix
