// Oracle's constraints on the embedded database: foreign keys within and
// across schemas, keys named in ORA-00001, column sizes, NUMBER precision
// and scale, NOT NULL naming the column.
#include "DbFixture.h"

#include <QTemporaryDir>

using namespace dbtest;
using db::Value;

namespace {

// Runs SQL statements against the embedded database and compares the complete error text, or its
// absence, with what Oracle would report. Most tests create their tables through the fixture and
// pass a list of statements to run(), which executes them in order on the same data, so a later
// statement may depend on rows that an earlier one left behind. One test instead opens a folder
// twice, to see that constraints declared in one session bind the next. Stored values are then
// read back where rounding or a delete rule should have changed them.
struct Case {
    const char* sql;
    const char* error; // the whole message; empty when the statement succeeds
};

class ConstraintsTest : public DbFixture {
protected:
    // Runs each case; a failing one must leave the tables as they were.
    void run(const std::vector<Case>& cases, const QString& table) {
        // The named table must exist before the first case, because its rows are counted ahead of
        // each statement. After a failure the count has to be unchanged; after a success it is not
        // compared.
        for (const Case& c : cases) {
            const int before = count(table);
            // errorOf yields an empty string when the statement succeeds, which is why an empty
            // error in a case means success.
            const QString err = errorOf([&] { exec(QString::fromUtf8(c.sql)); });
            EXPECT_EQ(err, QString::fromUtf8(c.error)) << c.sql;
            if (!err.isEmpty()) {
                EXPECT_EQ(count(table), before) << c.sql;
            }
        }
    }

    // Parents are created and filled before their children, as the foreign keys require: ESTADO,
    // then CLIENTE in another schema, then PEDIDO. It leaves states SP and RJ, client 1 in SP and
    // order 10 for client 1.
    void createSalesTables() {
        exec(QStringLiteral("CREATE TABLE ZANTO.ESTADO (UF VARCHAR2(2) NOT NULL, NOME VARCHAR2(40),"
                            " CONSTRAINT PK_ESTADO PRIMARY KEY (UF))"));
        exec(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY,"
                            " UF VARCHAR2(2) CONSTRAINT FK_CLIENTE_ESTADO REFERENCES ZANTO.ESTADO (UF))"));
        // The reference to CLIENTE names no column and so means its primary key, CODIGO.
        exec(QStringLiteral(
            "CREATE TABLE ZANTO_FIN.PEDIDO (NUMERO NUMBER(10) NOT NULL, CLIENTE NUMBER(10),"
            " CONSTRAINT PK_PEDIDO PRIMARY KEY (NUMERO),"
            " CONSTRAINT FK_PEDIDO_CLIENTE FOREIGN KEY (CLIENTE) REFERENCES ZANTO_FIN.CLIENTE)"));
        exec(QStringLiteral("INSERT INTO ZANTO.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')"));
        exec(QStringLiteral("INSERT INTO ZANTO.ESTADO (UF, NOME) VALUES ('RJ', 'Rio de Janeiro')"));
        exec(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (1, 'SP')"));
        exec(QStringLiteral("INSERT INTO ZANTO_FIN.PEDIDO (NUMERO, CLIENTE) VALUES (10, 1)"));
        session->commit();
    }
};

// Picks the failing link: true for a client whose state is missing, false for an order whose
// client is missing.
constexpr const char* parentMissing(bool estado) {
    return estado ? "ORA-02291: integrity constraint (ZANTO_FIN.FK_CLIENTE_ESTADO) violated - parent key not "
                    "found"
                  : "ORA-02291: integrity constraint (ZANTO_FIN.FK_PEDIDO_CLIENTE) violated - parent key not "
                    "found";
}

TEST_F(ConstraintsTest, ForeignKeysHoldWithinAndAcrossSchemas) {
    createSalesTables();
    const char* estadoInUse =
        "ORA-02292: integrity constraint (ZANTO_FIN.FK_CLIENTE_ESTADO) violated - child record found";
    // A NULL reference is not checked, so client 2 goes in without a state. The last case moves it
    // to RJ, and the order and delete groups below need that client.
    run({{"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (2, 'XX')", parentMissing(true)},
         {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (2, NULL)", ""},
         {"UPDATE ZANTO_FIN.CLIENTE SET UF = 'MG' WHERE CODIGO = 1", parentMissing(true)},
         {"UPDATE ZANTO_FIN.CLIENTE SET UF = 'RJ' WHERE CODIGO = 2", ""}},
        QStringLiteral("ZANTO_FIN.CLIENTE"));
    run({{"INSERT INTO ZANTO_FIN.PEDIDO (NUMERO, CLIENTE) VALUES (11, 99)", parentMissing(false)},
         {"INSERT INTO ZANTO_FIN.PEDIDO (NUMERO, CLIENTE) VALUES (11, 2)", ""}},
        QStringLiteral("ZANTO_FIN.PEDIDO"));
    // SP is still used by client 1, so neither deleting it nor changing its key is possible.
    // Updating NOME leaves the key alone and succeeds.
    run({{"DELETE FROM ZANTO.ESTADO WHERE UF = 'SP'", estadoInUse},
         {"UPDATE ZANTO.ESTADO SET UF = 'XP' WHERE UF = 'SP'", estadoInUse},
         {"UPDATE ZANTO.ESTADO SET NOME = 'SP' WHERE UF = 'SP'", ""}},
        QStringLiteral("ZANTO.ESTADO"));
    // Client 1 is held by order 10. Client 2 can go once order 11 has been deleted, so the last
    // two cases must keep their order.
    run({{"DELETE FROM ZANTO_FIN.CLIENTE WHERE CODIGO = 1",
          "ORA-02292: integrity constraint (ZANTO_FIN.FK_PEDIDO_CLIENTE) violated - child record found"},
         {"DELETE FROM ZANTO_FIN.PEDIDO WHERE CLIENTE = 2", ""},
         {"DELETE FROM ZANTO_FIN.CLIENTE WHERE CODIGO = 2", ""}},
        QStringLiteral("ZANTO_FIN.CLIENTE"));
    EXPECT_EQ(count(QStringLiteral("ZANTO.ESTADO")), 2);
}

TEST_F(ConstraintsTest, EveryConnectionToAFolderEnforcesTheCatalog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        auto first = db::Session::openFolder(dir.path(), true);
        first->execute(QStringLiteral("CREATE TABLE ZANTO.ESTADO (UF VARCHAR2(2) PRIMARY KEY)"));
        // The unnamed primary key and foreign key become SYS_C000001 and SYS_C000002 of ZANTO_FIN;
        // the unnamed key created earlier in ZANTO does not use up a number here.
        first->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY,"
                                      " VALOR NUMBER(6,2), UF VARCHAR2(2) REFERENCES ZANTO.ESTADO)"));
        first->execute(QStringLiteral("INSERT INTO ZANTO.ESTADO (UF) VALUES ('SP')"));
        first->commit();
    }
    auto second = db::Session::openFolder(dir.path(), false);
    // Executes on the second session rather than on the fixture's own.
    const auto error = [&](const char* sql) {
        return errorOf([&] { second->execute(QString::fromUtf8(sql)); });
    };
    EXPECT_EQ(error("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (1, 'MG')"),
              QStringLiteral(
                  "ORA-02291: integrity constraint (ZANTO_FIN.SYS_C000002) violated - parent key not found"));
    // SPX is both too long and absent from ESTADO. The size error is the one expected, so the
    // length check has to come before the foreign key check.
    EXPECT_EQ(
        error("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF, VALOR) VALUES (1, 'SPX', 1)"),
        QStringLiteral("ORA-12899: value too large for column \"ZANTO_FIN\".\"CLIENTE\".\"UF\" (actual: 3, "
                       "maximum: 2)"));
    EXPECT_EQ(error("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF, VALOR) VALUES (1, 'SP', 2.345)"), QString());
    EXPECT_EQ(error("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (1, 'SP')"),
              QStringLiteral("ORA-00001: unique constraint (ZANTO_FIN.SYS_C000001) violated"));
    EXPECT_EQ(error("DELETE FROM ZANTO.ESTADO"),
              QStringLiteral(
                  "ORA-02292: integrity constraint (ZANTO_FIN.SYS_C000002) violated - child record found"));
    // Reads through the second session's own handle, because its insert has not been committed.
    db::Database folderDb;
    folderDb.attach(second->handle());
    db::Query read(folderDb);
    read.sql().setText(QStringLiteral("SELECT VALOR FROM ZANTO_FIN.CLIENTE"));
    read.open();
    // The inserted 2.345 was rounded to the column's two decimals, with the half going up;
    // rounding half to even would have given 2.34.
    EXPECT_DOUBLE_EQ(read.field(0).value().asFloat(), 2.35);
}

TEST_F(ConstraintsTest, DuplicateKeysNameTheirConstraint) {
    exec(QStringLiteral("CREATE TABLE ZANTO_VEN.PRODUTO (SEQUENCIAL NUMBER(10) PRIMARY KEY,"
                        " CODIGO VARCHAR2(10) NOT NULL, EAN VARCHAR2(13) UNIQUE, EMPRESA NUMBER(5),"
                        " REFERENCIA VARCHAR2(20), CONSTRAINT UK_PRODUTO_CODIGO UNIQUE (EMPRESA, CODIGO))"));
    // A unique index is not declared as a constraint, yet a duplicate must be reported with the
    // index name in the same message.
    exec(QStringLiteral(
        "CREATE UNIQUE INDEX ZANTO_VEN.UX_PRODUTO_REFERENCIA ON ZANTO_VEN.PRODUTO (REFERENCIA)"));
    exec(QStringLiteral("INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO, EAN, EMPRESA, REFERENCIA)"
                        " VALUES (1, 'A1', '789', 1, 'R1')"));
    // Columns left out are NULL and do not collide, so each failing insert breaks just the key it
    // names. CODIGO A1 is accepted for company 2 because the unique key covers the pair, and that
    // row is the one the final update tries to renumber to 1.
    run({{"INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO) VALUES (1, 'B1')",
          "ORA-00001: unique constraint (ZANTO_VEN.SYS_C000001) violated"},
         {"INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO, EAN) VALUES (2, 'B1', '789')",
          "ORA-00001: unique constraint (ZANTO_VEN.SYS_C000002) violated"},
         {"INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO, EMPRESA) VALUES (2, 'A1', 1)",
          "ORA-00001: unique constraint (ZANTO_VEN.UK_PRODUTO_CODIGO) violated"},
         {"INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO, REFERENCIA) VALUES (2, 'B1', 'R1')",
          "ORA-00001: unique constraint (ZANTO_VEN.UX_PRODUTO_REFERENCIA) violated"},
         {"INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL, CODIGO, EMPRESA) VALUES (2, 'A1', 2)", ""},
         {"UPDATE ZANTO_VEN.PRODUTO SET SEQUENCIAL = 1 WHERE SEQUENCIAL = 2",
          "ORA-00001: unique constraint (ZANTO_VEN.SYS_C000001) violated"}},
        QStringLiteral("ZANTO_VEN.PRODUTO"));
}

TEST_F(ConstraintsTest, ColumnsKeepTheirSizesScalesAndNotNull) {
    // NUMBER(5,2) reaches 999.99, and NUMBER(4,-2) keeps four digits counted in hundreds, so its
    // largest value is 999900.
    exec(QStringLiteral("CREATE TABLE ZANTO_FIN.TITULO (NOME VARCHAR2(5) NOT NULL, VALOR NUMBER(5,2),"
                        " PARCELAS NUMBER(3), CENTENAS NUMBER(4,-2), SIGLA CHAR(2 CHAR))"));
    const char* nomeTooLong =
        "ORA-12899: value too large for column \"ZANTO_FIN\".\"TITULO\".\"NOME\" (actual: 6, maximum: 5)";
    const char* tooPrecise = "ORA-01438: value larger than specified precision allowed for this column";
    // Values are rounded to the scale before the precision is checked: 999.995 becomes 1000.00 and
    // 999950 becomes 1000000, both one digit too many, while 999.994 and 999949 round down and
    // fit. The accepted name has five characters but seven bytes in UTF-8, so VARCHAR2(5) is
    // measured in characters here.
    run({{"INSERT INTO ZANTO_FIN.TITULO (NOME) VALUES ('abcdef')", nomeTooLong},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, SIGLA) VALUES ('a', 'SPX')",
          "ORA-12899: value too large for column \"ZANTO_FIN\".\"TITULO\".\"SIGLA\" (actual: 3, maximum: 2)"},
         {"INSERT INTO ZANTO_FIN.TITULO (VALOR) VALUES (1)",
          "ORA-01400: cannot insert NULL into (\"ZANTO_FIN\".\"TITULO\".\"NOME\")"},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, VALOR) VALUES ('a', 1000)", tooPrecise},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, VALOR) VALUES ('a', 999.995)", tooPrecise},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, PARCELAS) VALUES ('a', 999.5)", tooPrecise},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, CENTENAS) VALUES ('a', 999950)", tooPrecise},
         {"INSERT INTO ZANTO_FIN.TITULO (NOME, VALOR, PARCELAS, CENTENAS) VALUES ('ação!', 999.994, 999.4, "
          "999949)",
          ""}},
        QStringLiteral("ZANTO_FIN.TITULO"));
    // Just one insert above succeeds, so these queries without a WHERE clause read a single row.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT VALOR FROM ZANTO_FIN.TITULO")).asFloat(), 999.99);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PARCELAS FROM ZANTO_FIN.TITULO")).asInteger(), 999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CENTENAS FROM ZANTO_FIN.TITULO")).asInteger(), 999900);

    run({{"UPDATE ZANTO_FIN.TITULO SET NOME = NULL",
          "ORA-01407: cannot update (\"ZANTO_FIN\".\"TITULO\".\"NOME\") to NULL"},
         {"UPDATE ZANTO_FIN.TITULO SET NOME = 'abcdef'", nomeTooLong},
         {"UPDATE ZANTO_FIN.TITULO SET VALOR = -1000", tooPrecise},
         {"UPDATE ZANTO_FIN.TITULO SET VALOR = 1.005, PARCELAS = 2.5", ""}},
        QStringLiteral("ZANTO_FIN.TITULO"));
    // A double holds 1.005 slightly below its decimal value, and rounding that binary number would
    // give 1.00. The expected 1.01 requires rounding the decimal value as written.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT VALOR FROM ZANTO_FIN.TITULO")).asFloat(), 1.01);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PARCELAS FROM ZANTO_FIN.TITULO")).asInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM ZANTO_FIN.TITULO")).asString(),
              QStringLiteral("ação!"));
}

TEST_F(ConstraintsTest, DefinitionsThatOracleRefuses) {
    createSalesTables();
    // Each refusal has its own cause: a missing parent table, a referenced column without a unique
    // key, a constraint name already taken in the schema, and a parent still referenced. The name
    // X can be reused because no attempt creates it.
    run({{"CREATE TABLE ZANTO.X (A NUMBER REFERENCES ZANTO.NAO_EXISTE)",
          "ORA-00942: table or view does not exist"},
         {"CREATE TABLE ZANTO.X (A VARCHAR2(40) REFERENCES ZANTO.ESTADO (NOME))",
          "ORA-02270: no matching unique or primary key for this column-list"},
         {"CREATE TABLE ZANTO.X (A NUMBER, CONSTRAINT PK_ESTADO PRIMARY KEY (A))",
          "ORA-02264: name already used by an existing constraint"},
         {"DROP TABLE ZANTO.ESTADO", "ORA-02449: unique/primary keys in table referenced by foreign keys"}},
        QStringLiteral("ZANTO.ESTADO"));
    EXPECT_EQ(errorOf([&] { exec(QStringLiteral("SELECT * FROM ZANTO.X")); }),
              QStringLiteral("ORA-00942: table or view does not exist"));
    // Dropped with its references, the parent no longer binds the child.
    exec(QStringLiteral("DROP TABLE ZANTO.ESTADO CASCADE CONSTRAINTS"));
    exec(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, UF) VALUES (3, 'XX')"));
    // Client 1 from the setup and the new client 3, whose state XX has no parent row.
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIN.CLIENTE")), 2);
}

TEST_F(ConstraintsTest, DeleteRulesCascadeAcrossSchemas) {
    // Builds a chain over three schemas: deleting a company removes its branches, and removing a
    // branch empties the reference in VENDA and NOTA. The column in NOTA is also NOT NULL, which
    // sets up the conflict tested last.
    exec(QStringLiteral("CREATE TABLE ZANTO.EMPRESA (CODIGO NUMBER(5) PRIMARY KEY)"));
    exec(QStringLiteral("CREATE TABLE ZANTO_FIN.FILIAL (CODIGO NUMBER(5) PRIMARY KEY,"
                        " EMPRESA NUMBER(5) REFERENCES ZANTO.EMPRESA ON DELETE CASCADE)"));
    exec(QStringLiteral("CREATE TABLE ZANTO_VEN.VENDA (NUMERO NUMBER(10) PRIMARY KEY,"
                        " FILIAL NUMBER(5) REFERENCES ZANTO_FIN.FILIAL ON DELETE SET NULL)"));
    exec(QStringLiteral("CREATE TABLE ZANTO_VEN.NOTA (NUMERO NUMBER(10) PRIMARY KEY,"
                        " FILIAL NUMBER(5) NOT NULL REFERENCES ZANTO_FIN.FILIAL ON DELETE SET NULL)"));
    exec(QStringLiteral("INSERT INTO ZANTO.EMPRESA (CODIGO) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO ZANTO.EMPRESA (CODIGO) VALUES (2)"));
    exec(QStringLiteral("INSERT INTO ZANTO_FIN.FILIAL (CODIGO, EMPRESA) VALUES (10, 1)"));
    exec(QStringLiteral("INSERT INTO ZANTO_FIN.FILIAL (CODIGO, EMPRESA) VALUES (20, 2)"));
    exec(QStringLiteral("INSERT INTO ZANTO_VEN.VENDA (NUMERO, FILIAL) VALUES (100, 10)"));
    exec(QStringLiteral("INSERT INTO ZANTO_VEN.NOTA (NUMERO, FILIAL) VALUES (200, 20)"));
    // Reaches two levels down: branch 10 goes with company 1, and sale 100 stays with an empty
    // FILIAL. Branch 20 belongs to company 2 and is untouched.
    exec(QStringLiteral("DELETE FROM ZANTO.EMPRESA WHERE CODIGO = 1"));
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIN.FILIAL")), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT FILIAL FROM ZANTO_VEN.VENDA")).isNull());
    // Emptying a reference that may not be empty fails the whole delete.
    EXPECT_EQ(errorOf([&] { exec(QStringLiteral("DELETE FROM ZANTO.EMPRESA WHERE CODIGO = 2")); }),
              QStringLiteral("ORA-01407: cannot update (\"ZANTO_VEN\".\"NOTA\".\"FILIAL\") to NULL"));
    // The failure lies two levels below the deleted row, so company 2 and branch 20 must both
    // still be there, with the cascade undone.
    EXPECT_EQ(count(QStringLiteral("ZANTO.EMPRESA")), 1);
    EXPECT_EQ(count(QStringLiteral("ZANTO_FIN.FILIAL")), 1);
}

} // namespace
