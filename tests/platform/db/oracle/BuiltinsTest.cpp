// Oracle built-ins checked against the answers Oracle documents for them:
// TRANSLATE, CONCAT, NEXT_DAY, DECODE's conversions, RR and YY without
// separators, week and century elements, the NLS argument and DEFAULT ... ON
// CONVERSION ERROR, CHAR(n), and the case of the meridian indicator.
#include "OracleFixture.h"

#include <gtest/gtest.h>

using namespace oracletest;

namespace {

using Case = ExpressionCase;

class Builtins : public ::testing::TestWithParam<Case> {};

TEST_P(Builtins, MatchOracle) {
    expectValue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Translate, Builtins,
    ::testing::Values(
        Case{"TRANSLATE('SQL*Plus User''s Guide', ' */''', '___')", "SQL_Plus_Users_Guide"},
        Case{"TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
             "'9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX')",
             "9XXX999"},
        Case{"TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '0123456789')", "2229"},
        Case{"TRANSLATE('123.456.789-09', '0.-', '0')", "12345678909"},
        Case{"TRANSLATE('12.345.678/0001-95', '0./-', '0')", "12345678000195"},
        Case{"TRANSLATE('ação', 'çã', 'ca')", "acao"}, Case{"TRANSLATE('aba', 'aa', 'xy')", "xbx"},
        Case{"TRANSLATE(1234, '23', 'xy')", "1xy4"}, Case{"TRANSLATE('abc', 'abc', 'x')", "x"},
        Case{"TRANSLATE('abc', 'a', '')", "<null>"}, Case{"TRANSLATE('abc', NULL, 'x')", "<null>"},
        Case{"TRANSLATE('...', '.', '0')", "000"}));

INSTANTIATE_TEST_SUITE_P(Concat, Builtins,
                         ::testing::Values(Case{"CONCAT('Ana', 'Lima')", "AnaLima"},
                                           Case{"CONCAT('a', NULL)", "a"}, Case{"CONCAT(NULL, 'b')", "b"},
                                           Case{"CONCAT(NULL, '')", "<null>"},
                                           Case{"CONCAT(CONCAT('Ana', ' '), 'Lima')", "Ana Lima"},
                                           Case{"CONCAT(1.5, 2)", "1.52"},
                                           Case{"CONCAT(DATE '2024-03-15', '!')", "15/03/2024!"}));

INSTANTIATE_TEST_SUITE_P(
    NextDay, Builtins,
    ::testing::Values(
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'SEGUNDA'), 'DD/MM/YYYY')", "18/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'SEGUNDA-FEIRA'), 'DD/MM/YYYY')", "18/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'seg'), 'DD/MM/YYYY')", "18/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'SEXTA'), 'DD/MM/YYYY')", "22/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'Sábado'), 'DD/MM/YYYY')", "16/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-03-15', 'DOM'), 'DD/MM/YYYY')", "17/03/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-02-28', 'QUINTA'), 'DD/MM/YYYY')", "29/02/2024"},
        Case{"TO_CHAR(NEXT_DAY(DATE '2024-12-31', 'QUARTA-FEIRA'), 'DD/MM/YYYY')", "01/01/2025"},
        Case{"TO_CHAR(NEXT_DAY(TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI'), 'TERÇA'), 'DD/MM/YYYY "
             "HH24:MI')",
             "19/03/2024 10:30"},
        Case{"NEXT_DAY(NULL, 'SEG')", "<null>"}, Case{"NEXT_DAY(DATE '2024-03-15', NULL)", "<null>"}));

INSTANTIATE_TEST_SUITE_P(
    Decode, Builtins,
    ::testing::Values(Case{"DECODE(1, '01', 'igual', 'diferente')", "diferente"},
                      Case{"DECODE(1, '1', 'igual', 'diferente')", "igual"},
                      Case{"DECODE('01', 1, 'igual', 'diferente')", "igual"},
                      Case{"DECODE(10, 'x', 'x', 10, 'dez', 'outro')", "dez"},
                      Case{"DECODE(DATE '2024-03-15', '15/03/2024', 'texto', 'outro')", "texto"},
                      Case{"DECODE(DATE '2024-03-15', '2024-03-15', 'texto', 'outro')", "outro"},
                      Case{"DECODE('15/03/2024', DATE '2024-03-15', 'data', 'outro')", "data"},
                      Case{"DECODE(3, 1, 'um', 2, 'dois')", "<null>"},
                      // The result takes the type of the first result: text when that is NULL.
                      Case{"CASE WHEN DECODE(1, 2, NULL, 9) > '10' THEN 'texto' ELSE 'número' END", "texto"},
                      Case{"CASE WHEN DECODE(2, 1, 5, 2, '10') > '9' THEN 'número' ELSE 'texto' END",
                           "número"},
                      Case{"CASE WHEN DECODE(1, 1, 'a', 2) < 'b' THEN 'texto' ELSE 'outro' END", "texto"}));

INSTANTIATE_TEST_SUITE_P(
    YearsWithoutSeparators, Builtins,
    ::testing::Values(Case{"TO_CHAR(TO_DATE('990108', 'RRMMDD'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('490108', 'RRMMDD'), 'YYYY-MM-DD')", "2049-01-08"},
                      Case{"TO_CHAR(TO_DATE('500108', 'RRMMDD'), 'YYYY-MM-DD')", "1950-01-08"},
                      Case{"TO_CHAR(TO_DATE('080199', 'DDMMRR'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('240315', 'YYMMDD'), 'YYYY-MM-DD')", "2024-03-15"},
                      Case{"TO_CHAR(TO_DATE('19990108', 'YYYYMMDD'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('99-01-08', 'RR-MM-DD'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('08/01/1999', 'DD/MM/RR'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('08/01/99', 'DD/MM/RRRR'), 'YYYY-MM-DD')", "1999-01-08"},
                      Case{"TO_CHAR(TO_DATE('9901081230', 'RRMMDDHH24MI'), 'YYYY-MM-DD HH24:MI')",
                           "1999-01-08 12:30"}));

INSTANTIATE_TEST_SUITE_P(
    WeeksAndCenturies, Builtins,
    ::testing::Values(Case{"TO_CHAR(DATE '2024-03-15', 'WW W IW CC')", "11 3 11 21"},
                      Case{"TO_CHAR(DATE '2000-12-31', 'CC')", "20"},
                      Case{"TO_CHAR(DATE '2001-01-01', 'CC')", "21"},
                      Case{"TO_CHAR(TRUNC(DATE '2024-03-15', 'SCC'), 'DD/MM/YYYY')", "01/01/2001"},
                      Case{"TO_CHAR(DATE '2021-01-01', 'IYYY-IW WW')", "2020-53 01"},
                      Case{"TO_CHAR(DATE '2024-12-30', 'IYYY-IW IY I')", "2025-01 25 5"},
                      Case{"TO_CHAR(DATE '2023-01-01', 'IW')", "52"},
                      Case{"TO_CHAR(DATE '2024-01-05', 'FMWW')", "1"},
                      Case{"TO_CHAR(TRUNC(DATE '2024-03-15', 'IW'), 'DD/MM/YYYY')", "11/03/2024"},
                      Case{"TO_CHAR(TRUNC(DATE '2023-03-15', 'WW'), 'DD/MM/YYYY')", "12/03/2023"},
                      Case{"TO_CHAR(TRUNC(DATE '2024-03-20', 'W'), 'DD/MM/YYYY')", "15/03/2024"},
                      Case{"TO_CHAR(TRUNC(DATE '2024-03-15', 'CC'), 'DD/MM/YYYY')", "01/01/2001"},
                      Case{"TO_CHAR(TRUNC(DATE '2000-12-31', 'CC'), 'DD/MM/YYYY')", "01/01/1901"},
                      Case{"TO_CHAR(TRUNC(DATE '2021-01-01', 'IYYY'), 'DD/MM/YYYY')", "30/12/2019"},
                      Case{"TO_CHAR(ROUND(DATE '2024-03-15', 'IW'), 'DD/MM/YYYY')", "18/03/2024"},
                      Case{"TO_CHAR(ROUND(DATE '2024-03-12', 'IW'), 'DD/MM/YYYY')", "11/03/2024"},
                      Case{"TO_CHAR(ROUND(DATE '2024-03-16', 'WW'), 'DD/MM/YYYY')", "18/03/2024"},
                      Case{"TO_CHAR(ROUND(DATE '2024-03-20', 'W'), 'DD/MM/YYYY')", "22/03/2024"},
                      Case{"TO_CHAR(ROUND(DATE '2024-03-15', 'CC'), 'DD/MM/YYYY')", "01/01/2001"},
                      Case{"TO_CHAR(ROUND(DATE '2051-01-01', 'CC'), 'DD/MM/YYYY')", "01/01/2101"}));

INSTANTIATE_TEST_SUITE_P(
    NlsArgument, Builtins,
    ::testing::Values(
        Case{"TO_CHAR(DATE '2024-03-15', 'FMDay, DD Month YYYY', 'NLS_DATE_LANGUAGE = ENGLISH')",
             "Friday, 15 March 2024"},
        Case{"TO_CHAR(DATE '2024-03-15', 'DD-MON-YYYY DY', 'nls_date_language = American')",
             "15-MAR-2024 FRI"},
        Case{"'[' || TO_CHAR(DATE '2024-05-01', 'Month', 'NLS_DATE_LANGUAGE = ENGLISH') || ']'",
             "[May      ]"},
        Case{"TO_CHAR(DATE '2024-02-15', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = ''BRAZILIAN PORTUGUESE''')",
             "15-FEV-2024"},
        Case{"TO_CHAR(TO_DATE('15-FEB-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = ENGLISH'), 'DD/MM/YYYY')",
             "15/02/2024"},
        Case{"TO_NUMBER('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", "1234.56"},
        Case{"TO_CHAR(1234.56, '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", " 1.234,56"},
        Case{"TO_CHAR(1234.5, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS = '',.''')", "1.234,50"},
        Case{"TO_CHAR(1234.5, 'FM9,999.00', 'NLS_NUMERIC_CHARACTERS = '',.''')", "1,234.50"},
        Case{"TO_NUMBER('2,00' DEFAULT 0 ON CONVERSION ERROR)", "0"},
        Case{"TO_NUMBER('12' DEFAULT 0 ON CONVERSION ERROR)", "12"},
        Case{"TO_NUMBER(NULL DEFAULT 0 ON CONVERSION ERROR)", "<null>"},
        Case{"TO_NUMBER('1.234,5' DEFAULT -1 ON CONVERSION ERROR, '9G999D9', 'NLS_NUMERIC_CHARACTERS = "
             "'',.''')",
             "1234.5"},
        Case{"TO_CHAR(TO_DATE('February 30, 2016' DEFAULT 'January 01, 2016' ON CONVERSION ERROR, 'Month dd, "
             "YYYY', "
             "'NLS_DATE_LANGUAGE = ENGLISH'), 'DD/MM/YYYY')",
             "01/01/2016"},
        Case{"TO_CHAR(TO_DATE('31/02/2024' DEFAULT '01/03/2024' ON CONVERSION ERROR, 'DD/MM/YYYY'), "
             "'DD/MM/YYYY')",
             "01/03/2024"},
        Case{"TO_CHAR(TO_DATE('20/02/2024' DEFAULT '01/03/2024' ON CONVERSION ERROR), 'DD/MM/YYYY')",
             "20/02/2024"}));

INSTANTIATE_TEST_SUITE_P(
    Char, Builtins,
    ::testing::Values(
        Case{"'[' || CAST('ab' AS CHAR(5)) || ']'", "[ab   ]"}, Case{"LENGTH(CAST('ab' AS CHAR(5)))", "5"},
        Case{"CAST('abcdef' AS CHAR(3))", "abc"}, Case{"CAST('abcdef' AS VARCHAR2(3))", "abc"},
        Case{"'[' || CAST('a' AS CHAR) || ']'", "[a]"}, Case{"'[' || CAST(7 AS CHAR(3)) || ']'", "[7  ]"},
        Case{"'[' || RTRIM(CAST('ab' AS CHAR(5))) || ']'", "[ab]"},
        Case{"'[' || LTRIM(CAST('ab' AS CHAR(4)), 'a') || ']'", "[b  ]"},
        Case{"CASE WHEN CAST('ab' AS CHAR(5)) = 'ab' THEN 'igual' ELSE 'diferente' END", "igual"},
        Case{"CASE WHEN CAST('ab' AS CHAR(5)) = CAST('ab' AS CHAR(3)) THEN 'igual' ELSE 'diferente' END",
             "igual"},
        Case{"CASE WHEN CAST('ab' AS CHAR(5)) = CAST('ab' AS VARCHAR2(5)) THEN 'igual' ELSE 'diferente' END",
             "diferente"},
        Case{"CASE WHEN 'ab ' = 'ab' THEN 'igual' ELSE 'diferente' END", "igual"},
        Case{"CASE WHEN CAST('a' AS CHAR(3)) < 'a ' THEN 'menor' ELSE 'não' END", "não"}));

INSTANTIATE_TEST_SUITE_P(
    CaseOfElements, Builtins,
    ::testing::Values(
        Case{"TO_CHAR(TO_DATE('15/03/2024 14:05', 'DD/MM/YYYY HH24:MI'), 'HH:MI A.M.')", "02:05 P.M."},
        Case{"TO_CHAR(TO_DATE('15/03/2024 14:05', 'DD/MM/YYYY HH24:MI'), 'HH:MI a.m.')", "02:05 p.m."},
        Case{"TO_CHAR(TO_DATE('15/03/2024 09:30', 'DD/MM/YYYY HH24:MI'), 'HH:MI P.M.')", "09:30 A.M."},
        Case{"TO_CHAR(TO_DATE('15/03/2024 09:30', 'DD/MM/YYYY HH24:MI'), 'HH12:MI pm')", "09:30 am"},
        Case{"TO_CHAR(TO_DATE('15/03/2024 21:30', 'DD/MM/YYYY HH24:MI'), 'HH12:MI AM')", "09:30 PM"},
        Case{"TO_CHAR(DATE '2024-03-15', 'MONTH')", "MARÇO    "},
        Case{"TO_CHAR(DATE '2024-03-15', 'Month')", "Março    "},
        Case{"TO_CHAR(DATE '2024-03-15', 'month')", "março    "},
        Case{"TO_CHAR(DATE '2024-03-15', 'DY Dy dy')", "SEX Sex sex"},
        Case{"TO_CHAR(DATE '2024-03-15', 'FMMonth a.m.')", "Março a.m."}));

using ErrorCase = ExpressionErrorCase;

class BuiltinErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BuiltinErrors, CarryOracleMessage) {
    expectError(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    All, BuiltinErrors,
    ::testing::Values(ErrorCase{"CONCAT('a', 'b', 'c')", "ORA-00909"},
                      ErrorCase{"TRANSLATE('a', 'b')", "ORA-00909"},
                      ErrorCase{"NEXT_DAY(DATE '2024-03-15', 'FRIDAY')",
                                "ORA-01846: not a valid day of the week"},
                      ErrorCase{"NEXT_DAY(DATE '2024-03-15', 'SE')", "ORA-01846"},
                      ErrorCase{"DECODE(2, 1, 5, 2, 'x')", "ORA-01722"},
                      ErrorCase{"DECODE('x', 1, 'um', 'outro')", "ORA-01722"},
                      ErrorCase{"TO_DATE('11', 'WW')", "ORA-01820"},
                      ErrorCase{"TO_CHAR(SYSDATE, 'DD', 'NLS_DATE_LANGUAGE = KLINGON')", "ORA-12702"},
                      ErrorCase{"TO_NUMBER('1', '9', 'NLS_CURRENCY = ''R$''')", "ORA-12702"},
                      ErrorCase{"TO_NUMBER('x' DEFAULT 'y' ON CONVERSION ERROR)", "ORA-01722"},
                      ErrorCase{"TO_DATE('x' DEFAULT '01/01/2024' ON CONVERSION ERROR, 'QQX')", "ORA-01821"},
                      ErrorCase{"TO_NUMBER('1' DEFAULT 0 ON ERROR)", "ORA-00905"}));

TEST(TwoDigitYears, FollowTheCenturyOfTheClock) {
    OracleDb db;
    db.host.clock = day(2060, 6, 1);
    // In the second half of a century RR reads 00-49 as the next one.
    EXPECT_EQ(db.value("SELECT TO_CHAR(TO_DATE('100101', 'RRMMDD'), 'YYYY') FROM dual"), "2110");
    EXPECT_EQ(db.value("SELECT TO_CHAR(TO_DATE('750101', 'RRMMDD'), 'YYYY') FROM dual"), "2075");
    EXPECT_EQ(db.value("SELECT TO_CHAR(TO_DATE('100101', 'YYMMDD'), 'YYYY') FROM dual"), "2010");
}

TEST(CharColumns, AreBlankPaddedAndCompareAsOracleDoes) {
    OracleDb db;
    db.run("CREATE TABLE ZANTO.CONTA (CODIGO CHAR(5) NOT NULL, TIPO CHAR(2) DEFAULT 'A' CHECK (TIPO IN ('A', "
           "'B')),"
           " NOME VARCHAR2(10))");
    db.run("INSERT INTO ZANTO.CONTA (CODIGO, NOME) VALUES ('A1', 'A1')");
    db.run("INSERT INTO ZANTO.CONTA (CODIGO, TIPO, NOME) VALUES (12, 'B', 'doze')");
    auto rows = [&](const std::string& where) {
        return db.run("SELECT NOME FROM ZANTO.CONTA WHERE " + where + " ORDER BY NOME").rows.size();
    };
    EXPECT_EQ(db.value("SELECT '[' || CODIGO || '][' || TIPO || ']' FROM ZANTO.CONTA WHERE NOME = 'A1'"),
              "[A1   ][A ]");
    EXPECT_EQ(db.value("SELECT LENGTH(CODIGO) FROM ZANTO.CONTA WHERE NOME = 'doze'"), "5");
    // CHAR against a literal or CHAR: blank-padded; against VARCHAR2: not.
    // The literal is written padded, so an index on the column serves.
    EXPECT_NE(
        db.translate("SELECT NOME FROM ZANTO.CONTA WHERE CODIGO = 'A1'").statements.at(0).find("= 'A1   '"),
        std::string::npos);
    EXPECT_EQ(rows("CODIGO = 'A1'"), 1u);
    EXPECT_EQ(rows("CODIGO = 'A1 '"), 1u);
    EXPECT_EQ(rows("'12' = CODIGO"), 1u);
    EXPECT_EQ(rows("CODIGO IN ('A1', '12')"), 2u);
    EXPECT_EQ(rows("CODIGO BETWEEN 'A0' AND 'A1'"), 1u);
    EXPECT_EQ(rows("CODIGO = CAST('A1' AS CHAR(2))"), 1u);
    EXPECT_EQ(rows("CODIGO = NOME"), 0u);
    EXPECT_EQ(rows("RTRIM(CODIGO) = NOME"), 1u);
    EXPECT_EQ(rows("CODIGO = 'A1xxxx'"), 0u);
    // DECODE compares text without padding; CASE x WHEN compares as = does.
    EXPECT_EQ(rows("DECODE(CODIGO, 'A1', 1, 0) = 1"), 0u);
    EXPECT_EQ(rows("DECODE(CODIGO, 'A1   ', 1, 0) = 1"), 1u);
    EXPECT_EQ(rows("CASE CODIGO WHEN 'A1' THEN 1 END = 1"), 1u);
    EXPECT_EQ(rows("CASE CODIGO WHEN CAST('12' AS CHAR(2)) THEN 1 WHEN 'A1' THEN 1 END = 1"), 2u);
    // Through a subquery the column is still CHAR.
    EXPECT_EQ(db.run("SELECT C FROM (SELECT CODIGO C FROM ZANTO.CONTA) WHERE C = 'A1'").rows.size(), 1u);
    db.run("UPDATE ZANTO.CONTA SET CODIGO = 'B' WHERE NOME = 'A1'");
    EXPECT_EQ(db.value("SELECT '[' || CODIGO || ']' FROM ZANTO.CONTA WHERE NOME = 'A1'"), "[B    ]");
    db.run("INSERT INTO ZANTO.CONTA (NOME, CODIGO) SELECT 'tres', 'C' || 3 FROM dual");
    EXPECT_EQ(db.value("SELECT '[' || CODIGO || '][' || TIPO || ']' FROM ZANTO.CONTA WHERE NOME = 'tres'"),
              "[C3   ][A ]");
    try {
        db.run("INSERT INTO ZANTO.CONTA (CODIGO) VALUES ('ABCDEF')");
        FAIL() << "a value longer than the CHAR column was stored";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "ORA-12899: value too large for column \"ZANTO\".\"CONTA\".\"CODIGO\" (actual: 6, maximum: 5)");
    }
}

} // namespace
