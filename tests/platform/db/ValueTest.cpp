// Value conversions: the texts and numbers fields and parameters give back.
#include "db/Value.h"
#include "db/DatabaseError.h"

#include <gtest/gtest.h>

using db::Value;

namespace {

// 45000 is 15/03/2023; .5 is noon.
constexpr double march15 = 45000;

// Numbers come out in plain digits without an exponent, so 1.5e-7 gives "0.00000015". 0.1 + 0.2 is
// slightly more than 0.3 in a double, yet the text is "0.3". A date shows its time only when it
// has one: half a day plus 1/86400 is one second past noon.
TEST(Value, AsStringOfEachType) {
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {Value::integer(-42), "-42"},
        {Value::fromDouble(2.5), "2.5"},
        {Value::fromDouble(3.0), "3"},
        {Value::fromDouble(0.1 + 0.2), "0.3"},
        {Value::fromDouble(1e20), "100000000000000000000"},
        {Value::fromDouble(1.5e-7), "0.00000015"},
        {Value::text(QStringLiteral("Ação")), "Ação"},
        {Value::dateTime(march15), "15/03/2023"},
        {Value::dateTime(march15 + 0.5 + 1.0 / 86400), "15/03/2023 12:00:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.asString(), QString::fromUtf8(c.text)) << c.text;
}

// As in Oracle, text of length zero is NULL, while a single blank is a value.
TEST(Value, EmptyTextIsNull) {
    EXPECT_TRUE(Value::text(QString()).isNull());
    EXPECT_TRUE(Value::text(QStringLiteral("")).isNull());
    EXPECT_FALSE(Value::text(QStringLiteral(" ")).isNull());
}

// asInteger() rounds, so 2.6 gives 3 and not 2, and a null reads as 0.
TEST(Value, NumbersFromText) {
    EXPECT_DOUBLE_EQ(Value::text(QStringLiteral(" 12.5 ")).asFloat(), 12.5);
    EXPECT_EQ(Value::text(QStringLiteral("7")).asInteger(), 7);
    EXPECT_EQ(Value::fromDouble(2.6).asInteger(), 3);
    EXPECT_EQ(Value().asInteger(), 0);
    try {
        (void)Value::text(QStringLiteral("12a")).asFloat();
        // Reached only if the conversion did not throw; without it the test would pass with
        // nothing checked.
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1722);
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01722: invalid number"));
    }
}

// Text may be year first with a time or day first without one; noon adds 0.5.
TEST(Value, DateTimeFromText) {
    EXPECT_DOUBLE_EQ(Value::text(QStringLiteral("2023-03-15 12:00:00")).asDateTime(), march15 + 0.5);
    EXPECT_DOUBLE_EQ(Value::text(QStringLiteral("15/03/2023")).asDateTime(), march15);
    EXPECT_THROW((void)Value::text(QStringLiteral("someday")).asDateTime(), db::DatabaseError);
}

// The code is padded to five digits, 942 becoming ORA-00942. Text that already starts with its
// code is kept as it is.
TEST(DatabaseError, PrefixesTheOracleCodeOnce) {
    EXPECT_EQ(db::DatabaseError(942, QStringLiteral("table or view does not exist")).message(),
              QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(db::DatabaseError(20001, QStringLiteral("ORA-20001: Empresa bloqueada")).message(),
              QStringLiteral("ORA-20001: Empresa bloqueada"));
    EXPECT_STREQ(db::DatabaseError(1, QStringLiteral("unique constraint violated")).what(),
                 "ORA-00001: unique constraint violated");
}

} // namespace
