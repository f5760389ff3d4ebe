/*
 * Checks that htmlToText removes script and style blocks, tags and short entities while keeping
 * other text. It also checks that, on 5000 random texts, it gives the same result as removing
 * every match of kHtmlMarkupPattern.
 */
#include "web/html_to_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "web/regex_object.h"

namespace orvanix {
namespace {

TEST(HtmlToText, DeletesBlocksTagsAndEntities) {
    // An entity is '&', then up to eight characters with no line feed, then ';', where a
    // multi-byte character counts as one; the longest such stretch is removed, so "&a;b;c" leaves
    // "c".
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"tag", "<b>Name</b>", "Name"},
        {"four-byte characters kept", "<b>𠀀</b>한", "𠀀한"},
        {"script block, either case", "<SCRIPT>x</SCRIPT>y", "y"},
        {"script block across lines", "a<script>\nif (1<2) {}\n</script>b", "ab"},
        {"nearest closing tag wins", "<style>a</style>b<style>c</style>d", "bd"},
        {"unclosed script is one tag", "<script src=x>y", "y"},
        {"unclosed script without any >", "<script", "<script"},
        {"entities vanish", "a&amp;b 1&nbsp;2 &lt;", "ab 12 "},
        {"longest entity stretch wins", "&a;b;c", "c"},
        {"entity of eight characters", "&12345678;x", "x"},
        {"nine characters are too many", "&123456789;", "&123456789;"},
        {"nine, but a shorter stretch ends in ;", "&1234;6789;", "6789;"},
        {"entity holding a line feed stays", "&a\nb;", "&a\nb;"},
        {"entity may hold a carriage return", "&a\rb;", ""},
        {"& without a stretch and &; stay", "&; a &", "&; a &"},
        {"an entity stretch may hold spaces", "a & b;c", "a c"},
        {"tag over two lines", "a<a\nhref=x>b", "ab"},
        {"< without a later > stays", "Name<", "Name<"},
        {"<> is no tag", "a<>b", "a<>b"},
        {"a tag may hold <", "x<<a>y", "xy"},
        {"double-byte characters count once", "&中中中中中中中中;z", "z"},
        {"Chinese text kept", "<p>中文</p>", "中文"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(htmlToText(c.text), c.expected) << c.name;
}

// The scan must give exactly what the regular expression gives.
TEST(HtmlToText, AgreesWithTheRegularExpression) {
    // The fixed seed makes every run test the same texts, so a failure repeats.
    std::mt19937 random(4242);
    // Includes cut-off closers such as "</scrip" and lone CR and LF to reach the edge cases of
    // both matchers.
    const std::string pieces[] = {"<",       ">",      "&",       ";",         "\n",     "\r",
                                  "a",       "S",      "<script", "</SCRIPT>", "<style", "</style>",
                                  "</scrip", "&nbsp;", "中",      " "};
    RegexObject regex;
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        // Each text has 0 to 15 pieces, so the empty text is tested too.
        for (std::size_t i = random() % 16; i > 0; --i)
            text += pieces[random() % std::size(pieces)];
        ASSERT_TRUE(regex.execute(kHtmlMarkupPattern, text));
        // The failing input is printed with the assertion.
        ASSERT_EQ(htmlToText(text), regex.replace("")) << text;
    }
}

}  // namespace
}  // namespace orvanix
