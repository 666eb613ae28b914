// Sessions: transactions and statement-level undo, error messages, host
// routines, roles, handles and database folders.
#include "DbFixture.h"

#include <QTemporaryDir>

using namespace dbtest;
using db::Value;

namespace {

// Every test starts from one committed row, (1, 'um'), and three host routines on the session. The
// counts below build on that row: 1 means that only the starting state is left.
class SessionTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The tests break both constraints on purpose. The primary key is unnamed, so its
        // violation is reported under the generated name SYS_C000001.
        exec(QStringLiteral(
            "CREATE TABLE ZANTO.ITEM (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL)"));
        exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (1, 'um')"));
        // Committing here keeps the row through the rollbacks in the tests and lets each test
        // begin outside a transaction.
        session->commit();
        // This routine does nothing but throw, which gives the tests a failure at a chosen point
        // inside a block. Code 20001 and the text come back to the caller as "ORA-20001: Falha
        // pedida: x" for the argument 'x'.
        session->registerRoutine(
            QStringLiteral("ZANTO.PKG_TESTE.FALHA"), db::RoutineKind::Procedure,
            [](db::Session&, const std::vector<Value>& args) -> Value {
                throw db::DatabaseError(
                    20001,
                    QStringLiteral("Falha pedida: %1").arg(args.empty() ? QString() : args[0].asString()));
            });
        // The name is registered in lower case and called in upper case further down, so the
        // lookup has to ignore case. The value goes into the session passed in, not into the
        // lambda, which is what keeps it per session.
        session->registerRoutine(QStringLiteral("zanto.pkg_zanto.set_empresa"), db::RoutineKind::Procedure,
                                 [](db::Session& s, const std::vector<Value>& args) {
                                     s.setState(QStringLiteral("empresa"), args.at(0));
                                     return Value();
                                 });
        session->registerRoutine(QStringLiteral("ZANTO.PKG_ZANTO.GET_EMPRESA"), db::RoutineKind::Function,
                                 [](db::Session& s, const std::vector<Value>&) {
                                     const Value v = s.state(QStringLiteral("empresa"));
                                     // Until a value has been stored the state is null, and the
                                     // function answers 1.
                                     return v.isNull() ? Value::integer(1) : v;
                                 });
    }
};

// Undo works at two levels here. A failed INSERT takes back only itself, so row 2 and the open
// transaction survive the duplicate. The rollback then removes rows 2 and 3 together and leaves
// the committed row.
TEST_F(SessionTest, FailedStatementIsUndoneAloneAndTheSessionGoesOn) {
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (1, 'repetido')")),
                 db::DatabaseError);
    EXPECT_FALSE(session->inTransaction()); // a failed first write leaves no transaction behind
    exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (2, 'dois')"));
    const QString err =
        errorOf([&] { exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (2, 'outro')")); });
    EXPECT_EQ(err, QStringLiteral("ORA-00001: unique constraint (ZANTO.SYS_C000001) violated"));
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 2);
    exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (3, 'tres')"));
    session->rollback();
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 1);
}

TEST_F(SessionTest, AStatementRunAgainInsideItselfRunsOnItsOwn) {
    // The block calls a procedure that runs the very same block one level
    // down while the outer call is still stepping: the kept statement is busy,
    // so the inner run needs one of its own.
    const QString block = QStringLiteral("BEGIN ZANTO.PKG_TESTE.ECO(:c); END;");
    // The lambda holds block by reference, so the routine may only be called while this test body
    // is running.
    session->registerRoutine(
        QStringLiteral("ZANTO.PKG_TESTE.ECO"), db::RoutineKind::Procedure,
        [&block](db::Session& s, const std::vector<Value>& args) {
            const std::int64_t codigo = args.at(0).asInteger();
            s.execute(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (:c, 'eco')"),
                      {{QStringLiteral("c"), Value::integer(codigo)}});
            // The recursion stops at 12: a call with 10 inserts 10, 11 and 12 on three nested
            // levels, which with the fixture's row makes the 4 counted below.
            if (codigo < 12) s.execute(block, {{QStringLiteral("c"), Value::integer(codigo + 1)}});
            return Value();
        });
    for (int round = 0; round < 2; ++round) { // the second round reuses what the first kept
        exec(block, {{QStringLiteral("c"), Value::integer(10)}});
        EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 4);
        // Starting at 9, the outer level inserts 9 and the next one fails on the existing 10. The
        // error passes up through both levels, and the outer statement's undo must take row 9 away
        // too.
        EXPECT_THROW(exec(block, {{QStringLiteral("c"), Value::integer(9)}}), db::DatabaseError); // 10 exists
        EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 4); // nothing of the failed call's inner runs is left
        // Without this rollback the second round would fail at once on the duplicate 10.
        session->rollback();
    }
}

// The INSERT of row 5 succeeds before the procedure throws. The count of 1 shows that the whole
// block is one unit of undo, not each statement inside it.
TEST_F(SessionTest, AFailingBlockUndoesItsEarlierSteps) {
    const QString err = errorOf([&] {
        exec(QStringLiteral("BEGIN\n  INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (5, 'cinco');\n"
                            "  ZANTO.PKG_TESTE.FALHA('x');\nEND;"));
    });
    EXPECT_EQ(err, QStringLiteral("ORA-20001: Falha pedida: x"));
    EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 1);
}

TEST_F(SessionTest, ErrorMessages) {
    // Most of these fail on names, syntax or constraints, but TO_NUMBER(NOME) fails on data: it
    // needs the fixture's row, whose 'um' is not a number.
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT * FROM ZANTO.NAO_EXISTE", "ORA-00942: table or view does not exist"},
        {"SELECT NOPE FROM ZANTO.ITEM", "ORA-00904: \"NOPE\": invalid identifier"},
        {"SELECT I.NOPE FROM ZANTO.ITEM I", "ORA-00904: \"I\".\"NOPE\": invalid identifier"},
        {"SELECT TO_NUMBER(NOME) FROM ZANTO.ITEM", "ORA-01722: invalid number"},
        {"SELECT FROM ZANTO.ITEM", "ORA-00936: missing expression"},
        {"INSERT INTO ZANTO.ITEM (CODIGO) VALUES (9)",
         "ORA-01400: cannot insert NULL into (\"ZANTO\".\"ITEM\".\"NOME\")"},
        {"INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (1, 'de novo')",
         "ORA-00001: unique constraint (ZANTO.SYS_C000001) violated"},
        {"BEGIN ZANTO.PKG_TESTE.FALHA('y'); END;", "ORA-20001: Falha pedida: y"},
    };
    for (const auto& c : cases) {
        const QString err = errorOf([&] {
            db::Query q;
            q.sql().setText(QString::fromUtf8(c.sql));
            // A SELECT goes through open and the rest through execSQL, so both paths of the query
            // class have to report errors in the same form.
            if (QByteArray(c.sql).startsWith("SELECT"))
                q.open();
            else
                q.execSQL();
        });
        // Only the start is compared, so a message may carry further text after the listed part.
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.message))) << c.sql << " -> " << err.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("ZANTO.ITEM")), 1); // none of them changed anything
}

TEST_F(SessionTest, HostRoutinesKeepPerSessionState) {
    db::Query q;
    q.sql().setText(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"));
    // The value is bound as a float and read back as the integer 7, both from the session state
    // and through the SQL function, which is called without parentheses.
    q.paramByName(QStringLiteral("empresa")).setAsFloat(7);
    q.execSQL();
    EXPECT_EQ(session->state(QStringLiteral("empresa")).asInteger(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZANTO.PKG_ZANTO.GET_EMPRESA FROM DUAL")).asInteger(), 7);

    // Routines and state belong to one session: a second one opened in the same process sees
    // neither.
    auto other = db::Session::openMemory();
    EXPECT_FALSE(other->hasRoutine(QStringLiteral("ZANTO.PKG_ZANTO.GET_EMPRESA")));
    EXPECT_TRUE(other->state(QStringLiteral("empresa")).isNull());
}

TEST_F(SessionTest, UserAndClock) {
    // The clock counts in days, so 45000.5 is noon of day 45000. A fixed clock lets SYSDATE be
    // compared with an exact value.
    session->setClock(45000.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT USER FROM DUAL")).asString(), QStringLiteral("ANA"));
    const Value now = scalar(QStringLiteral("SELECT SYSDATE FROM DUAL"));
    EXPECT_EQ(now.type(), db::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(now.asDateTime(), 45000.5);
    // An empty optional takes the fixed time away and now() follows the real clock again.
    session->setClock(std::nullopt);
    const double wall = session->now();
    // A day has 86400 seconds, so the product must be a whole number up to floating-point
    // rounding.
    EXPECT_DOUBLE_EQ(wall * 86400, std::round(wall * 86400)); // whole seconds
}

// The role is created in lower case and addressed in three spellings, while the messages show it
// in upper case. An unknown role gets its own error even when the password given is one that
// exists.
TEST_F(SessionTest, RolesCheckTheirPassword) {
    const QString secret = QStringLiteral("s3nh@-forte");
    session->createRole(QStringLiteral("zanto_user"), secret);
    const QString wrong =
        errorOf([&] { session->setRole(QStringLiteral("ZANTO_USER"), QStringLiteral("errada")); });
    EXPECT_EQ(wrong, QStringLiteral("ORA-01979: missing or invalid password for role 'ZANTO_USER'"));
    EXPECT_FALSE(session->roleEnabled(QStringLiteral("ZANTO_USER")));
    EXPECT_EQ(errorOf([&] { session->setRole(QStringLiteral("OUTRO"), secret); }),
              QStringLiteral("ORA-01919: role 'OUTRO' does not exist"));
    session->setRole(QStringLiteral("Zanto_User"), secret);
    EXPECT_TRUE(session->roleEnabled(QStringLiteral("zanto_user")));

    // Only a salted hash is kept: the stored bytes never hold the password.
    db::Query q;
    // Roles are kept in an ordinary table that SQL can read. Only one role was created, so the
    // first row is the one to check.
    q.sql().setText(QStringLiteral("SELECT SALT, HASH FROM ZANTO_DB_ROLE"));
    q.open();
    EXPECT_EQ(q.field(0).value().asBlob().size(), 16);
    EXPECT_FALSE(q.field(1).value().asBlob().contains(secret.toUtf8()));
}

TEST_F(SessionTest, SetRoleStatementTakesABoundPassword) {
    session->createRole(QStringLiteral("ZANTO_USER"), QStringLiteral("certa"));
    EXPECT_TRUE(errorOf([&] {
                    exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"),
                         {{QStringLiteral("senha"), Value::text(QStringLiteral("errada"))}});
                }).startsWith(QStringLiteral("ORA-01979")));
    // The parameter is named ":SENHA" here and "senha" above; both must reach :senha, so the
    // leading colon and the case do not count when binding.
    exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"),
         {{QStringLiteral(":SENHA"), Value::text(QStringLiteral("certa"))}});
    EXPECT_TRUE(session->roleEnabled(QStringLiteral("ZANTO_USER")));
}

// A handle is a bare void*, so fromHandle has to tell live sessions from other pointers. It must
// give null both for an address that never was a session and for the handle of one already
// destroyed.
TEST_F(SessionTest, HandlesResolveOnlyLiveSessions) {
    void* h = session->handle();
    EXPECT_EQ(db::Session::fromHandle(h), session.get());
    int notASession = 0;
    EXPECT_EQ(db::Session::fromHandle(&notASession), nullptr);
    auto other = db::Session::openMemory();
    void* gone = other->handle();
    other.reset();
    EXPECT_EQ(db::Session::fromHandle(gone), nullptr);
}

TEST(SessionFolder, NothingCommitsImplicitly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("base"));
    // The folder "base" does not exist yet, and opening it without the second argument must fail,
    // not create it. The call below passes true to create it.
    EXPECT_TRUE(errorOf([&] { db::Session::openFolder(folder); }).startsWith(QStringLiteral("ORA-12154")));
    {
        auto s = db::Session::openFolder(folder, true);
        for (const QString& schema : db::Session::schemaNames())
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + schema + QStringLiteral(".db")))
                << schema.toStdString();
        s->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10))"));
        s->execute(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) VALUES (1)"));
        s->createRole(QStringLiteral("ZANTO_USER"), QStringLiteral("pw"));
        // The commit covers the table, row 1 and the role; the INSERT after it is left pending
        // when the session closes at the end of the scope.
        s->commit();
        s->execute(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO) VALUES (2)"));
    } // closed without commit: the second row is lost, as in Oracle
    // The first session is gone by now, so whatever this one sees was read back from the folder.
    // It is declared before d and q and is therefore destroyed after them, which matters because d
    // is attached to its handle.
    auto s = db::Session::openFolder(folder);
    db::Database d(QStringLiteral("Pasta"));
    d.attach(s->handle());
    db::Query q(d);
    q.sql().setText(QStringLiteral("SELECT CODIGO FROM ZANTO_FIN.CLIENTE"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // The role came along with the committed work.
    EXPECT_TRUE(errorOf([&] {
                    // ORA-01979 is the error for a wrong password. A role that had not been stored
                    // would give ORA-01919 instead, so this also proves that the role exists.
                    s->setRole(QStringLiteral("ZANTO_USER"), QStringLiteral("x"));
                }).startsWith(QStringLiteral("ORA-01979")));
    s->setRole(QStringLiteral("ZANTO_USER"), QStringLiteral("pw"));
    EXPECT_TRUE(s->roleEnabled(QStringLiteral("ZANTO_USER")));
}

TEST(SessionFolder, ViewsAcrossSchemasOutliveTheirSession) {
    QTemporaryDir dir;
    {
        auto s = db::Session::openFolder(dir.path(), true);
        s->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10), UF VARCHAR2(2))"));
        s->execute(QStringLiteral("CREATE TABLE ZANTO.ESTADO (UF VARCHAR2(2), NOME VARCHAR2(40))"));
        s->execute(QStringLiteral("INSERT INTO ZANTO_FIN.CLIENTE VALUES (7, 'PR')"));
        s->execute(QStringLiteral("INSERT INTO ZANTO.ESTADO VALUES ('PR', 'Paraná')"));
        // Each schema has its own .db file, so this view, stored in one schema, joins tables that
        // live in two others.
        s->execute(QStringLiteral("CREATE VIEW ZANTO_VEN.V_CLIENTE_ESTADO AS SELECT C.CODIGO, E.NOME "
                                  "FROM ZANTO_FIN.CLIENTE C, ZANTO.ESTADO E WHERE E.UF = C.UF"));
        // A view over that view: made again after the one it reads.
        s->execute(
            QStringLiteral("CREATE VIEW ZANTO.V_NOMES AS SELECT NOME FROM ZANTO_VEN.V_CLIENTE_ESTADO"));
        s->commit();
    }
    // The views must work in a session that did not create them, with their references to other
    // schemas resolved anew.
    auto s = db::Session::openFolder(dir.path());
    db::Database d(QStringLiteral("Pasta"));
    d.attach(s->handle());
    db::Query q(d);
    q.sql().setText(QStringLiteral("SELECT CODIGO, NOME FROM ZANTO_VEN.V_CLIENTE_ESTADO"));
    q.open();
    // Asserted because the field read next needs a current row.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QString::fromUtf8("Paraná"));
    // The same query object takes a new text and is opened again. This view reads no table
    // directly, so a row comes back only if the view beneath it works as well.
    q.sql().setText(QStringLiteral("SELECT NOME FROM ZANTO.V_NOMES"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

} // namespace
