// NUMBER is decimal: arithmetic, aggregates, rounding, number masks, CAST to
// NUMBER(p,s), NUMBER(p,s) columns and number text give Oracle's decimal
// answers through db::Session, never a binary double's.
#include "DbFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace {

using dbtest::errorOf;

class DecimalNumbers : public dbtest::DbFixture {
protected:
    QString text(const QString& sql) { return scalar(sql).asString(); }
};

// An expression and its value as Oracle's TO_CHAR writes it; the value must
// also compare equal to that text read as a literal.
struct ValueCase {
    const char* expression;
    const char* expected;
};

class DecimalValues : public DecimalNumbers, public ::testing::WithParamInterface<ValueCase> {};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.expression;
}

TEST_P(DecimalValues, MatchOracleAndCompareEqual) {
    const QString e = QString::fromUtf8(GetParam().expression);
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(text("SELECT TO_CHAR(" + e + ") FROM dual"), expected);
    EXPECT_EQ(text("SELECT COUNT(*) FROM dual WHERE " + e + " = " + expected), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, DecimalValues,
    ::testing::Values(ValueCase{"0.1 + 0.2", ".3"}, ValueCase{"1 - 0.9", ".1"}, ValueCase{"0.1 * 3", ".3"},
                      ValueCase{"-0.1 - 0.2", "-.3"}, ValueCase{"1.1 * 1.1", "1.21"},
                      ValueCase{"0.3 / 0.1", "3"}, ValueCase{"4.35 * 100", "435"},
                      ValueCase{"0.07 * 100", "7"}, ValueCase{"3 * 1.1 - 3.3", "0"},
                      ValueCase{"7 / 2", "3.5"}, ValueCase{"123456789012.34 + 0.01", "123456789012.35"},
                      ValueCase{"'0.1' + 0.2", ".3"},
                      // Division keeps 15 significant digits, rounded half away from zero.
                      ValueCase{"1 / 3", ".333333333333333"}, ValueCase{"2 / 3", ".666666666666667"},
                      ValueCase{"1 / 3 * 3", ".999999999999999"}, ValueCase{"-2 / 3", "-.666666666666667"},
                      // Integers stay exact beyond a double's 2^53.
                      ValueCase{"9007199254740993 + 0", "9007199254740993"},
                      ValueCase{"9007199254740993 * 1", "9007199254740993"},
                      ValueCase{"9007199254740993 - 2", "9007199254740991"},
                      ValueCase{"123456789012 * 1000000", "123456789012000000"},
                      ValueCase{"999999999 * 999999999", "999999998000000001"},
                      // Beyond int64: 15 digits, not a binary double's.
                      ValueCase{"999999999999 * 999999999", "999999998999000000000"}));

INSTANTIATE_TEST_SUITE_P(
    RoundTruncMod, DecimalValues,
    ::testing::Values(ValueCase{"ROUND(2.675, 2)", "2.68"}, ValueCase{"ROUND(-2.5)", "-3"},
                      ValueCase{"ROUND(2.5)", "3"}, ValueCase{"ROUND(1.005, 2)", "1.01"},
                      ValueCase{"ROUND(-1.005, 2)", "-1.01"}, ValueCase{"ROUND(1234.5678, -2)", "1200"},
                      ValueCase{"ROUND(0.285, 2)", ".29"}, ValueCase{"ROUND(1 / 3, 20)", ".333333333333333"},
                      ValueCase{"TRUNC(2.679, 2)", "2.67"}, ValueCase{"TRUNC(-2.5)", "-2"},
                      ValueCase{"TRUNC(1234.5, -2)", "1200"}, ValueCase{"TRUNC(0.29 * 100)", "29"},
                      ValueCase{"MOD(0.3, 0.1)", "0"}, ValueCase{"MOD(1, 0.3)", ".1"},
                      ValueCase{"MOD(-11, 4)", "-3"}, ValueCase{"MOD(11, -4)", "3"},
                      ValueCase{"MOD(5.5, 2)", "1.5"}, ValueCase{"MOD(7, 0)", "7"},
                      ValueCase{"POWER(1.1, 2)", "1.21"}, ValueCase{"CEIL(0.1 + 0.2 - 0.3)", "0"}));

INSTANTIATE_TEST_SUITE_P(CastToNumber, DecimalValues,
                         ::testing::Values(ValueCase{"CAST(12.36 AS NUMBER(5,1))", "12.4"},
                                           ValueCase{"CAST(-12.35 AS NUMBER(5,1))", "-12.4"},
                                           ValueCase{"CAST(12.25 AS NUMBER(4,1))", "12.3"},
                                           ValueCase{"CAST(1250 AS NUMBER(5,-2))", "1300"},
                                           ValueCase{"CAST(2.5 AS NUMBER(3))", "3"},
                                           ValueCase{"CAST(1.5 AS INTEGER)", "2"},
                                           ValueCase{"CAST('12.36' AS NUMBER(5,1))", "12.4"},
                                           ValueCase{"CAST(0.1 + 0.2 AS NUMBER)", ".3"},
                                           ValueCase{"CAST(0.001234 AS NUMBER(2,4))", ".0012"}));

INSTANTIATE_TEST_SUITE_P(PositionalText, DecimalValues,
                         ::testing::Values(ValueCase{"1e21", "1000000000000000000000"},
                                           ValueCase{"0.00001", ".00001"}, ValueCase{"-0.00001", "-.00001"},
                                           ValueCase{"1.5e-30", ".0000000000000000000000000000015"},
                                           ValueCase{"123456789012345678", "123456789012345678"},
                                           ValueCase{"1.23456789012345e25", "12345678901234500000000000"}));

struct TextCase {
    const char* expression;
    const char* expected;
};

class DecimalTexts : public DecimalNumbers, public ::testing::WithParamInterface<TextCase> {};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.expression;
}

TEST_P(DecimalTexts, MatchOracle) {
    EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM dual").arg(QString::fromUtf8(GetParam().expression))),
              QString::fromUtf8(GetParam().expected));
}

// Masks round the decimal value half away from zero; the first place is the sign's.
INSTANTIATE_TEST_SUITE_P(
    NumberMasks, DecimalTexts,
    ::testing::Values(TextCase{"TO_CHAR(2.5, '9')", " 3"}, TextCase{"TO_CHAR(-2.5, '9')", "-3"},
                      TextCase{"TO_CHAR(0.5, '9')", " 1"}, TextCase{"TO_CHAR(0.125, '0.00')", " 0.13"},
                      TextCase{"TO_CHAR(-0.125, '0.00')", "-0.13"},
                      TextCase{"TO_CHAR(1.005, '9.99')", " 1.01"},
                      TextCase{"TO_CHAR(2.675, 'FM990.00')", "2.68"},
                      TextCase{"TO_CHAR(1234.565, 'FM9G999D00')", "1,234.57"},
                      TextCase{"TO_CHAR(0.1 + 0.2, 'FM0.00000000000000000')", "0.30000000000000000"},
                      TextCase{"TO_CHAR(-0.004, 'FM0.00')", "0.00"}));

INSTANTIATE_TEST_SUITE_P(ImplicitText, DecimalTexts,
                         ::testing::Values(TextCase{"'x' || 0.00001", "x.00001"},
                                           TextCase{"'x' || (0.1 + 0.2)", "x.3"},
                                           TextCase{"'x' || 1e21", "x1000000000000000000000"},
                                           TextCase{"CONCAT('x', 1 / 4)", "x.25"}));

struct ErrorCase {
    const char* statement;
    const char* error;
};

class DecimalErrors : public DecimalNumbers, public ::testing::WithParamInterface<ErrorCase> {};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.statement;
}

TEST_P(DecimalErrors, RaiseOraclesError) {
    const QString message = errorOf([&] { scalar(QString::fromUtf8(GetParam().statement)); });
    EXPECT_TRUE(message.startsWith(QString::fromUtf8(GetParam().error))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, DecimalErrors,
    ::testing::Values(ErrorCase{"SELECT CAST(12345.6 AS NUMBER(5,1)) FROM dual", "ORA-01438"},
                      ErrorCase{"SELECT CAST(9999.96 AS NUMBER(5,1)) FROM dual", "ORA-01438"},
                      ErrorCase{"SELECT CAST(1000 AS NUMBER(3)) FROM dual", "ORA-01438"},
                      ErrorCase{"SELECT CAST(1 AS NUMBER(39)) FROM dual", "ORA-01727"},
                      ErrorCase{"SELECT 1 / 0 FROM dual", "ORA-01476"},
                      ErrorCase{"SELECT 0.5 / 0 FROM dual", "ORA-01476"},
                      ErrorCase{"SELECT 'abc' + 0.5 FROM dual", "ORA-01722"},
                      ErrorCase{"SELECT 'abc' * 2.5 FROM dual", "ORA-01722"}));

// NUMBER(p,s) columns round what is written to their scale and refuse what
// then needs more than p digits.
TEST_F(DecimalNumbers, NumberColumnsRoundToTheirScaleAndCheckPrecision) {
    exec("CREATE TABLE ZANTO.VALORES (ID NUMBER(5) PRIMARY KEY, V NUMBER(5,1), Q NUMBER(3), P NUMBER(12,2))");
    exec("INSERT INTO ZANTO.VALORES VALUES (1, 12.36, 2.5, 0.1)");
    EXPECT_EQ(text("SELECT TO_CHAR(V) || ' ' || Q FROM ZANTO.VALORES"), "12.4 3");
    exec("UPDATE ZANTO.VALORES SET P = P + 0.2, V = V * 3.005");
    EXPECT_EQ(text("SELECT COUNT(*) FROM ZANTO.VALORES WHERE P = 0.3 AND V = 37.3"), "1");
    exec("UPDATE ZANTO.VALORES SET P = :p", {{"p", db::Value::fromDouble(0.125)}});
    EXPECT_EQ(text("SELECT TO_CHAR(P) FROM ZANTO.VALORES"), ".13");
    EXPECT_TRUE(errorOf([&] {
                    exec("INSERT INTO ZANTO.VALORES (ID, V) VALUES (2, 12345.6)");
                }).startsWith("ORA-01438"));
    EXPECT_TRUE(errorOf([&] { exec("UPDATE ZANTO.VALORES SET Q = 999.5"); }).startsWith("ORA-01438"));
    exec("UPDATE ZANTO.VALORES SET Q = 999.4");
    EXPECT_EQ(text("SELECT Q FROM ZANTO.VALORES"), "999");
}

TEST_F(DecimalNumbers, SumAndAvgAreDecimalAndIntegerSumsExact) {
    exec("CREATE TABLE ZANTO.PARCELAS (N NUMBER(5) PRIMARY KEY, V NUMBER(12,2), I NUMBER(19))");
    for (int n = 1; n <= 10; ++n)
        exec("INSERT INTO ZANTO.PARCELAS VALUES (:n, 0.1, 9007199254740993)", {{"n", db::Value::integer(n)}});
    EXPECT_EQ(text("SELECT SUM(V) FROM ZANTO.PARCELAS"), "1");
    EXPECT_EQ(text("SELECT TO_CHAR(SUM(V)) FROM ZANTO.PARCELAS"), "1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM dual WHERE (SELECT SUM(V) FROM ZANTO.PARCELAS) = 1"), "1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM dual WHERE (SELECT AVG(V) FROM ZANTO.PARCELAS) = 0.1"), "1");
    EXPECT_EQ(text("SELECT TO_CHAR(SUM(I)) FROM ZANTO.PARCELAS"), "90071992547409930");
    EXPECT_EQ(text("SELECT TO_CHAR(SUM(DISTINCT V)) FROM ZANTO.PARCELAS"), ".1");
    EXPECT_EQ(text("SELECT TO_CHAR(SUM(V * N)) FROM ZANTO.PARCELAS"), "5.5");
    exec("UPDATE ZANTO.PARCELAS SET V = 1 WHERE N <= 2");
    // (1 + 1 + 8 * 0.1) / 10; 7 / 3 keeps 15 digits.
    EXPECT_EQ(text("SELECT TO_CHAR(AVG(V)) FROM ZANTO.PARCELAS"), ".28");
    EXPECT_EQ(text("SELECT TO_CHAR(AVG(N)) FROM ZANTO.PARCELAS WHERE N BETWEEN 1 AND 3 OR N = 5"), "2.75");
    EXPECT_EQ(text("SELECT TO_CHAR(AVG(N)) FROM ZANTO.PARCELAS WHERE N IN (1, 2, 2)"), "1.5");
    EXPECT_EQ(text("SELECT TO_CHAR(AVG(N)) FROM ZANTO.PARCELAS WHERE N IN (1, 2, 4)"), "2.33333333333333");
    EXPECT_EQ(text("SELECT TO_CHAR(SUM(V)) FROM ZANTO.PARCELAS WHERE N > 100"), "");
}

// Amounts in cents as Oracle writes them: "-12.3", ".05", "7".
QString centsText(long long cents, int places) {
    QString digits = QString::number(cents < 0 ? -cents : cents).rightJustified(places + 1, '0');
    QString out =
        digits.left(digits.size() - places).remove(QRegularExpression("^0+")) + '.' + digits.right(places);
    while (out.endsWith('0'))
        out.chop(1);
    if (out.endsWith('.')) out.chop(1);
    if (out.isEmpty()) out = "0";
    return cents < 0 ? '-' + out : out;
}

// Generated money amounts through SQL, against the same sums in integer
// cents: each result reads as Oracle writes it and equals its literal.
TEST_F(DecimalNumbers, MoneyArithmeticMatchesIntegerCents) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 1500; ++i) {
        auto amount = [&] {
            long long scale = i % 3 == 0 ? 10000000LL : 100000LL; // products within 15 digits
            return static_cast<long long>(rng() % static_cast<unsigned long long>(2 * scale)) - scale;
        };
        long long a = amount(), b = amount();
        QString x = centsText(a, 2), y = centsText(b, 2);
        QString sum = centsText(a + b, 2), difference = centsText(a - b, 2), product = centsText(a * b, 4);
        QString sql =
            QStringLiteral("SELECT TO_CHAR(%1 + %2) || ' ' || TO_CHAR(%1 - %2) || ' ' || TO_CHAR(%1 * %2)"
                           " FROM dual WHERE %1 + %2 = %3 AND %1 - %2 = %4 AND %1 * %2 = %5")
                .arg(x, y, sum, difference, product);
        ASSERT_EQ(text(sql), sum + ' ' + difference + ' ' + product) << sql.toStdString();
    }
}

} // namespace
