// Picture masks with Brazilian separators (decimal ',', thousands '.').
#include "text/FormatFloat.h"

#include <gtest/gtest.h>

namespace {

// Holds one row of a table: a mask, a value and the exact text expected. MaskTable runs a single
// test body over the rows of both suites, the first for digits, grouping and rounding, the second
// for sections, quoted text and exponents. The plain tests at the end cover what the table can't:
// separators passed by the caller, and the cases where the mask is not applied.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

// GoogleTest finds this function by the argument's type, so it must stay in the namespace of
// MaskCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << '"' << c.mask << "\" " << c.value;
}

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

// A 0 in the mask forces a digit and a # shows one only if needed, so "#######" writes nothing for
// 0. Whole digits are never cut: 1234567 under "000000" stays entire. One comma before the decimal
// point turns on grouping for the whole number, wherever it stands. Halves round away from zero,
// so 0.125 becomes 0,13 and -12.5 becomes -000013.
TEST_P(MaskTable, FormatsAsTheOriginalPlatform) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(text::formatFloat(QString::fromUtf8(c.mask), c.value).toStdString(), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MasksOfTheSystem, MaskTable, ::testing::Values(
    MaskCase{"###,###,##0.00", 1234.5, "1.234,50"},
    MaskCase{"###,###,##0.00", 0, "0,00"},
    MaskCase{"###,###,##0.00", -1234.5, "-1.234,50"},
    MaskCase{"###,###,##0.00", 1234567.891, "1.234.567,89"},
    MaskCase{"###,###,##0.00", 0.125, "0,13"},
    MaskCase{"###,###,##0.00", -0.125, "-0,13"},
    MaskCase{"###,###,##0.00", 0.005, "0,01"},
    MaskCase{"###,###,##0.00", 999.995, "1.000,00"},
    MaskCase{"###,###,##0.00", -0.001, "0,00"},              // rounded to zero: no sign
    MaskCase{"###,###,##0.00", 123456789012.345, "123.456.789.012,35"},
    MaskCase{"###,###,##0.00", 1e17, "100.000.000.000.000.000,00"},
    MaskCase{"00#.###", 7.5, "007,5"},
    MaskCase{"00#.###", 12, "012"},
    MaskCase{"00#.###", 123.4567, "123,457"},
    MaskCase{"00#.###", 1234.5, "1234,5"},
    MaskCase{"00#.###", 0, "000"},
    MaskCase{"00#.###", -7.5, "-007,5"},
    MaskCase{"00#.###", 0.0004, "000"},
    MaskCase{"000000", 123, "000123"},
    MaskCase{"000000", 0, "000000"},
    MaskCase{"000000", 2.5, "000003"},
    MaskCase{"000000", 1234567, "1234567"},
    MaskCase{"000000", -12.5, "-000013"},
    MaskCase{"#######", 123, "123"},
    MaskCase{"#######", 0, ""},
    MaskCase{"#######", 0.4, ""},
    MaskCase{"#######", 0.5, "1"},
    MaskCase{"#######", 12345678, "12345678"},
    MaskCase{"#######", -5, "-5"},
    MaskCase{"#,###,###0.000", 1234567.5, "1.234.567,500"},
    MaskCase{"#,###,###0.000", 0, "0,000"},
    MaskCase{"#,###,###0.000", 0.0005, "0,001"},
    MaskCase{"#,###,###0.000", 12345.6789, "12.345,679"},
    MaskCase{"#,###,###0.000", -12345.6789, "-12.345,679"},
    MaskCase{"##0.00", 5, "5,00"},
    MaskCase{"##0.00", 0.5, "0,50"},
    MaskCase{"##0.00", 123456.789, "123456,79"},
    MaskCase{"##0.00", -3.14159, "-3,14"},
    MaskCase{"##0.00", 2.675, "2,67"},                       // the double lies below 2.675
    MaskCase{"#0.0", 0.05, "0,1"},
    MaskCase{"#0.0", 0, "0,0"},
    MaskCase{"#0.0", 12.34, "12,3"},
    MaskCase{"#0.0", -0.04, "0,0"},
    MaskCase{"#####.00", 0.5, ",50"},
    MaskCase{"#####.00", 0, ",00"},
    MaskCase{"#####.00", 12345.678, "12345,68"},
    MaskCase{"#####.00", 123456, "123456,00"},
    MaskCase{"#####.00", -0.5, "-,50"},
    MaskCase{"###.00", 0.25, ",25"},
    MaskCase{"###.00", 1234.5, "1234,50"},
    MaskCase{"##,###.000", 1234.5, "1.234,500"},
    MaskCase{"##,###.000", 0.5, ",500"},
    MaskCase{"##,###.000", 0, ",000"},
    MaskCase{"##,###.000", 1234567, "1.234.567,000"},
    MaskCase{"#0", 0.5, "1"},
    MaskCase{"#0", 1.5, "2"},
    MaskCase{"#0", 2.5, "3"},
    MaskCase{"#0", -2.5, "-3"},
    MaskCase{"#0", 0.4, "0"},
    MaskCase{"#0", 0, "0"},
    MaskCase{"00", 5, "05"},
    MaskCase{"00", 123, "123"},
    MaskCase{"00", 0, "00"},
    MaskCase{"#####", 42, "42"},
    MaskCase{"##,##0.00", 12345.6, "12.345,60"},
    MaskCase{"##,###,##0.00", 1234567.8, "1.234.567,80"},
    MaskCase{"#,###,##0.00", 999.5, "999,50"},
    MaskCase{",0.00", 1234.5, "1.234,50"},
    MaskCase{",0.00", 0, "0,00"},
    MaskCase{"###0.000", 1234.5, "1234,500"},
    MaskCase{"#.##", 5, "5"},                                // no decimal digits, no separator
    MaskCase{"0.##", 0, "0"},
    MaskCase{".00", 12.5, "12,50"}
));

// Semicolons part the sections for positive, negative and zero values, but not inside quotes, as
// 'a;b'0 shows. The value is rounded before the section is chosen, so 0.001 with two decimals
// counts as zero. A negative section gets no minus of its own: -1234.5 becomes (1.234,50). E+
// writes the exponent's sign in both directions, and E- only when it is negative.
INSTANTIATE_TEST_SUITE_P(SectionsLiteralsExponents, MaskTable, ::testing::Values(
    MaskCase{"#,##0.00;(#,##0.00);zero", -1234.5, "(1.234,50)"},
    MaskCase{"#,##0.00;(#,##0.00);zero", 0, "zero"},
    MaskCase{"#,##0.00;(#,##0.00);zero", 0.001, "zero"},
    MaskCase{"#,##0.00;(#,##0.00);zero", 5, "5,00"},
    MaskCase{"#0;;Z", -5, "-5"},                             // empty negative section: the positive one
    MaskCase{"0.00;(0.00)", -0.001, "0,00"},                 // rounds to zero: written as zero
    MaskCase{"'R$ '#,##0.00", 1234.5, "R$ 1.234,50"},
    MaskCase{"0.00 \"kg\"", 1.5, "1,50 kg"},
    MaskCase{"'a;b'0", 7, "a;b7"},
    MaskCase{"0.00E+00", 1234.5, "1,23E+03"},
    MaskCase{"0.00E+00", 0.000123, "1,23E-04"},
    MaskCase{"0.0E-0", 1234.5, "1,2E3"},
    MaskCase{"0.0E-0", -0.00015, "-1,5E-4"}
));
// clang-format on

TEST(FormatFloat, UsesTheSeparatorsGiven) {
    // Settings change the output alone. In the mask, the comma still means grouping and the point
    // still marks the decimals.
    text::FormatSettings us;
    us.decimalSeparator = '.';
    us.thousandSeparator = ',';
    EXPECT_EQ(text::formatFloat("###,###,##0.00", 1234.5, us), "1,234.50");
    EXPECT_EQ(text::formatFloat("00#.###", 7.5, us), "007.5");
}

TEST(FormatFloat, EmptyMaskAndHugeValuesFallBackToGeneralFormat) {
    EXPECT_EQ(text::formatFloat("", 1234.5), "1234,5");
    // The table still formats 1e17 through its mask, so the switch to the general format comes
    // somewhere above that and no later than 1e20.
    EXPECT_EQ(text::formatFloat("#,##0.00", 1e20), "1E20");
}

} // namespace
