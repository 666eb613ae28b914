// Oracle functions and operators, evaluated by SQLite after translation.
#include "OracleFixture.h"

#include "db/DatabaseError.h"

#include <gtest/gtest.h>

using namespace oracletest;

namespace {

using Case = ExpressionCase;

// Evaluates Oracle expressions and queries and compares the text of their results, or the error
// they raise, with what Oracle gives. The parameterised suites hold no state: a case pairs an
// expression with its expected text and goes to expectValue, or to expectError where the
// expression must fail. The tests after them build their own OracleDb, because they need whole
// queries, registered host routines or a clock they can move.
class ScalarFunctions : public ::testing::TestWithParam<Case> {};

// Each Case becomes a test of its own, so one wrong function does not hide the results of the
// others. The text "<null>" stands for a NULL result, which keeps it apart from ordinary text.
TEST_P(ScalarFunctions, MatchOracle) {
    expectValue(GetParam());
}

// An empty string counts as NULL, so '' || '' is NULL, while a NULL joined to text simply
// vanishes. DECODE differs from '=' in that NULL matches NULL, and it compares '0' with 0 as
// equal. Numbers turned to text lose a leading zero, hence ".5". The division 7 / 2 must give 3.5,
// where SQLite's own integer division would give 3.
INSTANTIATE_TEST_SUITE_P(NullRules, ScalarFunctions,
                         ::testing::Values(Case{"'a' || NULL", "a"}, Case{"NULL || 'b' || NULL", "b"},
                                           Case{"'' || ''", "<null>"},
                                           Case{"NVL('', 'empty is null')", "empty is null"},
                                           Case{"NVL(NULL, 3)", "3"}, Case{"NVL2(NULL, 'x', 'y')", "y"},
                                           Case{"NVL2('v', 'x', 'y')", "x"},
                                           Case{"DECODE(NULL, NULL, 'null matches', 'no')", "null matches"},
                                           Case{"DECODE(2, 1, 'one', 2, 'two', 'other')", "two"},
                                           Case{"DECODE(5, 1, 'one', 2, 'two')", "<null>"},
                                           Case{"DECODE('0', 0, 'zero', 'other')", "zero"},
                                           Case{"CASE WHEN '' IS NULL THEN 'yes' ELSE 'no' END", "yes"},
                                           Case{"1.5 || 'x'", "1.5x"}, Case{"0.5 || ''", ".5"},
                                           Case{"7 / 2", "3.5"}, Case{"6 / 2", "3"}));

// Positions count characters, not bytes, so 'AÇÃO' has length 4. SUBSTR treats position 0 as 1 and
// counts negative positions from the end: -3 in 'ABCDEF' starts at D. In 'CORPORATE FLOOR' the
// text 'OR' starts at 2, 5 and 14; a search from 3 finds 14 as its second match, while one from -3
// starts at position 13 and runs backwards over 5 to 2. LPAD also cuts text that is too long, and
// results left without characters are NULL.
INSTANTIATE_TEST_SUITE_P(
    Text, ScalarFunctions,
    ::testing::Values(Case{"SUBSTR('ABCDEF', 0, 2)", "AB"}, Case{"SUBSTR('ABCDEF', 1, 2)", "AB"},
                      Case{"SUBSTR('ABCDEF', -2)", "EF"}, Case{"SUBSTR('ABCDEF', -3, 2)", "DE"},
                      Case{"SUBSTR('ABCDEF', 3)", "CDEF"}, Case{"SUBSTR('ABCDEF', 2, 0)", "<null>"},
                      Case{"SUBSTR('ABCDEF', 2, -1)", "<null>"}, Case{"SUBSTR('ABCDEF', 10)", "<null>"},
                      Case{"SUBSTR('ABCDEF', -10)", "<null>"}, Case{"SUBSTR('AÇÃO', 2, 2)", "ÇÃ"},
                      Case{"SUBSTR(12345, 2, 3)", "234"}, Case{"INSTR('CORPORATE FLOOR', 'OR')", "2"},
                      Case{"INSTR('CORPORATE FLOOR', 'OR', 3, 2)", "14"},
                      Case{"INSTR('CORPORATE FLOOR', 'OR', -3, 2)", "2"}, Case{"INSTR('ABC', 'Z')", "0"},
                      Case{"INSTR('ÁÉÍ', 'Í')", "3"}, Case{"LENGTH('AÇÃO')", "4"},
                      Case{"LENGTH('')", "<null>"}, Case{"LENGTH(1.50)", "3"}, Case{"TRIM('  a b  ')", "a b"},
                      Case{"TRIM('   ')", "<null>"}, Case{"TRIM(LEADING 'x' FROM 'xxaxx')", "axx"},
                      Case{"TRIM(TRAILING 'x' FROM 'xxaxx')", "xxa"}, Case{"TRIM('x' FROM 'xxaxx')", "a"},
                      Case{"LTRIM('xyxzab', 'xy')", "zab"}, Case{"RTRIM('abc   ')", "abc"},
                      Case{"LPAD('7', 3, '0')", "007"}, Case{"LPAD('abcdef', 3)", "abc"},
                      Case{"RPAD('ab', 5, '*-')", "ab*-*"}, Case{"LPAD('x', 0)", "<null>"},
                      Case{"REPLACE('a-b-c', '-', '+')", "a+b+c"}, Case{"REPLACE('a-b-c', '-')", "abc"},
                      Case{"REPLACE('abc', 'abc', '')", "<null>"},
                      Case{"UPPER('ação é ñ ü ø ğ')", "AÇÃO É Ñ Ü Ø Ğ"},
                      Case{"LOWER('AÇÃO É Ñ Ü Ø Ğ')", "ação é ñ ü ø ğ"},
                      Case{"INITCAP('joão DA silva-éder')", "João Da Silva-Éder"},
                      Case{"CHR(65) || CHR(199)", "AÇ"}, Case{"ASCII('A')", "65"}));

// ROUND(2.675, 2) must be 2.68 although the nearest double lies just below 2.675, so rounding has
// to work on decimal digits. MOD takes the sign of its first argument and returns that argument
// when the divisor is 0. TO_CHAR keeps a place for the sign: '990.99' gives seven characters, and
// a number too wide for '999' becomes four '#'. The FM prefix drops the padding.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ScalarFunctions,
    ::testing::Values(
        Case{"TRUNC(15.79)", "15"}, Case{"TRUNC(15.79, 1)", "15.7"}, Case{"TRUNC(-15.79)", "-15"},
        Case{"TRUNC(1579, -2)", "1500"}, Case{"ROUND(2.675, 2)", "2.68"}, Case{"ROUND(-2.5)", "-3"},
        Case{"ROUND(1234.5678, -2)", "1200"}, Case{"MOD(11, 4)", "3"}, Case{"MOD(-11, 4)", "-3"},
        Case{"MOD(11, 0)", "11"}, Case{"MOD(7.5, 2)", "1.5"}, Case{"SIGN(-4)", "-1"}, Case{"CEIL(1.2)", "2"},
        Case{"FLOOR(-1.2)", "-2"}, Case{"ABS(-3)", "3"}, Case{"GREATEST(3, 7, 5)", "7"},
        Case{"LEAST(3, 7, 5)", "3"}, Case{"GREATEST(3, NULL)", "<null>"}, Case{"TO_NUMBER(' 12.5 ')", "12.5"},
        Case{"TO_NUMBER('1,234.5', '9,999.9')", "1234.5"}, Case{"TO_CHAR(1234.5, 'FM9,990.00')", "1,234.50"},
        Case{"TO_CHAR(0.5, '990.99')", "   0.50"}, Case{"TO_CHAR(-12, '999')", " -12"},
        Case{"TO_CHAR(12345, '999')", "####"}, Case{"TO_CHAR(7, 'FM000')", "007"},
        Case{"TO_CHAR(10.50)", "10.5"}, Case{"'12' + 1", "13"}, Case{"POWER(2, 10)", "1024"},
        Case{"SQRT(16)", "4"}, Case{"CAST('12' AS NUMBER) + 1", "13"},
        Case{"CAST(12 AS VARCHAR2(10)) || 'a'", "12a"}, Case{"COALESCE(NULL, '', 'c')", "c"},
        Case{"NULLIF(1, 1)", "<null>"}, Case{"ROWNUM", "1"}));

// These expectations rely on the fixture's clock standing at 2024-03-15 10:30:00. Where no format
// is given, dates become DD/MM/YYYY text, so LENGTH(SYSDATE) is 10. 2024 is a leap year: 15 days
// before 15 March is 29 February, and a month after 31 January is the same day. A format without a
// day yields the first of the month. Month names are padded to nine characters, which puts five
// blanks after "Maio". ROUND goes up from noon for days and from the 16th for months.
INSTANTIATE_TEST_SUITE_P(
    Dates, ScalarFunctions,
    ::testing::Values(
        Case{"TO_CHAR(SYSDATE, 'DD/MM/YYYY')", "15/03/2024"},
        Case{"TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS')", "2024-03-15 10:30:00"},
        Case{"TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 10:30:00"},
        Case{"TO_CHAR(SYSDATE, 'HH24:MI')", "10:30"}, Case{"TO_CHAR(SYSDATE, 'MM/YYYY')", "03/2024"},
        Case{"TO_CHAR(SYSDATE)", "15/03/2024"},
        Case{"TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 00:00:00"},
        Case{"TO_CHAR(TRUNC(SYSDATE, 'MM'), 'DD/MM/YYYY')", "01/03/2024"},
        Case{"TO_CHAR(TRUNC(SYSDATE, 'YYYY'), 'DD/MM/YYYY')", "01/01/2024"},
        Case{"TO_CHAR(SYSDATE + 1, 'DD/MM/YYYY')", "16/03/2024"},
        Case{"TO_CHAR(SYSDATE - 15, 'DD/MM/YYYY')", "29/02/2024"},
        Case{"TRUNC(SYSDATE) - TO_DATE('01/03/2024', 'DD/MM/YYYY')", "14"},
        Case{"TO_CHAR(TO_DATE('2024-02-29 23:59:58', 'YYYY-MM-DD HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
             "29/02/2024 23:59:58"},
        Case{"TO_CHAR(TO_DATE('05/2023', 'MM/YYYY'), 'DD/MM/YYYY')", "01/05/2023"},
        Case{"TO_CHAR(DATE '2023-12-31', 'DD/MM/YYYY')", "31/12/2023"},
        Case{"TO_CHAR(TIMESTAMP '2023-12-31 23:15:07.250', 'DD/MM/YYYY HH24:MI:SS')", "31/12/2023 23:15:07"},
        Case{"TO_CHAR(ADD_MONTHS(DATE '2024-01-31', 1), 'DD/MM/YYYY')", "29/02/2024"},
        Case{"TO_CHAR(LAST_DAY(DATE '2023-02-10'), 'DD/MM/YYYY')", "28/02/2023"},
        Case{"MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-01-31')", "2"},
        Case{"EXTRACT(YEAR FROM SYSDATE) * 100 + EXTRACT(MONTH FROM SYSDATE)", "202403"},
        Case{"EXTRACT(MINUTE FROM SYSTIMESTAMP)", "30"},
        Case{"TO_CHAR(GREATEST(DATE '2024-01-01', DATE '2023-01-01'), 'YYYY')", "2024"},
        Case{"TO_CHAR(NVL(NULL, SYSDATE), 'DD/MM/YYYY')", "15/03/2024"},
        Case{"'Data: ' || DATE '2024-05-04'", "Data: 04/05/2024"},
        Case{"SUBSTR(DATE '2024-05-04', 4) || '|' || LENGTH(SYSDATE) || '|' || TRIM(DATE '2024-05-04')",
             "05/2024|10|04/05/2024"},
        Case{"TO_CHAR(TO_DATE(NULL, 'DD/MM/YYYY'))", "<null>"},
        // The session's date language is Brazilian Portuguese.
        Case{"TO_CHAR(DATE '2024-03-15', 'DD-MON-YYYY')", "15-MAR-2024"},
        Case{"TO_CHAR(DATE '2024-02-15', 'Mon')", "Fev"},
        Case{"TO_CHAR(DATE '2024-03-15', 'FMDay, DD \"de\" Month')", "Sexta-feira, 15 de Março"},
        Case{"TO_CHAR(DATE '2024-03-16', 'DY')", "SÁB"},
        Case{"'[' || TO_CHAR(DATE '2024-05-01', 'Month') || ']'", "[Maio     ]"},
        Case{"TO_CHAR(TO_DATE('15-mar-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY')", "15/03/2024"},
        Case{"TO_CHAR(TO_DATE('1 DEZEMBRO 2024', 'DD MONTH YYYY'), 'DD/MM/YYYY')", "01/12/2024"},
        Case{"TO_CHAR(TO_DATE('03/07/24 02:05 PM', 'DD/MM/RR HH:MI AM'), 'YYYY-MM-DD HH24:MI')",
             "2024-07-03 14:05"},
        Case{"TO_CHAR(ROUND(TO_DATE('15/03/2024 12:00', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY')", "16/03/2024"},
        Case{"TO_CHAR(ROUND(DATE '2024-03-16', 'MM'), 'DD/MM/YYYY')", "01/04/2024"}));

using ErrorCase = ExpressionErrorCase;

class FunctionErrors : public ::testing::TestWithParam<ErrorCase> {};

// Failing expressions go through expectError, as there is no value to compare. Some cases give
// just the ORA code, others the message text as well.
TEST_P(FunctionErrors, CarryOracleMessage) {
    expectError(GetParam());
}

// Neighbouring date mistakes have distinct codes: a day the month lacks, a month above 12, input
// left over after the format ends, and letters where digits belong. TRIM accepts a single
// character to strip, unlike LTRIM, which takes a set. The occurrence passed to INSTR must be at
// least 1.
INSTANTIATE_TEST_SUITE_P(
    All, FunctionErrors,
    ::testing::Values(ErrorCase{"TO_NUMBER('12a')", "ORA-01722: invalid number"},
                      ErrorCase{"1 / 0", "ORA-01476: divisor is equal to zero"},
                      ErrorCase{"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ORA-01839"},
                      ErrorCase{"TO_DATE('15/13/2024', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
                      ErrorCase{"TO_DATE('15/03/2024 10:00', 'DD/MM/YYYY')", "ORA-01830"},
                      ErrorCase{"TO_DATE('ab/03/2024', 'DD/MM/YYYY')", "ORA-01858"},
                      ErrorCase{"TO_CHAR(SYSDATE, 'QQQX')", "ORA-01821: date format not recognized"},
                      ErrorCase{"TRIM('xy' FROM 'xxa')", "ORA-30001"},
                      ErrorCase{"INSTR('a', 'a', 1, 0)", "ORA-01428"}));

// SQLite's built-in LIKE ignores the case of ASCII letters by default, which would make the first
// check give 1, so the translated operator has to behave differently.
TEST(Like, IsCaseSensitiveAndCountsCharacters) {
    OracleDb db;
    EXPECT_EQ(db.value("SELECT CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END FROM dual"), "0");
    EXPECT_EQ(db.value("SELECT CASE WHEN 'Abc' LIKE 'A%' THEN 1 ELSE 0 END FROM dual"), "1");
    // The underscore must take Á as one character although it is two bytes in UTF-8.
    EXPECT_EQ(db.value("SELECT CASE WHEN 'ÁB' LIKE '_B' THEN 1 ELSE 0 END FROM dual"), "1");
    EXPECT_EQ(db.value("SELECT CASE WHEN 'ação' LIKE 'AÇÃO' THEN 1 ELSE 0 END FROM dual"), "0");
    // The C++ literal halves the backslashes, so the SQL sees '50\%' with '\' as the escape. The
    // escaped percent sign then matches only itself, which is why '500' fails in the next check.
    EXPECT_EQ(db.value("SELECT CASE WHEN '50%' LIKE '50\\%' ESCAPE '\\' THEN 1 ELSE 0 END FROM dual"), "1");
    EXPECT_EQ(db.value("SELECT CASE WHEN '500' LIKE '50\\%' ESCAPE '\\' THEN 1 ELSE 0 END FROM dual"), "0");
    EXPECT_EQ(db.value("SELECT CASE WHEN 'abc' NOT LIKE '%b%' THEN 1 ELSE 0 END FROM dual"), "0");
    // The empty pattern is NULL, so the comparison is unknown and CASE falls through to ELSE.
    EXPECT_EQ(db.value("SELECT CASE WHEN 'x' LIKE '' THEN 1 ELSE 0 END FROM dual"), "0");
    // A date or number on the left is first turned to text, here "15/03/2024" and below "12.5".
    EXPECT_EQ(db.value("SELECT CASE WHEN SYSDATE LIKE '%/03/2024' THEN 1 ELSE 0 END FROM dual"), "1");
    EXPECT_EQ(db.value("SELECT CASE WHEN 12.5 LIKE '%.5' THEN 1 ELSE 0 END FROM dual"), "1");
}

TEST(Session, UserSysdateAndRoutinesComeFromTheHost) {
    OracleDb db;
    // Routines are registered under their upper-case qualified name, while the queries below spell
    // them in mixed or lower case, so the lookup must not depend on case.
    db.addRoutine("ZANTO.PKG_ZANTO.GET_EMPRESA",
                  [](const std::vector<db::Value>&) { return db::Value::integer(7); });
    // The call has to supply an argument, because at(0) throws on an empty list.
    db.addRoutine("ZANTO.PKG_ERRO.MENSAGEM_ERRO", [](const std::vector<db::Value>& args) {
        return db::Value::text("Erro: " + args.at(0).asString());
    });
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit a routine that returns a Value.
    db.addRoutine("ZANTO.FALHA", [](const std::vector<db::Value>&) -> db::Value {
        throw db::DatabaseError(20001, "Empresa bloqueada");
    });
    EXPECT_EQ(db.value("select user \"USER\" from dual"), "ZANTO_USER");
    EXPECT_EQ(db.value("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual"), "7");
    // This routine is added after queries have already run on the same database, so registration
    // must also work late. Its text '7' has to be converted to a number to equal 7.
    db.addRoutine("ZANTO.TEXTO_SETE", [](const std::vector<db::Value>&) { return db::Value::text("7"); });
    EXPECT_EQ(db.value("select 'sim' from dual where 7 = zanto.texto_sete"), "sim");
    // The bound parameter :1 reaches the routine as its first argument.
    EXPECT_EQ(
        db.value("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", Param::str("x")}}),
        "Erro: x");
    // Moving the clock between statements must show in the next SYSDATE, so the time may not be
    // fixed when the database is opened.
    db.host.clock = day(2025, 1, 2, 3, 4, 5);
    EXPECT_EQ(db.value("SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS') FROM DUAL"), "2025-01-02 03:04:05");
    try {
        db.value("select zanto.falha from dual");
        // Reached only when the query returns normally, so a swallowed routine error fails the
        // test.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The number and message thrown by the routine come back joined in Oracle's form, code
        // 20001 becoming the prefix "ORA-20001: ".
        EXPECT_STREQ(e.what(), "ORA-20001: Empresa bloqueada");
    }
}

} // namespace
