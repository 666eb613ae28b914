// Analytic functions (OVER), LISTAGG, the row-limiting clause, ANY/ALL and
// multi-column IN, each case with the rows Oracle gives.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Runs queries against a small sample table and compares their rows with fixed text. Most tests
// hand expectAnswers a list of statements, each with its answer: columns parted by bars, rows by
// semicolons, a NULL left empty, or the ORA code when the statement must be refused. SetUp creates
// and fills the table before each test, so the answers depend on that sample data. The last test
// checks error texts by itself, because it looks for a name inside them.
class Analytic : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        createSampleTable(true);
        // The answers below follow from six rows of id, a and g: (1, 30, x), (2, 10, y), (3, 60,
        // x), (4, 20, y), (5, 50, x), (6, 40, y). Changing the sample changes nearly all of them.
        fillSampleTable();
    }
};

// The window's order sets the numbers and the outer ORDER BY only the printing. Ordered by g, the
// three x rows tie at 1; the y rows then get 4 from rank and 2 from dense_rank. lag before the
// first row is NULL, while lead past the end gives its default 0. ntile(4) over six rows puts the
// extra two in the first buckets: 2, 2, 1, 1.
TEST_F(Analytic, RankingAndOffsetFunctions) {
    expectAnswers({
        {"select id, row_number() over (order by a) from zanto.t order by id", "1|3;2|1;3|6;4|2;5|5;6|4"},
        {"select id, row_number() over (partition by g order by a desc) from zanto.t order by id",
         "1|3;2|3;3|1;4|2;5|2;6|1"},
        {"select id, rank() over (order by g), dense_rank() over (order by g) from zanto.t order by id",
         "1|1|1;2|4|2;3|1|1;4|4|2;5|1|1;6|4|2"},
        {"select id, lag(a) over (order by id), lead(a, 2, 0) over (order by id) from zanto.t order by id",
         "1||60;2|30|20;3|10|50;4|60|40;5|20|0;6|50|0"},
        {"select id, first_value(id) over (partition by g order by a), last_value(id) over (partition by g "
         "order by a rows between unbounded preceding and unbounded following) from zanto.t order by id",
         "1|1|3;2|2|6;3|1|3;4|2|6;5|1|3;6|2|6"},
        {"select id, ntile(4) over (order by id) from zanto.t order by id", "1|1;2|1;3|2;4|2;5|3;6|4"},
        {"select id, percent_rank() over (order by g) from zanto.t where id < 3 order by id", "1|0;2|1"},
        // The numbers are the row's place in the window, whatever the final order.
        {"select id, row_number() over (order by id desc) rn from zanto.t order by a fetch first 3 rows only",
         "2|5;4|3;1|6"},
    });
}

// A frame is cut off at the table's edge, so the last average covers 40 alone. WHERE acts before
// the window: with ids 2 and 6 left, the shares are 10/50 and 40/50. With GROUP BY the window runs
// over the groups, 140 + 70 = 210. The last case compares with =, so the sixth running sum must be
// exactly 0.6.
TEST_F(Analytic, AggregatesOverWindows) {
    expectAnswers({
        {"select id, sum(a) over (partition by g) from zanto.t order by id",
         "1|140;2|70;3|140;4|70;5|140;6|70"},
        {"select id, sum(a) over (order by id) from zanto.t order by id",
         "1|30;2|40;3|100;4|120;5|170;6|210"},
        {"select id, sum(a) over (order by id rows between 1 preceding and current row) from zanto.t order "
         "by id",
         "1|30;2|40;3|70;4|80;5|70;6|90"},
        {"select id, avg(a) over (order by id rows between current row and 1 following) from zanto.t order "
         "by id",
         "1|20;2|35;3|40;4|35;5|45;6|40"},
        {"select id, count(*) over (), max(a) over (partition by g), min(a) over (partition by g) from "
         "zanto.t "
         "where id < 3 order by id",
         "1|2|30|30;2|2|10|10"},
        // A window of RANGE takes in the rows whose key ties with the current one.
        {"select id, count(*) over (order by g) from zanto.t order by id", "1|3;2|6;3|3;4|6;5|3;6|6"},
        {"select g, sum(a), sum(sum(a)) over () from zanto.t group by g order by g", "x|140|210;y|70|210"},
        {"select id, ratio_to_report(a) over (partition by g) from zanto.t where id in (2, 6) order by id",
         "2|0.2;6|0.8"},
        // Decimal sums: a moving window adds and takes back exactly.
        {"select sum(0.1) over (order by id rows between 2 preceding and current row) from zanto.t order by "
         "id",
         "0.1;0.2;0.3;0.3;0.3;0.3"},
        {"select count(*) from (select sum(0.1) over (order by id) s from zanto.t) where s = 0.6", "1"},
    });
}

TEST_F(Analytic, NullsSortLastAscendingAndFirstDescending) {
    // With seven rows, the NULL takes place 7 ascending and place 1 descending, unless NULLS FIRST
    // moves it ahead of id 2, which has the smallest value.
    exec(QStringLiteral("INSERT INTO ZANTO.T VALUES (7, NULL, 'x')"));
    expectAnswers({
        {"select r from (select id, row_number() over (order by a) r from zanto.t) where id = 7", "7"},
        {"select r from (select id, row_number() over (order by a desc) r from zanto.t) where id = 7", "1"},
        {"select id, row_number() over (order by a desc) r from zanto.t order by r fetch first 2 rows only",
         "7|1;3|2"},
        {"select id, row_number() over (order by a nulls first) r from zanto.t order by r fetch first 2 rows "
         "only",
         "7|1;2|2"},
    });
}

// Window functions are computed after WHERE and cannot filter there. rank and lag need an ORDER BY
// inside OVER, while ratio_to_report accepts none.
TEST_F(Analytic, RefusedWhereOracleRefusesThem) {
    expectAnswers({
        {"select id from zanto.t where row_number() over (order by id) = 1", "ORA-30483"},
        {"select rank() over (partition by g) from zanto.t", "ORA-30485"},
        {"select lag(a) over () from zanto.t", "ORA-30485"},
        {"select ratio_to_report(a) over (order by id) from zanto.t", "ORA-30487"},
    });
}

// WITHIN GROUP sets the order of the joined values, here ids by a. Without a separator they run
// together, and no rows give NULL. Six texts of 1000 characters and five commas make 6005, past
// Oracle's usual limit of 4000. The separator may not vary by row, so a column is refused.
TEST_F(Analytic, ListaggJoinsTheGroupInItsOrder) {
    expectAnswers({
        {"select listagg(id, ',') within group (order by a) from zanto.t", "2,4,1,6,5,3"},
        {"select g, listagg(a, '-') within group (order by a desc) from zanto.t group by g order by g",
         "x|60-50-30;y|40-20-10"},
        {"select listagg(g) within group (order by id) from zanto.t", "xyxyxy"},
        {"select listagg(distinct g, ',') within group (order by g) from zanto.t", "x,y"},
        {"select listagg(g, ',') within group (order by id) from zanto.t where id > 10", ""},
        {"select listagg(rpad('x', 1000, 'x'), ',') within group (order by id) from zanto.t", "ORA-01489"},
        {"select listagg(g, g) within group (order by id) from zanto.t", "ORA-30496"},
    });
}

// Sorted by a the ids are 2, 4, 1, 6, 5, 3. A percentage rounds up, 10 percent of six rows giving
// one, but a row count is cut, 2.9 giving two. A negative offset skips nothing; a NULL offset or
// count returns no rows. WITH TIES extends the last row fetched to its equals: after skipping one
// x, the other two come back. In a UNION the clause applies to the combined rows.
TEST_F(Analytic, OffsetAndFetchFirst) {
    expectAnswers({
        {"select id from zanto.t order by a fetch first 2 rows only", "2;4"},
        {"select id from zanto.t order by a offset 2 rows fetch next 2 rows only", "1;6"},
        {"select id from zanto.t order by a offset 4 rows", "5;3"},
        {"select id from zanto.t order by a fetch first row only", "2"},
        {"select id from zanto.t order by a fetch first 50 percent rows only", "2;4;1"},
        {"select id from zanto.t order by a fetch first 10 percent rows only", "2"},
        {"select id from zanto.t order by a fetch first 2.9 rows only", "2;4"},
        {"select id from zanto.t order by a fetch first -1 rows only", ""},
        {"select id from zanto.t order by a offset -3 rows fetch first 1 row only", "2"},
        {"select id from zanto.t order by a fetch first null rows only", ""},
        {"select id from zanto.t order by a offset null rows", ""},
        {"select g from zanto.t order by g fetch first 1 rows with ties", "x;x;x"},
        {"select g from zanto.t order by g offset 1 rows fetch first 1 rows with ties", "x;x"},
        {"select count(*) from (select id from zanto.t order by id fetch first 4 rows only)", "4"},
        {"select id from zanto.t where g = 'x' union all select id from zanto.t where g = 'y' order by 1 "
         "offset 4 rows",
         "5;6"},
        // OFFSET is no reserved word: a table may still go by that name.
        {"select offset.id from zanto.t offset where offset.id = 1", "1"},
    });
}

// Group y holds 10, 20 and 40, so "> all" means above 40 and "< any" below 40. With 5 and NULL, ">
// all" is true for 5 but unknown for NULL, hence no row; "> any" is settled by 5 alone. NOT of an
// unknown is still unknown, so the negated case also counts 0.
TEST_F(Analytic, AnyAllAndSome) {
    expectAnswers({
        {"select id from zanto.t where a > all (select a from zanto.t where g = 'y') order by id", "3;5"},
        {"select id from zanto.t where a < any (select a from zanto.t where g = 'y') order by id", "1;2;4"},
        {"select id from zanto.t where a = any (select a from zanto.t where g = 'x') order by id", "1;3;5"},
        {"select id from zanto.t where a = some (10, 20) order by id", "2;4"},
        {"select id from zanto.t where a <> all (10, 20, 30) order by id", "3;5;6"},
        {"select id from zanto.t where a >= all (30, '20') order by id", "1;3;5;6"},
        // ALL over no rows is true, ANY over no rows false.
        {"select count(*) from zanto.t where a > all (select a from zanto.t where id > 10)", "6"},
        {"select count(*) from zanto.t where a > any (select a from zanto.t where id > 10)", "0"},
        // A NULL among the values leaves the answer unknown where no value decides it.
        {"select count(*) from zanto.t where a > all (select 5 from dual union all select null from dual)",
         "0"},
        {"select count(*) from zanto.t where not (a < any (select 5 from dual union all select null from "
         "dual))",
         "0"},
        {"select count(*) from zanto.t where a > any (select 5 from dual union all select null from dual)",
         "6"},
        {"select id from zanto.t t1 where a > all (select a from zanto.t t2 where t2.g = t1.g and t2.id <> "
         "t1.id) "
         "order by id",
         "3;6"},
        {"select id from zanto.t where a > all (select a, id from zanto.t)", "ORA-00913"},
    });
}

// All columns of a pair must match in the same row: (2, 'x') finds nothing because id 2 is in
// group y. A subquery with fewer columns than the left side is refused.
TEST_F(Analytic, MultiColumnIn) {
    expectAnswers({
        {"select id from zanto.t where (g, a) in (select g, max(a) from zanto.t group by g) order by id",
         "3;6"},
        {"select id from zanto.t where (id, g) in ((1, 'x'), (2, 'x'), (4, 'y')) order by id", "1;4"},
        {"select id from zanto.t where (id, g) not in ((1, 'x'), (2, 'y')) order by id", "3;4;5;6"},
        {"select id from zanto.t where (g, a) = any (select g, min(a) from zanto.t group by g) order by id",
         "1;2"},
        {"select id from zanto.t where (id, g) in (select id from zanto.t)", "ORA-00947"},
    });
}

// The character after q' picks the closing one, a bracket its partner and others themselves. The
// text ends only where that character is followed by a quote, so the first brace in q'{a}b}' is
// kept as text.
TEST_F(Analytic, AlternativeQuoting) {
    expectAnswers({
        {"select q'[it's]' from dual", "it's"},
        {"select q'{a}b}' from dual", "a}b"},
        {"select Q'!x'y!' from dual", "x'y"},
        {"select nq'<z>' || q'(()' from dual", "z("},
        {"select q'[open' from dual", "ORA-01756"},
    });
}

// PL/SQL beyond a block of statements is refused with ORA-03001 naming the construct.
TEST_F(Analytic, PlsqlConstructsAreNamed) {
    const struct {
        const char* sql;
        // Text the message must contain. OR REPLACE is left out of the name, and an assignment,
        // which has no keyword, is called just that.
        const char* construct;
    } cases[] = {
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "PL/SQL IF"},
        {"DECLARE x NUMBER; BEGIN NULL; END;", "PL/SQL DECLARE"},
        {"BEGIN x := 1; END;", "PL/SQL assignment"},
        {"BEGIN EXECUTE IMMEDIATE 'drop table t'; END;", "PL/SQL EXECUTE IMMEDIATE"},
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'no'); END;", "PL/SQL RAISE_APPLICATION_ERROR"},
        {"BEGIN FOR r IN (SELECT 1 FROM dual) LOOP NULL; END LOOP; END;", "PL/SQL FOR"},
        {"BEGIN NULL; EXCEPTION WHEN OTHERS THEN NULL; END;", "PL/SQL EXCEPTION"},
        {"CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END;", "CREATE PROCEDURE"},
        {"CREATE FUNCTION f RETURN NUMBER AS BEGIN RETURN 1; END;", "CREATE FUNCTION"},
        {"CREATE PACKAGE BODY pk AS END;", "CREATE PACKAGE BODY"},
        {"CREATE OR REPLACE TRIGGER tr BEFORE INSERT ON t BEGIN NULL; END;", "CREATE TRIGGER"},
    };
    for (const auto& c : cases) {
        const QString message = dbtest::errorOf([&] { exec(QString::fromUtf8(c.sql)); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-03001")))
            << c.sql << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.construct)))
            << c.sql << ": " << message.toStdString();
    }
}

} // namespace
