/*
 * Checks pairReplacement, which applies a list of search and replacement pairs in turn with a
 * 1-based start, an optional count limit and a case flag. It also checks replaceEvery, which
 * replaces only on whole characters and never searches its own output again.
 */
#include "web/pair_replacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanix {
namespace {

TEST(PairReplacement, AppliesPairsInTurn) {
    // With case ignored, both "amp;" and "AMP;" are removed, so each escaped ampersand collapses
    // to a bare "&".
    const std::vector<ReplacementPair> removeAmp = {{"amp;", ""}};
    EXPECT_EQ(pairReplacement("a?x=1&amp;y=2&AMP;z", 1, false, 0, false, removeAmp), "a?x=1&y=2&z");

    // Each pair works on the previous pair's output, so "ab" becomes "bb" and then "cc"; the pair
    // with an empty search text leaves the text as it is.
    const std::vector<ReplacementPair> chain = {{"a", "b"}, {"b", "c"}, {"", "never"}};
    EXPECT_EQ(pairReplacement("ab", 0, false, 0, true, chain), "cc");
}

TEST(PairReplacement, StartCountAndCaseRules) {
    const struct {
        const char* name;
        int start;
        bool limitCount;
        int count;
        bool caseCounts;
        std::string expected;
    } cases[] = {
        {"all, case ignored", 1, false, 0, false, "-x-x-"},
        {"case counts", 1, false, 0, true, "-xAx-"},
        {"from position 3 on", 3, false, 0, false, "ax-x-"},
        {"from position 4 on", 4, false, 0, false, "axAx-"},
        {"start 0 means 1", 0, false, 0, false, "-x-x-"},
        {"start beyond the end", 9, false, 0, false, "axAxa"},
        {"at most two", 1, true, 2, false, "-x-xa"},
        {"count 0 with the flag", 1, true, 0, false, "axAxa"},
    };
    // On "axAxa", start 3 skips the first "a" and start 4 also skips the "A"; with the count flag
    // set, a count of 0 replaces nothing.
    const std::vector<ReplacementPair> pairs = {{"a", "-"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pairReplacement("axAxa", c.start, c.limitCount, c.count, c.caseCounts, pairs),
                  c.expected)
            << c.name;
    }
}

TEST(PairReplacement, ReplacesWholeCharactersOnly) {
    // The last two bytes of 中 (E4 B8 AD) are no character of their own.
    EXPECT_EQ(replaceEvery("中文", "\xB8\xAD", "b"), "中文");
    EXPECT_EQ(replaceEvery("中文", "文", "b"), "中b");
    EXPECT_EQ(replaceEvery("aaa", "aa", "a"), "aa") << "replacements are not searched again";
}

}  // namespace
}  // namespace orvanix
