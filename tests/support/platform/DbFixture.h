// A memory session with a database "Data_Base" bound to it, as the module
// sees the host's session.
#pragma once

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Session.h"

#include <gtest/gtest.h>

namespace dbtest {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        session = db::Session::openMemory();
        session->setUser(QStringLiteral("ana"));
        database = std::make_unique<db::Database>();
        database->attach(session->handle());
    }
    void TearDown() override {
        database.reset();
        session.reset();
    }
    void exec(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(sql, params);
    }
    // The single value of a one-row query.
    db::Value scalar(const QString& sql) {
        db::Query q;
        q.sql().setText(sql);
        q.open();
        return q.field(0).value();
    }
    int count(const QString& table) {
        return int(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).asInteger());
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
};

// The ORA message of what f throws; empty when it does not throw.
template <typename F> QString errorOf(F&& f) {
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.message();
    }
    return QString();
}

} // namespace dbtest
