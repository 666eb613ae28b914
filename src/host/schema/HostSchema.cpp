// Creating the host schema from the DDL scripts built into the library, and
// registering the host routines.
#include "hostdb/HostSchema.h"

#include "HostRoutines.h"
#include "db/RolePassword.h"
#include "db/Script.h"

#include "hostdb/InvoiceHostObjects.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>

namespace hostdb {

namespace {

const QString scriptFolder = QStringLiteral(":/hostdb/ddl");

// A password nobody knows: the role exists, but no session can enable it
// until the deployment setting is made and the schema created again.
QString randomPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 32; ++i)
        password.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));
    return password;
}

// The role's password is a deployment setting. Without one, the schema is
// still created (the host works on its own session, where the role is not
// needed) with a password nobody knows, and the user is told where to set it.
void createApplicationRole(db::Session& session) {
    if (const std::optional<QString> configured = db::rolePasswordSetting()) {
        session.createRole(QStringLiteral("ZANTO_USER"), *configured);
        return;
    }
    session.createRole(QStringLiteral("ZANTO_USER"), randomPassword());
    std::fprintf(
        stderr,
        "zanto: no password is configured for the role ZANTO_USER; it was created with a random one, so a "
        "module session of its own cannot enable it. To configure it, %s, then create the database again.\n",
        qPrintable(db::rolePasswordSettingHelp()));
}

} // namespace

QStringList hostSchemaScriptNames() {
    return QDir(scriptFolder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

QString hostSchemaScript(const QString& name) {
    QFile file(scriptFolder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError(
            20900, QStringLiteral("host schema script %1 is missing from the library").arg(name));
    return QString::fromUtf8(file.readAll());
}

void createHostSchema(db::Session& session) {
    for (const QString& name : hostSchemaScriptNames()) {
        const QStringList statements = db::splitScript(hostSchemaScript(name));
        for (const QString& statement : statements) {
            try {
                session.execute(statement);
            } catch (const db::DatabaseError& e) {
                throw db::DatabaseError(
                    e.code(), QStringLiteral("%1\n(host schema script %2: %3)")
                                  .arg(e.message(), name, statement.section(QLatin1Char('\n'), 0, 0)));
            }
        }
    }
    createApplicationRole(session);
}

void installHostObjects(db::Session& session) {
    installPkgZanto(session);
    installPkgErro(session);
    installPkgInconsistencia(session);
    installPkgUltimaCompra(session);
    installInvoiceHostObjects(session);
}

} // namespace hostdb
