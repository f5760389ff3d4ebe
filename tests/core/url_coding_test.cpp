/*
 * Pins down urlEncoding and percentDecoding byte by byte. Encoding writes every byte as upper-case
 * %XX and can convert GBK to UTF-8 first. Decoding turns %XX into bytes, reads them as UTF-8 and
 * gives GBK/GB18030 text; anything that is not valid UTF-8 becomes the replacement character.
 */
#include "web/url_coding.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanix {
namespace {

const std::string kZhong = "\xD6\xD0";                // 中 in GBK
const std::string kReplacement = "\x84\x31\xA4\x37";  // U+FFFD in GB18030

TEST(UrlEncoding, EncodesEveryByte) {
    const struct {
        const char* name;
        std::string text;
        bool utf8First;
        std::string expected;
    } cases[] = {
        {"letters, digits and space", "ab 1", true, "%61%62%20%31"},
        {"unreserved signs too", "-._~+", false, "%2D%2E%5F%7E%2B"},
        {"small values get a leading zero", "\x01\x0F", false, "%01%0F"},
        {"GBK converted to UTF-8", kZhong, true, "%E4%B8%AD"},
        {"GBK bytes as they are", kZhong, false, "%D6%D0"},
        {"empty, UTF-8 first", "", true, ""},
        {"empty, GBK", "", false, ""},
    };
    // With true, the text is converted from GBK to UTF-8 first, so 中 becomes three escapes instead
    // of two. No byte is left unescaped, not even letters or unreserved signs.
    for (const auto& c : cases) EXPECT_EQ(urlEncoding(c.text, c.utf8First), c.expected) << c.name;
}

// A worked case: in "%4G", 4*16 plus -2 for 'G' gives 62, which is '>'. In "%GG", -2*16-2 is -34,
// whose low eight bits are 0xDE; that byte alone is not valid UTF-8, so it becomes the
// replacement.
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
    // The decoded zero byte is dropped, not kept as a terminator, so "a%00b" gives "ab".
    for (const auto& c : cases) EXPECT_EQ(percentDecoding(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace orvanix
