// The largest statement of the system, the clients-per-agent region report:
// comma joins with (+), DECODE filters on repeated binds, an inline view FU,
// GROUP BY, an outer select with package functions and a correlated
// subquery that picks one row with ROWNUM.
#include "OracleFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace oracletest;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Each DECODE filter compares a column with itself when its bind is 0, which switches the filter
// off. The client type comes from an outer join, so NVL turns its null into 0; without that,
// clients with no type would drop out even with the filter off. FU must yield a row for the
// session user, or the report is empty. The GROUP BY has no aggregate and just removes duplicates.
// In the TIPO subquery MAX(DATA) picks the latest history entry, ROWNUM = 1 keeps one row if two
// share that date, and the outer NVL supplies ATIVO when there is none.
const char* const kRegionReport =
    "SELECT TMP.CODIGO_REPRESENTANTE, TMP.CODIGO_CLIENTE, TMP.RAZAO_SOCIAL_CLIENTE, TMP.ENDERECO,\n"
    "       TMP.DESC_SITUACAO_CLIENTE,\n"
    "       SUBSTR(ZANTO_VEN.ULTIMA_VENDA(TMP.CODIGO_CLIENTE), 1,30) ULTIMA_VENDA,\n"
    "       NVL((SELECT DECODE(H.TIPO, 'B', 'Bloqueado - ' || H.MOTIVO, 'Desbloqueado')\n"
    "              FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H, ZANTO_FIN.SITUACAO_CLIENTE S\n"
    "             WHERE H.CODIGO_CLIENTE = TMP.CODIGO_CLIENTE\n"
    "               AND S.SEQUENCIAL_SITUACAO_CLIENTE(+) = H.SEQUENCIAL_SITUACAO_ANTERIOR\n"
    "               AND H.DATA = (SELECT MAX(H2.DATA) FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2\n"
    "                              WHERE H2.CODIGO_CLIENTE = TMP.CODIGO_CLIENTE)\n"
    "               AND ROWNUM = 1), 'ATIVO') TIPO,\n"
    "       TRUNC(SYSDATE - "
    "NVL(ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(TMP.CODIGO_CLIENTE,"
    "TMP.CGC_BASE),SYSDATE))DIAS_SEM_COMPRA\n"
    "  FROM (SELECT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, C.CODIGO_CLIENTE,\n"
    "               C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.ENDERECO ||' '|| C.NUMERO ENDERECO, C.CGC_BASE,\n"
    "               SC.DESCRICAO DESC_SITUACAO_CLIENTE\n"
    "          FROM ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.TIPO_CLIENTE TC, ZANTO_FIN.SITUACAO_CLIENTE SC,\n"
    "               ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.CLIENTE_REPRESENTANTE CR, ZANTO_FIN.CLIENTE C,\n"
    "               (SELECT VISUALIZAR_REGIOES FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = USER) FU\n"
    "         WHERE C.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
    "           AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    "           AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
    "           AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)\n"
    "           AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE (+)\n"
    "           AND RV.SEQUENCIAL_REGIAO_VENDA = DECODE(:REGIAO, 0, RV.SEQUENCIAL_REGIAO_VENDA, :REGIAO)\n"
    "           AND R.CODIGO_REPRESENTANTE = DECODE(:REPRESENTANTE, 0, R.CODIGO_REPRESENTANTE, "
    ":REPRESENTANTE)\n"
    "           AND C.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, C.CODIGO_CLIENTE, :CODIGO_CLIENTE)\n"
    "           AND NVL(TC.CODIGO_TIPO_CLIENTE ,0)= DECODE(:CODIGO_TIPO_CLIENTE, 0, "
    "NVL(TC.CODIGO_TIPO_CLIENTE,0) ,"
    " :CODIGO_TIPO_CLIENTE)\n"
    "           AND CR.DATA_EXCLUSAO IS NULL\n"
    "           AND (FU.VISUALIZAR_REGIOES = 1 OR (FU.VISUALIZAR_REGIOES = 0 AND EXISTS (SELECT 1\n"
    "                  FROM ZANTO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = "
    "C.SEQUENCIAL_REGIAO_VENDA\n"
    "                   AND RU.USUARIO = USER)))\n"
    "         GROUP BY R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL,\n"
    "                  C.ENDERECO ||' '|| C.NUMERO, C.CGC_BASE, SC.DESCRICAO) TMP\n"
    " ORDER BY TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_CLIENTE";

// Holds one small data set in which each client exercises a different path of the report.
// GoogleTest builds a new fixture object for each test, so db is constructed and SetUp runs again
// every time.
class RegionReport : public ::testing::Test {
protected:
    // Tables come first because the inserts need them. The two routines must be registered before
    // report() runs, since the outer select calls both for each client.
    void SetUp() override {
        // The user has flag 0 and a right to region 10 alone, which hides client 102 in region 20.
        // Client 101 has no situation, type or house number, and its link to agent 2 carries an
        // exclusion date, so it may appear under agent 1 only. Client 100 has two history rows,
        // and the later one, 'D', must win. Its previous situation 9 matches no situation row, and
        // that of client 101 is null, so both history rows survive only through the (+) on S.
        for (const char* sql :
             {"CREATE TABLE ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE NUMBER(10), RAZAO_SOCIAL "
              "VARCHAR2(60))",
              "CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER(10), RAZAO_SOCIAL VARCHAR2(60),"
              " ENDERECO VARCHAR2(60), NUMERO VARCHAR2(10), CGC_BASE VARCHAR2(8), SEQUENCIAL_REGIAO_VENDA "
              "NUMBER(10),"
              " SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), SEQUENCIAL_TIPO_CLIENTE NUMBER(10))",
              "CREATE TABLE ZANTO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE NUMBER(10), CODIGO_REPRESENTANTE "
              "NUMBER(10),"
              " DATA_EXCLUSAO DATE)",
              "CREATE TABLE ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE NUMBER(10), CODIGO_TIPO_CLIENTE "
              "NUMBER(5))",
              "CREATE TABLE ZANTO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE NUMBER(10), DESCRICAO "
              "VARCHAR2(40))",
              "CREATE TABLE ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA NUMBER(10), NOME VARCHAR2(40))",
              "CREATE TABLE ZANTO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA NUMBER(10), USUARIO "
              "VARCHAR2(30))",
              "CREATE TABLE ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE (CODIGO_CLIENTE NUMBER(10), DATA DATE,"
              " TIPO VARCHAR2(1), MOTIVO VARCHAR2(60), SEQUENCIAL_SITUACAO_ANTERIOR NUMBER(10))",
              "CREATE TABLE ZANTO_RH.FUNCIONARIO (USERNAME VARCHAR2(30), VISUALIZAR_REGIOES NUMBER(1))",
              "INSERT INTO ZANTO_RH.FUNCIONARIO VALUES ('ZANTO_USER', 0)",
              "INSERT INTO ZANTO_FIN.REGIAO_USUARIO VALUES (10, 'ZANTO_USER')",
              "INSERT INTO ZANTO_FIN.REGIAO_VENDA VALUES (10, 'Norte')",
              "INSERT INTO ZANTO_FIN.REGIAO_VENDA VALUES (20, 'Sul')",
              "INSERT INTO ZANTO_FIN.REPRESENTANTE VALUES (1, 'Agente Um')",
              "INSERT INTO ZANTO_FIN.REPRESENTANTE VALUES (2, 'Agente Dois')",
              "INSERT INTO ZANTO_FIN.TIPO_CLIENTE VALUES (5, 7)",
              "INSERT INTO ZANTO_FIN.SITUACAO_CLIENTE VALUES (1, 'Regular')",
              "INSERT INTO ZANTO_FIN.CLIENTE VALUES (100, 'Zeta Ltda', 'Rua A', '10', '111', 10, 1, 5)",
              "INSERT INTO ZANTO_FIN.CLIENTE VALUES (101, 'Alfa SA', 'Rua B', NULL, '222', 10, NULL, NULL)",
              "INSERT INTO ZANTO_FIN.CLIENTE VALUES (102, 'Sul SA', 'Rua C', '3', '333', 20, 1, 5)",
              "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE VALUES (100, 1, NULL)",
              "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE VALUES (101, 1, NULL)",
              "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE VALUES (101, 2, DATE '2020-01-01')",
              "INSERT INTO ZANTO_FIN.CLIENTE_REPRESENTANTE VALUES (102, 2, NULL)",
              "INSERT INTO ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (100, DATE '2024-01-01', 'B', "
              "'Atraso', 1)",
              "INSERT INTO ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (100, DATE '2024-02-01', 'D', NULL, "
              "9)",
              "INSERT INTO ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES (101, DATE '2024-02-01', 'B', "
              "'Cheque', NULL)"})
            db.run(sql);
        // The text is longer than 30 characters on purpose of the SUBSTR in the report: the
        // expected value stops inside the month name, at 'fevere'.
        db.addRoutine("ZANTO_VEN.ULTIMA_VENDA", [](const std::vector<db::Value>& args) {
            return db::Value::text("Venda do cliente " + args.at(0).asString() +
                                   " em fevereiro de dois mil e vinte e quatro");
        });
        // This routine takes two arguments and decides on the second, CGC_BASE. Only client 100
        // has '111'; for other clients the empty value makes the report's NVL fall back to
        // SYSDATE, which gives 0 days.
        db.addRoutine("ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE",
                      [](const std::vector<db::Value>& args) {
                          // TRUNC drops the unfinished day, so the 9 expected for client 100 holds
                          // only while SYSDATE lies from 14 March 2024 18:00 up to, but not
                          // including, 15 March 18:00.
                          return args.at(1).asString() == "111"
                                     ? db::Value::dateTime(day(2024, 3, 5, 18, 0, 0))
                                     : db::Value();
                      });
    }
    // Runs the report with its four filters; 0 in an argument means no restriction on that code.
    // The binds go by name, so each is given once although the statement uses it twice.
    Result report(double region, double agent, double client, double type) {
        return db.run(kRegionReport, {{"REGIAO", Param::num(region)},
                                      {"REPRESENTANTE", Param::num(agent)},
                                      {"CODIGO_CLIENTE", Param::num(client)},
                                      {"CODIGO_TIPO_CLIENTE", Param::num(type)}});
    }
    OracleDb db;
};

// With all filters off, what limits the list is the user's region right and the exclusion date on
// the agent link. Agent 2 therefore gets no row: one of its clients is excluded, the other lies in
// region 20.
TEST_F(RegionReport, ListsTheClientsOfEachAgentInTheUsersRegions) {
    auto r = report(0, 0, 0, 0);
    // Column names are the alias or the bare column name, without the TMP prefix.
    EXPECT_EQ(r.names, (std::vector<std::string>{"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE",
                                                 "RAZAO_SOCIAL_CLIENTE", "ENDERECO", "DESC_SITUACAO_CLIENTE",
                                                 "ULTIMA_VENDA", "TIPO", "DIAS_SEM_COMPRA"}));
    // Both rows belong to agent 1, so the client name decides the order and Alfa (101) precedes
    // Zeta (100). 'Rua B ' keeps its trailing blank because concatenating a null number adds
    // nothing after the separator.
    EXPECT_EQ(r.rows, (Rows{{"1", "101", "Alfa SA", "Rua B ", "<null>", "Venda do cliente 101 em fevere",
                             "Bloqueado - Cheque", "0"},
                            {"1", "100", "Zeta Ltda", "Rua A 10", "Regular", "Venda do cliente 100 em fevere",
                             "Desbloqueado", "9"}}));
}

// Checks the plan rather than the rows. It explains the last statement that the translation
// returns, so that one has to be the report's select.
TEST_F(RegionReport, GroupsAndSortsInOneSort) {
    // The ORDER BY keys are GROUP BY terms of TMP: one temporary B-tree serves both.
    const std::string sql = "EXPLAIN QUERY PLAN " + db.translate(kRegionReport).statements.back();
    sqlite3_stmt* stmt = nullptr;
    // ASSERT leaves the test here on failure, so the loop below never steps a statement that was
    // not prepared.
    ASSERT_EQ(sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    std::vector<std::string> trees;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Column 3 of an EXPLAIN QUERY PLAN row is its description. It is copied into a string
        // because SQLite may release the text at the next step or at finalize.
        std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        if (detail.rfind("USE TEMP B-TREE", 0) == 0) trees.push_back(detail);
    }
    sqlite3_finalize(stmt);
    // Comparing the whole list also catches an additional tree: a separate sort for the ORDER BY
    // would add a second entry.
    EXPECT_EQ(trees, std::vector<std::string>{"USE TEMP B-TREE FOR GROUP BY"}) << sql;
}

// The order matters: the checks that depend on the restricted user come before the UPDATE that
// lifts the restriction.
TEST_F(RegionReport, FiltersByTheBoundCodesAndTheUsersRights) {
    EXPECT_EQ(report(0, 0, 100, 0).rows.size(), 1u);
    // The bind is compared with CODIGO_TIPO_CLIENTE, which is 7, not with the key 5 that the
    // client row stores. Client 101 has no type, counts as 0 and is left out.
    EXPECT_EQ(report(0, 0, 0, 7).rows.size(), 1u);
    EXPECT_TRUE(report(20, 0, 0, 0).rows.empty()); // the user may not see region 20
    // Flag 1 satisfies the first branch of the OR, so the table of region rights no longer plays a
    // part.
    db.run("UPDATE ZANTO_RH.FUNCIONARIO SET VISUALIZAR_REGIOES = 1 WHERE USERNAME = USER");
    auto all = report(0, 0, 0, 0);
    // A fatal check, because the lines below index the third row.
    ASSERT_EQ(all.rows.size(), 3u);
    // Client 102 belongs to agent 2 and so sorts after both rows of agent 1. It has no block
    // history, which leaves the TIPO subquery without a row.
    EXPECT_EQ(all.rows[2][1], "102");
    EXPECT_EQ(all.rows[2][6], "ATIVO");
    // Two filters at once are combined with AND; region 20 was empty for this user before the
    // update.
    EXPECT_EQ(report(20, 2, 0, 0).rows.size(), 1u);
}

} // namespace
