/*
 * Tests RegexObject, which runs a pattern over a text under RegexOptions and keeps the matches for
 * later queries. Match and group indexes are 1-based, and out-of-range indexes give an empty
 * string. replace builds a new text from the last execute. By default case is ignored, the search
 * is global and ^ and $ work per line. Each execute replaces the state left by the one before,
 * even when it fails.
 */
#include "web/regex_object.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanix {
namespace {

TEST(RegexObject, CollectsMatchesAndGroups) {
    RegexObject regex;
    // Three key=value pairs match; the middle one, "B=", matches with its digits group absent.
    ASSERT_TRUE(regex.execute(R"((\w+)=(\d+)?)", "a=1 B= c=33"));
    ASSERT_EQ(regex.matchCount(), 3);
    EXPECT_EQ(regex.matchText(1), "a=1");
    EXPECT_EQ(regex.matchText(3), "c=33");
    // submatchCount is the number of groups in the pattern, two here, whatever any one match
    // captured.
    EXPECT_EQ(regex.submatchCount(), 2);
    EXPECT_EQ(regex.submatchText(3, 1), "c");
    EXPECT_EQ(regex.submatchText(3, 2), "33");
    EXPECT_EQ(regex.submatchText(2, 2), "") << "a group that took no part";
    // Index 0 and indexes past matchCount fall outside the 1-based range and give empty text.
    EXPECT_EQ(regex.matchText(0), "");
    EXPECT_EQ(regex.matchText(4), "");
    EXPECT_EQ(regex.submatchText(1, 3), "");
}

TEST(RegexObject, OptionsChangeTheSearch) {
    RegexObject regex;
    ASSERT_TRUE(regex.execute("ab", "AB ab"));
    EXPECT_EQ(regex.matchCount(), 2) << "case ignored by default";

    RegexOptions caseCounts;
    caseCounts.caseCounts = true;
    ASSERT_TRUE(regex.execute("ab", "AB ab", caseCounts));
    EXPECT_EQ(regex.matchCount(), 1);

    RegexOptions firstOnly;
    firstOnly.global = false;
    ASSERT_TRUE(regex.execute("a", "aaa", firstOnly));
    EXPECT_EQ(regex.matchCount(), 1);

    // ^ and $ match at every line start and end by default, so the "x" on each line matches.
    ASSERT_TRUE(regex.execute("^x$", "x\nx"));
    EXPECT_EQ(regex.matchCount(), 2) << "multi-line by default";
    RegexOptions singleLine;
    singleLine.multiLine = false;
    ASSERT_TRUE(regex.execute("^x$", "x\nx", singleLine));
    EXPECT_EQ(regex.matchCount(), 0);
}

TEST(RegexObject, DotStopsOnlyAtLineFeed) {
    RegexObject regex;
    // The dot crosses the carriage return but not the line feed, so only the first "a?b" matches.
    ASSERT_TRUE(regex.execute("a.b", "a\rb a\nb"));
    ASSERT_EQ(regex.matchCount(), 1);
    EXPECT_EQ(regex.matchText(1), "a\rb");
}

TEST(RegexObject, WorksOnCharactersOfGbkText) {
    RegexObject regex;
    // 中文 (D6 D0 CE C4): one dot per character, results back in GBK.
    ASSERT_TRUE(regex.execute("(.)文", "x中文"));
    EXPECT_EQ(regex.submatchText(1, 1), "中");
    // replace keeps the unmatched "x" and puts the expansion in place of the whole match, both of
    // its characters.
    EXPECT_EQ(regex.replace("[$1]"), "x[中]");
}

TEST(RegexObject, QuoteConventionRewritesThePattern) {
    RegexObject regex;
    RegexOptions quotes;
    quotes.quoteConvention = true;
    // With quoteConvention set, #引号 in the pattern is rewritten to a double quote before matching,
    // and patternText reports the rewritten form.
    ASSERT_TRUE(regex.execute("href=#引号", "<a href=\"x\">", quotes));
    EXPECT_EQ(regex.patternText(), "href=\"");
    EXPECT_EQ(regex.matchCount(), 1);

    ASSERT_TRUE(regex.execute("#引号", "\""));
    EXPECT_EQ(regex.patternText(), "#引号") << "unchanged without the convention";
    EXPECT_EQ(regex.matchCount(), 0);
}

TEST(RegexObject, NoMatchIsStillASuccess) {
    RegexObject regex;
    EXPECT_EQ(regex.patternText(), "") << "before the first execute";
    ASSERT_TRUE(regex.execute("z", "abc"));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.submatchCount(), 0);
    EXPECT_EQ(regex.replace("-"), "abc");
}

TEST(RegexObject, BrokenPatternFailsWithEmptyAnswers) {
    RegexObject regex;
    ASSERT_TRUE(regex.execute("b", "abc"));
    // The unbalanced "(" does not compile, so execute returns false; patternText still reports it
    // and the earlier match of "b" is cleared.
    EXPECT_FALSE(regex.execute("(", "abc"));
    EXPECT_EQ(regex.patternText(), "(");
    EXPECT_EQ(regex.matchCount(), 0) << "no matches left over from the earlier execute";
    EXPECT_EQ(regex.matchText(1), "");
    // After a failed execute, replace gives empty text rather than the input.
    EXPECT_EQ(regex.replace(""), "");
}

TEST(RegexObject, ReplaceExpandsDollarForms) {
    RegexObject regex;
    // There is one match, "b", with group 2 absent; each case below replaces it.
    ASSERT_TRUE(regex.execute("(b)(c)?", "abd"));
    const struct {
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"", "ad"},           {"[$1]", "a[b]d"},      {"[$2]", "a[]d"},
        {"[$&$&]", "a[bb]d"}, {"[$`|$']", "a[a|d]d"}, {"$$", "a$d"},
        {"$3$", "a$3$d"},     {"$10", "ab0d"},
    };
    // $& is the whole match, $` the text before it and $' the text after it, and $$ is a single
    // dollar. A group number past the pattern's groups stays literal, and so does a trailing $.
    // $10 reads as group 1 followed by "0".
    for (const auto& c : cases)
        EXPECT_EQ(regex.replace(c.replacement), c.expected) << c.replacement;
}

TEST(RegexObject, GlobalSearchStepsPastEmptyMatches) {
    RegexObject regex;
    // The matches are empty at the start, "x", empty before "b" and empty at the end; the search
    // steps on after each empty match instead of repeating it.
    ASSERT_TRUE(regex.execute("x*", "axb"));
    EXPECT_EQ(regex.replace("-"), "-a--b-");
}

TEST(RegexObject, RunawayBacktrackingFails) {
    RegexObject regex;
    // The nested quantifiers over forty "a"s and a final "b" backtrack past the limit, so execute
    // returns false and leaves no matches.
    EXPECT_FALSE(regex.execute("(a+)+$", std::string(40, 'a') + "b"));
    EXPECT_EQ(regex.matchCount(), 0);
}

}  // namespace
}  // namespace orvanix
