/*
 * Runs Oracle SQL on an in-memory SQLite database and hands the results back as text that tests
 * can compare. OracleDb::run passes a statement to the translator, which asks SqliteCatalog about
 * tables and columns, then prepares, binds and steps each SQLite statement it gets back. The
 * catalog reads the same connection on every question, so a table created by one run is known to
 * the next. TestHost stands on the other side, giving the registered functions a fixed clock and
 * the routines a test has added. The expect functions at the end build on these and report through
 * GoogleTest.
 */
#include "OracleFixture.h"

#include "db/DatabaseError.h"

#include "oracle/OracleDates.h"
#include "oracle/StoredNames.h"
#include "sqlite/Constraints.h"
#include "sqlite/SchemaInfo.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace oracletest {

namespace {

// Changes only a to z. The bytes of an accented UTF-8 letter lie outside that range and pass
// through untouched.
std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

} // namespace

// A column that does not exist gives nullopt, while one with a type not listed here gives Unknown,
// so the caller can tell the two apart.
std::optional<db::oracle::ColumnKind>
SqliteCatalog::columnKind(std::string_view schema, std::string_view table, std::string_view column) const {
    using db::oracle::ColumnKind;
    for (const auto& c : db::sqlite::readColumns(db_, schema, table)) {
        if (c.name != upper(column)) continue;
        const std::string type = upper(c.type);
        if (type == "DATE") return ColumnKind::Date;
        // Compares the beginning only, so that NUMBER(10) and NUMBER(12,2) count as numbers too.
        if (type.rfind("NUMBER", 0) == 0 || type == "INTEGER") return ColumnKind::Number;
        // Looks for CHAR anywhere in the type, which covers CHAR(1) as well as VARCHAR2(60 CHAR).
        if (type.find("CHAR") != std::string::npos || type == "CLOB") return ColumnKind::Text;
        if (type == "BLOB") return ColumnKind::Blob;
        return ColumnKind::Unknown;
    }
    return std::nullopt;
}

// The declaration in capitals with its length or precision, or empty text when there is no such
// column.
std::string SqliteCatalog::declaredType(std::string_view schema, std::string_view table,
                                        std::string_view column) const {
    for (const auto& c : db::sqlite::readColumns(db_, schema, table))
        if (c.name == upper(column)) return upper(c.type);
    return {};
}

std::vector<std::string> SqliteCatalog::columns(std::string_view schema, std::string_view table) const {
    std::vector<std::string> names;
    for (const auto& c : db::sqlite::readColumns(db_, schema, table))
        names.push_back(c.name);
    return names;
}

std::vector<db::oracle::TableIndex> SqliteCatalog::indexes(std::string_view schema,
                                                           std::string_view table) const {
    return db::sqlite::readIndexes(db_, schema, table);
}

// False means either that the column accepts nulls or that it was not found.
bool SqliteCatalog::notNull(std::string_view schema, std::string_view table, std::string_view column) const {
    for (const auto& c : db::sqlite::readColumns(db_, schema, table))
        if (c.name == upper(column)) return c.notNull;
    return false;
}

db::Value TestHost::callRoutine(const QString& fullName, const std::vector<db::Value>& args) {
    // Recorded before the lookup, so a call to a routine nobody added shows up in calls as well.
    calls.push_back(fullName);
    auto it = routines.find(fullName);
    if (it == routines.end())
        throw db::DatabaseError(6550, "line 1, column 7:\nPLS-00201: identifier '" + fullName +
                                          "' must be declared");
    return it->second(args);
}

OracleDb::OracleDb()
    : catalog(nullptr) {
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw std::runtime_error("cannot open sqlite");
    // The catalog needs the open connection, which did not exist in the initializer list, so it
    // starts with a null handle and is replaced here.
    catalog = SqliteCatalog(db);
    for (const char* schema :
         {"ZANTO", "ZANTO_FIS", "ZANTO_FIN", "ZANTO_VEN", "ZANTO_MAT", "ZANTO_RH", "ZANTO_PEC"}) {
        // Each ATTACH of ':memory:' creates a separate empty database, which lets
        // ZANTO_FIN.CLIENTE resolve as schema and table in SQLite itself.
        std::string sql = std::string("ATTACH ':memory:' AS ") + schema;
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // A fixed time keeps results that depend on the current date the same on every run.
    host.clock = day(2024, 3, 15, 10, 30, 0);
    db::sqlite::registerOracleFunctions(db, host);
    db::sqlite::registerConstraintFunctions(db);
}

OracleDb::~OracleDb() {
    // SQLite refuses to close a connection that still has prepared statements, so run has to
    // finalize its own even when a step fails.
    sqlite3_close(db);
}

// The name goes to both sides: the catalog reports it as a routine, and the host finds the
// function to call under the same spelling.
void OracleDb::addRoutine(const std::string& name, Routine r) {
    catalog.routines.insert(name);
    host.routines[QString::fromStdString(name)] = std::move(r);
}

Result OracleDb::run(const std::string& oracleSql, const std::map<std::string, Param>& params) {
    auto t = translate(oracleSql);
    Result result;
    // One Oracle statement may become several SQLite ones. They run in order, and nothing here
    // undoes the earlier ones when a later one fails.
    for (const auto& sql : t.statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        int count = sqlite3_bind_parameter_count(stmt);
        // SQLite counts parameters from 1 and the list of names from 0. The second bound keeps the
        // lookup inside that list.
        for (int i = 1; i <= count && i <= static_cast<int>(t.parameters.size()); ++i) {
            auto it = params.find(t.parameters[static_cast<std::size_t>(i - 1)]);
            // A name the test did not supply is bound as null, and so is empty text further down,
            // because Oracle treats '' as NULL.
            if (it == params.end() || it->second.type == Param::Null)
                sqlite3_bind_null(stmt, i);
            else if (it->second.type == Param::Number)
                sqlite3_bind_double(stmt, i, it->second.number);
            else if (it->second.text.empty())
                sqlite3_bind_null(stmt, i);
            else
                sqlite3_bind_text(stmt, i, it->second.text.c_str(), -1, SQLITE_TRANSIENT);
        }
        // Starting afresh for each statement means only the last one's names and rows are
        // returned.
        result = Result();
        // Names are read before the first step, so a query without rows still reports its columns.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            result.names.push_back(db::oracle::decodedName(sqlite3_column_name(stmt, c)));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL:
                    row.push_back("<null>");
                    break;
                case SQLITE_INTEGER:
                    row.push_back(std::to_string(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT: {
                    char buf[40];
                    // Fifteen significant digits hide binary rounding noise and drop a needless
                    // fraction: 1000.0 reads "1000", the same as an integer.
                    std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(stmt, c));
                    row.push_back(buf);
                    break;
                }
                default:
                    row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // The message is copied before finalizing, since SQLite may overwrite its buffer on a
        // later call, and thrown only after the statement is released.
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (!error.empty()) throw std::runtime_error(error);
    }
    return result;
}

std::string OracleDb::value(const std::string& oracleSql, const std::map<std::string, Param>& params) {
    Result r = run(oracleSql, params);
    // A query with no rows is an error here, whereas one NULL is a valid value and reads "<null>".
    if (r.rows.size() != 1 || r.rows[0].size() != 1)
        throw std::runtime_error("expected one value from: " + oracleSql);
    return r.rows[0][0];
}

// With keys = 1, the rows (1, a), (1, b) match (1, b), (1, a), but (2, x), (1, a) does not match
// (1, a), (2, x). No row may have fewer columns than keys.
void expectSameRowsInKeyOrder(const Result& got, const Result& expected, std::size_t keys) {
    EXPECT_EQ(got.names, expected.names);
    auto keysOf = [keys](const Result& r) {
        std::vector<std::vector<std::string>> out;
        for (const auto& row : r.rows)
            out.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(keys));
        return out;
    };
    EXPECT_EQ(keysOf(got), keysOf(expected));
    // Takes the rows by value, so the sorting leaves both results as they were.
    auto sortedRows = [](std::vector<std::vector<std::string>> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sortedRows(got.rows), sortedRows(expected.rows));
}

double day(int year, int month, int dayOfMonth, int hour, int minute, int second) {
    // The time is a fraction of a day: 10:30 is 37800 seconds, which adds 0.4375.
    return db::oracle::daysFromCivil(year, month, dayOfMonth) +
           (hour * 3600 + minute * 60 + second) / 86400.0;
}

void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << c.expression;
}

void PrintTo(const ExpressionErrorCase& c, std::ostream* os) {
    *os << c.expression;
}

void expectValue(const ExpressionCase& c) {
    OracleDb db;
    EXPECT_EQ(db.value(std::string("SELECT ") + c.expression + " FROM dual"), c.expected) << c.expression;
}

void expectError(const ExpressionErrorCase& c) {
    OracleDb db;
    try {
        db.value(std::string("SELECT ") + c.expression + " FROM dual");
        ADD_FAILURE() << "no error from " << c.expression;
    } catch (const std::runtime_error& e) {
        // Only the start of the text has to match, so a case may leave out the details that follow
        // the code.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

} // namespace oracletest
