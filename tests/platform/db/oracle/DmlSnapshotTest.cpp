// UPDATE, DELETE and INSERT ... SELECT read the data as it stood when the
// statement began, also where they read the table they change.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Runs UPDATE, DELETE and INSERT statements whose subqueries or sources read the very table being
// changed, then compares the whole table with the expected rows. SetUp creates the table once,
// after the base session is ready. The single test walks a list of cases on it, refilling the
// table before each statement, so every case starts from the same six rows and none depends on the
// one before.
class DmlSnapshot : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        createSampleTable(true);
    }
    void reset() { fillSampleTable(); }
};

TEST_F(DmlSnapshot, StatementsReadTheirTableAsItWasBeforeThem) {
    struct DmlCase {
        const char* statement;
        // Rows are joined by ';' and columns by '|'; a NULL shows as nothing between the bars, as
        // in "1||x".
        const char* after; // select id, a, g from zanto.t order by id
    };
    // The expected rows tell a snapshot from a running update. In the sum case row 3 must get 30 +
    // 10 + 60 = 100; had it seen row 2 already raised to 40, it would get 130.
    const std::vector<DmlCase> cases = {
        {"update zanto.t set a = (select max(a) from zanto.t) + 1",
         "1|61|x;2|61|y;3|61|x;4|61|y;5|61|x;6|61|y"},
        // Each row takes the old value of the row before it.
        {"update zanto.t t set a = (select t2.a from zanto.t t2 where t2.id = t.id - 1)",
         "1||x;2|30|y;3|10|x;4|60|y;5|20|x;6|50|y"},
        {"update zanto.t t set a = (select t2.a from zanto.t t2 where t2.id = t.id + 1)",
         "1|10|x;2|60|y;3|20|x;4|50|y;5|40|x;6||y"},
        {"update zanto.t t set a = (select sum(t2.a) from zanto.t t2 where t2.id <= t.id)",
         "1|30|x;2|40|y;3|100|x;4|120|y;5|170|x;6|210|y"},
        {"update zanto.t t set (a, g) = (select t2.a, t2.g from zanto.t t2 where t2.id = t.id - 1) where "
         "t.id > 1",
         "1|30|x;2|30|x;3|10|y;4|60|x;5|20|y;6|50|x"},
        {"update zanto.t t set a = 100 where (select max(t2.a) from zanto.t t2 where t2.id < t.id) < 50",
         "1|30|x;2|100|y;3|100|x;4|20|y;5|50|x;6|40|y"},
        {"update zanto.t t set a = a + 1, g = (select max(t2.g) from zanto.t t2 where t2.a > t.a)",
         "1|31|y;2|11|y;3|61|;4|21|y;5|51|x;6|41|x"},
        {"delete from zanto.t t where not exists (select 1 from zanto.t t2 where t2.id = t.id - 1)",
         "2|10|y;3|60|x;4|20|y;5|50|x;6|40|y"},
        {"delete from zanto.t t where (select count(*) from zanto.t t2 where t2.id < t.id) >= 2",
         "1|30|x;2|10|y"},
        {"insert into zanto.t (id, a, g) select max(id) + 1, sum(a), 'z' from zanto.t",
         "1|30|x;2|10|y;3|60|x;4|20|y;5|50|x;6|40|y;7|210|z"},
        {"insert into zanto.t select id + 10, a, g from zanto.t where id > 4",
         "1|30|x;2|10|y;3|60|x;4|20|y;5|50|x;6|40|y;15|50|x;16|40|y"},
    };
    for (const DmlCase& c : cases) {
        reset();
        exec(QString::fromUtf8(c.statement));
        // Reading back the full table also catches rows that the statement should have left alone.
        EXPECT_EQ(answer(QStringLiteral("select id, a, g from zanto.t order by id")), c.after) << c.statement;
    }
}

} // namespace
