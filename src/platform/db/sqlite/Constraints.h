// Oracle's constraints on SQLite tables: the checks SQLite does not make the
// way Oracle does (foreign keys, also across schemas; column sizes; NUMBER
// precision and scale; NOT NULL naming the column), made by triggers built
// from each schema's ORA_CONSTRAINTS catalog and the declared column types.
#pragma once

#include <QString>
#include <string>

struct sqlite3;

namespace db::sqlite {

// ora_raise(text) fails the statement with text ("ORA-nnnnn: ..."), and
// ora_cascade(schema, constraint, key...) applies a foreign key's ON DELETE
// rule to the child rows of a deleted parent key.
void registerConstraintFunctions(sqlite3* connection);

// Builds the enforcement of every table in every attached schema. Checks on
// other tables live in TEMP triggers, so each connection builds them again;
// the rounding of NUMBER(p,s) columns is a trigger in the table's own schema,
// created here when missing.
void buildConstraints(sqlite3* connection);

// After CREATE TABLE or DROP TABLE of schema.table (schema empty for main):
// validates its foreign keys (ORA-00942, ORA-02270), refuses to drop a table
// that others reference (ORA-02449) unless cascadeConstraints, which forgets
// those references, and builds again the triggers of the table and of the
// tables it is related to.
void tableChanged(sqlite3* connection, const std::string& schema, const std::string& table, bool dropped,
                  bool cascadeConstraints);

// Drops the enforcement triggers of schema.table, which SQLite's ALTER TABLE
// DROP and RENAME COLUMN refuse to leave behind; tableChanged builds them again.
void dropTableTriggers(sqlite3* connection, const std::string& schema, const std::string& table);

// The unique key or index ("SCHEMA.NAME") that an SQLite "UNIQUE constraint
// failed: T.C1, T.C2" message is about; empty when it is not known.
QString uniqueConstraintName(sqlite3* connection, const QString& sqliteMessage);

} // namespace db::sqlite
