// Database objects: adopting a session by handle, opening one of their own
// from the parameter list with the after-connect step, and their datasets.
#include "DbFixture.h"

#include <QTemporaryDir>

using namespace dbtest;
using db::Value;

namespace {

// The address of a local int stands in for a handle that no session gave out. The attach must fail
// with an error that names the session manager and leave the object unconnected.
TEST(Database, RefusesAHandleOfAnotherSessionManager) {
    db::Database d;
    int foreign = 0;
    const QString err = errorOf([&] { d.attach(&foreign); });
    EXPECT_TRUE(err.contains(QStringLiteral("session manager \"Default\""))) << err.toStdString();
    EXPECT_FALSE(d.connected());
}

// A query built from a name alone looks its database up when it opens, not when it is built. That
// is why the same query first fails with ORA-12154 and then opens once a matching database exists.
TEST(Database, QueriesFindItByNameWithoutRegardToCase) {
    auto s = db::Session::openMemory();
    db::Query q(QStringLiteral("DATA_BASE"));
    q.sql().setText(QStringLiteral("SELECT 1 UM FROM DUAL"));
    EXPECT_TRUE(errorOf([&] { q.open(); }).startsWith(QStringLiteral("ORA-12154")));
    db::Database d; // "Data_Base"
    d.attach(s->handle());
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    // The list holds the address of the query itself, so closing the datasets here closes the
    // caller's own object.
    ASSERT_EQ(d.datasets().size(), 1u);
    EXPECT_EQ(d.datasets()[0], &q);
    d.closeDatasets();
    EXPECT_FALSE(q.isOpen());
}

TEST(Database, ClosingAnAdoptedSessionLeavesItOpen) {
    auto s = db::Session::openMemory();
    s->execute(QStringLiteral("CREATE TABLE ZANTO.T (N NUMBER(10))"));
    s->execute(QStringLiteral("INSERT INTO ZANTO.T (N) VALUES (1)")); // uncommitted host work
    db::Database d;
    d.attach(s->handle());
    EXPECT_TRUE(d.adopted());
    db::Query q(d);
    q.sql().setText(QStringLiteral("SELECT N FROM ZANTO.T"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1); // sees the host's uncommitted row
    EXPECT_EQ(errorOf([&] { d.setParams({QStringLiteral("LANGUAGE=2")}); }),
              QStringLiteral("Cannot perform this operation on an open database"));
    d.close();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(d.connected());
    // The handle still resolves to the same session and its transaction is still pending, so
    // closing neither committed nor rolled back the host's insert.
    EXPECT_EQ(db::Session::fromHandle(s->handle()), s.get());
    EXPECT_TRUE(s->inTransaction());
    // Parameters can be replaced again now that the object is closed. The empty entry is dropped,
    // so three strings leave two parameters; names match without regard to case and an absent name
    // reads as empty.
    d.setParams({QStringLiteral("LANGUAGE=2"), QString(), QStringLiteral("user name=x")});
    EXPECT_EQ(d.params().size(), 2);
    EXPECT_EQ(d.param(QStringLiteral("USER NAME")), QStringLiteral("x"));
    EXPECT_EQ(d.param(QStringLiteral("SERVER NAME")), QString());
}

TEST(Database, OpensItsOwnConnectionFromItsParameters) {
    QTemporaryDir dir;
    // The folder is created and committed first, and the temporary session ends with this
    // statement, so the database below has to open a connection of its own.
    db::Session::openFolder(dir.path(), true)->commit();

    db::Database d;
    d.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=joao"),
                 QStringLiteral("DEFAULT COMPANY=4")});
    std::vector<QString> steps;
    // The hook runs a query on the very database that is still being opened. The lookup by name
    // must already find it connected, without starting the hook again.
    d.afterConnect = [&](db::Database& self) {
        db::Query q(QStringLiteral("data_base"));
        q.sql().setText(QStringLiteral("SELECT USER FROM DUAL"));
        q.open();
        steps.push_back(q.field(0).asString() + QLatin1Char('/') +
                        self.param(QStringLiteral("DEFAULT COMPANY")));
    };
    // Nothing connects the database explicitly: opening this query does it, and the hook has
    // finished before the query's own row is read.
    db::Query q;
    q.sql().setText(QStringLiteral("SELECT USER U FROM DUAL"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("JOAO"));
    EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("JOAO/4")}));
    EXPECT_TRUE(d.connected());
    EXPECT_FALSE(d.adopted());
    q.close();
    q.open(); // the same connection: no second after-connect
    EXPECT_EQ(steps.size(), 1u);
    d.close();
    EXPECT_FALSE(d.connected());
}

TEST(Database, AFailingAfterConnectLeavesItUnconnected) {
    db::Database d;
    d.setParams({QStringLiteral("DATABASE PATH=:memory:")});
    // An exception from the hook reaches the caller of open, and the half-made connection is
    // dropped with it.
    d.afterConnect = [](db::Database&) {
        throw db::DatabaseError(1979, QStringLiteral("missing or invalid password for role 'ZANTO_USER'"));
    };
    db::Query q;
    q.sql().setText(QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_TRUE(errorOf([&] { q.open(); }).startsWith(QStringLiteral("ORA-01979")));
    EXPECT_FALSE(d.connected());

    db::Database none(QStringLiteral("Sem_Parametros"));
    db::Query q2(none);
    q2.sql().setText(QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_TRUE(errorOf([&] { q2.open(); }).contains(QStringLiteral("Sem_Parametros")));
}

TEST(Database, QueriesSurviveTheirDatabaseAndSession) {
    auto s = db::Session::openMemory();
    auto d = std::make_unique<db::Database>(QStringLiteral("Curta"));
    d->attach(s->handle());
    db::Query q(*d);
    q.sql().setText(QStringLiteral("SELECT 1 FROM DUAL"));
    q.open();
    // The database goes before its query. The query object stays valid but closed, and keeps only
    // the name to look for at the next open.
    d.reset();
    EXPECT_FALSE(q.isOpen());
    EXPECT_TRUE(errorOf([&] { q.open(); }).startsWith(QStringLiteral("ORA-12154")));

    db::Database d2(QStringLiteral("Curta"));
    d2.attach(s->handle());
    q.open(); // found again by name
    EXPECT_TRUE(q.isOpen());
    // Destroying the session closes the query and disconnects the database, though both objects
    // live on.
    s.reset();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(d2.connected());
}

} // namespace
