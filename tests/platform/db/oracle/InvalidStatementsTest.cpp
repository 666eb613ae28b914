// Statements Oracle refuses are refused with its error, not answered.
#include "SessionCases.h"

using namespace oracletest;

namespace {

class InvalidStatements : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        createSampleTable(false);
        fillSampleTable(3);
    }
};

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
    EXPECT_EQ(answer(QStringLiteral("select sum(a) from zanto.t")), "100");
}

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

} // namespace
