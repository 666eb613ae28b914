// A user's own mistakes in a statement get the code Oracle gives them, never
// an internal error, and nothing is stored in a type its column does not hold.
#include "DbFixture.h"

using namespace dbtest;

namespace {

// Sends statements with mistakes to a table holding one known client, compares the whole error
// text, and then reads the table back to see that the refused statement left it alone. The cases
// of a test share one session and one table, so each relies on the earlier ones having changed
// nothing. row() flattens the table into a single string, which makes a changed column and an
// extra row equally visible. The remaining checks cover DUAL and the conversions that are
// accepted.
class UserMistakes : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec(
            QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),"
                           " LIMITE_CREDITO NUMBER(12,2), DATA_CADASTRO DATE, UF CHAR(2))"));
        // Appears in row() as 1|Ana|100|04/05/2020|SP: the date literal is year first, the output
        // day first. 'SP' fills CHAR(2), so no padding blanks show up.
        exec(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, NOME, LIMITE_CREDITO, DATA_CADASTRO, UF)"
                            " VALUES (1, 'Ana', 100, DATE '2020-05-04', 'SP')"));
    }
    // The client as stored, to see that a refused statement changed nothing.
    QString row() {
        db::Query q;
        // The explicit date mask keeps the text independent of a default format. A NULL column
        // adds nothing between its bars, since || treats NULL as empty text.
        q.sql().setText(
            QStringLiteral("SELECT CODIGO || '|' || NOME || '|' || LIMITE_CREDITO || '|' ||"
                           " TO_CHAR(DATA_CADASTRO, 'DD/MM/YYYY') || '|' || UF FROM ZANTO_FIN.CLIENTE"
                           " ORDER BY CODIGO"));
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.field(0).asString();
        // A row stored by mistake would appear after a semicolon and break the comparison.
        return rows.join(QLatin1Char(';'));
    }
};

struct MistakeCase {
    const char* sql;
    const char* message; // the whole message
};

// The same unknown schema gives two codes: ORA-01918 when something is to be created in it,
// ORA-00942 when a table in it is read or changed. Unquoted names ignore case, so columns A and a
// in one CREATE TABLE are duplicates.
TEST_F(UserMistakes, GetOraclesCodes) {
    const MistakeCase cases[] = {
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, NOMEE) VALUES (2, 'x')",
         "ORA-00904: \"NOMEE\": invalid identifier"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, NOME) VALUES (2, 'x', 3)", "ORA-00913: too many values"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, NOME) VALUES (2)", "ORA-00947: not enough values"},
        {"INSERT INTO ZANTO_FIN.CLIENTE VALUES (2, 'x')", "ORA-00947: not enough values"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) SELECT 2, 3 FROM DUAL", "ORA-00913: too many values"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, NOME) SELECT 2 FROM DUAL", "ORA-00947: not enough values"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, CODIGO) VALUES (2, 2)", "ORA-00957: duplicate column name"},
        {"CREATE TABLE ZANTO.DUPLA (A NUMBER, B DATE, a VARCHAR2(3))", "ORA-00957: duplicate column name"},
        {"CREATE TABLE NINGUEM.T (A NUMBER)", "ORA-01918: user 'NINGUEM' does not exist"},
        {"CREATE VIEW NINGUEM.V AS SELECT 1 X FROM DUAL", "ORA-01918: user 'NINGUEM' does not exist"},
        {"CREATE INDEX NINGUEM.IX ON ZANTO_FIN.CLIENTE (NOME)", "ORA-01918: user 'NINGUEM' does not exist"},
        {"SELECT * FROM NINGUEM.CLIENTE", "ORA-00942: table or view does not exist"},
        {"INSERT INTO NINGUEM.CLIENTE VALUES (1)", "ORA-00942: table or view does not exist"},
        {"DELETE NINGUEM.CLIENTE", "ORA-00942: table or view does not exist"},
        {"SELECT D.NADA FROM DUAL D", "ORA-00904: \"D\".\"NADA\": invalid identifier"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same message, so the statement is added to the failure output
        // to tell them apart.
        EXPECT_EQ(errorOf([&] { exec(QString::fromUtf8(c.sql)); }), QString::fromUtf8(c.message)) << c.sql;
        // Checked after each statement, so that a change is blamed on the statement that made it.
        EXPECT_EQ(row(), QStringLiteral("1|Ana|100|04/05/2020|SP")) << c.sql;
    }
}

// DUAL holds one row whose DUMMY is 'X', reachable with or without the SYS schema. The grouped
// query joins 'X', a dash and the count 1 into "X-1".
TEST_F(UserMistakes, DualHasItsDummyColumn) {
    EXPECT_EQ(scalar(QStringLiteral("select dummy from dual")).asString(), QStringLiteral("X"));
    EXPECT_EQ(scalar(QStringLiteral("select d.dummy || '-' || count(*) from sys.dual d group by d.dummy"))
                  .asString(),
              QStringLiteral("X-1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dual where dummy = 'X'")).asInteger(), 1);
}

// NUMBER and DATE never take each other's values; text is converted to the
// column's type or refused, in every way a value is stored.
TEST_F(UserMistakes, StoredValuesKeepTheirColumnsType) {
    // The type of the whole expression counts: SYSDATE - 1 is still a DATE and LIMITE_CREDITO + 1
    // a NUMBER. Text is judged by its content instead: 'mil' is no number, '2020-05-04' is not in
    // day-first order, and 'ontem' has letters where digits are expected, each with its own code.
    const MistakeCase refused[] = {
        {"UPDATE ZANTO_FIN.CLIENTE SET LIMITE_CREDITO = SYSDATE",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"UPDATE ZANTO_FIN.CLIENTE SET DATA_CADASTRO = 12345",
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"UPDATE ZANTO_FIN.CLIENTE SET DATA_CADASTRO = LIMITE_CREDITO + 1",
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, LIMITE_CREDITO) VALUES (2, SYSDATE - 1)",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, DATA_CADASTRO) VALUES (2, 12345)",
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, LIMITE_CREDITO) SELECT 2, DATA_CADASTRO FROM "
         "ZANTO_FIN.CLIENTE",
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, DATA_CADASTRO) SELECT 2, CODIGO FROM ZANTO_FIN.CLIENTE",
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"UPDATE ZANTO_FIN.CLIENTE SET LIMITE_CREDITO = 'mil'", "ORA-01722: invalid number"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, LIMITE_CREDITO) SELECT 2, 'mil' FROM DUAL",
         "ORA-01722: invalid number"},
        {"UPDATE ZANTO_FIN.CLIENTE SET DATA_CADASTRO = '2020-05-04'",
         "ORA-01861: literal does not match format string"},
        {"UPDATE ZANTO_FIN.CLIENTE SET DATA_CADASTRO = 'ontem'",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, DATA_CADASTRO) SELECT 2, 'ontem' FROM DUAL",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(errorOf([&] { exec(QString::fromUtf8(c.sql)); }), QString::fromUtf8(c.message)) << c.sql;
        EXPECT_EQ(row(), QStringLiteral("1|Ana|100|04/05/2020|SP")) << c.sql;
    }

    // The accepted conversions, through INSERT ... SELECT: blanks around ' 12.5 ' are ignored, the
    // text date is read day first, and the number 3 becomes the text "3" in NOME.
    exec(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO, LIMITE_CREDITO, DATA_CADASTRO, NOME)"
                        " SELECT 2, ' 12.5 ', '01/02/2021', 3 FROM DUAL"));
    // The same conversions through UPDATE, limited to client 1 so that client 2 keeps what the
    // insert stored.
    exec(QStringLiteral("UPDATE ZANTO_FIN.CLIENTE SET LIMITE_CREDITO = '7', DATA_CADASTRO = '31/12/2019'"
                        " WHERE CODIGO = 1"));
    // Client 2 ends in a bare bar because its UF was not given and is NULL.
    EXPECT_EQ(row(), QStringLiteral("1|Ana|7|31/12/2019|SP;2|3|12.5|01/02/2021|"));
    // row() turns everything into text, so the stored limit is also put through arithmetic and
    // read as a number: 12.5 + 0 gives 12.5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TYPEOF_CHECK FROM (SELECT LIMITE_CREDITO + 0 TYPEOF_CHECK FROM"
                                    " ZANTO_FIN.CLIENTE WHERE CODIGO = 2)"))
                  .asFloat(),
              12.5);
}

} // namespace
