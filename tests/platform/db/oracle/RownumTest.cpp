// ROWNUM numbers each row as it passes the WHERE, before grouping, DISTINCT
// and ORDER BY; a row that fails a ROWNUM condition takes no number, so the
// next row is offered the same one.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// The expected answers rest on six rows, ids 1 to 6 with a = 30, 10, 60, 20, 50, 40. Odd ids have
// g = 'x' and even ids have 'y'. Several cases without an ORDER BY also rely on rows being read in
// id order.
class Rownum : public SessionCases {
protected:
    // The base set-up runs first, then the table is created, and only then can it be filled.
    void SetUp() override {
        SessionCases::SetUp();
        createSampleTable(true);
        reset();
    }
    // Puts the sample rows back without creating the table again, so a test can call it between
    // statements that change data.
    void reset() { fillSampleTable(); }
};

// The place of the ROWNUM test in the WHERE makes no difference: a > 25 passes ids 1, 3, 5 and 6,
// and the limit of 2 keeps 1 and 3 either way. With rownum <> 3 the third row fails, and each
// later row is offered 3 again, so the result ends at two rows. In a UNION ALL the limit binds
// only its own branch.
TEST_F(Rownum, LimitsTheRowsThatPassTheOtherConditions) {
    expectAnswers({
        {"select id from zanto.t where rownum <= 2", "1;2"},
        {"select id from zanto.t where a > 25 and rownum <= 2", "1;3"},
        {"select id from zanto.t where rownum <= 2 and a > 25", "1;3"},
        {"select id from zanto.t where rownum = 1", "1"},
        {"select id from zanto.t where rownum < 3", "1;2"},
        {"select id from zanto.t where 2 >= rownum", "1;2"},
        {"select id from zanto.t where rownum <= 1.5", "1"},
        {"select id from zanto.t where rownum <= 2 + 1", "1;2;3"},
        {"select id from zanto.t where rownum >= 1 and rownum <= 2", "1;2"},
        {"select id from zanto.t where rownum > 0 and rownum < 3", "1;2"},
        {"select id from zanto.t where rownum <> 3", "1;2"},
        {"select id from zanto.t where rownum != 1", ""},
        // The first row is offered number 1 and fails; so does every row after it.
        {"select id from zanto.t where rownum > 1", ""},
        {"select id from zanto.t where rownum = 2", ""},
        {"select id from zanto.t where rownum < 1", ""},
        {"select id from zanto.t where rownum >= 2", ""},
        {"select id from zanto.t where rownum <= null", ""},
        {"select count(*) from zanto.t t1, zanto.t t2 where t1.g = t2.g and rownum <= 4", "4"},
        {"select count(*) from zanto.t t1 join zanto.t t2 on t1.g = t2.g where rownum <= 4", "4"},
        {"select id from zanto.t where rownum <= 1 union all select id from zanto.t where a = 60", "1;3"},
    });
}

// The limit cuts the input of the aggregate, not its single result row: the first two rows give 30
// + 10 = 40. When no row passes, count(*) still returns one row with 0. DISTINCT also comes later,
// so ids 1 and 3, both 'x', shrink to one row.
TEST_F(Rownum, CountsBeforeGroupingAndAggregates) {
    expectAnswers({
        {"select count(*) from zanto.t where rownum <= 3", "3"},
        {"select count(*) from zanto.t where rownum < 3", "2"},
        {"select sum(a) from zanto.t where rownum <= 2", "40"},
        {"select count(*) from zanto.t where rownum > 1", "0"},
        {"select count(distinct g) from zanto.t where rownum <= 1", "1"},
        {"select g, count(*) from zanto.t where rownum <= 3 group by g order by g", "x|2;y|1"},
        {"select max(a) from zanto.t where rownum <= 2 having count(*) = 2", "30"},
        {"select distinct g from zanto.t where a > 25 and rownum <= 2", "x"},
    });
}

// Numbers stay with their rows through the sort. For a > 25, ids 1, 3, 5 and 6 take 1 to 4; sorted
// by a they come out as ids 1, 6, 5, 3 with numbers 1, 4, 3, 2.
TEST_F(Rownum, NumbersBeforeTheOrderBy) {
    expectAnswers({
        // Three rows are taken first, then those three are sorted.
        {"select id from zanto.t where rownum <= 3 order by a", "2;1;3"},
        {"select id, a from zanto.t where rownum <= 3 order by a desc", "3|60;1|30;2|10"},
        {"select rownum, id from zanto.t where a > 25 order by a", "1|1;4|6;3|5;2|3"},
        {"select rownum r, id from zanto.t where rownum <= 3 order by g, id desc", "3|3;1|1;2|2"},
        {"select id from zanto.t where a > 25 order by rownum desc", "6;5;3;1"},
        {"select g || rownum from zanto.t where g = 'y'", "y1;y2;y3"},
        {"select * from zanto.t where rownum <= 2 order by a", "2|10|y;1|30|x"},
        {"select t.*, rownum from zanto.t t where g = 'x' and rownum <= 2 order by id desc",
         "3|60|x|2;1|30|x|1"},
    });
}

// Here the sort is inside the subquery, so the outer ROWNUM counts rows already in order. A page
// that starts after the first row needs the number fixed under an alias one level down, because
// rownum >= 2 in the same WHERE never passes a row. By ascending a the ids begin 2, 4, 1, so rows
// 2 and 3 are ids 4 and 1.
TEST_F(Rownum, TopNAndPagesOverAnOrderedSubquery) {
    expectAnswers({
        {"select id from (select id, a from zanto.t order by a desc) where rownum <= 2", "3;5"},
        {"select id, rownum from (select id, a from zanto.t order by a) where rownum <= 3", "2|1;4|2;1|3"},
        {"select count(*) from (select id from zanto.t order by a) where rownum <= 4", "4"},
        {"select rn, id from (select rownum rn, id from (select id from zanto.t order by a)) "
         "where rn >= 2 and rn <= 3",
         "2|4;3|1"},
        {"select * from (select rownum rn, id from zanto.t) where rn between 2 and 3", "2|2;3|3"},
    });
}

// Numbering must begin at 1 again for each outer row; a counter that ran on would leave later
// outer rows without a match. For id 1 the later rows of group 'x' are 3 and 5, and the limit
// leaves only the first, so max gives 60 from that single row.
TEST_F(Rownum, RestartsForEachOuterRowOfACorrelatedSubquery) {
    expectAnswers({
        {"select t1.id, (select max(t2.a) from zanto.t t2 where t2.g = t1.g and t2.id > t1.id and rownum <= "
         "1)"
         " from zanto.t t1 where t1.id <= 3 order by t1.id",
         "1|60;2|20;3|50"},
        {"select t1.id, (select count(*) from zanto.t t2 where t2.id < t1.id and rownum <= 2) from zanto.t "
         "t1 "
         "order by t1.id",
         "1|0;2|1;3|2;4|2;5|2;6|2"},
        {"select id from zanto.t t1 where exists (select 1 from zanto.t t2 where t2.g = t1.g and t2.id < "
         "t1.id "
         "and rownum = 1) order by id",
         "3;4;5;6"},
    });
}

// In neither case is ROWNUM a fixed limit applied together with the other conditions: one sits
// under an OR, the other is compared with a column whose value changes by row.
TEST_F(Rownum, UsesOracleCannotGiveOneMeaningToAreRefused) {
    // Oracle numbers these row by row with the other conditions; they are
    // refused here rather than answered differently.
    expectAnswers({
        {"select id from zanto.t where rownum <= 2 or id = 5", "ORA-03001"},
        {"select id from zanto.t where rownum <= a", "ORA-03001"},
    });
}

// DELETE and UPDATE number the rows that pass their WHERE just as a query does. With g = 'y' and a
// limit of 2, ids 2 and 4 are touched and receive 100 and 200. A condition such as rownum = 2
// changes nothing.
TEST_F(Rownum, NumbersTheRowsDmlTouches) {
    struct DmlCase {
        const char* statement;
        const char* after; // select id, a from zanto.t order by id
    };
    const std::vector<DmlCase> cases = {
        {"delete from zanto.t where rownum <= 2", "3|60;4|20;5|50;6|40"},
        {"delete from zanto.t where a > 25 and rownum <= 2", "2|10;4|20;5|50;6|40"},
        {"delete from zanto.t where rownum > 1", "1|30;2|10;3|60;4|20;5|50;6|40"},
        {"update zanto.t set a = rownum", "1|1;2|2;3|3;4|4;5|5;6|6"},
        {"update zanto.t set a = rownum * 100 where g = 'y' and rownum <= 2",
         "1|30;2|100;3|60;4|200;5|50;6|40"},
        {"update zanto.t set a = 0 where rownum = 1", "1|0;2|10;3|60;4|20;5|50;6|40"},
        {"update zanto.t set a = 0 where rownum = 2", "1|30;2|10;3|60;4|20;5|50;6|40"},
    };
    for (const DmlCase& c : cases) {
        // Each case expects the full sample rows at its start; without this, the first DELETE
        // would distort all the cases after it.
        reset();
        exec(QString::fromUtf8(c.statement));
        // Reads back the whole table, so rows that should have stayed untouched are checked too.
        // The statement is added to the message because the loop goes on after a failure.
        EXPECT_EQ(answer(QStringLiteral("select id, a from zanto.t order by id")), c.after) << c.statement;
    }
}

} // namespace
