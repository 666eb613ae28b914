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
