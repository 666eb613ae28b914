// floatToStr and the text-to-number conversions.
#include "text/Convert.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks number text with a decimal comma in both directions: floatToStr writes at most 15
// significant digits, and the reading functions return the caller's default unless the whole text
// fits. The default is -1 throughout, a value that no accepted row yields.
TEST(FloatToStr, ShortestGeneralForm) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234,5"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {-2, "-2"},
        {0, "0"},
        {1e20, "1E20"},
        {1.5e-7, "1,5E-7"},
        {0.00001, "0,00001"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345678.0, "1,23456789012346E17"},
        {1e14, "100000000000000"},
        {1e15, "1E15"}, // sixteen integer digits exceed the precision
    };
    // The sum 0.1 + 0.2 is slightly above 0.3 as a double, and the limit of 15 digits hides the
    // excess.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text::floatToStr(value).toStdString(), expected) << value;
}

TEST(StrToFloatDef, AcceptsOnlyTheRegionalDecimalSeparator) {
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1234,5", -1), 1234.5);
    EXPECT_DOUBLE_EQ(text::strToFloatDef(" 12,5 ", -1), 12.5);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("-0,5", -1), -0.5);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1,5E3", -1), 1500);
    // A thousands separator is refused even where it is well placed.
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1.234,5", -1), -1);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1.5", -1), -1);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("abc", -1), -1);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("", -1), -1);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1,2,3", -1), -1);
    EXPECT_DOUBLE_EQ(text::strToFloatDef("1E", -1), -1);
}

TEST(StrToIntDef, DecimalAndHexadecimal) {
    EXPECT_EQ(text::strToIntDef("42", -1), 42);
    EXPECT_EQ(text::strToIntDef("  -7", -1), -7);
    EXPECT_EQ(text::strToIntDef("$FF", -1), 255);
    EXPECT_EQ(text::strToIntDef("-2147483648", -1), INT_MIN);
    // One above the largest int yields the default instead of wrapping round to a negative number.
    EXPECT_EQ(text::strToIntDef("2147483648", -1), -1);
    // Blanks are skipped in front but not behind, unlike in strToFloatDef, which takes both.
    EXPECT_EQ(text::strToIntDef("7 ", -1), -1);
    EXPECT_EQ(text::strToIntDef("12a", -1), -1);
    EXPECT_EQ(text::strToIntDef("", -1), -1);
    EXPECT_EQ(text::strToIntDef("-", -1), -1);
}

} // namespace
