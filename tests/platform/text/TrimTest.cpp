// Trim removes every character up to the blank; case helpers.
#include "text/Trim.h"

#include <gtest/gtest.h>

namespace {

// Checks that trimming takes blanks and control characters off the ends only, and that the plain
// case helpers change ASCII letters alone while the ansi one changes accented letters too.
TEST(Trim, RemovesControlCharactersAndBlanks) {
    const QString s = QStringLiteral("\t\r\n ab c \x01\n");
    EXPECT_EQ(text::trim(s), "ab c");
    EXPECT_EQ(text::trimLeft(s), QStringLiteral("ab c \x01\n"));
    EXPECT_EQ(text::trimRight(s), QStringLiteral("\t\r\n ab c"));
    // U+00A0 lies above the blank, so it is kept.
    EXPECT_EQ(text::trim(QStringLiteral("\u00a0x\u00a0")), QStringLiteral("\u00a0x\u00a0"));
    EXPECT_EQ(text::trim("   "), "");
}

TEST(Case, AsciiOnlyUnlessAnsi) {
    EXPECT_EQ(text::upperCase(QStringLiteral("ação")), QStringLiteral("AçãO"));
    EXPECT_EQ(text::ansiUpperCase(QStringLiteral("ação")), QStringLiteral("AÇÃO"));
    EXPECT_EQ(text::lowerCase(QStringLiteral("AÇÃO")), QStringLiteral("aÇÃo"));
}

} // namespace
