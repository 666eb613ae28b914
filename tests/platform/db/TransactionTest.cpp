// Transaction guards (outermost and nested) and the bulk row writer.
#include "DbFixture.h"

#include "db/BulkWriter.h"
#include "db/Transaction.h"

#include <stdexcept>

using namespace dbtest;
using db::Value;

namespace {

// Runs transaction guards and the bulk writer against a one-table schema and judges them by two
// things: the codes still readable afterwards and whether the session reports an open transaction.
// Rows go in through insert() or a BulkWriter, and neither commits, so a row's fate rests with the
// enclosing guard or with the session. codes() reads back through the same session and so sees
// pending rows too. A guard opened on an idle session owns the transaction; one opened over
// pending work or inside another guard acts as a savepoint. Leaving a guard's scope without
// commit() undoes what was done inside it.
class TransactionTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE ZANTO.ITEM (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),"
                            " DATA DATE)"));
        // Pending work left here would turn a test's first guard into a savepoint, and
        // inTransaction() would stay true after its commit.
        session->commit();
    }
    // Leaves the row pending. A repeated code breaks the primary key, which one test uses to get
    // ORA-00001 on purpose.
    void insert(int codigo) {
        exec(QStringLiteral("INSERT INTO ZANTO.ITEM (CODIGO, NOME) VALUES (:c, 'x')"),
             {{QStringLiteral("c"), Value::integer(codigo)}});
    }
    // Sorted by code, so the answer does not depend on insertion order; an empty table gives an
    // empty string.
    QString codes() {
        db::Query q;
        q.sql().setText(QStringLiteral("SELECT CODIGO FROM ZANTO.ITEM ORDER BY CODIGO"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(TransactionTest, TheOutermostGuardCommitsOrUndoesEverything) {
    {
        db::Transaction tx(*session);
        insert(1);
        insert(2);
        tx.commit();
    }
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(codes(), QStringLiteral("1,2"));

    // The exception leaves the block before any commit(), so unwinding destroys the guard, which
    // takes row 3 back and lets the exception travel on.
    EXPECT_THROW(
        {
            db::Transaction tx(*session);
            insert(3);
            throw std::runtime_error("interrompido");
        },
        std::runtime_error);
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(codes(), QStringLiteral("1,2"));
    // What it kept is committed: a rollback of the session does not reach it.
    session->rollback();
    EXPECT_EQ(codes(), QStringLiteral("1,2"));
}

// With the inner guard dropped and the outer kept, row 2 goes and "1,3" is left. With the inner
// kept and the outer dropped nothing is left: an inner commit only hands its rows to the outer
// guard.
TEST_F(TransactionTest, NestedGuardsAreSavepoints) {
    const struct {
        bool innerKeeps;
        bool outerKeeps;
        const char* left;
    } cases[] = {
        {true, true, "1,2,3"},
        {false, true, "1,3"},
        {true, false, ""},
        {false, false, ""},
    };
    for (const auto& c : cases) {
        {
            db::Transaction outer(*session);
            insert(1);
            {
                db::Transaction inner(*session);
                insert(2);
                if (c.innerKeeps) inner.commit();
            }
            // The inner guard has ended by now, so row 3 depends on the outer one alone.
            insert(3);
            if (c.outerKeeps) outer.commit();
        }
        EXPECT_FALSE(session->inTransaction());
        EXPECT_EQ(codes(), QString::fromLatin1(c.left)) << c.innerKeeps << c.outerKeeps;
        // The next case inserts the same codes. The delete must also be committed, or the next
        // outer guard would open over pending work and no longer be outermost.
        exec(QStringLiteral("DELETE FROM ZANTO.ITEM"));
        session->commit();
    }
}

TEST_F(TransactionTest, AGuardInsidePendingWorkKeepsThatWorkPending) {
    insert(1); // the session's own transaction, not committed
    {
        db::Transaction tx(*session);
        insert(2);
    } // undone: only its own row goes
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(codes(), QStringLiteral("1"));
    {
        db::Transaction tx(*session);
        insert(3);
        tx.commit(); // kept, but still the session's to commit
    }
    EXPECT_TRUE(session->inTransaction());
    // Takes rows 1 and 3 together, which shows that the guard's commit had not made row 3
    // permanent.
    session->rollback();
    EXPECT_EQ(codes(), QString());
}

TEST_F(TransactionTest, InsideAGuardTheSessionCannotEndTheTransactionAndFailuresUndoOnlyThemselves) {
    db::Transaction tx(*session);
    insert(1);
    // The guard owns the end of the transaction, so the session's calls and a COMMIT sent as SQL
    // text are refused alike, and row 1 stays pending.
    EXPECT_TRUE(errorOf([&] { session->commit(); }).startsWith(QStringLiteral("ORA-02089")));
    EXPECT_TRUE(errorOf([&] { exec(QStringLiteral("COMMIT")); }).startsWith(QStringLiteral("ORA-02089")));
    EXPECT_TRUE(errorOf([&] { session->rollback(); }).startsWith(QStringLiteral("ORA-02089")));
    // The duplicate key undoes only its own statement: row 1 survives and the transaction accepts
    // row 2 next.
    EXPECT_TRUE(errorOf([&] { insert(1); }).startsWith(QStringLiteral("ORA-00001")));
    insert(2);
    tx.commit();
    EXPECT_THROW(tx.commit(), db::DatabaseError); // once
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(codes(), QStringLiteral("1,2"));
}

TEST_F(TransactionTest, BulkRowsJoinTheTransactionAsTheLayerStoresThem) {
    {
        // This list sets the order in which each row's values are given.
        db::BulkWriter writer(*session, QStringLiteral("ZANTO.ITEM"), {"CODIGO", "NOME", "DATA"});
        // The empty text comes back as NULL and 45000.5 as the same day and time, both checked
        // below.
        writer.insert({Value::integer(1), Value::text(QString()), Value::dateTime(45000.5)});
        writer.insert({Value::integer(2), Value::text(QStringLiteral("dois")), Value()});
        EXPECT_TRUE(errorOf([&] {
                        writer.insert({Value::integer(1), Value::text(QStringLiteral("de novo")), Value()});
                    }).startsWith(QStringLiteral("ORA-00001")));
        EXPECT_TRUE(
            errorOf([&] { writer.insert({Value::integer(3)}); }).startsWith(QStringLiteral("ORA-00913")));
        writer.insert(
            {Value::integer(3), Value::text(QStringLiteral("tres")), Value()}); // goes on after a failure
        // Five rows were offered; the duplicate and the one with a single value for three columns
        // are not counted.
        EXPECT_EQ(writer.rows(), 3);
    }
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(codes(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NOME FROM ZANTO.ITEM WHERE CODIGO = 1")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATA FROM ZANTO.ITEM WHERE CODIGO = 1")).asDateTime(), 45000.5);
    session->rollback();
    EXPECT_EQ(codes(), QString());

    {
        // Declared before the writer, so the writer is destroyed first and the guard then undoes
        // its row.
        db::Transaction tx(*session);
        db::BulkWriter writer(*session, QStringLiteral("ZANTO.ITEM"), {"CODIGO", "NOME", "DATA"});
        writer.insert({Value::integer(7), Value(), Value()});
    } // the guard takes the bulk rows with it
    EXPECT_EQ(codes(), QString());
}

} // namespace
