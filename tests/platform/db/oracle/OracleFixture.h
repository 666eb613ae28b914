// A real in-memory SQLite database with the host schemas attached, the Oracle
// functions registered and a catalog read from the database itself, so each
// test runs translated Oracle SQL the way the session does.
#pragma once

#include "oracle/Translator.h"
#include "sqlite/OracleFunctions.h"

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace oracletest {

class SqliteCatalog : public db::oracle::Catalog {
public:
    explicit SqliteCatalog(sqlite3* db)
        : db_(db) {}
    std::optional<db::oracle::ColumnKind> columnKind(std::string_view schema, std::string_view table,
                                                     std::string_view column) const override;
    std::vector<std::string> columns(std::string_view schema, std::string_view table) const override;
    std::string declaredType(std::string_view schema, std::string_view table,
                             std::string_view column) const override;
    bool isRoutine(std::string_view fullName) const override {
        return routines.count(std::string(fullName)) > 0;
    }
    std::vector<db::oracle::TableIndex> indexes(std::string_view schema,
                                                std::string_view table) const override;
    bool notNull(std::string_view schema, std::string_view table, std::string_view column) const override;
    std::set<std::string> routines;

private:
    sqlite3* db_;
};

using Routine = std::function<db::Value(const std::vector<db::Value>&)>;

class TestHost : public db::sqlite::FunctionHost {
public:
    double now() const override { return clock; }
    QString user() const override { return userName; }
    db::Value callRoutine(const QString& fullName, const std::vector<db::Value>& args) override;

    double clock = 0;
    QString userName = "ZANTO_USER";
    std::map<QString, Routine> routines;
    std::vector<QString> calls;
};

// A bound value: null, number or text.
struct Param {
    enum { Null, Number, Text } type = Null;
    double number = 0;
    std::string text;
    static Param num(double v) { return {Number, v, {}}; }
    static Param str(std::string v) { return {Text, 0, std::move(v)}; }
};

struct Result {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows; // NULL reads "<null>"
};

class OracleDb {
public:
    OracleDb();
    ~OracleDb();
    OracleDb(const OracleDb&) = delete;
    OracleDb& operator=(const OracleDb&) = delete;

    db::oracle::Translation translate(const std::string& oracleSql) const {
        return db::oracle::translate(oracleSql, catalog);
    }
    // Translates and runs every statement; the last query's rows come back.
    // SQLite errors are thrown as std::runtime_error with SQLite's message.
    Result run(const std::string& oracleSql, const std::map<std::string, Param>& params = {});
    // The single value of a one-row, one-column query.
    std::string value(const std::string& oracleSql, const std::map<std::string, Param>& params = {});
    void addRoutine(const std::string& name, Routine r);

    sqlite3* db = nullptr;
    TestHost host;
    SqliteCatalog catalog;
};

// The same rows, and the same order by their first `keys` columns: rows with
// equal keys may come in any order, as Oracle promises none.
void expectSameRowsInKeyOrder(const Result& got, const Result& expected, std::size_t keys);

// Day count of a calendar date, for expected values.
double day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0, int second = 0);

// An expression and the text its value reads as ("<null>" for NULL).
struct ExpressionCase {
    const char* expression;
    const char* expected;
};
// An expression and the start of the error text it raises.
struct ExpressionErrorCase {
    const char* expression;
    const char* message;
};
void PrintTo(const ExpressionCase& c, std::ostream* os);
void PrintTo(const ExpressionErrorCase& c, std::ostream* os);

// SELECT expression FROM dual on a fresh database (its clock reads
// 15/03/2024 10:30, a Friday): the value, or the error, the case expects.
void expectValue(const ExpressionCase& c);
void expectError(const ExpressionErrorCase& c);

} // namespace oracletest
