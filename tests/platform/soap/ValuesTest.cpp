// The value classes of the SOAP layer: the options text, exact decimals and
// xs:dateTime with the system's day counts.
#include "QtPrinting.h"

#include "soap/Options.h"
#include "soap/SoapError.h"
#include "soap/XsDateTime.h"
#include "soap/XsDecimal.h"

#include <gtest/gtest.h>

using namespace soap;

// Takes three value types from text to object and back, comparing the written form with an exact
// string. Most checks are tables run by a loop, with the input streamed into the failure message.
// Bad input shows in two ways: the parse functions of XsDecimal and XsDateTime return an empty
// optional, while Options::parse, XsDecimal::fromString and XsDateTime::fromDayCount throw
// SoapError.
TEST(Options, BracketForm) {
    const Options o = Options::parse(QStringLiteral("[Namespace=\"http://x/y\", ArrayItemName=\"int\"]"));
    EXPECT_EQ(o.value(QStringLiteral("Namespace")), QStringLiteral("http://x/y"));
    EXPECT_EQ(o.value(QStringLiteral("ArrayItemName")), QStringLiteral("int"));
    EXPECT_FALSE(o.contains(QStringLiteral("ReturnName")));
    // A null string means no settings at all, whereas brackets with nothing between them are
    // refused in the next test.
    EXPECT_TRUE(Options::parse(QString()).settings().isEmpty());
    EXPECT_EQ(Options::format({{QStringLiteral("ReturnName"), QStringLiteral("BuscarCTesResult")}}),
              QStringLiteral("[ReturnName=\"BuscarCTesResult\"]"));
    // Settings keep the order they were read in: sorting by name would put ArrayItemName first.
    EXPECT_EQ(Options::format(o.settings()),
              QStringLiteral("[Namespace=\"http://x/y\", ArrayItemName=\"int\"]"));
}

TEST(Options, MalformedTextIsRejected) {
    const char* cases[] = {
        "Namespace=\"a\"",               // no brackets
        "[Namespace=a]",                 // value not quoted
        "[Namespace=\"a\"",              // no closing bracket
        "[Namespace=\"a]",               // unterminated value
        "[Namespace=\"a\",Other=\"b\"]", // separator without the blank
        "[Namespace=\"a\", Namespace=\"b\"]",
        "[=\"a\"]",
        "[]",
    };
    // The last three cases are a name given twice, an empty name and empty brackets.
    for (const char* c : cases)
        EXPECT_THROW(Options::parse(QLatin1String(c)), SoapError) << c;
}

TEST(XsDecimal, CanonicalFormKeepsEveryDigit) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", "0"},
        {"-12.50", "-12.5"},
        {"+.5", "0.5"},
        {"007.000", "7"},
        {"-0.00", "0"},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
        {" 42 ", "42"},
        {"5.", "5"},
    };
    // Needless zeros, blanks and the plus sign go, and minus zero loses its sign. The value of 39
    // digits must come back whole, which neither a double nor a 64-bit integer could do.
    for (const Case& c : cases) {
        auto d = XsDecimal::parse(QString::fromLatin1(c.in));
        // An assertion that leaves the test, since the next lines dereference the optional.
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(d->toString(), QLatin1String(c.out)) << c.in;
        EXPECT_EQ(XsDecimal::fromString(d->toString()), *d);
    }
    for (const char* bad : {"", ".", "1e5", "1.2.3", "--1", "12,5", "NaN"}) {
        EXPECT_FALSE(XsDecimal::parse(QString::fromLatin1(bad)).has_value()) << bad;
        EXPECT_THROW(XsDecimal::fromString(QString::fromLatin1(bad)), SoapError) << bad;
    }
    // The second argument is the number of decimal places: 12345 with 2 gives 123.45, and -5 with
    // 3 needs zeros filled in to give -0.005.
    EXPECT_EQ(XsDecimal::fromUnits(12345, 2).toString(), QStringLiteral("123.45"));
    EXPECT_EQ(XsDecimal::fromUnits(-5, 3).toString(), QStringLiteral("-0.005"));
    // The lowest qint64 has no positive counterpart, so its digits can't be had by negating it in
    // the same type.
    EXPECT_EQ(XsDecimal::fromUnits(std::numeric_limits<qint64>::min(), 0).toString(),
              QStringLiteral("-9223372036854775808"));
}

TEST(XsDateTime, LexicalFormAndDayCounts) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"2026-12-15T02:13:44", "2026-12-15T02:13:44"},
        {"2026-12-15T02:13:44.5000000", "2026-12-15T02:13:44.5"},
        {"2026-12-15T02:13:44Z", "2026-12-15T02:13:44Z"},
        {"2026-12-15T02:13:44-03:00", "2026-12-15T02:13:44-03:00"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    // Trailing zeros of the seconds go, while a zone is kept as written and a missing zone stays
    // missing.
    for (const Case& c : cases) {
        auto t = XsDateTime::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(t.has_value()) << c.in;
        EXPECT_EQ(t->toString(), QLatin1String(c.out)) << c.in;
    }
    for (const char* bad :
         {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-12-15", "2026-12-15T25:00:00", "x"})
        EXPECT_FALSE(XsDateTime::parse(QString::fromLatin1(bad)).has_value()) << bad;

    // Day 0 is 30 December 1899 and the fraction is the part of the day gone by, so 46006.5 is
    // noon.
    EXPECT_EQ(XsDateTime::fromDayCount(0).toString(), QStringLiteral("1899-12-30T00:00:00"));
    EXPECT_EQ(XsDateTime::fromDayCount(46006.5).toString(), QStringLiteral("2025-12-15T12:00:00"));
    EXPECT_DOUBLE_EQ(XsDateTime::fromFields(2025, 12, 15, 12).toDayCount(), 46006.5);
    // 23:59:59 is 86399/86400 of a day, which a double can't hold exactly. The way back has to
    // absorb that error, or the time could come out a second short.
    EXPECT_EQ(XsDateTime::fromDayCount(XsDateTime::fromFields(2024, 2, 29, 23, 59, 59).toDayCount()),
              XsDateTime::fromFields(2024, 2, 29, 23, 59, 59));
    EXPECT_THROW(XsDateTime::fromDayCount(std::numeric_limits<double>::quiet_NaN()), SoapError);
}
