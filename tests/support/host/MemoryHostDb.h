// A memory session with the host's schemas and routines, and the module's
// "Data_Base" bound to it as DBSync binds the host's session, with small
// helpers to run statements on it. Free of any test framework.
#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostSchema.h"

#include <QString>
#include <map>
#include <memory>

namespace testsupport {

class MemoryHostDb {
public:
    // user empty: the session's default user.
    explicit MemoryHostDb(const QString& user = QString()) {
        // The role's password comes from the deployment's setting, never from code.
        qputenv("ZANTO_ROLE_PASSWORD", "senha-de-teste");
        session = db::Session::openMemory();
        if (!user.isEmpty()) session->setUser(user);
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        database.attach(session->handle());
    }

    void exec(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(sql, params);
    }

    // The first column of the first row; null when there is no row.
    db::Value scalar(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        db::Query q(database);
        q.sql().setText(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setValue(value);
        q.open();
        return q.eof() ? db::Value() : q.field(0).value();
    }

    std::int64_t count(const QString& table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).asInteger();
    }

    void addCompany(int codigo, const QString& razaoSocial, int ativa = 1) {
        exec(QStringLiteral(
                 "INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ATIVA) VALUES (:c, :r, :a)"),
             {{QStringLiteral("c"), db::Value::integer(codigo)},
              {QStringLiteral("r"), db::Value::text(razaoSocial)},
              {QStringLiteral("a"), db::Value::integer(ativa)}});
    }

    // The session's current company, as the host's login sets it.
    void setCompany(int codigo) {
        exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(%1); END;").arg(codigo));
    }

    std::unique_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};
};

} // namespace testsupport
