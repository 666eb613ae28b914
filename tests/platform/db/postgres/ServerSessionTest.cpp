// The server engine under the layer's API: opening by URI, errors in
// Oracle's codes, statement-level undo, row locks between two sessions,
// streamed results and bulk rows by COPY.
#include "ServerFixture.h"

#include "db/BulkWriter.h"
#include "db/Transaction.h"

#include <QProcess>

using namespace pgtest;
using db::Value;

namespace {

class ServerSession : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        exec(QStringLiteral("create table item (codigo numeric(10) constraint pk_item primary key, "
                            "nome varchar(10) not null, valor numeric(3), data timestamp(0))"));
        exec(QStringLiteral("insert into item (codigo, nome) values (1, 'um')"));
        session->commit();
    }
    int items(db::Session& s) const { return scalar(s, QStringLiteral("select count(*) from item")).toInt(); }
};

TEST_F(ServerSession, OpensByUriWithTheHostSchemasAndTheRoleAsUser) {
    EXPECT_TRUE(session->onServer());
    EXPECT_EQ(session->user(), QStringLiteral("POSTGRES"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from pg_namespace where nspname in "
                              "('ZANTO', 'ZANTO_FIS', 'ZANTO_FIN', 'ZANTO_VEN', 'ZANTO_MAT', 'ZANTO_RH', "
                              "'ZANTO_PEC')")),
        QStringLiteral("7"));
    // Opened again without create, by another session, it holds the same rows.
    EXPECT_EQ(items(*connect()), 1);
}

TEST_F(ServerSession, ServerErrorsReadAsOracles) {
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"insert into item (codigo, nome) values (1, 'de novo')",
         "ORA-00001: unique constraint (PUBLIC.PK_ITEM) violated"},
        {"insert into item (codigo) values (2)",
         "ORA-01400: cannot insert NULL into (\"PUBLIC\".\"ITEM\".\"NOME\")"},
        {"update item set valor = 12345",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"select * from nenhuma", "ORA-00942: table or view does not exist"},
        {"select nada from item", "ORA-00904: \"NADA\": invalid identifier"},
        {"select 1 / (codigo - 1) from item", "ORA-01476: divisor is equal to zero"},
        {"insert into item (codigo, nome) values ('abc', 'x')", "ORA-01722: invalid number"},
        {"update item set nome = 'longo demais'", "ORA-12899: value too large for column"},
        {"select (select codigo from item union all select 2) from item",
         "ORA-01427: single-row subquery returns more than one row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorOf([&] {
                      db::Database database(QStringLiteral("errors"));
                      database.attach(session->handle());
                      db::Query q(database);
                      q.sql().setText(QString::fromUtf8(c.sql));
                      if (QString::fromUtf8(c.sql).startsWith(QLatin1String("select"))) {
                          q.open();
                          while (!q.eof())
                              q.next();
                      } else {
                          q.execSQL();
                      }
                  }),
                  QString::fromUtf8(c.message));
        // and the session goes on
        EXPECT_EQ(items(*session), 1);
    }
}

TEST_F(ServerSession, AFailedStatementIsUndoneAloneAndEarlierWorkStays) {
    EXPECT_FALSE(
        errorOf([&] { exec(QStringLiteral("insert into item (codigo, nome) values (1, 'x')")); }).isEmpty());
    EXPECT_FALSE(session->inTransaction()); // a failed first write leaves no transaction behind
    exec(QStringLiteral("insert into item (codigo, nome) values (2, 'dois')"));
    EXPECT_EQ(errorOf([&] { exec(QStringLiteral("insert into item (codigo, nome) values (2, 'x')")); }),
              QStringLiteral("ORA-00001: unique constraint (PUBLIC.PK_ITEM) violated"));
    EXPECT_TRUE(session->inTransaction());
    exec(QStringLiteral("insert into item (codigo, nome) values (3, 'tres')"));
    EXPECT_EQ(items(*session), 3);
    // Readers elsewhere see the committed rows, without waiting for the writer.
    EXPECT_EQ(items(*connect()), 1);
    session->commit();
    EXPECT_EQ(items(*connect()), 3);
}

TEST_F(ServerSession, TransactionGuardsUndoTheirOwnWorkOnly) {
    exec(QStringLiteral("insert into item (codigo, nome) values (2, 'dois')"));
    {
        db::Transaction inner(*session);
        exec(QStringLiteral("insert into item (codigo, nome) values (3, 'tres')"));
    }
    EXPECT_EQ(items(*session), 2);
    {
        db::Transaction inner(*session);
        exec(QStringLiteral("insert into item (codigo, nome) values (4, 'quatro')"));
        inner.commit();
    }
    session->rollback();
    EXPECT_EQ(items(*session), 1);
    {
        db::Transaction outer(*session);
        exec(QStringLiteral("insert into item (codigo, nome) values (5, 'cinco')"));
        outer.commit();
    }
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(items(*connect()), 2);
}

TEST_F(ServerSession, ALockedRowRefusesNowaitElsewhereUntilCommit) {
    db::Database database(QStringLiteral("locker"));
    database.attach(session->handle());
    db::Query lock(database);
    lock.sql().setText(QStringLiteral("select nome from item where codigo = 1 for update"));
    lock.open();
    EXPECT_TRUE(session->inTransaction());

    auto other = connect();
    const QString nowait = QStringLiteral("select nome from item where codigo = 1 for update nowait");
    EXPECT_EQ(
        errorOf([&] { scalar(*other, nowait); }),
        QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"));
    // The refused session goes on, and reads the row without a lock.
    EXPECT_EQ(scalar(*other, QStringLiteral("select nome from item where codigo = 1")), QStringLiteral("um"));
    lock.close();
    session->commit();
    EXPECT_EQ(scalar(*other, nowait), QStringLiteral("um"));
}

TEST_F(ServerSession, LongResultsStreamThroughAServerCursor) {
    exec(QStringLiteral("insert into item (codigo, nome) select n, 'n' from generate_series(2, 50000) as n"));
    db::Database database(QStringLiteral("stream"));
    database.attach(session->handle());
    db::Query q(database);
    q.setUniDirectional(true);
    q.sql().setText(QStringLiteral("select codigo from item order by codigo"));
    q.open();
    // The server holds the cursor while the query reads; another statement
    // on the same session runs between fetches.
    // (the statement reading pg_cursors has a cursor of its own)
    const QString cursors = QStringLiteral("select count(*) from pg_cursors where name like 'zanto%'");
    EXPECT_EQ(scalar(cursors), QStringLiteral("2"));
    qint64 sum = 0;
    int rows = 0;
    for (; !q.eof(); q.next()) {
        sum += q.field(0).asInteger();
        ++rows;
        if (rows == 1000) session->commit(); // the cursor outlives a commit, as Oracle's does
    }
    EXPECT_EQ(rows, 50000);
    EXPECT_EQ(sum, qint64(50000) * 50001 / 2);
    // Once read to the end, nothing is left open on the server.
    EXPECT_EQ(scalar(cursors), QStringLiteral("1"));
}

TEST_F(ServerSession, ARowThatFailsMidResultFailsTheQueryAloneAndTheSessionGoesOn) {
    exec(QStringLiteral("insert into item (codigo, nome) select n, 'n' from generate_series(2, 5000) as n"));
    db::Database database(QStringLiteral("midway"));
    database.attach(session->handle());
    db::Query q(database);
    q.sql().setText(QStringLiteral("select 1 / (4000 - codigo) from item order by codigo"));
    q.open(); // the first rows are fine
    EXPECT_EQ(errorOf([&] {
                  while (!q.eof())
                      q.next();
              }),
              QStringLiteral("ORA-01476: divisor is equal to zero"));
    EXPECT_FALSE(q.isOpen());
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(items(*session), 5000);
    session->commit();
    EXPECT_EQ(items(*connect()), 5000);
}

TEST_F(ServerSession, BulkRowsGoByCopyWithEveryValueKind) {
    exec(QStringLiteral("create table \"CARGA\" (\"N\" numeric(10), \"F\" numeric(12, 4), \"T\" varchar(40), "
                        "\"D\" timestamp(0), \"B\" bytea)"));
    const QString awkward = QStringLiteral("tab\there\\back\nline\r\u00e7");
    {
        db::BulkWriter writer(*session, QStringLiteral("carga"),
                              {QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("T"),
                               QStringLiteral("D"), QStringLiteral("B")});
        writer.insert({Value::integer(1), Value::fromDouble(2.5), Value::text(awkward),
                       Value::dateTime(45000.5), Value::blob(QByteArray("\x00\x01\xff", 3))});
        writer.insert({Value::integer(2), Value(), Value(), Value(), Value()});
        EXPECT_EQ(writer.rows(), 2);
    }
    session->commit();
    db::Database database(QStringLiteral("carga"));
    database.attach(session->handle());
    db::Query q(database);
    q.sql().setText(QStringLiteral("select \"N\", \"F\", \"T\", \"D\", \"B\" from \"CARGA\" order by 1"));
    q.open();
    EXPECT_EQ(q.field(0).value(), Value::integer(1));
    EXPECT_EQ(q.field(1).value(), Value::fromDouble(2.5));
    EXPECT_EQ(q.field(2).value(), Value::text(awkward));
    EXPECT_EQ(q.field(3).value(), Value::dateTime(45000.5));
    EXPECT_EQ(q.field(4).value(), Value::blob(QByteArray("\x00\x01\xff", 3)));
    q.next();
    for (int c = 1; c < 5; ++c)
        EXPECT_TRUE(q.field(c).isNull()) << c;
}

TEST_F(ServerSession, ABulkRowTheTableRefusesFailsTheCommitAndUndoesItsRowsOnly) {
    // The bulk writer names tables and columns in capitals, as Oracle keeps them.
    exec(QStringLiteral("create table \"CHAVE\" (\"N\" numeric(5) constraint \"PK_CHAVE\" primary key)"));
    exec(QStringLiteral("insert into \"CHAVE\" values (1)"));
    {
        db::BulkWriter writer(*session, QStringLiteral("chave"), {QStringLiteral("n")});
        writer.insert({Value::integer(2)});
        writer.insert({Value::integer(1)});
    }
    EXPECT_EQ(errorOf([&] { session->commit(); }),
              QStringLiteral("ORA-00001: unique constraint (PUBLIC.PK_CHAVE) violated"));
    // The rows before the bulk ones are still the session's to commit.
    EXPECT_TRUE(session->inTransaction());
    session->commit();
    EXPECT_EQ(scalar(*connect(), QStringLiteral("select count(*) from \"CHAVE\"")), QStringLiteral("1"));
}

TEST(ServerLocation, ABadLocationIsOneClearLine) {
    const QString missing = clusterUri(QStringLiteral("zt_nao_existe"));
    const QString unreachable = QStringLiteral("postgresql:///postgres?host=/nonexistent/socket&port=1");
    const struct {
        QString uri;
        QString user;
        int code;
    } cases[] = {
        {missing, {}, 12514},
        {unreachable, {}, 12541},
        {clusterUri().replace(QStringLiteral("user=postgres"), QStringLiteral("user=ninguem")), {}, 1017},
        {QString(missing).remove(QStringLiteral("&user=postgres")), QStringLiteral("ninguem"), 1017},
        {QStringLiteral("postgresql://postgres:segredo@localhost/postgres"), {}, 12154},
        {QStringLiteral("postgresql://[::1"), {}, 12154},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        try {
            db::Session::open(c.uri, false, c.user);
            ADD_FAILURE() << "opened";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1Char('\n'))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("segredo")));
        }
    }
}

TEST(ServerLocation, ZsqlRunsOnTheServerAndFailsInOneLine) {
    const QString zsql = qEnvironmentVariable("ZANTO_BIN_DIR") + QStringLiteral("/zsql");
    const QString database = QStringLiteral("zt_zsql");
    dropDatabase(database);
    const struct {
        QStringList args;
        int exitCode;
        QString out;
    } cases[] = {
        {{QStringLiteral("--db"), clusterUri(database), QStringLiteral("-e"),
          QStringLiteral("select 1 from dual")},
         1,
         {}},
        {{QStringLiteral("--db"), clusterUri(database), QStringLiteral("--create"), QStringLiteral("-e"),
          QStringLiteral("create table t (a numeric(5))"), QStringLiteral("-e"),
          QStringLiteral("insert into t values (:a)"), QStringLiteral("--bind-num"), QStringLiteral("a=42"),
          QStringLiteral("-e"), QStringLiteral("select a from t")},
         0,
         QStringLiteral("A\n42\n")},
        {{QStringLiteral("--db"), clusterUri(database), QStringLiteral("-e"),
          QStringLiteral("select a from t")},
         0,
         QStringLiteral("A\n42\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        p.start(zsql, c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.exitCode);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), c.out);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (c.exitCode) {
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
            EXPECT_TRUE(err.startsWith(QLatin1String("ORA-12514: "))) << err.toStdString();
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
}

} // namespace
