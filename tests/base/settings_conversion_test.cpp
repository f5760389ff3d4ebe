/*
 * Checks toNumber and toInteger against one table of texts. Both skip leading blanks, including
 * the full-width space, accept full-width digits and signs, read a leading number and ignore what
 * follows, and give 0 when no digit starts the text. They differ on exponents: toNumber reads one
 * and clamps to INT_MAX or INT_MIN, while toInteger stops at the 'e'.
 */
#include "base/settings_conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace orvanix {
namespace {

struct ConversionCase {
    std::string text;
    int number;   // toNumber
    int integer;  // toInteger
    friend void PrintTo(const ConversionCase& c, std::ostream* out) {
        *out << testing::PrintToString(c.text);
    }
};

class SettingConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(SettingConversion, ToNumberAndToInteger) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(toNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(toInteger(c.text), c.integer) << '"' << c.text << '"';
}

// "25e-1" gives 2 from toNumber (2.5 truncated) but 25 from toInteger; "1e-400" gives 0 and 1;
// eleven nines clamp in both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingConversion,
    testing::Values(
        ConversionCase{"", 0, 0}, ConversionCase{"4", 4, 4}, ConversionCase{"40", 40, 40},
        ConversionCase{"-3", -3, -3}, ConversionCase{"3abc", 3, 3}, ConversionCase{"abc", 0, 0},
        ConversionCase{"３", 3, 3},          // full-width 3
        ConversionCase{"－１２", -12, -12},  // full-width -12
        ConversionCase{"　 7", 7, 7},        // full-width space
        ConversionCase{"2.9", 2, 2}, ConversionCase{"-2.9", -2, -2}, ConversionCase{" \t+5x", 5, 5},
        ConversionCase{".5", 0, 0}, ConversionCase{"5.", 5, 5}, ConversionCase{"1e1", 10, 1},
        ConversionCase{"1.5E1", 15, 1}, ConversionCase{"25e-1", 2, 25}, ConversionCase{"3e", 3, 3},
        ConversionCase{"3e+", 3, 3}, ConversionCase{"- 3", 0, 0}, ConversionCase{"0x10", 0, 0},
        ConversionCase{"1e400", INT_MAX, 1}, ConversionCase{"-1e400", INT_MIN, -1},
        ConversionCase{"1e-400", 0, 1}, ConversionCase{"99999999999", INT_MAX, INT_MAX},
        ConversionCase{"-99999999999", INT_MIN, INT_MIN}, ConversionCase{"inf", 0, 0},
        ConversionCase{"nan", 0, 0}));

// Only full-width ASCII forms and the full-width space change; bytes that are not UTF-8 pass
// through unchanged.
TEST(FullWidthToAscii, ReplacesOnlyTheFullWidthRowAndSpace) {
    // Ａｂ１, GBK's full-width tilde place (U+FFE3) and the full-width space become ASCII.
    EXPECT_EQ(fullWidthToAscii("Ａｂ１￣　"), "Ab1~ ");
    // A character before a full-width digit stays.
    EXPECT_EQ(fullWidthToAscii("埃３"),
              "埃"
              "3");
    // Other characters, bytes that are no UTF-8, and ASCII stay.
    EXPECT_EQ(fullWidthToAscii("\xC4\xE3x\xA3"), "\xC4\xE3x\xA3");
}

}  // namespace
}  // namespace orvanix
