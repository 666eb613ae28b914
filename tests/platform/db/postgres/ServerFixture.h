// A fresh database on the test cluster for each test: dropped if a run
// before left it, then created through the layer as a command creates one.
#pragma once

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace pgtest {

// The cluster's URI (from $ZANTO_TEST_PG_STATE/uri), with its database
// replaced by database when given.
QString clusterUri(const QString& database = {});

// Drops database on the cluster, closing its other connections.
void dropDatabase(const QString& database);

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Another session on the same database, as a second workstation.
    std::unique_ptr<db::Session> connect() const;

    void exec(db::Session& s, const QString& sql) const { s.execute(sql); }
    void exec(const QString& sql) const { session->execute(sql); }
    // The first column of the first row, as text.
    QString scalar(db::Session& s, const QString& sql) const;
    QString scalar(const QString& sql) const { return scalar(*session, sql); }
    // The message of the DatabaseError f throws; empty when it throws none.
    template <typename F> static QString errorOf(F f) {
        try {
            f();
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
        return {};
    }

    QString database;
    QString uri;
    std::unique_ptr<db::Session> session;
};

} // namespace pgtest
