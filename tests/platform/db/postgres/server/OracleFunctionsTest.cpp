// The Oracle built-ins on both engines from one table of cases: each
// expression runs on a SQLite connection with the functions the session
// registers, and on the PostgreSQL server with the functions created from
// the built zanto_pg_oracle.so. Both must give the answer the case expects.
#include "sqlite/OracleFunctions.h"
#include "oracle/OracleDates.h"
#include "oracle/OracleText.h"
#include "postgres/server/OracleServerFunctions.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 15/03/2024 10:30:00, a Friday.
const double kClock = db::oracle::daysFromCivil(2024, 3, 15) + 10.5 / 24;
// Both engines are given this name, SQLite through FixedHost and the server through a session
// setting, so one expected answer for ora_user() serves both.
const char* const kUser = "ZANTO_USER";

// A value as text: "<null>" for NULL, numbers as TO_CHAR writes them
// ("-.05"), or the start of the error's message ("ORA-01722").
using Answer = std::string;

// What a case needs from a database. answer() turns a failing statement into text, so an expected
// error is compared just like an expected value, while column() throws, because its callers expect
// rows.
class Engine {
public:
    virtual ~Engine() = default;
    virtual Answer answer(const std::string& selectList) = 0;
    // The first column of every row.
    virtual std::vector<std::string> column(const std::string& sql) = 0;
};

// Pins what the built-ins take from their surroundings. With the clock fixed, ora_sysdate() and
// masks that leave out the year have one right answer: '15/03' read with 'DD/MM' must come back as
// 15/03/2024. Calling a stored routine is an error here, as no case uses one.
class FixedHost : public db::sqlite::FunctionHost {
public:
    double now() const override { return kClock; }
    QString user() const override { return QString::fromUtf8(kUser); }
    db::Value callRoutine(const QString& name, const std::vector<db::Value>&) override {
        throw std::runtime_error("no routine " + name.toStdString());
    }
};

// Runs the cases on a private in-memory database, so nothing is left behind between runs and no
// file is needed.
class SqliteEngine : public Engine {
public:
    SqliteEngine() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
        db::sqlite::registerOracleFunctions(db_, host_);
    }
    ~SqliteEngine() override { sqlite3_close(db_); }

    Answer answer(const std::string& selectList) override {
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT " + selectList;
        // A statement that doesn't compile returns SQLite's whole message, uncut. A misspelled
        // function or a wrong number of arguments therefore shows its full reason in the failed
        // comparison, and can't be shortened into something that looks like an expected code.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        Answer a;
        // One step is enough, since only the first column of the first row is compared. Errors
        // raised inside a built-in appear here, when the expression is evaluated, and not at
        // prepare.
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            // Nine characters are "ORA-" and five digits, so "ORA-01722: ..." becomes "ORA-01722"
            // and the wording after the code doesn't matter.
            a = std::string(sqlite3_errmsg(db_)).substr(0, 9);
        } else {
            // The storage class of the value itself picks the format, as an expression in SQLite
            // has no declared type. It is read before sqlite3_column_text, which may convert the
            // value in place.
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_NULL:
                a = "<null>";
                break;
            case SQLITE_INTEGER:
                a = db::oracle::integerToText(sqlite3_column_int64(st, 0));
                break;
            case SQLITE_FLOAT:
                a = db::oracle::numberToText(sqlite3_column_double(st, 0));
                break;
            default:
                // The text belongs to the statement and dies with sqlite3_finalize, so it is
                // copied into the answer first.
                a = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
        }
        sqlite3_finalize(st);
        return a;
    }

    // Rows must hold no NULL: sqlite3_column_text gives a null pointer for one, and a std::string
    // can't be built from that.
    std::vector<std::string> column(const std::string& sql) override {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::vector<std::string> out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

private:
    // The registered functions are given this object. The destructor closes the connection in its
    // body, before members are destroyed, so the host is still there when the connection goes.
    FixedHost host_;
    sqlite3* db_ = nullptr;
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A database of its own on the test cluster, with the built-ins created from
// the library built beside the test executable.
class ServerEngine : public Engine {
public:
    // Needs ZANTO_TEST_PG_STATE to name a folder whose "uri" file has the cluster's connection
    // string on its first line. The steps are ordered: the database must exist before conn_ can
    // open it, and the functions must exist before a case runs.
    ServerEngine() {
        const char* state = std::getenv("ZANTO_TEST_PG_STATE");
        if (!state) throw std::runtime_error("ZANTO_TEST_PG_STATE is not set");
        std::ifstream file(std::string(state) + "/uri");
        std::getline(file, uri_);
        // A session can't drop the database it is connected to, so the drop and create go through
        // "postgres".
        PGconn* admin = connect("postgres");
        // FORCE ends sessions still attached from an earlier run, which would otherwise make the
        // drop fail. Drop and create are sent separately because neither may run inside a
        // transaction block, and PQexec wraps several statements in one.
        run(admin, "DROP DATABASE IF EXISTS zanto_oracle_functions WITH (FORCE)");
        run(admin, "CREATE DATABASE zanto_oracle_functions");
        PQfinish(admin);
        conn_ = connect("zanto_oracle_functions");
        // Twice: creating them again over themselves must work.
        for (int i = 0; i < 2; ++i)
            run(conn_,
                db::postgres::server::createOracleFunctionsSql(db::postgres::server::oracleLibraryPath()));
        // The server's counterpart of FixedHost::now(). SET lasts for the session, so it must be
        // issued on conn_, the connection that later runs the cases.
        run(conn_, "SET zanto.sysdate = '" + db::oracle::numberToText(kClock) + "'");
        run(conn_, std::string("SET zanto.username = '") + kUser + "'");
    }
    // Only the connection is closed. The database stays on the cluster until the next run drops it
    // in the constructor.
    ~ServerEngine() override { PQfinish(conn_); }

    Answer answer(const std::string& selectList) override {
        Result r(PQexec(conn_, ("SELECT " + selectList).c_str()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            std::string message = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            // The SQLSTATE carries the same code as the message.
            const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            // An error counts as Oracle's only if SQLSTATE and message agree: a state that decodes
            // to 1722 needs a message starting "ORA-01722". A plain PostgreSQL error, or a state
            // and message that differ, gives a text no case expects, so the failure shows both.
            auto code = db::postgres::server::oracleErrorCode(state ? state : "");
            if (!code || message.substr(0, 9) != db::oracle::oraMessage(*code, "").substr(0, 9))
                return "not an Oracle error: " + std::string(state ? state : "") + " " + message;
            return message.substr(0, 9);
        }
        // This has to come before PQgetvalue, which returns an empty string for NULL and would
        // hide the difference.
        if (PQgetisnull(r.get(), 0, 0)) return "<null>";
        std::string value = PQgetvalue(r.get(), 0, 0);
        switch (PQftype(r.get(), 0)) {
        case 1700: // numeric: TO_CHAR leaves out the zero before the point
            // "0.3" becomes ".3" and "-0.05" becomes "-.05". A plain "0" has no point after it and
            // stays, and "10.5" doesn't start with "0.", so it is untouched.
            if (value.rfind("0.", 0) == 0) value.erase(0, 1);
            if (value.rfind("-0.", 0) == 0) value.erase(1, 1);
            return value;
        case 16: // boolean, where SQLite answers 1 or 0
            // In text format the server sends a boolean as "t" or "f".
            return value == "t" ? "1" : "0";
        default:
            return value;
        }
    }

    std::vector<std::string> column(const std::string& sql) override {
        Result r(PQexec(conn_, sql.c_str()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn_));
        std::vector<std::string> out;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out.emplace_back(PQgetvalue(r.get(), i, 0));
        return out;
    }

    PGconn* connection() { return conn_; }

private:
    // Opens the given database on the cluster that uri_ points to; the caller owns the connection
    // and must PQfinish it. The last argument, 1, makes libpq expand the first dbname as a
    // connection string. The second dbname is taken as a plain name and, coming later, replaces
    // the one in the URI. Swapping the two would break this.
    PGconn* connect(const char* database) {
        const char* keys[] = {"dbname", "dbname", nullptr};
        const char* values[] = {uri_.c_str(), database, nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 1);
        // Drops notices, such as the one DROP DATABASE IF EXISTS sends when there is nothing to
        // drop, which libpq would otherwise print to stderr.
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        if (PQstatus(c) != CONNECTION_OK) {
            // The message lives in the connection, so it is copied before PQfinish frees it.
            std::string message = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error(message);
        }
        return c;
    }
    // For commands that return no rows; a SELECT would end as PGRES_TUPLES_OK and throw. The
    // string may hold many statements, as the one from createOracleFunctionsSql does: PQexec stops
    // at the first that fails and returns its error, so checking the one result covers them all.
    static void run(PGconn* c, const std::string& sql) {
        Result r(PQexec(c, sql.c_str()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(c));
    }

    std::string uri_;
    PGconn* conn_ = nullptr;
};

// The select list may go on into a FROM clause, which is how the aggregates are tested. The
// expected text is in the form of Answer.
struct Case {
    const char* selectList; // after SELECT
    const char* expected;
};

// Dates are shown through ora_to_char_date, as SQLite keeps them as numbers.
#define DATE_OF(text) "ora_to_date('" text "', 'DD/MM/YYYY HH24:MI:SS')"
// Built by joining adjacent literals, so the argument must be a string literal or a macro that
// expands to one. The mask includes the time, so a function that loses the time of day fails its
// case.
#define SHOWN(date) "ora_to_char_date(" date ", 'DD/MM/YYYY HH24:MI:SS')"

// Each expression must parse in both SQL dialects. Some answers worked out: '+-' holds one
// operator per gap, so 1 + 0.1 - 0.3 is .8; 16 March less 15 March is 1/31 of a month,
// .032258064516129; 1234.5 doesn't fit precision 4 with scale 1, which leaves three digits before
// the point, hence ORA-01438; the remainder of 11 by 4 uses the nearest multiple, 11 - 12 = -1;
// AVG of 1, 2 and NULL divides by 2, not 3.
const Case kCases[] = {
    // NUMBER is decimal; results round half away from zero.
    {"ora_calc('+', 0.1, 0.2)", ".3"},
    {"ora_calc('+-', 1, 0.1, 0.3)", ".8"},
    {"ora_calc('/', 1, 3)", ".333333333333333"},
    {"ora_calc('*', 2.675, 100)", "267.5"},
    {"ora_calc('/', 10, 4)", "2.5"},
    {"ora_calc('-', '10', 2.5)", "7.5"},
    {"ora_calc('*', 123456789, 1000000000)", "123456789000000000"},
    {"ora_calc('+', NULL, 1)", "<null>"},
    {"ora_calc('/', 1, 0)", "ORA-01476"},
    {"ora_calc('+', 'abc', 1)", "ORA-01722"},
    {"ora_num(' 12.50 ')", "12.5"},
    {"ora_num('1,5')", "ORA-01722"},
    {"ora_round(2.5)", "3"},
    {"ora_round(-2.5)", "-3"},
    {"ora_round(1.005, 2)", "1.01"},
    {"ora_round(1234.5678, -2)", "1200"},
    {"ora_round(2.5, NULL)", "<null>"},
    {"ora_trunc(-2.7)", "-2"},
    {"ora_trunc(1.999, 2)", "1.99"},
    {"ora_number_cast(123.456, 5, 2)", "123.46"},
    {"ora_number_cast(1234.5, 4, 1)", "ORA-01438"},
    {"ora_mod(10, 3)", "1"},
    {"ora_mod(-7.5, 2)", "-1.5"},
    {"ora_mod(5, 0)", "5"},
    {"ora_power(2, 10)", "1024"},
    {"ora_power(-8, 0.5)", "ORA-01428"},
    {"ora_sqrt(2)", "1.4142135623731"},
    {"ora_sqrt(-1)", "ORA-01428"},
    {"ora_ceil(2.1)", "3"},
    {"ora_floor(-2.1)", "-3"},
    {"ora_sign(-0.5)", "-1"},
    // TO_NUMBER and TO_CHAR with masks and NLS.
    {"ora_to_number('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS='',.''')", "1234.56"},
    {"ora_to_number('1,234.5', '9,999.9')", "1234.5"},
    {"ora_to_number('12x')", "ORA-01722"},
    {"ora_to_number('1', '9', 'NLS_CURRENCY=R$')", "ORA-12702"},
    {"ora_to_number_default('abc', 0)", "0"},
    {"ora_to_char(1234.5, '9G999D99')", " 1,234.50"},
    {"ora_to_char(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS='',.''')", " 1.234,50"},
    {"ora_to_char(-1234.567, 'FM9999.9')", "-1234.6"},
    {"ora_to_char(12345, '999')", "####"},
    {"ora_to_char(0.5)", ".5"},
    // Dates with their time of day.
    {SHOWN(DATE_OF("15/03/2024 10:30:45")), "15/03/2024 10:30:45"},
    {"ora_to_char_date(ora_to_date('15/03/2024', 'DD/MM/YYYY'), 'FMDD \"de\" Month \"de\" YYYY')",
     "15 de Março de 2024"},
    {"ora_to_char_date(ora_to_date('15/03/2024'), 'DY DD MON YYYY', 'NLS_DATE_LANGUAGE=ENGLISH')",
     "FRI 15 MAR 2024"},
    {SHOWN("ora_to_date('March 15, 2024', 'Month DD, YYYY', 'NLS_DATE_LANGUAGE=AMERICAN')"),
     "15/03/2024 00:00:00"},
    {SHOWN("ora_add_months(" DATE_OF("31/01/2024 08:15:00") ", 1)"), "29/02/2024 08:15:00"},
    {SHOWN("ora_last_day(" DATE_OF("15/02/2023 23:59:59") ")"), "28/02/2023 23:59:59"},
    {SHOWN("ora_trunc_date(" DATE_OF("15/03/2024 10:30:45") ", 'MM')"), "01/03/2024 00:00:00"},
    {SHOWN("ora_trunc_date(" DATE_OF("15/03/2024 10:30:45") ")"), "15/03/2024 00:00:00"},
    {SHOWN("ora_round_date(" DATE_OF("01/07/2024 00:00:00") ", 'YYYY')"), "01/01/2025 00:00:00"},
    {SHOWN("ora_next_day(" DATE_OF("15/03/2024 10:30:00") ", 'SEGUNDA')"), "18/03/2024 10:30:00"},
    {"ora_months_between(ora_to_date('15/03/2024'), ora_to_date('15/01/2024'))", "2"},
    {"ora_months_between(ora_to_date('16/03/2024'), ora_to_date('15/03/2024'))", ".032258064516129"},
    {SHOWN("ora_to_date('15/03', 'DD/MM')"), "15/03/2024 00:00:00"},
    {"ora_to_char_date(ora_sysdate(), 'DD/MM/YYYY HH24:MI')", "15/03/2024 10:30"},
    {SHOWN("ora_to_date_default('31/02/2024', '01/01/2000')"), "01/01/2000 00:00:00"},
    {"ora_to_date('32/01/2024')", "ORA-01847"},
    {"ora_to_date('15/03/2024 10', 'DD/MM/YYYY')", "ORA-01830"},
    {"ora_to_date('15/13/2024')", "ORA-01843"},
    {"ora_to_date('15/03/2024', 'DD/MM/YYYY WW')", "ORA-01820"},
    {"ora_to_date(NULL)", "<null>"},
    // Text: '' is NULL, || ignores NULL, characters not bytes.
    {"ora_user()", "ZANTO_USER"},
    {"ora_concat('a', NULL, 'b')", "ab"},
    {"ora_concat('', NULL)", "<null>"},
    {"ora_concat('x', 1.5, -0.25)", "x1.5-.25"},
    {"ora_substr('ABCDEF', -3, 2)", "DE"},
    {"ora_substr('Ação', 2, 2)", "çã"},
    {"ora_substr('abc', 5)", "<null>"},
    {"ora_instr('banana', 'an', 1, 2)", "4"},
    {"ora_instr('banana', 'an', -1)", "4"},
    {"ora_instr('banana', 'an', 1, 0)", "ORA-01428"},
    {"ora_length('Ação')", "4"},
    {"ora_length('')", "<null>"},
    {"ora_trim('  x  ')", "x"},
    {"ora_trim('xxaxx', 'LEADING', 'x')", "axx"},
    {"ora_trim('a', 'BOTH', 'xy')", "ORA-30001"},
    {"ora_ltrim('xyxab', 'xy')", "ab"},
    {"ora_rtrim('ab  ')", "ab"},
    {"ora_lpad('7', 3, '0')", "007"},
    {"ora_rpad('abc', 2)", "ab"},
    {"ora_lpad('a', 0)", "<null>"},
    {"ora_replace('banana', 'an')", "ba"},
    {"ora_replace('abc', NULL, 'x')", "abc"},
    {"ora_translate('Ação', 'çã', 'ca')", "Acao"},
    {"ora_upper('ação')", "AÇÃO"},
    {"ora_lower('ÁRVORE')", "árvore"},
    {"ora_initcap('joão da silva')", "João Da Silva"},
    {"ora_chr(65)", "A"},
    {"ora_ascii('A')", "65"},
    {"ora_cast_text('abc', 5, 1)", "abc  "},
    {"ora_cast_text('abcdef', 3, 0)", "abc"},
    {"ora_char_column('abcdef', 3, '\"T\".\"C\"')", "ORA-12899"},
    // LIKE: case-sensitive, no escape character unless one is given.
    {"ora_like('A%', 'Abc')", "1"},
    {"ora_like('a%', 'Abc')", "0"},
    {"ora_like('a\\_c', 'a\\xc')", "1"},
    {"ora_like('10!%', '10%', '!')", "1"},
    {"ora_like('10!%', '105', '!')", "0"},
    {"ora_like('a!b', 'ab', '!')", "ORA-01424"},
    {"ora_like(NULL, 'a')", "<null>"},
    // Regular expressions, SOUNDEX, REMAINDER.
    {"ora_regexp_like('Ação 12', '^A.*[0-9]+$')", "1"},
    {"ora_regexp_like('abc', 'B', 'i')", "1"},
    {"ora_regexp_substr('a1b22c333', '[0-9]+', 1, 2)", "22"},
    {"ora_regexp_instr('a1b22c333', '[0-9]+', 1, 3)", "7"},
    {"ora_regexp_replace('a1b22', '[0-9]', '#')", "a#b##"},
    {"ora_regexp_count('banana', 'an')", "2"},
    {"ora_regexp_substr('abc', NULL)", "<null>"},
    {"ora_soundex('Robert')", "R163"},
    {"ora_remainder(11, 4)", "-1"},
    {"ora_remainder(1, 0)", "ORA-01476"},
    // SUM and AVG add exactly.
    {"ora_sum(x) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT NULL) t", ".3"},
    {"ora_sum(x) FROM (SELECT 1.5 AS x UNION ALL SELECT 2) t", "3.5"},
    {"ora_avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT NULL) t", "1.5"},
    {"ora_avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 2) t", "1.66666666666667"},
    {"ora_sum(x) FROM (SELECT NULL AS x) t", "<null>"},
    {"ora_sum(x) FROM (SELECT 'abc' AS x) t", "ORA-01722"},
};

// The engines are shared by every test of the suite, so the server database is rebuilt once, not
// per test. A test must therefore leave the sessions as it found them, above all the fixed clock
// and user.
class OracleFunctions : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sqlite_ = new SqliteEngine;
        server_ = new ServerEngine;
    }
    static void TearDownTestSuite() {
        delete sqlite_;
        delete server_;
    }
    static SqliteEngine* sqlite_;
    static ServerEngine* server_;
};
SqliteEngine* OracleFunctions::sqlite_ = nullptr;
ServerEngine* OracleFunctions::server_ = nullptr;

// EXPECT rather than ASSERT lets the loop go on after a wrong answer, so one run lists all
// differing cases, each traced to its expression and labelled with its engine.
TEST_F(OracleFunctions, BothEnginesGiveOracleAnswers) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.selectList);
        EXPECT_EQ(sqlite_->answer(c.selectList), c.expected) << "SQLite";
        EXPECT_EQ(server_->answer(c.selectList), c.expected) << "PostgreSQL";
    }
}

// Letters decide first, then accents, then case with capitals ahead: "Alvaro", "alvaro", "Álvaro",
// "álvaro". An accent counts only when the letters tie, so "Élio" comes before "elisa" because o
// precedes s.
TEST_F(OracleFunctions, BothEnginesSortTextAsWestEuropean) {
    const std::vector<std::string> expected = {"abacate", "ábaco", "Alvaro", "alvaro", "Álvaro",
                                               "álvaro",  "Ana",   "bruno",  "Élio",   "elisa",
                                               "Eva",     "Zé",    "zeca"};
    std::string rows;
    // The rows go in backwards, so an engine that merely kept the input order would fail.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        rows += std::string(rows.empty() ? "" : " UNION ALL ") + "SELECT '" + *it + "' AS x";
    // The same order is reached in two ways: SQLite compares through a collation, while the server
    // sorts by a key computed from each text.
    EXPECT_EQ(sqlite_->column("SELECT x FROM (" + rows + ") t ORDER BY x COLLATE ORA_NLS_SORT"), expected);
    EXPECT_EQ(server_->column("SELECT x FROM (" + rows + ") t ORDER BY ora_sort_key(x)"), expected);
}

// On the server the values have PostgreSQL's types: a timestamp is a DATE
// (TO_CHAR formats it as one), numeric keeps its exact digits.
TEST_F(OracleFunctions, TheServerReadsAndAnswersItsOwnTypes) {
    // Casting to text in the query bypasses the numeric branch of answer(), so these cases see the
    // server's own spelling: "0.3" here, ".3" in the shared table. In the int8 case the exact
    // total 9223372036854775808 is rounded to 15 digits, giving 9223372036854780000.
    const Case cases[] = {
        {"pg_typeof(ora_round(1.5))::text", "numeric"},
        {"pg_typeof(ora_to_date('15/03/2024'))::text", "timestamp without time zone"},
        {"pg_typeof(ora_substr('abc', 1))::text", "text"},
        {"pg_typeof(ora_like('a', 'a'))::text", "boolean"},
        {"ora_calc('+', 0.1, 0.2)::text", "0.3"},
        {"ora_to_date('15/03/2024 10:30:45', 'DD/MM/YYYY HH24:MI:SS')::text", "2024-03-15 10:30:45"},
        {"ora_to_char(TIMESTAMP '2024-03-15 10:30:45', 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 10:30:45"},
        {"ora_to_char(TIMESTAMP '2024-03-15 10:30:45')", "15/03/2024"},
        {"ora_add_months(DATE '2024-01-31', 1)::text", "2024-02-29 00:00:00"},
        {"ora_concat('n', 5::int4, 2.50::numeric, 'v'::varchar, 'c  '::char(3))", "n52.5vc  "},
        {"ora_round(123456789012.345::numeric, 2)::text", "123456789012.35"},
        {"ora_length(NULL::text)", "<null>"},
        {"ora_to_char_date(ora_sysdate(), 'HH24:MI')", "10:30"},
        // Past int64 the total keeps 15 digits, as on SQLite.
        {"ora_sum(x::int8) FROM (VALUES (9223372036854775807), (1)) v(x)", "9223372036854780000"},
        // PostgreSQL's text holds no NUL character.
        {"ora_chr(0)", "ORA-01428"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectList);
        EXPECT_EQ(server_->answer(c.selectList), c.expected);
    }
}

// The statements name the library given, quoted, and create each built-in
// once per number of arguments it takes.
TEST(OracleServerFunctions, StatementsNameTheLibraryAndEveryArity) {
    // The apostrophe in the path checks the quoting: it must come out doubled inside the SQL
    // literal. The schema is expected in double quotes, without which PostgreSQL would fold ZANTO
    // to lower case.
    std::string sql = db::postgres::server::createOracleFunctionsSql("/opt/it's/zanto_pg_oracle.so", "ZANTO");
    EXPECT_NE(sql.find("CREATE OR REPLACE FUNCTION \"ZANTO\".ora_substr(\"any\", \"any\") RETURNS text AS "
                       "'/opt/it''s/zanto_pg_oracle.so', 'zanto_oracle_builtin' LANGUAGE C IMMUTABLE"),
              std::string::npos);
    EXPECT_NE(sql.find("\"ZANTO\".ora_substr(\"any\", \"any\", \"any\")"), std::string::npos);
    // ora_trim takes one argument or three, so a form with two must not be created.
    EXPECT_EQ(sql.find("\"ZANTO\".ora_trim(\"any\", \"any\")"), std::string::npos);
    EXPECT_NE(sql.find("\"ZANTO\".ora_concat(VARIADIC \"any\")"), std::string::npos);
    EXPECT_NE(sql.find("\"ZANTO\".ora_sysdate() RETURNS timestamp(0) without time zone"), std::string::npos);
    EXPECT_NE(sql.find("CREATE OR REPLACE AGGREGATE \"ZANTO\".ora_avg(\"any\")"), std::string::npos);
}

TEST(OracleServerFunctions, TheLibraryIsBesideTheExecutableUnlessASettingNamesIt) {
    const char* before = std::getenv(db::postgres::server::kLibrarySetting);
    // Copied because the pointer from getenv may not survive the changes below; afterwards
    // `before` only tells whether the variable was set at all.
    std::string saved = before ? before : "";
    unsetenv(db::postgres::server::kLibrarySetting);
    char self[4096] = {};
    // readlink writes no terminator. The buffer is zeroed and one byte is held back, so the path
    // always ends in a NUL.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string dir(self);
    dir.erase(dir.rfind('/'));
    EXPECT_EQ(db::postgres::server::oracleLibraryPath(), dir + "/zanto_pg_oracle.so");
    setenv(db::postgres::server::kLibrarySetting, "/srv/pg/lib/zanto_pg_oracle.so", 1);
    EXPECT_EQ(db::postgres::server::oracleLibraryPath(), "/srv/pg/lib/zanto_pg_oracle.so");
    // The environment belongs to the whole process, and ServerEngine also asks for the library
    // path, so the earlier state is put back, including the difference between unset and empty.
    if (before)
        setenv(db::postgres::server::kLibrarySetting, saved.c_str(), 1);
    else
        unsetenv(db::postgres::server::kLibrarySetting);
}

// An SQLSTATE has five characters, so after "OR" only three are left for the code. 30001 doesn't
// fit in three decimal digits, which is why large codes are tried along with 1.
TEST(OracleServerFunctions, ErrorCodesRoundTripThroughTheSqlState) {
    for (int code : {1, 54, 1722, 1830, 12899, 30001}) {
        // Five characters and the terminating NUL.
        char state[6];
        db::postgres::server::oracleSqlState(code, state);
        EXPECT_EQ(std::string(state, 2), "OR");
        EXPECT_EQ(db::postgres::server::oracleErrorCode(state), code);
    }
    // A state of PostgreSQL's own, here a unique violation, must give no code, or answer() could
    // take an ordinary server error for an Oracle one.
    EXPECT_EQ(db::postgres::server::oracleErrorCode("23505"), std::nullopt);
}

} // namespace
