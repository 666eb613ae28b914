// A select that computes host routine calls or scalar subqueries over a lone
// FROM subquery and orders by that subquery's columns sorts the subquery's
// rows first, so the calls run only for the rows a cursor reads. Each case
// runs against the same query with WHERE 1 = 1, which the front end never
// sorts first: the rows and their order must be identical.
#include "OracleFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace oracletest;

namespace {

// Checks both the plan and the result of sorting a subquery before the costly select list is
// computed. The helpers translate an Oracle query and examine its last statement through the
// SQLite handle: two read EXPLAIN QUERY PLAN, and the third steps to the first row and counts host
// calls. The table-driven tests pair these plan checks with db.run on the query and on its WHERE 1
// = 1 twin, so a faster plan that changes the answer fails as well.
class SortFirst : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows cover the awkward sort keys: a null NOME, a null GRUPO, an accented and a
        // lower-case name, and 'Bia' twice, in different groups. K is unique, so ending an ORDER
        // BY with it leaves no ties. People 2, 4 and 5 have no NOTA row, which gives the outer
        // join something to keep.
        for (const char* sql :
             {"CREATE TABLE ZANTO_FIN.PESSOA (K NUMBER(5), NOME VARCHAR2(20), GRUPO NUMBER(3))",
              "CREATE TABLE ZANTO_FIN.NOTA (K NUMBER(5), V NUMBER(5))",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (1, 'Óscar', 2)",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (2, 'ana', 1)",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (3, 'Bia', 2)",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (4, NULL, 1)",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (5, 'Olga', NULL)",
              "INSERT INTO ZANTO_FIN.PESSOA VALUES (6, 'Bia', 1)",
              "INSERT INTO ZANTO_FIN.NOTA VALUES (1, 10)", "INSERT INTO ZANTO_FIN.NOTA VALUES (1, 30)",
              "INSERT INTO ZANTO_FIN.NOTA VALUES (3, 5)", "INSERT INTO ZANTO_FIN.NOTA VALUES (6, 7)"})
            db.run(sql);
        db.addRoutine("ZANTO_FIN.PKG_TESTE.ROTULO", [](const std::vector<db::Value>& args) {
            return args.at(0).isNull() ? db::Value() : db::Value::text("r" + args.at(0).asString());
        });
    }

    // Whether SQLite sorts the final rows themselves: the ORDER BY of the top level.
    bool sortsOnTop(const std::string& oracleSql) {
        const std::string sql = "EXPLAIN QUERY PLAN " + db.translate(oracleSql).statements.back();
        sqlite3_stmt* stmt = nullptr;
        // EXPECT is used because GoogleTest's ASSERT macros work only in functions that return
        // void. If the prepare fails, stmt stays null, the step below does not return SQLITE_ROW,
        // and finalizing null does nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        bool onTop = false;
        // Column 1 of the plan is the parent node and column 3 the description. Parent 0 means the
        // outermost query, so a sort inside the subquery is not counted here. The whole text must
        // match, which leaves out plans that sort only the last terms.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (sqlite3_column_int(stmt, 1) == 0 &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) ==
                    "USE TEMP B-TREE FOR ORDER BY")
                onTop = true;
        sqlite3_finalize(stmt);
        return onTop;
    }

    // The temporary B-trees SQLite sorts in: one when grouping and order share a sort.
    int sortTrees(const std::string& oracleSql) {
        const std::string sql = "EXPLAIN QUERY PLAN " + db.translate(oracleSql).statements.back();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        int trees = 0;
        // Here the depth does not matter and a prefix is enough, so trees for GROUP BY, DISTINCT
        // and ORDER BY are counted at any level.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)))
                    .rfind("USE TEMP B-TREE", 0) == 0)
                ++trees;
        sqlite3_finalize(stmt);
        return trees;
    }

    // The routine calls made until the first row is there.
    std::size_t callsForFirstRow(const std::string& oracleSql) {
        const std::string sql = db.translate(oracleSql).statements.back();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        // Cleared just before the single step, so the count holds only what SQLite needed for the
        // first row. Finalizing then abandons the rest of the query.
        db.host.calls.clear();
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const std::size_t calls = db.host.calls.size();
        sqlite3_finalize(stmt);
        return calls;
    }

    OracleDb db;
};

const char* const kSub = "(SELECT K, NOME, GRUPO FROM ZANTO_FIN.PESSOA)";
// The (+) keeps people without a NOTA row, and COUNT(N.V) skips nulls, so NOTAS is 2 for person 1,
// 1 for persons 3 and 6, and 0 for the others.
const char* const kGrouped = "(SELECT P.K, P.NOME, P.GRUPO, COUNT(N.V) NOTAS FROM ZANTO_FIN.PESSOA P, "
                             "ZANTO_FIN.NOTA N WHERE N.K (+) = P.K GROUP BY P.K, P.NOME, P.GRUPO)";

struct Case {
    const char* what;
    std::string head; // up to the FROM list
    std::string tail; // what follows WHERE's place
    bool sortsFirst;
};

TEST_F(SortFirst, SortsFirstOnlyWhereTheRowsAndOrderStayTheSame) {
    const std::string sub = kSub, grouped = kGrouped;
    // The cases marked false are those where sorting first would change the answer or save
    // nothing. ROWNUM is numbered before ORDER BY, so sorting first would give K 6 the number 1.
    // An alias such as NOME hides the subquery's column and names the routine's result, and a key
    // that calls the routine needs every call before any row can come out.
    const Case cases[] = {
        {"routine, text and number keys, nulls last",
         "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + sub + " T", "ORDER BY T.GRUPO, T.NOME, T.K",
         true},
        {"scalar subquery, descending keys",
         "SELECT T.K, (SELECT MAX(N.V) FROM ZANTO_FIN.NOTA N WHERE N.K = T.K) M FROM " + sub + " T",
         "ORDER BY T.GRUPO DESC, T.K DESC", true},
        {"bare name of the same column, nulls first",
         "SELECT T.NOME, T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) R FROM " + sub + " T",
         "ORDER BY NOME NULLS FIRST, K", true},
        {"expressions of the columns", "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + sub + " T",
         "ORDER BY NVL(T.GRUPO, 0) * -1, UPPER(T.NOME), T.K", true},
        {"star beside the call", "SELECT T.*, ZANTO_FIN.PKG_TESTE.ROTULO(T.GRUPO) R FROM " + sub + " T",
         "ORDER BY T.K DESC", true},
        {"grouped subquery, as the report",
         "SELECT T.K, T.NOTAS, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOTAS) R FROM " + grouped + " T",
         "ORDER BY T.GRUPO, T.NOTAS DESC, T.K", true},
        {"alias of a computed column", "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) NOME FROM " + sub + " T",
         "ORDER BY NOME DESC", false},
        {"select list position", "SELECT ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R, T.K FROM " + sub + " T",
         "ORDER BY 2 DESC", false},
        {"routine call as key", "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + sub + " T",
         "ORDER BY ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME), T.K", false},
        {"ROWNUM in the select list", "SELECT ROWNUM N, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + sub + " T",
         "ORDER BY T.K DESC", false},
        {"grouping at this level",
         "SELECT T.GRUPO, MAX(ZANTO_FIN.PKG_TESTE.ROTULO(T.K)) R FROM " + sub + " T",
         "GROUP BY T.GRUPO ORDER BY T.GRUPO", false},
        {"DISTINCT", "SELECT DISTINCT T.GRUPO, ZANTO_FIN.PKG_TESTE.ROTULO(T.GRUPO) R FROM " + sub + " T",
         "ORDER BY T.GRUPO", false},
        {"a join",
         "SELECT T.K, N.V, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + sub +
             " T JOIN ZANTO_FIN.NOTA N ON N.K = T.K",
         "ORDER BY T.K, N.V", false},
        {"a table, not a subquery", "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM ZANTO_FIN.PESSOA T",
         "ORDER BY T.NOME, T.K", false},
        {"nothing costly", "SELECT T.K, UPPER(T.NOME) U FROM " + sub + " T", "ORDER BY T.NOME, T.K", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sql = c.head + " " + c.tail;
        const std::string plain = c.head + " WHERE 1 = 1 " + c.tail;
        // The twin must sort at the top, or it would be no baseline. ASSERT ends the test here,
        // since the comparisons below would then prove nothing.
        ASSERT_TRUE(sortsOnTop(plain));
        EXPECT_EQ(sortsOnTop(sql), !c.sortsFirst);
        const Result expected = db.run(plain);
        const Result got = db.run(sql);
        EXPECT_EQ(got.names, expected.names);
        EXPECT_EQ(got.rows, expected.rows);
        EXPECT_FALSE(got.rows.empty());
    }
}

// The key columns come first in each select list: rows with equal keys may
// come in any order (Oracle promises none), all else must match.
struct GroupedCase {
    const char* what;
    std::string head, tail;
    // The number of leading select list columns that are compared as keys, so a new case must put
    // its keys first.
    std::size_t keys;
    bool oneSort;
};

TEST_F(SortFirst, GroupsInTheOrderOfTheKeysWithOneSort) {
    // 'Ána' and 'Ana' join 'ana' in group 1: close under a linguistic sort, yet they must remain
    // separate groups. Row 10 repeats the name and group of row 3, so grouping by those two
    // columns turns ten people into nine rows, one with a count of 2.
    for (const char* sql :
         {"INSERT INTO ZANTO_FIN.PESSOA VALUES (7, 'Ána', 1)",
          "INSERT INTO ZANTO_FIN.PESSOA VALUES (8, 'Ana', 1)",
          "INSERT INTO ZANTO_FIN.PESSOA VALUES (9, NULL, NULL)",
          "INSERT INTO ZANTO_FIN.PESSOA VALUES (10, 'Bia', 2)", "INSERT INTO ZANTO_FIN.NOTA VALUES (10, 2)",
          "INSERT INTO ZANTO_FIN.NOTA VALUES (9, 4)"})
        db.run(sql);
    const std::string call = "ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) R";
    const std::string groups =
        "(SELECT P.K, P.NOME, P.GRUPO, UPPER(P.NOME) U, COUNT(N.V) NOTAS, SUM(N.V) TOTAL "
        "FROM ZANTO_FIN.PESSOA P, ZANTO_FIN.NOTA N WHERE N.K (+) = P.K "
        "GROUP BY P.K, UPPER(P.NOME), P.GRUPO, P.NOME";
    const std::string grouped = groups + ") T";
    // The HAVING case cuts the first character and the last three from this text to reopen the
    // subquery, so it must keep starting with a parenthesis and ending in ') T'.
    const std::string byName = "(SELECT P.NOME, P.GRUPO, COUNT(*) C, MAX(P.K) K FROM ZANTO_FIN.PESSOA P "
                               "GROUP BY P.GRUPO, P.NOME) T";
    // One sort is enough when the keys are plain GROUP BY terms, since grouping in key order then
    // also delivers the rows in order. An aggregate is known only after grouping, so NOTAS as a
    // key needs a sort of its own.
    const GroupedCase cases[] = {
        {"keys in another order than the GROUP BY, nulls last",
         "SELECT T.GRUPO, T.NOME, T.K, T.NOTAS, T.TOTAL, " + call + " FROM " + grouped,
         "ORDER BY T.GRUPO, T.NOME, T.K", 3, true},
        {"descending keys, nulls first", "SELECT T.NOME, T.GRUPO, T.K, T.TOTAL, " + call + " FROM " + grouped,
         "ORDER BY T.NOME DESC, T.GRUPO DESC, T.K", 3, true},
        {"nulls placed as written", "SELECT T.NOME, T.GRUPO, T.C, " + call + " FROM " + byName,
         "ORDER BY T.NOME NULLS FIRST, T.GRUPO DESC NULLS LAST", 2, true},
        {"ties on the only key", "SELECT T.GRUPO, T.NOME, T.C, T.K, " + call + " FROM " + byName,
         "ORDER BY T.GRUPO DESC", 1, true},
        {"bare names, accents and case under the linguistic sort",
         "SELECT T.NOME, T.K, T.GRUPO, " + call + " FROM " + grouped, "ORDER BY NOME, K", 2, true},
        {"a computed term through its alias", "SELECT T.U, T.K, T.NOME, " + call + " FROM " + grouped,
         "ORDER BY T.U DESC, T.K", 2, true},
        {"HAVING",
         "SELECT T.GRUPO, T.NOME, T.C, " + call + " FROM (" + byName.substr(1, byName.size() - 4) +
             " HAVING COUNT(*) >= 1) T",
         "ORDER BY T.GRUPO, T.NOME", 2, true},
        {"an aggregate as key", "SELECT T.NOTAS, T.K, T.NOME, " + call + " FROM " + grouped,
         "ORDER BY T.NOTAS DESC, T.K", 2, false},
        {"an expression of a term as key", "SELECT T.K, T.NOME, " + call + " FROM " + grouped,
         "ORDER BY NVL(T.GRUPO, 0), T.K", 1, false},
        {"DISTINCT in the subquery",
         "SELECT T.GRUPO, T.NOME, " + call +
             " FROM (SELECT DISTINCT P.GRUPO, P.NOME, COUNT(*) C FROM ZANTO_FIN.PESSOA P GROUP BY P.GRUPO, "
             "P.NOME) "
             "T",
         "ORDER BY T.GRUPO, T.NOME", 2, false},
        {"ROWNUM in the subquery",
         "SELECT T.GRUPO, T.NOME, " + call +
             " FROM (SELECT P.GRUPO, P.NOME, COUNT(*) C FROM ZANTO_FIN.PESSOA P WHERE ROWNUM <= 100 "
             "GROUP BY P.GRUPO, P.NOME) T",
         "ORDER BY T.GRUPO, T.NOME", 2, false},
        {"a set operation in the subquery",
         "SELECT T.GRUPO, T.NOME, " + call +
             " FROM (SELECT P.GRUPO, P.NOME FROM ZANTO_FIN.PESSOA P GROUP BY P.GRUPO, P.NOME UNION ALL "
             "SELECT P.GRUPO, P.NOME FROM ZANTO_FIN.PESSOA P WHERE P.K > 8 GROUP BY P.GRUPO, P.NOME) T",
         "ORDER BY T.GRUPO, T.NOME", 2, false},
    };
    for (const GroupedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sql = c.head + " " + c.tail;
        const std::string plain = c.head + " WHERE 1 = 1 " + c.tail;
        // For the cases marked false, any number of trees other than one passes.
        EXPECT_EQ(sortTrees(sql) == 1, c.oneSort) << db.translate(sql).statements.back();
        const Result expected = db.run(plain);
        const Result got = db.run(sql);
        expectSameRowsInKeyOrder(got, expected, c.keys);
        EXPECT_GE(got.rows.size(), 5u);
    }
}

TEST_F(SortFirst, CallsTheRoutineOnlyForTheRowsRead) {
    const std::string head =
        "SELECT T.K, ZANTO_FIN.PKG_TESTE.ROTULO(T.K) R FROM " + std::string(kGrouped) + " T";
    // Six people make six groups. Sorted first, the routine runs once for the first row; in the
    // twin the sort sits above the calls, so all six run before any row appears.
    EXPECT_EQ(callsForFirstRow(head + " ORDER BY T.NOME, T.K"), 1u);
    EXPECT_EQ(callsForFirstRow(head + " WHERE 1 = 1 ORDER BY T.NOME, T.K"), 6u);
}

} // namespace
