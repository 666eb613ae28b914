// Oracle's implicit conversions where SQLite would answer otherwise: text
// in arithmetic, and GREATEST and LEAST in the type of their first argument.
#include "SessionCases.h"

using namespace oracletest;

namespace {

class ConversionRules : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        exec(QStringLiteral("CREATE TABLE ZANTO.T (ID NUMBER(4), N NUMBER, G VARCHAR2(10), D DATE)"));
        exec(QStringLiteral("INSERT INTO ZANTO.T VALUES (1, 7, 'x', DATE '2024-03-15')"));
        exec(QStringLiteral("INSERT INTO ZANTO.T VALUES (2, 8, '12', DATE '2024-03-16')"));
    }
};

TEST_F(ConversionRules, ArithmeticReadsTextAsANumber) {
    expectAnswers({
        {"select '10' + 1 from dual", "11"},
        {"select 1 + '10' from dual", "11"},
        {"select '2.5' * 2 from dual", "5"},
        {"select 10 - '4' from dual", "6"},
        {"select '9' / '3' from dual", "3"},
        {"select -'4' from dual", "-4"},
        {"select '1e2' + 0 from dual", "100"},
        {"select n + g from zanto.t where id = 2", "20"},
        {"select 'abc' + 1 from dual", "ORA-01722"},
        {"select 1 + 'abc' from dual", "ORA-01722"},
        {"select 2 * 'x' from dual", "ORA-01722"},
        {"select -'abc' from dual", "ORA-01722"},
        {"select n + g from zanto.t where id = 1", "ORA-01722"},
        {"select count(*) from zanto.t where g - 1 = 11", "ORA-01722"},
        // NULL stays NULL, and text joined to a number is no arithmetic.
        {"select '' + 1 from dual", ""},
        {"select 'abc' || 1 from dual", "abc1"},
        // A date plus text adds days.
        {"select to_char(d + '1', 'DD/MM/YYYY') from zanto.t where id = 1", "16/03/2024"},
    });
}

TEST_F(ConversionRules, GreatestAndLeastTakeTheFirstArgumentsType) {
    expectAnswers({
        {"select greatest('10', 9) from dual", "9"},
        {"select greatest(9, '10') from dual", "10"},
        {"select least('10', 9) from dual", "10"},
        {"select least(9, '10') from dual", "9"},
        {"select greatest('abc', 9) from dual", "abc"},
        {"select greatest('a', 'B') from dual", "a"},
        {"select greatest(1, null, 3) from dual", ""},
        {"select greatest(n, '10') from zanto.t where id = 1", "10"},
        {"select greatest(g, 9) from zanto.t where id = 2", "9"},
        {"select least(n, g) from zanto.t where id = 2", "8"},
        {"select to_char(greatest(d, '20/03/2024'), 'DD/MM/YYYY') from zanto.t where id = 1", "20/03/2024"},
        {"select greatest(9, 'abc') from dual", "ORA-01722"},
        {"select least(n, g) from zanto.t where id = 1", "ORA-01722"},
    });
}

} // namespace
