// A report query groups by every column it shows; when its keys show that
// the join cannot repeat a row, the front end drops the grouping and only
// sorts, and reads the rows along an index of the leading sort key. Each case
// runs against the same query with WHERE 1 = 1, which the front end leaves as
// written: the rows, and their order by the keys, must be the same.
#include "OracleFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace oracletest;

namespace {

class UniqueRows : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : {
                 "CREATE TABLE ZANTO_FIN.REGIAO (ID NUMBER(5) PRIMARY KEY, NOME VARCHAR2(20))",
                 "CREATE TABLE ZANTO_FIN.AGENTE (COD NUMBER(5) PRIMARY KEY, NOME VARCHAR2(20), "
                 "CGC VARCHAR2(14) UNIQUE)",
                 "CREATE TABLE ZANTO_FIN.SITUACAO (ID NUMBER(5) PRIMARY KEY, DESCR VARCHAR2(20))",
                 "CREATE TABLE ZANTO_FIN.CLIENTE (COD NUMBER(5) PRIMARY KEY, NOME VARCHAR2(20) NOT NULL, "
                 "REGIAO NUMBER(5), SIT NUMBER(5))",
                 "CREATE INDEX ZANTO_FIN.IX_CLIENTE_REGIAO ON ZANTO_FIN.CLIENTE (REGIAO)",
                 "CREATE TABLE ZANTO_FIN.LIGA (CLIENTE NUMBER(5), AGENTE NUMBER(5), EXCLUIDO DATE, "
                 "PRIMARY KEY (CLIENTE, AGENTE))",
                 "CREATE TABLE ZANTO_FIN.LIGA_LIVRE (CLIENTE NUMBER(5), AGENTE NUMBER(5))",
                 "CREATE INDEX ZANTO_FIN.IX_LIGA_LIVRE ON ZANTO_FIN.LIGA_LIVRE (CLIENTE)",
                 "CREATE TABLE ZANTO_FIN.ETIQUETA (COD VARCHAR2(5) PRIMARY KEY, NOME VARCHAR2(20))",
                 "INSERT INTO ZANTO_FIN.ETIQUETA VALUES ('100', 'cem')",
                 "INSERT INTO ZANTO_FIN.ETIQUETA VALUES ('0100', 'cem de novo')",
                 "INSERT INTO ZANTO_FIN.ETIQUETA VALUES ('101', 'cento e um')",
                 "CREATE TABLE ZANTO_FIN.CARTAO (ID NUMBER(5) PRIMARY KEY, CLIENTE NUMBER(5))",
                 "CREATE TABLE ZANTO_FIN.FUNC (MAT NUMBER(5) PRIMARY KEY, USERNAME VARCHAR2(30), VER "
                 "NUMBER(1))",
                 "CREATE UNIQUE INDEX ZANTO_FIN.UX_FUNC_USERNAME ON ZANTO_FIN.FUNC (USERNAME)",
                 "INSERT INTO ZANTO_FIN.REGIAO VALUES (1, 'Sul')",
                 "INSERT INTO ZANTO_FIN.REGIAO VALUES (2, 'Norte')",
                 "INSERT INTO ZANTO_FIN.AGENTE VALUES (10, 'Ana', NULL)",
                 "INSERT INTO ZANTO_FIN.AGENTE VALUES (11, 'Bruno', NULL)",
                 "INSERT INTO ZANTO_FIN.AGENTE VALUES (12, 'Caio', '123')",
                 "INSERT INTO ZANTO_FIN.SITUACAO VALUES (1, 'Ativo')",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (100, 'Óscar', 1, 1)",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (101, 'ana', 1, 7)",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (102, 'Bia', 2, NULL)",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (103, 'Bia', 2, 8)",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (104, 'Zé', NULL, 1)",
                 "INSERT INTO ZANTO_FIN.CLIENTE VALUES (105, 'Ána', 2, 1)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (100, 10, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (100, 11, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (101, 10, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (102, 11, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (103, 11, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (104, 12, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (105, 12, NULL)",
                 "INSERT INTO ZANTO_FIN.LIGA VALUES (105, 10, DATE '2024-01-02')",
                 "INSERT INTO ZANTO_FIN.LIGA_LIVRE SELECT CLIENTE, AGENTE FROM ZANTO_FIN.LIGA",
                 "INSERT INTO ZANTO_FIN.LIGA_LIVRE VALUES (100, 10)",
                 "INSERT INTO ZANTO_FIN.CARTAO VALUES (1, 100)",
                 "INSERT INTO ZANTO_FIN.CARTAO VALUES (7, 101)",
                 "INSERT INTO ZANTO_FIN.CARTAO VALUES (8, 103)",
                 "INSERT INTO ZANTO_FIN.FUNC VALUES (1, 'ZANTO_USER', 1)",
                 "INSERT INTO ZANTO_FIN.FUNC VALUES (2, 'OUTRO', 1)",
             })
            db.run(sql);
        db.addRoutine("ZANTO_FIN.PKG_TESTE.ROTULO", [](const std::vector<db::Value>& args) {
            return args.at(0).isNull() ? db::Value() : db::Value::text("r" + args.at(0).asString());
        });
    }

    OracleDb db;
};

// The sort keys come first in each select list: rows with equal keys may come
// in any order (Oracle promises none), all else must match.
struct Case {
    const char* what;
    std::string inner; // the grouped FROM subquery, without its parentheses
    std::string head;  // outer select list, before FROM
    std::string order;
    std::size_t keys;
    bool ungrouped;  // the grouping goes
    bool alongIndex; // and the join starts from the leading key's index
};

TEST_F(UniqueRows, DropsTheGroupingOnlyWhereTheKeysTellEveryRowApart) {
    const std::string report =
        "SELECT C.REGIAO, A.COD, C.NOME, C.COD CLIENTE, A.NOME AGENTE, R.NOME REGIAO_NOME, S.DESCR "
        "FROM ZANTO_FIN.AGENTE A, ZANTO_FIN.REGIAO R, ZANTO_FIN.LIGA L, ZANTO_FIN.CLIENTE C, "
        "ZANTO_FIN.SITUACAO S, (SELECT VER FROM ZANTO_FIN.FUNC WHERE USERNAME = USER) F "
        "WHERE C.REGIAO = R.ID AND L.AGENTE = A.COD AND L.CLIENTE = C.COD AND C.SIT = S.ID (+) "
        "AND L.EXCLUIDO IS NULL AND F.VER = 1 AND A.COD = DECODE(:AGENTE, 0, A.COD, :AGENTE) "
        "GROUP BY C.REGIAO, A.COD, C.NOME, C.COD, A.NOME, R.NOME, S.DESCR";
    auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string head =
        "SELECT T.REGIAO, T.COD, T.NOME, T.AGENTE, T.DESCR, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) X";
    const std::string reportOrder = "ORDER BY T.REGIAO, T.COD, T.NOME";
    const Case cases[] = {
        {"the report's shape: keys, links, an outer join and a one-row subquery", report, head, reportOrder,
         3, true, true},
        {"descending keys", report, head, "ORDER BY T.REGIAO DESC, T.COD DESC, T.NOME DESC", 3, true, true},
        {"a link table without a key repeats rows",
         replaced(replaced(report, "ZANTO_FIN.LIGA L", "ZANTO_FIN.LIGA_LIVRE L"), "AND L.EXCLUIDO IS NULL ",
                  ""),
         head, reportOrder, 3, false, false},
        {"the client's key is not among the terms",
         replaced(replaced(report, ", C.COD, A.NOME", ", A.NOME"), "C.COD CLIENTE, ", ""),
         "SELECT T.REGIAO, T.COD, T.NOME, T.AGENTE, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) X", reportOrder, 3,
         false, false},
        {"a grouped subquery whose rows its joined column tells apart",
         replaced(replaced(report, "(SELECT VER FROM ZANTO_FIN.FUNC WHERE USERNAME = USER) F",
                           "(SELECT L2.AGENTE, F2.VER FROM ZANTO_FIN.LIGA L2, ZANTO_FIN.FUNC F2 "
                           "WHERE F2.USERNAME = USER GROUP BY L2.AGENTE, F2.VER) F"),
                  "AND F.VER = 1", "AND F.VER = 1 AND F.AGENTE = A.COD"),
         head, reportOrder, 3, true, true},
        {"a grouped subquery that repeats the joined column",
         replaced(replaced(report, "(SELECT VER FROM ZANTO_FIN.FUNC WHERE USERNAME = USER) F",
                           "(SELECT L2.AGENTE, L2.CLIENTE, F2.VER FROM ZANTO_FIN.LIGA L2, ZANTO_FIN.FUNC F2 "
                           "WHERE F2.USERNAME = USER GROUP BY L2.AGENTE, L2.CLIENTE, F2.VER) F"),
                  "AND F.VER = 1", "AND F.VER = 1 AND F.AGENTE = A.COD"),
         head, reportOrder, 3, false, false},
        {"a subquery that may give many rows", replaced(report, "WHERE USERNAME = USER", "WHERE VER = 1"),
         head, reportOrder, 3, false, false},
        {"an aggregate", replaced(report, "S.DESCR FROM", "S.DESCR, COUNT(*) N FROM"), head + ", T.N",
         reportOrder, 3, false, false},
        {"a key pinned by a bind keeps SQLite's join order",
         replaced(report, "AND F.VER = 1", "AND F.VER = 1 AND R.ID = :REGIAO"), head, reportOrder, 3, true,
         false},
        {"a leading key that may be NULL sorts its NULLs last, in SQLite's join order",
         replaced(report, "C.REGIAO = R.ID AND", "C.REGIAO = R.ID (+) AND"), head, reportOrder, 3, true,
         false},
        {"a text leading key follows no index", report, head, "ORDER BY T.NOME, T.COD", 2, true, false},
        {"a text key compared with a number: '100' and '0100' both match 100",
         "SELECT C.COD, C.NOME FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.ETIQUETA E WHERE E.COD = C.COD "
         "GROUP BY C.COD, C.NOME",
         "SELECT T.COD, T.NOME, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) X", "ORDER BY T.COD", 1, false, false},
        {"a unique key that may hold NULL",
         "SELECT A.CGC, A.NOME FROM ZANTO_FIN.AGENTE A GROUP BY A.CGC, A.NOME",
         "SELECT T.CGC, T.NOME, ZANTO_FIN.PKG_TESTE.ROTULO(T.NOME) X", "ORDER BY T.CGC", 1, false, false},
        {"an outer-joined key says nothing of the rows it did not match",
         "SELECT S.ID, S.DESCR FROM ZANTO_FIN.SITUACAO S, ZANTO_FIN.CLIENTE C, ZANTO_FIN.CARTAO K "
         "WHERE S.ID (+) = C.SIT AND K.ID = C.SIT AND K.CLIENTE = C.COD GROUP BY S.ID, S.DESCR",
         "SELECT T.ID, T.DESCR, ZANTO_FIN.PKG_TESTE.ROTULO(T.DESCR) X", "ORDER BY T.ID", 1, false, false},
    };
    const std::map<std::string, Param> binds{{"AGENTE", Param::num(0)}, {"REGIAO", Param::num(2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string from = " FROM (" + c.inner + ") T ";
        const std::string sql = c.head + from + c.order;
        const std::string plain = c.head + from + "WHERE 1 = 1 " + c.order;
        const std::string translated = db.translate(sql).statements.back();
        auto groupings = [](const std::string& text) {
            std::size_t n = 0;
            for (auto at = text.find(" GROUP BY "); at != std::string::npos;
                 at = text.find(" GROUP BY ", at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(groupings(translated) + 1 == groupings(db.translate(plain).statements.back()), c.ungrouped)
            << translated;
        EXPECT_EQ(translated.find(" CROSS JOIN ") != std::string::npos, c.alongIndex) << translated;
        const Result expected = db.run(plain, binds);
        const Result got = db.run(sql, binds);
        expectSameRowsInKeyOrder(got, expected, c.keys);
        EXPECT_GE(got.rows.size(), 2u);
    }
}

} // namespace
