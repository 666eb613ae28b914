// Sequences, CREATE TABLE ... AS SELECT, TRUNCATE and savepoints through the
// session: each case runs its statements, then a query gives Oracle's answer.
#include "SessionCases.h"

using namespace oracletest;

namespace {

// Replays short SQL scripts against the sample table ZANTO.T and checks one string for each: the
// rows of the closing query, or the ORA code of whatever failed. The tests are tables of Script
// values given to expectOutcomes, which sets up the fixture, has outcome run the script and tears
// the fixture down again. Scripts therefore share no objects and can all create names such as
// zanto.s, while the order inside a script is part of what it tests.
struct Script {
    std::vector<const char*> statements; // run in order; the last may fail with the expected error
    const char* query;                   // then asked, unless a statement failed
    const char* expected;                // the rows, or the ORA code of the first error
};

class SchemaStatements : public SessionCases {
protected:
    void SetUp() override {
        SessionCases::SetUp();
        // ID becomes the primary key. The six rows that follow give ids 1 to 6 the A values 30,
        // 10, 60, 20, 50 and 40, and the expected counts and sums below rest on them, such as 6
        // rows adding up to 210.
        createSampleTable(true);
        fillSampleTable();
    }
    // Returns at the first error, so a script that expects an ORA code also fails when everything
    // runs, and one that expects rows reports the code of the statement that broke.
    std::string outcome(const Script& s) {
        for (const char* sql : s.statements) {
            const std::string error = errorCode(QString::fromUtf8(sql));
            if (!error.empty()) return error;
        }
        return answer(QString::fromUtf8(s.query));
    }
    void expectOutcomes(const std::vector<Script>& scripts) {
        for (const Script& s : scripts) {
            // GoogleTest calls SetUp and TearDown around the whole test as well, so the fixture
            // has to bear these extra rounds. Without a fresh start, the second script that
            // creates zanto.s would stop at ORA-00955.
            SetUp();
            std::string text;
            for (const char* sql : s.statements)
                text += std::string(sql) + "; ";
            // EXPECT rather than ASSERT keeps the loop going after a mismatch, so TearDown still
            // runs and the remaining scripts are tried.
            EXPECT_EQ(outcome(s), s.expected) << text << s.query;
            TearDown();
        }
    }
};

// The selects among the statements are there to step the sequence. After one of them a plain
// sequence gives 2, and START WITH 10 INCREMENT BY 5 gives 15, which CURRVAL repeats in the same
// row.
TEST_F(SchemaStatements, SequencesStepOncePerRow) {
    // With MAXVALUE 2 the third step fails, while CYCLE over 1 to 3 is back at 1 on the fourth.
    // The insert from a query pairs ids 1, 2 and 3 with 100, 101 and 102, so every difference is
    // 99; one value for the whole statement would make the differences unequal.
    expectOutcomes({
        {{"create sequence zanto.s", "select zanto.s.nextval from dual"},
         "select zanto.s.nextval from dual",
         "2"},
        {{"create sequence zanto.s", "select zanto.s.nextval from dual", "select zanto.s.nextval from dual"},
         "select zanto.s.currval from dual",
         "2"},
        {{"create sequence zanto.s start with 10 increment by 5", "select zanto.s.nextval from dual"},
         "select zanto.s.nextval, zanto.s.currval from dual",
         "15|15"},
        {{"create sequence s increment by -1"}, "select s.nextval from dual", "-1"},
        {{"create sequence zanto.s maxvalue 2", "select zanto.s.nextval from dual",
          "select zanto.s.nextval from dual"},
         "select zanto.s.nextval from dual",
         "ORA-08004"},
        {{"create sequence zanto.s minvalue 1 maxvalue 3 cycle nocache", "select zanto.s.nextval from dual",
          "select zanto.s.nextval from dual", "select zanto.s.nextval from dual"},
         "select zanto.s.nextval from dual",
         "1"},
        // NEXTVAL given twice in a row is one value; each row takes the next.
        {{"create sequence zanto.s start with 7",
          "insert into zanto.t (id, a, g) values (zanto.s.nextval, zanto.s.nextval, 'z')"},
         "select id, a from zanto.t where g = 'z'",
         "7|7"},
        {{"create sequence zanto.s start with 100", "create table zanto.u (n number, id number)",
          "insert into zanto.u select zanto.s.nextval, id from zanto.t where id <= 3"},
         "select n - id from zanto.u order by n",
         "99;99;99"},
        {{"create sequence zanto.s start with 100", "update zanto.t set a = zanto.s.nextval where id > 4"},
         "select a from zanto.t where id > 4 order by a",
         "100;101"},
    });
}

TEST_F(SchemaStatements, SequenceErrors) {
    // Bad options must fail in CREATE SEQUENCE itself, not at the first NEXTVAL. START WITH 0 is
    // below the default minimum of 1. MAXVALUE 3 CYCLE fails because the default cache of 20
    // exceeds a cycle of three values, which is why the cycling sequence in the test above says
    // NOCACHE.
    expectOutcomes({
        {{"create sequence zanto.s"}, "select zanto.s.currval from dual", "ORA-08002"},
        {{}, "select zanto.nope.nextval from dual", "ORA-02289"},
        {{"create sequence zanto.s"}, "select zanto.nope.nextval from dual", "ORA-02289"},
        {{"create sequence zanto.s", "create sequence zanto.s"}, "select 1 from dual", "ORA-00955"},
        {{"create sequence zanto.s", "drop sequence zanto.s"},
         "select zanto.s.nextval from dual",
         "ORA-02289"},
        {{"create sequence zanto.s", "drop sequence zanto.s", "drop sequence zanto.s"}, "", "ORA-02289"},
        {{"create sequence zanto.s start with 0"}, "", "ORA-04006"},
        {{"create sequence zanto.s maxvalue 5 start with 6"}, "", "ORA-04008"},
        {{"create sequence zanto.s increment by 0"}, "", "ORA-04002"},
        {{"create sequence zanto.s minvalue 5 maxvalue 5"}, "", "ORA-04004"},
        {{"create sequence zanto.s maxvalue 3 cycle"}, "", "ORA-04013"},
        {{"create sequence zanto.s cache 1"}, "", "ORA-04010"},
    });
}

TEST_F(SchemaStatements, CreateTableAsSelectAndTruncate) {
    // A computed column needs an alias, so a * 2 passes as doubled and a + 1 alone raises
    // ORA-00998. WHERE 1 = 0 copies the columns without rows, leaving only the row inserted
    // afterwards.
    expectOutcomes({
        {{"create table zanto.c as select id, a * 2 doubled, g from zanto.t where id <= 2"},
         "select * from zanto.c order by id",
         "1|60|x;2|20|y"},
        // The new columns keep the query's types: text is no number.
        {{"create table zanto.c as select id, g from zanto.t", "insert into zanto.c values ('abc', 'z')"},
         "",
         "ORA-01722"},
        {{"create table zanto.c as select * from zanto.t where 1 = 0",
          "insert into zanto.c values (9, 1, 'q')"},
         "select id, a, g from zanto.c",
         "9|1|q"},
        {{"create table zanto.c as select a + 1 from zanto.t"}, "", "ORA-00998"},
        {{"create table zanto.c as select id, id from zanto.t"}, "", "ORA-00957"},
        {{"truncate table zanto.t"}, "select count(*) from zanto.t", "0"},
        {{"truncate table zanto.nope"}, "", "ORA-00942"},
    });
}

TEST_F(SchemaStatements, SavepointsUndoTheWorkAfterThem) {
    // In the second script only row 8 comes after savepoint b, so 7 survives and 9 can still be
    // added. The last script commits first to settle the sample rows, so that its plain ROLLBACK
    // takes back the delete alone.
    expectOutcomes({
        {{"insert into zanto.t values (7, 1, 'z')", "savepoint a", "insert into zanto.t values (8, 1, 'z')",
          "rollback to savepoint a", "commit"},
         "select id from zanto.t where g = 'z'",
         "7"},
        {{"savepoint a", "insert into zanto.t values (7, 1, 'z')", "savepoint b",
          "insert into zanto.t values (8, 1, 'z')", "rollback to b",
          "insert into zanto.t values (9, 1, 'z')"},
         "select id from zanto.t where g = 'z' order by id",
         "7;9"},
        {{"insert into zanto.t values (7, 1, 'z')", "rollback to nope"}, "", "ORA-01086"},
        // Rolling back to a forgets the savepoints set after it.
        {{"savepoint a", "savepoint b", "rollback to a", "rollback to b"}, "", "ORA-01086"},
        {{"savepoint a", "commit", "rollback to a"}, "", "ORA-01086"},
        {{"commit", "savepoint a", "delete from zanto.t", "rollback"}, "select count(*) from zanto.t", "6"},
    });
}

TEST_F(SchemaStatements, MergeUpdatesMatchedRowsAndInsertsTheOthers) {
    const char* source = "create table zanto.src (id number, a number)";
    // Id 2 exists in ZANTO.T and id 7 does not, so this source reaches both branches: row 2 takes
    // 99, row 7 is inserted, and id 1 keeps its 30.
    const char* rows = "insert into zanto.src select 2, 99 from dual union all select 7, 70 from dual";
    // In the script with WHERE a > 100 neither 99 nor 70 passes, so the table keeps 6 rows and the
    // sum 210. Updating a column used in ON raises ORA-38104, even though the assigned value would
    // be the same.
    expectOutcomes({
        {{source, rows,
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when matched then update set t.a = s.a "
          "when not matched then insert (id, a, g) values (s.id, s.a, 'n')"},
         "select id, a, g from zanto.t where id in (1, 2, 7) order by id",
         "1|30|x;2|99|y;7|70|n"},
        {{"merge into zanto.t using (select 2 id, 5 a from dual) s on (zanto.t.id = s.id) when matched then "
          "update set a = s.a"},
         "select id, a from zanto.t where id = 2",
         "2|5"},
        {{source, rows,
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when not matched then insert values "
          "(s.id, "
          "s.a, 'n') where s.a > 100 when matched then update set t.a = s.a where s.a > 100"},
         "select count(*), sum(a) from zanto.t",
         "6|210"},
        {{source, rows,
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when not matched then insert (id, a) "
          "values "
          "(s.id, s.a)"},
         "select count(*), max(id) from zanto.t",
         "7|7"},
        // Two source rows for one target row: no answer is stable.
        {{source, "insert into zanto.src select 2, 1 from dual union all select 2, 2 from dual",
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when matched then update set t.a = s.a"},
         "",
         "ORA-30926"},
        {{source, rows,
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when matched then update set t.id = s.id"},
         "",
         "ORA-38104"},
        {{source, rows,
          "merge into zanto.t t using zanto.src s on (t.id = s.id) when not matched then insert (id, a) "
          "values (s.id)"},
         "",
         "ORA-00947"},
    });
}

TEST_F(SchemaStatements, AlterTable) {
    // ID is NUMBER(4), so 12345 is one digit too long, and ORA-01438 proves that the precision
    // outlived the drop or rename. A NOT NULL column without a default is accepted only once the
    // table is empty. MODIFY must answer ORA-03001, Oracle's code for an unimplemented feature,
    // instead of passing silently.
    expectOutcomes({
        {{"alter table zanto.t add (d number default 5 not null, e varchar2(10))"},
         "select d, e from zanto.t where id = 1",
         "5|"},
        {{"alter table zanto.t add e varchar2(10)", "update zanto.t set e = 'q' where id = 2"},
         "select count(e) from zanto.t",
         "1"},
        {{"alter table zanto.t add f number not null"}, "", "ORA-01758"},
        {{"delete from zanto.t", "alter table zanto.t add f number not null"},
         "select count(*) from zanto.t",
         "0"},
        {{"alter table zanto.t add a number"}, "", "ORA-01430"},
        {{"alter table zanto.t drop column g"}, "select * from zanto.t where id = 1", "1|30"},
        {{"alter table zanto.t drop (a, g)"}, "select * from zanto.t where id = 1", "1"},
        // The other columns keep their checks.
        {{"alter table zanto.t drop column g", "insert into zanto.t values (12345, 1)"}, "", "ORA-01438"},
        {{"alter table zanto.t rename column a to b", "insert into zanto.t values (12345, 1, 'x')"},
         "",
         "ORA-01438"},
        {{"alter table zanto.t drop column nope"}, "", "ORA-00904"},
        {{"alter table zanto.t rename column a to amount"}, "select amount from zanto.t where id = 2", "10"},
        {{"alter table zanto.t rename column nope to x"}, "", "ORA-00904"},
        {{"alter table zanto.t rename to t2"}, "select count(*) from zanto.t2", "6"},
        {{"alter table zanto.t modify (a number(5))"}, "", "ORA-03001"},
        {{"alter table zanto.nope add (x number)"}, "", "ORA-00942"},
    });
}

TEST_F(SchemaStatements, InsertAllAndInsertFirst) {
    const char* tables = "create table zanto.lo (id number, a number)";
    const char* more = "create table zanto.hi (id number, a number)";
    // For A values 30, 10, 60, 20, 50 and 40, ALL writes four rows to HI for a >= 30 and two of
    // them again for a >= 50, which makes 6, and the ELSE writes two to LO. FIRST sends 60 and 50
    // to HI, 30 and 40 to both tables, and the last two to LO with 0: 4 rows in each, with LO
    // adding up to 70.
    expectOutcomes({
        {{tables, "insert all into zanto.lo values (1, 2) into zanto.lo (id) values (3) select * from dual"},
         "select id, a from zanto.lo order by id",
         "1|2;3|"},
        {{tables, more,
          "insert all into zanto.lo into zanto.hi (id, a) values (a, id) select id, a from zanto.t where id "
          "< 3"},
         "select (select sum(a) from zanto.lo), (select sum(id) from zanto.hi) from dual",
         "40|40"},
        // ALL gives a row to every WHEN that holds, FIRST to the first one.
        {{tables, more,
          "insert all when a >= 30 then into zanto.hi values (id, a) when a >= 50 then into zanto.hi values "
          "(id, "
          "a) else into zanto.lo values (id, a) select id, a from zanto.t"},
         "select (select count(*) from zanto.hi), (select count(*) from zanto.lo) from dual",
         "6|2"},
        {{tables, more,
          "insert first when a >= 50 then into zanto.hi values (id, a) when a >= 30 then into zanto.lo "
          "values "
          "(id, a) into zanto.hi values (id, a) else into zanto.lo values (id, 0) select id, a from zanto.t"},
         "select (select count(*) from zanto.hi), (select count(*) from zanto.lo), (select sum(a) from "
         "zanto.lo) "
         "from dual",
         "4|4|70"},
        {{tables, "insert all into zanto.lo values (id) select id from zanto.t"}, "", "ORA-00947"},
        {{tables, "insert first into zanto.lo values (1, 2) select * from dual"}, "", "ORA-00905"},
    });
}

} // namespace
