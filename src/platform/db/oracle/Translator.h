// The Oracle front end: turns one Oracle statement, as the system writes it,
// into SQLite statements with Oracle's meaning. Plain C++ (no Qt), so it can be
// fuzzed on its own.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace db::oracle {

// A syntax or name error found while translating, with its ORA code
// (933 for "SQL command not properly ended", 904 for an invalid identifier...).
class TranslateError : public std::runtime_error {
public:
    TranslateError(int code, const std::string& message)
        : std::runtime_error(message)
        , code(code) {}
    int code;
};

enum class ColumnKind { Unknown, Date, Number, Text, Blob };

// An index of a table (a primary or unique key has one too): its columns in
// order, upper case; unique when no two rows share a value of all of them
// that has no NULL in it.
struct TableIndex {
    std::vector<std::string> columns;
    bool unique = false;
};

// What the translator may ask about the schema: column kinds (to tell a date
// TRUNC from a numeric one, and to type result columns) and whether a dotted
// name is a registered host routine rather than a column.
class Catalog {
public:
    virtual ~Catalog() = default;
    // schema may be empty for an unqualified table (then the main schema).
    virtual std::optional<ColumnKind> columnKind(std::string_view schema, std::string_view table,
                                                 std::string_view column) const = 0;
    virtual std::vector<std::string> columns(std::string_view schema, std::string_view table) const = 0;
    // The column's type as declared ("CHAR(3)", "VARCHAR2(40)"), empty when
    // unknown: CHAR columns are blank-padded and compare blank-padded.
    virtual std::string declaredType(std::string_view schema, std::string_view table,
                                     std::string_view column) const {
        (void)schema, (void)table, (void)column;
        return {};
    }
    virtual bool isRoutine(std::string_view fullName) const = 0;
    // Indexes and NOT NULL columns let the translator see that a join gives
    // each row once, and which join order reads rows already sorted. Without
    // them (the defaults) statements are translated as they are written.
    virtual std::vector<TableIndex> indexes(std::string_view schema, std::string_view table) const {
        (void)schema, (void)table;
        return {};
    }
    virtual bool notNull(std::string_view schema, std::string_view table, std::string_view column) const {
        (void)schema, (void)table, (void)column;
        return false;
    }
    // Whether a schema (an Oracle user) of that name exists: creating an
    // object in another is ORA-01918.
    virtual bool schemaExists(std::string_view schema) const {
        (void)schema;
        return true;
    }
};

enum class StatementKind { Query, Dml, Ddl, Block, SetRole, Commit, Rollback, Savepoint, RollbackTo };

struct ResultColumn {
    std::string name; // as Oracle names it: unquoted in capitals, quoted as written
    ColumnKind kind = ColumnKind::Unknown;
    std::size_t charLength = 0; // n of a CHAR(n) value
};

struct Translation {
    StatementKind kind = StatementKind::Query;
    // SQLite statements to run in order (a block gives one per step). Bound
    // parameters are written ?1, ?2, ... numbering the distinct names below;
    // a step may use only some of them.
    std::vector<std::string> statements;
    // Distinct names in first appearance order, without ':', spelled as first
    // written; names differing only in case are one parameter (as in Oracle).
    std::vector<std::string> parameters;
    // For a query: one entry per result column, in order, each also the alias
    // SQLite reports (as StoredNames.h stores it). Empty when a * or t.* could not be expanded through the
    // Catalog (an unknown table); then take SQLite's own column names.
    std::vector<ResultColumn> columns;
    // SET ROLE name IDENTIFIED BY password: the password is a literal or a
    // parameter reference (":name").
    std::string role;
    std::string rolePassword;
    // CREATE TABLE and DROP TABLE: the table (schema empty for main), whose
    // enforcement the session builds again once the statements ran.
    std::string ddlSchema;
    std::string ddlTable;
    bool ddlDrop = false;
    bool cascadeConstraints = false; // DROP TABLE ... CASCADE CONSTRAINTS
    // ALTER TABLE that drops or renames: ddlSchema.alteredTable's
    // enforcement goes first and is built again for ddlTable after.
    std::string alteredTable;
    // SAVEPOINT name and ROLLBACK TO [SAVEPOINT] name: the name, upper case
    // unless quoted.
    std::string savepoint;
    // SELECT ... FOR UPDATE: the rows are to be locked until the transaction
    // ends, waiting lockWaitSeconds for them (0 for NOWAIT; -1: the session's
    // own wait).
    bool forUpdate = false;
    int lockWaitSeconds = -1;
};

// Throws TranslateError; its what() is the full "ORA-nnnnn: text" message.
//
// The SQL it writes calls the functions of sqlite/OracleFunctions.h, so they
// must be registered on the connection (registerOracleFunctions also makes
// LIKE case-sensitive and double-quoted names never fall back to strings).
//
// Views: a view that reads only tables of its own schema S is stored in S
// (its text names them without the schema, so the file opens under any name).
// SQLite refuses a stored view in one attached database that reads another,
// so any other CREATE VIEW S.V gives a TEMP view named "S.V" (the statements
// refer to it as temp."S.V", found through Catalog::columns("temp", "S.V")),
// and keeps its CREATE statement in the table S.ORA_VIEWS (NAME, SQL; main's
// for an unqualified view). The session re-creates the views on every new
// connection: for each attached schema that has ORA_VIEWS, run each SQL,
// repeating the failed ones while any succeeds (views may read views).
//
// Constraints: CREATE TABLE S.T keeps its primary key, unique keys and
// foreign keys in S.ORA_CONSTRAINTS (CONSTRAINT_NAME, CONSTRAINT_TYPE P/U/R,
// TABLE_NAME, COLUMNS and R_COLUMNS as comma lists, R_OWNER, R_TABLE_NAME,
// DELETE_RULE), unnamed ones as SYS_Cnnnnnn numbered within S; SQLite's own
// table keeps no foreign keys. The SQL calls ora_raise(text), which fails the
// statement with text (sqlite/Constraints.h).
// The engine the statements are written for.
enum class Dialect { Sqlite, Postgres };

Translation translate(std::string_view oracleSql, const Catalog& catalog, Dialect dialect = Dialect::Sqlite);

// The parameter names of a statement, in first-appearance order, without
// translating it (a query lists its parameters as soon as its text is set).
std::vector<std::string> parameterNames(std::string_view oracleSql);

} // namespace db::oracle
