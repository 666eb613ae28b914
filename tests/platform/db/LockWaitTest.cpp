// Sessions on one database folder writing at the same time: a write waits
// for another session's write to end, up to the lock wait, then fails with
// ORA-00054 naming what it waited for.
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

using db::Value;

namespace {

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto s = open();
        s->execute(QStringLiteral("CREATE TABLE ZANTO.T (N NUMBER(10), ORIGEM VARCHAR2(10))"));
        s->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.T (N NUMBER(10))"));
        s->commit();
    }
    // A session as a command opens it, with a routine that only reads (as
    // the host's SET_EMPRESA reads the company).
    std::unique_ptr<db::Session> open() {
        auto s = db::Session::openFolder(dir.path(), true);
        s->registerRoutine(QStringLiteral("ZANTO.PKG_TESTE.LE"), db::RoutineKind::Procedure,
                           [](db::Session& session, const std::vector<Value>&) {
                               session.execute(QStringLiteral("SELECT COUNT(*) FROM ZANTO.T"));
                               session.execute(QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIN.T"));
                               return Value();
                           });
        return s;
    }
    int count(db::Session& s, const QString& table) {
        db::Database database(QStringLiteral("contagem"));
        database.attach(s.handle());
        db::Query q(database);
        q.sql().setText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        q.open();
        return int(q.field(0).asInteger());
    }
    QTemporaryDir dir;
};

// Another session holds the write lock (an uncommitted insert); each way of
// starting to write waits for it, and goes on once it commits.
template <typename Case> QString errorOf(const Case& c, db::Session& s) {
    try {
        c.write(s);
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
    return QString();
}

TEST_F(LockWait, WritesWaitForAnotherSessionsWrite) {
    const struct {
        const char* name;
        std::function<void(db::Session&)> write;
    } cases[] = {
        {"block that reads, then an insert",
         [](db::Session& s) {
             s.execute(QStringLiteral("BEGIN ZANTO.PKG_TESTE.LE; END;"));
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
         }},
        {"insert into another schema, then into the locked one",
         [](db::Session& s) {
             s.execute(QStringLiteral("INSERT INTO ZANTO_FIN.T (N) VALUES (2)"));
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
         }},
        {"savepoint, a read, then an insert",
         [](db::Session& s) {
             s.execute(QStringLiteral("SAVEPOINT antes"));
             s.execute(QStringLiteral("SELECT COUNT(*) FROM ZANTO.T"));
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
         }},
        {"transaction guard",
         [](db::Session& s) {
             db::Transaction t(s);
             s.execute(QStringLiteral("BEGIN ZANTO.PKG_TESTE.LE; END;"));
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
             t.commit();
         }},
    };
    for (const auto& c : cases) {
        auto first = open();
        auto second = open();
        first->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (1, 'primeira')"));
        int waits = 0;
        // The first session commits only once the second waits for it.
        second->setLockWaitObserver([&] {
            if (waits++ == 0) first->commit();
        });
        EXPECT_EQ(errorOf(c, *second), QString()) << c.name;
        EXPECT_GE(waits, 1) << c.name;
        second->commit();
        EXPECT_EQ(count(*first, QStringLiteral("ZANTO.T")), 2) << c.name;
        first->execute(QStringLiteral("DELETE ZANTO.T"));
        first->execute(QStringLiteral("DELETE ZANTO_FIN.T"));
        first->commit();
    }
}

TEST_F(LockWait, AWriteThatWaitsTooLongFailsNamingTheLock) {
    auto first = open();
    auto second = open();
    first->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (1, 'primeira')"));
    second->setLockWait(std::chrono::milliseconds(50));
    try {
        second->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
        ADD_FAILURE() << "the second write did not wait for the first";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 54);
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir(dir.path()).absolutePath())) << e.message().toStdString();
    }
    // Nothing of the failed write stays, and the session goes on.
    EXPECT_FALSE(second->inTransaction());
    first->commit();
    second->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'segunda')"));
    second->commit();
    EXPECT_EQ(count(*first, QStringLiteral("ZANTO.T")), 2);
}

// A session reading ZANTO through an open cursor holds up only what must
// wait for it: a commit that changed ZANTO. A transaction that changed
// nothing, and one that changed another schema, end at once.
TEST_F(LockWait, AReaderHoldsUpOnlyCommitsOfWhatItReads) {
    auto setup = open();
    setup->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (1, 'a')"));
    setup->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (2, 'b')"));
    setup->commit();
    const struct {
        const char* name;
        std::function<void(db::Session&)> work;
        bool waits;
    } cases[] = {
        {"block that only reads",
         [](db::Session& s) { s.execute(QStringLiteral("BEGIN ZANTO.PKG_TESTE.LE; END;")); }, false},
        {"delete that matches no row",
         [](db::Session& s) { s.execute(QStringLiteral("DELETE ZANTO.T WHERE N = -1")); }, false},
        {"rows written and read back, then rolled back",
         [](db::Session& s) {
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (3, 'c')"));
             s.execute(QStringLiteral("DELETE ZANTO.T WHERE N = 3"));
             s.rollback();
         },
         false},
        {"insert into another schema, committed",
         [](db::Session& s) {
             s.execute(QStringLiteral("INSERT INTO ZANTO_FIN.T (N) VALUES (5)"));
             s.commit();
         },
         false},
        {"insert into the schema read, committed",
         [](db::Session& s) {
             s.execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (4, 'd')"));
             s.commit();
         },
         true},
    };
    auto reader = open();
    db::Database database(QStringLiteral("leitura"));
    database.attach(reader->handle());
    db::Query reading(database);
    reading.sql().setText(QStringLiteral("SELECT N FROM ZANTO.T ORDER BY N"));
    reading.open();
    for (const auto& c : cases) {
        auto writer = open();
        writer->setLockWait(std::chrono::milliseconds(0));
        int waits = 0;
        writer->setLockWaitObserver([&] { ++waits; });
        QString error;
        try {
            c.work(*writer);
        } catch (const db::DatabaseError& e) {
            error = e.message();
        }
        EXPECT_EQ(waits > 0, c.waits) << c.name;
        EXPECT_EQ(error.startsWith(QStringLiteral("ORA-00054")), c.waits)
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(error.contains(QStringLiteral("reading the database ") + QDir(dir.path()).absolutePath()),
                  c.waits)
            << c.name << ": " << error.toStdString();
        EXPECT_FALSE(writer->inTransaction() && !c.waits) << c.name;
        writer->rollback();
    }
    EXPECT_EQ(reading.field(0).asInteger(), 1);
}

// SELECT ... FOR UPDATE keeps others from changing what it read until its
// transaction ends: it takes the write lock, waiting for it as a write does;
// NOWAIT (or WAIT 0) fails at once where the lock is taken, even when it
// would be free a moment later.
TEST_F(LockWait, ForUpdateTakesTheWriteLockAndNowaitDoesNotWait) {
    const struct {
        const char* sql;
        bool throughQuery; // a Query's cursor, else Session::execute
        bool waits;
    } cases[] = {
        {"SELECT N FROM ZANTO.T FOR UPDATE", true, true},
        {"SELECT N FROM ZANTO.T WHERE N = 1 FOR UPDATE OF N WAIT 5", true, true},
        {"SELECT N FROM ZANTO.T FOR UPDATE", false, true},
        {"SELECT N FROM ZANTO.T FOR UPDATE NOWAIT", true, false},
        {"SELECT N FROM ZANTO.T FOR UPDATE OF N NOWAIT", false, false},
        {"SELECT N FROM ZANTO.T FOR UPDATE WAIT 0", true, false},
    };
    for (const auto& c : cases) {
        auto first = open();
        auto second = open();
        first->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (1, 'primeira')"));
        int found = 0;
        // The lock is free again as soon as the second session finds it taken.
        second->setLockWaitObserver([&] {
            if (found++ == 0) first->commit();
        });
        QString error;
        try {
            if (c.throughQuery) {
                db::Database database(QStringLiteral("bloqueio"));
                database.attach(second->handle());
                db::Query q(database);
                q.sql().setText(QString::fromUtf8(c.sql));
                q.open();
            } else {
                second->execute(QString::fromUtf8(c.sql));
            }
        } catch (const db::DatabaseError& e) {
            error = e.message();
        }
        EXPECT_EQ(found, 1) << c.sql;
        if (c.waits) {
            EXPECT_EQ(error, QString()) << c.sql;
            // Until it ends, another writer finds the lock taken.
            EXPECT_TRUE(second->inTransaction()) << c.sql;
            auto third = open();
            third->setLockWait(std::chrono::milliseconds(0));
            EXPECT_THROW(third->execute(QStringLiteral("INSERT INTO ZANTO_FIN.T (N) VALUES (3)")),
                         db::DatabaseError)
                << c.sql;
            second->rollback();
        } else {
            EXPECT_EQ(error, QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or "
                                            "timeout expired (another session is writing to the database ") +
                                 QDir(dir.path()).absolutePath() + QLatin1Char(')'))
                << c.sql;
            EXPECT_FALSE(second->inTransaction()) << c.sql;
        }
        first->execute(QStringLiteral("DELETE ZANTO.T"));
        first->commit();
    }
}

// Sessions in threads that all read and then write at once, as several
// commands started together do: every one of them gets through.
TEST_F(LockWait, ConcurrentReadThenWriteSessionsAllSucceed) {
    constexpr int kSessions = 4;
    constexpr int kRounds = 25;
    std::barrier start(kSessions);
    std::vector<QString> errors(kSessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back([&, i] {
            try {
                auto s = open();
                start.arrive_and_wait();
                for (int round = 0; round < kRounds; ++round) {
                    s->execute(QStringLiteral("BEGIN ZANTO.PKG_TESTE.LE; END;"));
                    s->execute(QStringLiteral("INSERT INTO ZANTO.T (N, ORIGEM) VALUES (:n, 'sessao')"),
                               {{QStringLiteral("n"), Value::integer(i * kRounds + round)}});
                    s->execute(QStringLiteral("INSERT INTO ZANTO_FIN.T (N) VALUES (:n)"),
                               {{QStringLiteral("n"), Value::integer(i * kRounds + round)}});
                    s->commit();
                }
            } catch (const db::DatabaseError& e) {
                errors[size_t(i)] = e.message();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < kSessions; ++i)
        EXPECT_EQ(errors[size_t(i)], QString()) << "session " << i;
    auto s = open();
    EXPECT_EQ(count(*s, QStringLiteral("ZANTO.T")), kSessions * kRounds);
    EXPECT_EQ(count(*s, QStringLiteral("ZANTO_FIN.T")), kSessions * kRounds);
}

} // namespace
