// Statements Oracle refuses are refused with its error, not answered.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Checks that statements Oracle rejects end in its error code, and that similar valid statements
// still give their rows, so that a check can be neither missing nor too strict. Before each test
// SetUp opens the session, creates the table and fills it with three rows: 1|30|x, 2|10|y and
// 3|60|x. Most tests hand expectAnswers pairs of a query and its expected rows or code. Statements
// that return no rows go through errorCode, which gives empty text on success.
class InvalidStatements : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        createSampleTable(false);
        // Three rows are enough because g repeats 'x' on ids 1 and 3, which supplies the
        // duplicates that the subquery, grouping and index tests need.
        fillSampleTable(3);
    }
};

// What counts is the number of rows found at run time: the same subquery is fine with a = 60 and
// fails with g = 'x'. No row at all gives NULL, shown as empty text. In the correlated case the
// row with id 1 already fails, since its g matches ids 1 and 3.
TEST_F(InvalidStatements, AScalarSubqueryGivesOneRowAtMost) {
    expectAnswers({
        {"select (select id from zanto.t) from dual", "ORA-01427"},
        {"select (select id from zanto.t where g = 'x') from dual", "ORA-01427"},
        {"select id from zanto.t where a = (select a from zanto.t where g = 'x')", "ORA-01427"},
        {"select t1.id, (select t2.id from zanto.t t2 where t2.g = t1.g) from zanto.t t1", "ORA-01427"},
        {"select (select id from zanto.t where a = 60) from dual", "3"},
        {"select (select id from zanto.t where a = 99) from dual", ""},
        {"select (select max(id) from zanto.t) from dual", "3"},
        {"select (select id from zanto.t where rownum = 1) from dual", "1"},
        {"select t1.id, (select t2.g from zanto.t t2 where t2.id = t1.id) from zanto.t t1 where t1.id < 3 "
         "order by 1",
         "1|x;2|y"},
    });
    EXPECT_EQ(errorCode(QStringLiteral("update zanto.t set a = (select a from zanto.t where g = 'x')")),
              "ORA-01427");
    // The sum is still 30 + 10 + 60, so the refused update changed no row.
    EXPECT_EQ(answer(QStringLiteral("select sum(a) from zanto.t")), "100");
}

// An aggregate is refused directly in WHERE but allowed inside a subquery there. A number in ORDER
// BY is a position in the select list, so with one column both 2 and 0 are out of range.
TEST_F(InvalidStatements, AggregatesAndOrderPositionsWhereOracleRefusesThem) {
    expectAnswers({
        {"select id from zanto.t where count(*) > 1", "ORA-00934"},
        {"select id from zanto.t where a = max(a)", "ORA-00934"},
        {"select id from zanto.t where a = (select max(a) from zanto.t)", "3"},
        {"select id from zanto.t order by 2", "ORA-01785"},
        {"select id from zanto.t order by 0", "ORA-01785"},
        {"select id, a from zanto.t order by 2", "2|10;1|30;3|60"},
    });
}

// Equal values do not excuse an unqualified name: id is ambiguous even where the join makes both
// sides the same. USING merges the two columns into one, which may then stand alone. A table
// inside EXISTS does not make the outer id ambiguous.
TEST_F(InvalidStatements, AColumnOfTwoTablesMustBeQualified) {
    expectAnswers({
        {"select id from zanto.t t1, zanto.t t2 where t1.id = t2.id", "ORA-00918"},
        {"select t1.id from zanto.t t1, zanto.t t2 where t1.id = t2.id and g = 'x'", "ORA-00918"},
        {"select id from zanto.t t1 join zanto.t t2 on t1.id = t2.id", "ORA-00918"},
        {"select t1.id from zanto.t t1, zanto.t t2 where t1.id = t2.id and t1.g = 'x' order by 1", "1;3"},
        {"select id from zanto.t t1 join zanto.t t2 using (id) where id = 2", "2"},
        {"select id from zanto.t where exists (select 1 from zanto.t t2 where t2.a = 10) order by id",
         "1;2;3"},
    });
}

// Subtracting two dates gives days, and a number may be added on either side, but other mixes are
// refused. EXTRACT of hours or minutes needs a timestamp; a DATE is refused although SYSDATE
// carries a time of day.
TEST_F(InvalidStatements, DatesInArithmeticAndExtract) {
    expectAnswers({
        {"select sysdate + sysdate from dual", "ORA-00975"},
        {"select date '2024-01-01' + date '2024-01-02' from dual", "ORA-00975"},
        {"select sysdate * 2 from dual", "ORA-00932"},
        {"select 1 - sysdate from dual", "ORA-00932"},
        {"select date '2024-01-02' - date '2024-01-01' from dual", "1"},
        {"select to_char(date '2024-01-01' + 1, 'DD/MM/YYYY') from dual", "02/01/2024"},
        {"select to_char(1 + date '2024-01-01', 'DD/MM/YYYY') from dual", "02/01/2024"},
        {"select extract(hour from sysdate) from dual", "ORA-30076"},
        {"select extract(minute from to_date('01/01/2024', 'DD/MM/YYYY')) from dual", "ORA-30076"},
        {"select extract(hour from timestamp '2024-01-01 10:20:30') from dual", "10"},
        {"select extract(year from date '2024-05-01') from dual", "2024"},
    });
}

// The rule covers the select list, HAVING and ORDER BY alike. Expressions built on a group key,
// constants, aliases of aggregates and subqueries tied to the key all pass, and so does '*' once
// every column is grouped. The code depends on GROUP BY: a stray column gives ORA-00979 with it
// and ORA-00937 without it. HAVING max(a) > 20 keeps x, whose maximum is 60, and drops y with 10.
TEST_F(InvalidStatements, AGroupedSelectReadsOnlyWhatItGroupsBy) {
    expectAnswers({
        {"select g, a from zanto.t group by g", "ORA-00979"},
        {"select id, count(*) from zanto.t", "ORA-00937"},
        {"select * from zanto.t group by g", "ORA-00979"},
        {"select g from zanto.t group by g having a > 1", "ORA-00979"},
        {"select g, count(*) from zanto.t group by g order by a", "ORA-00979"},
        {"select count(*) from zanto.t order by a", "ORA-00937"},
        {"select g, count(*) from zanto.t group by g order by g", "x|2;y|1"},
        {"select count(*), 1 from zanto.t", "3|1"},
        {"select upper(g), count(*) from zanto.t group by upper(g) order by 1", "X|2;Y|1"},
        {"select g || 'z' from zanto.t group by g order by 1", "xz;yz"},
        {"select t.g, count(*) from zanto.t t group by g order by 1", "x|2;y|1"},
        {"select g from zanto.t group by g having max(a) > 20", "x"},
        {"select g, count(*) c from zanto.t group by g order by c desc", "x|2;y|1"},
        {"select max(a) from zanto.t where g = 'x' group by g", "60"},
        {"select * from zanto.t group by id, a, g order by id", "1|30|x;2|10|y;3|60|x"},
        {"select g, (select count(*) from zanto.t t2 where t2.g = t.g) from zanto.t t group by g order by 1",
         "x|2;y|1"},
    });
}

// After DISTINCT the single 'x' stands for rows with a = 30 and a = 60, so there is no one value
// of a to sort by. The sort key must be a selected expression, its position, or the same column
// under a qualified name.
TEST_F(InvalidStatements, DistinctIsOrderedOnlyByWhatItSelects) {
    expectAnswers({
        {"select distinct g from zanto.t order by a", "ORA-01791"},
        {"select distinct upper(g) from zanto.t order by g", "ORA-01791"},
        {"select distinct g from zanto.t order by g desc", "y;x"},
        {"select distinct g from zanto.t t order by t.g", "x;y"},
        {"select distinct g, a from zanto.t order by a", "y|10;x|30;x|60"},
        {"select distinct upper(g) from zanto.t order by upper(g)", "X;Y"},
        {"select distinct * from zanto.t order by a", "2|10|y;1|30|x;3|60|x"},
        {"select distinct g from zanto.t order by 1", "x;y"},
    });
}

// The FX prefix demands an exact match: a missing zero and a different separator each have their
// own code, while adding FM permits the missing zero. Without FX, '1-2-2024' passes for
// DD/MM/YYYY. The last two cases sit on either side of the 4000 limit for joined text: 3000 + 1001
// is one too many, 2000 + 2000 just fits.
TEST_F(InvalidStatements, ConversionsOracleRefuses) {
    expectAnswers({
        {"select to_date('31/02/2026', 'DD/MM/YYYY') from dual", "ORA-01839"},
        {"select to_date('29/02/2025', 'DD/MM/YYYY') from dual", "ORA-01839"},
        {"select to_date('32/01/2026', 'DD/MM/YYYY') from dual", "ORA-01847"},
        {"select to_char(to_date('29/02/2024', 'DD/MM/YYYY'), 'DD/MM/YYYY') from dual", "29/02/2024"},
        {"select to_number('123', '99') from dual", "ORA-01722"},
        {"select to_number('12.345', '99.99') from dual", "ORA-01722"},
        {"select to_number('-123', '999') from dual", "-123"},
        {"select to_number('1,234.5', '9,999.99') from dual", "1234.5"},
        {"select to_char(to_date('1/2/2024', 'FXDD/MM/YYYY'), 'DD/MM/YYYY') from dual", "ORA-01862"},
        {"select to_char(to_date('01-02-2024', 'FXDD/MM/YYYY'), 'DD/MM/YYYY') from dual", "ORA-01861"},
        {"select to_char(to_date('01/02/2024', 'FXDD/MM/YYYY'), 'DD/MM/YYYY') from dual", "01/02/2024"},
        {"select to_char(to_date('1/2/2024', 'FXFMDD/MM/YYYY'), 'DD/MM/YYYY') from dual", "01/02/2024"},
        {"select to_char(to_date('1-2-2024', 'DD/MM/YYYY'), 'DD/MM/YYYY') from dual", "01/02/2024"},
        {"select rpad('x', 3000, 'x') || rpad('y', 1001, 'y') from dual", "ORA-01489"},
        {"select length(rpad('x', 2000, 'x') || rpad('y', 2000, 'y')) from dual", "4000"},
    });
}

TEST_F(InvalidStatements, AUniqueIndexOverRowsThatRepeatItsKey) {
    // The steps build on one another, as the table and its indexes carry over from line to line.
    // Here g alone fails because 'x' occurs twice.
    EXPECT_EQ(errorCode(QStringLiteral("create unique index zanto.t_g on zanto.t (g)")), "ORA-01452");
    // Adding a makes the keys differ, (x, 30) against (x, 60), so the index is created.
    EXPECT_EQ(errorCode(QStringLiteral("create unique index zanto.t_ga on zanto.t (g, a)")), "");
    // Rows whose keys are all NULL are not indexed; a NULL beside a value is.
    exec(QStringLiteral("insert into zanto.t values (4, null, null)"));
    exec(QStringLiteral("insert into zanto.t values (5, null, null)"));
    // Two rows now hold NULL in both columns, yet they do not count as repeated keys.
    EXPECT_EQ(errorCode(QStringLiteral("create unique index zanto.t_ag on zanto.t (a, g)")), "");
    exec(QStringLiteral("insert into zanto.t values (6, 7, null)"));
    exec(QStringLiteral("insert into zanto.t values (7, 7, null)"));
    EXPECT_EQ(errorCode(QStringLiteral("create unique index zanto.t_a on zanto.t (a)")), "ORA-01452");
}

} // namespace
