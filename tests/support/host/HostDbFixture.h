// A memory database with the host schema and its routines, and small helpers
// to run Oracle statements on it.
#pragma once

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostSchema.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

class HostDbFixture : public ::testing::Test {
public:
    void SetUp() override {
        qputenv("ZANTO_ROLE_PASSWORD", "fixture-role-secret");
        session = db::Session::openMemory();
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        session->setUser(QStringLiteral("ANA"));
        database = std::make_unique<db::Database>(QStringLiteral("HOSTDB_TEST"));
        database->attach(session->handle());
    }
    void TearDown() override {
        database.reset();
        session.reset();
        qunsetenv("ZANTO_ROLE_PASSWORD");
    }

    void exec(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(sql, params);
    }

    db::Value scalar(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        db::Query q(*database);
        q.sql().setText(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setValue(value);
        q.open();
        return q.eof() ? db::Value() : q.field(0).value();
    }

    std::int64_t count(const QString& table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).asInteger();
    }

    void company(int codigo, int ativa = 1) {
        exec(QStringLiteral(
                 "INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ATIVA) VALUES (:c, :r, :a)"),
             {{QStringLiteral("c"), db::Value::integer(codigo)},
              {QStringLiteral("r"), db::Value::text(QStringLiteral("Empresa %1").arg(codigo))},
              {QStringLiteral("a"), db::Value::integer(ativa)}});
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
};
