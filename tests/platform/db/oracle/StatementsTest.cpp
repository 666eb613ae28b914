// DML, blocks, SET ROLE, transactions and DDL written in Oracle's dialect.
#include "OracleFixture.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace oracletest;
using db::oracle::StatementKind;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Exercises the translator and the database behind it with statements other than plain queries.
// Each test opens its own OracleDb and uses translate to look at the kind, SQL text and parameters
// without running anything, then run to execute and value or run to read the outcome back. Where
// Oracle's view could hide how something is stored, the test asks SQLite directly through db.db.
// Statements within a test build on each other, so their order matters, and SYSDATE is expected to
// be 15/03/2024 throughout.
TEST(Ddl, CreateTableKeepsOracleTypesAndConstraints) {
    OracleDb db;
    auto t = db.translate(
        "CREATE TABLE ZANTO.ZANTO_SESSION (NAME VARCHAR2(40 BYTE) NOT NULL, N_VALUE NUMBER(10,2),"
        " D_VALUE DATE DEFAULT SYSDATE, T_VALUE CLOB, B_VALUE BLOB, R_VALUE LONG RAW, I INTEGER,"
        " C CHAR(1) DEFAULT 'S' CHECK (C IN ('S', 'N')),"
        " CONSTRAINT PK_ZANTO_SESSION PRIMARY KEY (NAME)) TABLESPACE USERS");
    EXPECT_EQ(t.kind, StatementKind::Ddl);
    db.run("CREATE TABLE ZANTO.ZANTO_SESSION (NAME VARCHAR2(40 BYTE) NOT NULL, N_VALUE NUMBER(10,2),"
           " D_VALUE DATE DEFAULT SYSDATE, T_VALUE CLOB, B_VALUE BLOB, R_VALUE LONG RAW, I INTEGER,"
           " C CHAR(1) DEFAULT 'S' CHECK (C IN ('S', 'N')),"
           " CONSTRAINT PK_ZANTO_SESSION PRIMARY KEY (NAME)) TABLESPACE USERS");
    auto info = db.run("select * from zanto.zanto_session");
    EXPECT_EQ(info.names, (std::vector<std::string>{"NAME", "N_VALUE", "D_VALUE", "T_VALUE", "B_VALUE",
                                                    "R_VALUE", "I", "C"}));
    sqlite3_stmt* stmt = nullptr;
    // Oracle schemas appear as SQLite database names, hence the ZANTO prefix. Column 2 of
    // table_info is the declared type, which must keep Oracle's spelling; only the BYTE in
    // VARCHAR2(40 BYTE) is dropped.
    ASSERT_EQ(sqlite3_prepare_v2(db.db, "PRAGMA ZANTO.table_info(ZANTO_SESSION)", -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> types;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        types.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    sqlite3_finalize(stmt);
    EXPECT_EQ(types, (std::vector<std::string>{"VARCHAR2(40)", "NUMBER(10,2)", "DATE", "CLOB", "BLOB",
                                               "LONG RAW", "INTEGER", "CHAR(1)"}));
    // D_VALUE and C are left out so that their defaults fill them, which the next check reads back
    // as the date followed by S.
    db.run("insert into zanto.zanto_session (name, n_value) values ('*BDE*A', 1)");
    EXPECT_EQ(db.value("select to_char(d_value, 'DD/MM/YYYY') || c from zanto.zanto_session"), "15/03/2024S");
    EXPECT_THROW(db.run("insert into zanto.zanto_session (name, c) values ('x', 'Z')"), std::runtime_error);
    EXPECT_THROW(db.run("insert into zanto.zanto_session (name) values ('*BDE*A')"), std::runtime_error);
    // The row stored above already has N_VALUE 1. The insert that follows uses a new NAME, so only
    // this index can reject it, which shows that DESC does not weaken the uniqueness.
    db.run("CREATE UNIQUE INDEX ZANTO.IX_SESSION_VALUE ON ZANTO.ZANTO_SESSION (N_VALUE DESC)");
    EXPECT_THROW(db.run("insert into zanto.zanto_session (name, n_value) values ('b', 1)"),
                 std::runtime_error);
    db.run("DROP INDEX ZANTO.IX_SESSION_VALUE");
    db.run("DROP TABLE ZANTO.ZANTO_SESSION");
    EXPECT_TRUE(db.catalog.columns("ZANTO", "ZANTO_SESSION").empty());
}

TEST(Ddl, ViewsMayReadOtherSchemasAndAreKeptForReconnection) {
    OracleDb db;
    db.run("create table zanto_fin.cliente (codigo_cliente number, razao_social varchar2(40), data date)");
    db.run("create table zanto_ven.pedido (numero number, codigo_cliente number)");
    db.run("insert into zanto_fin.cliente values (1, 'Alfa', DATE '2024-01-01')");
    db.run("insert into zanto_ven.pedido values (10, 1)");
    db.run("CREATE OR REPLACE VIEW ZANTO_VEN.V_PEDIDO AS SELECT P.NUMERO, C.RAZAO_SOCIAL, C.DATA"
           " FROM ZANTO_VEN.PEDIDO P, ZANTO_FIN.CLIENTE C WHERE P.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    // Translating after the view exists shows that the star is expanded from the view's columns
    // and that DATA keeps its Date kind through the view.
    auto t = db.translate("select v.* from zanto_ven.v_pedido v");
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[2].kind, db::oracle::ColumnKind::Date);
    EXPECT_EQ(db.run("select v.numero, v.razao_social from zanto_ven.v_pedido v").rows,
              (Rows{{"10", "Alfa"}}));
    // The definition is kept in the schema, so a new connection recreates it.
    auto saved = db.run("select \"NAME\" from zanto_ven.ora_views");
    EXPECT_EQ(saved.rows, (Rows{{"V_PEDIDO"}}));
    // A view of its own schema only is stored there, without the schema name
    // in its text, and replaces the temporary one.
    db.run("CREATE OR REPLACE VIEW ZANTO_VEN.V_PEDIDO AS SELECT P.NUMERO, ZANTO_VEN.PEDIDO.CODIGO_CLIENTE"
           " FROM ZANTO_VEN.PEDIDO P, ZANTO_VEN.PEDIDO WHERE P.NUMERO = ZANTO_VEN.PEDIDO.NUMERO");
    EXPECT_EQ(db.run("select * from zanto_ven.v_pedido").rows, (Rows{{"10", "1"}}));
    // The saved definition has to go when a stored view takes its place, or a new connection would
    // bring the old one back.
    EXPECT_TRUE(db.run("select \"NAME\" from zanto_ven.ora_views").rows.empty());
    sqlite3_stmt* stmt = nullptr;
    // SQLite lets a stored view read only its own database, which is why the first version,
    // joining two schemas, could not be kept this way. The stored text must not name the schema,
    // since that would tie it to the name under which the database is attached.
    ASSERT_EQ(sqlite3_prepare_v2(db.db, "SELECT sql FROM ZANTO_VEN.sqlite_master WHERE name = 'V_PEDIDO'", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    EXPECT_EQ(stored.find("ZANTO_VEN"), std::string::npos) << stored;
    db.run("DROP VIEW ZANTO_VEN.V_PEDIDO");
    EXPECT_THROW(db.run("select * from zanto_ven.v_pedido"), std::runtime_error);
}

TEST(Dml, InsertUpdateDeleteAsTheSystemWritesThem) {
    OracleDb db;
    db.run("create table zanto.zanto_session (name varchar2(40), n_value number, s_value varchar2(100))");
    db.run("create table zanto.copia (name varchar2(40), n_value number)");
    db.run("insert into zanto.zanto_session values ('*BDE*USER NAME', 1, :v)", {{"v", Param::str("joao")}});
    db.run("insert into zanto.zanto_session (name, n_value, s_value) values ('*BDE*X', 2, '')");
    db.run("insert into zanto.zanto_session (name, n_value) values ('outro', 3)");
    EXPECT_EQ(db.value("select count(*) from zanto.zanto_session where s_value is null"), "2");
    // SET takes a column with or without the alias. The first row goes from joao and 1 to JOAO!
    // and 10, and the WHERE leaves the other two alone.
    db.run("update zanto.zanto_session s set s.s_value = upper(s.s_value) || '!', n_value = n_value * 10"
           " where s.name = '*BDE*USER NAME'");
    EXPECT_EQ(db.value("select s_value || '/' || n_value from zanto.zanto_session where n_value = 10"),
              "JOAO!/10");
    db.run("insert into zanto.copia select name, n_value from zanto.zanto_session where name like '*BDE*%'");
    EXPECT_EQ(db.value("select count(*) from zanto.copia"), "2");
    // One subquery sets both columns. The largest N_VALUE is now 10, so both copied rows become x
    // and 10, and DISTINCT folds them into one.
    db.run("update zanto.copia c set (name, n_value) = (select 'x', max(n_value) from zanto.zanto_session)");
    EXPECT_EQ(db.run("select distinct name, n_value from zanto.copia").rows, (Rows{{"x", "10"}}));
    // Oracle lets DELETE omit FROM. After this delete only 'outro' with 3 is left, which the
    // aliased form further down removes.
    auto del = db.translate("delete zanto.zanto_session where name like '*BDE*%'");
    EXPECT_EQ(del.kind, StatementKind::Dml);
    db.run("delete zanto.zanto_session where name like '*BDE*%'");
    EXPECT_EQ(db.run("select name from zanto.zanto_session").rows, (Rows{{"outro"}}));
    db.run("DELETE FROM ZANTO.ZANTO_SESSION S WHERE S.N_VALUE = 3");
    EXPECT_TRUE(db.run("select name from zanto.zanto_session").rows.empty());
}

TEST(Dml, StoredValuesTakeTheColumnsType) {
    OracleDb db;
    db.run("create table zanto.valores (n number(10,2), d date, t varchar2(20))");
    // Each value arrives in another type than its column's: text with blanks for the number, text
    // for the date and a number for the text column. The last is stored as .5, because Oracle
    // writes no zero before the decimal point.
    db.run("insert into zanto.valores values (:n, :d, 0.5)",
           {{"n", Param::str(" 12.5 ")}, {"d", Param::str("15/03/2024")}});
    db.run("insert into zanto.valores (d, n, t) values (sysdate, '7', sysdate)");
    db.run("insert into zanto.valores (n, t) values (1, :t)", {{"t", Param::num(12)}});
    EXPECT_EQ(db.value("select t from zanto.valores where n = 1"), "12");
    db.run("delete zanto.valores where n = 1");
    // The order shows that N is compared as a number: as text, 12.5 would come before 7.
    EXPECT_EQ(db.run("select n, to_char(d, 'DD/MM/YYYY'), t from zanto.valores order by n").rows,
              (Rows{{"7", "15/03/2024", "15/03/2024"}, {"12.5", "15/03/2024", ".5"}}));
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.db, "SELECT typeof(N), typeof(D) FROM ZANTO.VALORES", -1, &stmt, nullptr),
              SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Numbers and day counts, never text.
        EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), "text");
        EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))), "text");
    }
    sqlite3_finalize(stmt);
    // The message itself is checked, which EXPECT_THROW cannot do. FAIL is reached only if the bad
    // text was accepted.
    try {
        db.run("update zanto.valores set n = :n", {{"n", Param::str("doze")}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
    }
    EXPECT_THROW(db.run("insert into zanto.valores (d) values ('31/02/2024')"), std::runtime_error);
}

TEST(Blocks, RunProcedureCallsAndDmlInOrder) {
    OracleDb db;
    db.run("create table zanto_fis.inconsistencia_contabilizacao (id number)");
    db.run("insert into zanto_fis.inconsistencia_contabilizacao values (1)");
    std::vector<double> companies;
    db.addRoutine("ZANTO.PKG_ZANTO.SET_EMPRESA", [&](const std::vector<db::Value>& args) {
        companies.push_back(args.at(0).asFloat());
        return db::Value();
    });
    db.addRoutine("ZANTO.SET_NLS_PARAMETERS", [](const std::vector<db::Value>&) { return db::Value(); });
    db.addRoutine("ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                  [](const std::vector<db::Value>&) { return db::Value(); });

    auto t = db.translate("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;");
    EXPECT_EQ(t.kind, StatementKind::Block);
    // A procedure call becomes a select of ora_call with the routine's full name, and the bind
    // variable becomes ?1.
    EXPECT_EQ(t.statements, (std::vector<std::string>{"SELECT ora_call('ZANTO.PKG_ZANTO.SET_EMPRESA', ?1)"}));
    EXPECT_EQ(t.parameters, (std::vector<std::string>{"empresa"}));
    db.run("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;", {{"empresa", Param::num(3)}});
    // Exactly one entry, so the translate above did not call the routine and the run called it
    // once, with 3.
    EXPECT_EQ(companies, (std::vector<double>{3}));
    db.run("BEGIN ZANTO.SET_NLS_PARAMETERS; END;");
    auto clear = db.translate("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                              "  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    // The block splits into one statement for the call and one for the DELETE. The ASSERT stops
    // the test before running a block that was split wrongly.
    ASSERT_EQ(clear.statements.size(), 2u);
    db.run("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
           "  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(db.value("select count(*) from zanto_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(db.host.calls.back(), "ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA");
    try {
        db.run("BEGIN ZANTO.NAO_EXISTE; END;");
        FAIL();
    } catch (const std::runtime_error& e) {
        // A search that may match only at position 0 tests the start of the message, so the text
        // after the code is free to vary.
        EXPECT_EQ(std::string(e.what()).rfind("ORA-06550", 0), 0u) << e.what();
    }
}

TEST(Statements, RoleTransactionsAndParameters) {
    OracleDb db;
    auto role = db.translate("SET ROLE ZANTO_USER IDENTIFIED BY :senha");
    EXPECT_EQ(role.kind, StatementKind::SetRole);
    EXPECT_EQ(role.role, "ZANTO_USER");
    // The password stays the unresolved placeholder, and no SQL is produced for the role. In the
    // quoted form below, the quotes go but the case is kept.
    EXPECT_EQ(role.rolePassword, ":senha");
    EXPECT_TRUE(role.statements.empty());
    auto literal = db.translate("set role zanto_user identified by \"Segredo1\"");
    EXPECT_EQ(literal.rolePassword, "Segredo1");
    try {
        db.translate("set role zanto_user identified by 4711");
        FAIL();
    } catch (const db::oracle::TranslateError& e) {
        EXPECT_STREQ(e.what(), "ORA-00988: missing or invalid password(s)"); // no password in the message
    }
    EXPECT_EQ(db.translate("COMMIT").kind, StatementKind::Commit);
    EXPECT_EQ(db.translate("rollback work").kind, StatementKind::Rollback);
    // Numbered by first appearance in the text, whatever order SQLite text is written in.
    const char* reordered = "select :first || s x from (select :second s from dual)";
    // The subquery's :second may be written out before :first, yet the list follows the Oracle
    // text. Swapped values would make the next check read ba instead of ab.
    EXPECT_EQ(db.translate(reordered).parameters, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(db.value(reordered, {{"first", Param::str("a")}, {"second", Param::str("b")}}), "ab");
    EXPECT_EQ(db.value("select to_char(sysdate, :mask) from dual", {{"mask", Param::str("DD/MM/YYYY")}}),
              "15/03/2024");
    // Names are matched without regard to case and keep their first spelling, so :A and :b add
    // nothing after :a and :B. Markers inside a string literal or either kind of comment are not
    // parameters, while :1 is one.
    EXPECT_EQ(
        db::oracle::parameterNames("select :a, :B, :A, :1, ':x' from dual -- :y\n/* :z */ where 1 = :b"),
        (std::vector<std::string>{"a", "B", "1"}));
}

} // namespace
