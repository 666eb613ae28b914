// The host database: creating its schema (tables, views, reference rows, the
// application role) and registering its packages and functions, which are C++
// routines, on a session.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Session;
}

namespace hostdb {

// Runs every DDL script of the host schema in file-name order and creates the
// role ZANTO_USER (see RolePassword.h for its password). For a new, empty
// database; the caller commits.
void createHostSchema(db::Session& session);

// Registers every host package and function on the session. Needed on each
// session that is opened, since the routines live in this process.
void installHostObjects(db::Session& session);

// The DDL scripts built into the library, in the order they run.
QStringList hostSchemaScriptNames();
QString hostSchemaScript(const QString& name);

} // namespace hostdb
