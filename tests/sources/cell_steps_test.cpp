/*
 * Table-driven checks of applySteps: each case runs a list of steps over one input cell and
 * compares the result with the UTF-8 text expected. Every case runs against the same four-cell
 * row, so only the ifCellContains cases depend on the row. Each test is named after its
 * description.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/cell_steps.h"

namespace orvanix {
namespace {

// One table entry: what names the case and its test, and steps run in the order listed.
struct StepCase {
    const char* what;
    std::vector<CellStep> steps;
    std::string cell;      // GBK in
    std::string expected;  // UTF-8 out
};

class CellStepCases : public testing::TestWithParam<StepCase> {};

TEST_P(CellStepCases, GiveTheCell) {
    // Index 2 holds a Tmall address, so ifCellContains on column 2 finds "tmall" but not "taobao".
    const std::vector<std::string> row{"", "", "item.tmall.com/x", ""};
    EXPECT_EQ(applySteps(GetParam().cell, GetParam().steps, row), GetParam().expected);
}

// Worked examples: "%E4%B8%AD+" gives 中 and keeps the '+' as it is. "%D6%D0" is not valid UTF-8,
// so it is read in the page's encoding and also gives 中. On an empty cell orNotGiven yields 未提供,
// and the prefix "2" after it is not applied, whereas "013" becomes "2013". Column 9 lies beyond
// the four-cell row and picks the else text "B".
const StepCase kSteps[] = {
    {"percent decoding", {{StepKind::percentDecode}}, "%E4%B8%AD+", "中+"},
    {"percent decoding keeps the text around",
     {{StepKind::percentDecode}},
     "文%E4%B8%AD한",
     "文中한"},
    {"percent escapes that are no UTF-8 are the page's",
     {{StepKind::percentDecode}},
     "%D6%D0%20x",
     "中 x"},
    {"escape decoding", {{StepKind::escapeDecode}}, "\\u4e2d%u6587", "中文"},
    {"html to text", {{StepKind::htmlToText}}, "<b>a</b> <i>b</i>", "a b"},
    {"entities decoded",
     {{StepKind::decodeEntities}},
     "Tom &amp; Jerry &lt;3&gt; &eacute;&#233;&#xE9;&#X1F600; &quot;&apos;",
     "Tom & Jerry <3> éé"
     "é😀 \"'"},
    {"unknown or broken entities stay",
     {{StepKind::decodeEntities}},
     "&nosuch; &amp &#xZZ; &#; a&b; &#0;",
     "&nosuch; &amp &#xZZ; &#; a&b; \uFFFD"},
    {"html to text still deletes entities",
     {{StepKind::htmlToText}},
     "Tom &amp; Jerry",
     "Tom  Jerry"},
    {"blanks collapsed",
     {{StepKind::collapseBlanks}},
     " \r\n a \t\t b\u3000\n\u3000c \u00A0 d\n",
     "a b c d"},
    {"entities then blanks",
     {{StepKind::decodeEntities}, {StepKind::collapseBlanks}},
     "a&nbsp;&nbsp; b",
     "a b"},
    {"prefix then html", {{StepKind::prefix, "<"}, {StepKind::htmlToText}}, "h5 x>Name", "Name"},
    {"suffix", {{StepKind::suffix, "&"}}, "a=1", "a=1&"},
    {"drop suffix present", {{StepKind::dropSuffix, "\""}}, "ab\"", "ab"},
    {"drop suffix absent", {{StepKind::dropSuffix, "\""}}, "ab", "ab"},
    {"remove ignoring case", {{StepKind::remove, "amp;"}}, "a&amp;b&AMP;c", "a&b&c"},
    {"or not given, empty", {{StepKind::orNotGiven}, {StepKind::prefix, "2"}}, "", "未提供"},
    {"or not given, full", {{StepKind::orNotGiven}, {StepKind::prefix, "2"}}, "013", "2013"},
    {"constant", {{StepKind::constant, "未提供"}}, "x", "未提供"},
    {"cell contains", {{StepKind::ifCellContains, "tmall", 2, "T", "B"}}, "", "T"},
    {"cell lacks", {{StepKind::ifCellContains, "taobao", 2, "T", "B"}}, "", "B"},
    {"cell beyond the row", {{StepKind::ifCellContains, "x", 9, "T", "B"}}, "", "B"},
};

// gtest accepts only letters, digits and '_' in test names, so every other character becomes '_';
// "drop suffix present" becomes "drop_suffix_present".
INSTANTIATE_TEST_SUITE_P(Steps, CellStepCases, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& param) {
                             std::string name = param.param.what;
                             for (char& c : name) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // char values other than EOF.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace orvanix
