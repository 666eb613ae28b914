// Hierarchical queries: START WITH, CONNECT BY with PRIOR, LEVEL, ORDER
// SIBLINGS BY and NOCYCLE, each case with the rows Oracle gives.
#include "SessionCases.h"

using namespace oracletest;

namespace {

class Hierarchy : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        // King leads Jones and Blake; Jones leads Scott, who leads Adams; Blake leads Allen.
        exec(QStringLiteral("CREATE TABLE ZANTO.EMP (ID NUMBER, BOSS NUMBER, NAME VARCHAR2(10))"));
        exec(QStringLiteral(
            "INSERT INTO ZANTO.EMP SELECT 1, NULL, 'King' FROM DUAL UNION ALL SELECT 2, 1, "
            "'Jones' FROM DUAL UNION ALL SELECT 3, 1, 'Blake' FROM DUAL UNION ALL SELECT 4, 2, "
            "'Scott' FROM DUAL UNION ALL SELECT 5, 4, 'Adams' FROM DUAL UNION ALL SELECT 6, 3, "
            "'Allen' FROM DUAL"));
    }
};

TEST_F(Hierarchy, RowsComeDepthFirstWithTheirLevel) {
    expectAnswers({
        {"select name, level from zanto.emp start with boss is null connect by prior id = boss order "
         "siblings by "
         "name",
         "King|1;Blake|2;Allen|3;Jones|2;Scott|3;Adams|4"},
        {"select e.name, level from zanto.emp e start with e.boss is null connect by e.boss = prior e.id "
         "order "
         "siblings by e.name desc",
         "King|1;Jones|2;Scott|3;Adams|4;Blake|2;Allen|3"},
        {"select count(*) from zanto.emp start with id = 2 connect by prior id = boss", "3"},
        // Bottom up: from Adams to the top.
        {"select name from zanto.emp start with id = 5 connect by prior boss = id", "Adams;Scott;Jones;King"},
        // WHERE filters the rows once the hierarchy is built.
        {"select name from zanto.emp where level = 2 start with boss is null connect by prior id = boss "
         "order by "
         "name",
         "Blake;Jones"},
        // Without START WITH every row is a root.
        {"select count(*) from zanto.emp connect by prior id = boss", "15"},
        {"select max(level) from zanto.emp start with id = 1 connect by prior id = boss and level <= 3", "3"},
        {"select level from dual connect by level <= 3", "1;2;3"},
        {"select sum(level) from dual connect by level <= 4", "10"},
    });
}

TEST_F(Hierarchy, LoopsAndMisplacedOperators) {
    exec(QStringLiteral("UPDATE ZANTO.EMP SET BOSS = 5 WHERE ID = 1"));
    expectAnswers({
        {"select count(*) from zanto.emp start with id = 1 connect by prior id = boss", "ORA-01436"},
        {"select count(*) from zanto.emp start with id = 1 connect by nocycle prior id = boss", "6"},
        {"select level from zanto.emp", "ORA-01788"},
        {"select prior id from zanto.emp", "ORA-00976"},
        {"select name from zanto.emp order siblings by name", "ORA-30929"},
    });
}

} // namespace
