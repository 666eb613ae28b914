// Paths through db::Query against the same translated SQL stepped directly on
// the session's SQLite connection: a grouped join over 100,000 rows, a full
// scan of them, and a one-row lookup. Prints each ratio layer/direct on a line
// with its goal.
#include "common/Run.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "sqlite/Connection.h"
#include "sqlite/SessionImpl.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Both readers of this statement take its columns by position: 0 is the region text, 1 the count,
// 2 the sum and 3 the latest date, so a change of the select list has to be made in both loops
// too. With the fixture's rows and a minimum of 10, the filter keeps orders whose n % 1000 is
// above 40, which is 95,900 of 100,000, and they fold into 50 regions. SQLite does nearly all the
// work here and just 50 rows cross the cursor.
const char* const groupedJoin =
    "SELECT C.REGIAO, COUNT(*) PEDIDOS, SUM(P.VALOR) TOTAL, MAX(P.EMISSAO) ULTIMA\n"
    "  FROM ZANTO_VEN.PEDIDO P, ZANTO_FIN.CLIENTE C\n"
    " WHERE P.CLIENTE = C.CODIGO\n"
    "   AND P.VALOR > :minimo\n"
    " GROUP BY C.REGIAO\n"
    " ORDER BY C.REGIAO";

// Every row through the cursor: what a grid over a long result costs.
const char* const fullScan = "SELECT P.NUMERO, P.CLIENTE, P.EMISSAO, P.VALOR FROM ZANTO_VEN.PEDIDO P";

struct Fixture {
    // The tables are created through the session, in Oracle DDL, before anything is translated,
    // because the translations below have to find these tables. The generated orders are spread
    // evenly: 7919 shares no factor with 2000, so 1 + (n * 7919) % 2000 gives each of the 2000
    // clients exactly 50 orders.
    Fixture() {
        session = db::Session::openMemory();
        session->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY,"
                                        " NOME VARCHAR2(60), REGIAO VARCHAR2(20))"));
        session->execute(QStringLiteral("CREATE TABLE ZANTO_VEN.PEDIDO (NUMERO NUMBER(10) PRIMARY KEY,"
                                        " CLIENTE NUMBER(10), EMISSAO DATE, VALOR NUMBER(12,2))"));
        // Ends any transaction the session has open, since SQLite refuses the raw BEGIN that
        // follows inside another one.
        session->commit();
        // Bulk rows straight into SQLite: the load is not what is measured.
        sqlite3_exec(db::sqlite::connectionOf(*session),
                     "BEGIN;"
                     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000)"
                     " INSERT INTO ZANTO_FIN.CLIENTE SELECT n, 'Cliente ' || n, 'R' || (n % 50) FROM c;"
                     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000)"
                     " INSERT INTO ZANTO_VEN.PEDIDO SELECT n, 1 + (n * 7919) % 2000, 45000 + n % 365,"
                     " (n % 1000) / 4.0 FROM c;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
        database = std::make_unique<db::Database>();
        database->attach(session->handle());
        // Translated once here, so the direct benchmarks time SQLite alone and carry no
        // translation cost in their loops.
        translation = db::detail::SessionAccess::impl(*session).translate(QString::fromLatin1(groupedJoin));
        scanTranslation = db::detail::SessionAccess::impl(*session).translate(QString::fromLatin1(fullScan));
    }
    // Declared before the database on purpose: members are destroyed in reverse order, so the
    // database attached to this session's handle goes first.
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::shared_ptr<const db::oracle::Translation> translation;
    std::shared_ptr<const db::oracle::Translation> scanTranslation;
};

// Built on the first call and shared by all the benchmarks. Each of them calls it before its
// timing loop, which keeps the bulk load out of the measured time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The text and the parameter are set once, and each pass closes and reopens the same query, so
// what is timed is a rerun and not the building of a query object. The running total and
// DoNotOptimize keep the compiler from dropping the reads.
void ThroughLayer(benchmark::State& state) {
    fixture();
    db::Query q;
    q.sql().setText(QString::fromLatin1(groupedJoin));
    // Has to equal the value bound in DirectSqlite, or the two sides would aggregate different
    // rows.
    q.paramByName(QStringLiteral("minimo")).setAsFloat(10);
    double total = 0;
    for (auto _ : state) {
        q.close();
        q.open();
        for (; !q.eof(); q.next()) {
            total += q.field(1).asFloat() + q.field(2).asFloat() + q.field(3).asDateTime();
            benchmark::DoNotOptimize(q.field(0).asString());
        }
    }
    benchmark::DoNotOptimize(total);
}

// The lower limit for ThroughLayer: it prepares, binds, steps and finalizes in each pass and reads
// the same four columns.
void DirectSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* db = db::sqlite::connectionOf(*f.session);
    double total = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // A translation holds a list of statements; the query to step is taken from its end.
        sqlite3_prepare_v2(db, f.translation->statements.back().c_str(), -1, &stmt, nullptr);
        sqlite3_bind_double(stmt, 1, 10);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            total += sqlite3_column_double(stmt, 1) + sqlite3_column_double(stmt, 2) +
                     sqlite3_column_double(stmt, 3);
            // The text pointer is valid only until the next step or finalize, so it is consumed at
            // once.
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(total);
}

void ScanThroughLayer(benchmark::State& state) {
    fixture();
    db::Query q;
    q.sql().setText(QString::fromLatin1(fullScan));
    double total = 0;
    for (auto _ : state) {
        q.close();
        q.open();
        // Here all 100,000 rows pass through the cursor, so the cost per row and per field
        // dominates, unlike in the grouped join.
        for (; !q.eof(); q.next())
            total += double(q.field(0).asInteger() + q.field(1).asInteger()) + q.field(2).asDateTime() +
                     q.field(3).asFloat();
    }
    benchmark::DoNotOptimize(total);
}

// Reads every column as a caller of the layer gets it: the two integers, the
// date's day count and the float.
void ScanDirectSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    double total = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db::sqlite::connectionOf(*f.session), f.scanTranslation->statements.back().c_str(),
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            total += double(sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1)) +
                     sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(total);
}

// One small query opened again and again, as lookups per report row do.
const char* const lookup = "SELECT NOME, REGIAO FROM ZANTO_FIN.CLIENTE WHERE CODIGO = :codigo";

void LookupThroughLayer(benchmark::State& state) {
    fixture();
    db::Query q;
    q.sql().setText(QString::fromLatin1(lookup));
    std::int64_t codigo = 0;
    for (auto _ : state) {
        q.close();
        // The postfix increment walks the codes 1, 2, ... 2000 and then starts again at 1: a
        // counter of 1999 gives 2000, and 2000 gives 1. These are exactly the client codes loaded,
        // so the field can be read below without testing for the end.
        q.paramByName(QStringLiteral("codigo")).setAsInteger(1 + codigo++ % 2000);
        q.open();
        benchmark::DoNotOptimize(q.field(0).asString());
    }
}

void LookupDirectSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    // Copies the text out of the translation, so the string stays valid after the returned pointer
    // is gone. Translating ahead of the loop leaves it out of the time.
    const std::string sql =
        db::detail::SessionAccess::impl(*f.session).translate(QString::fromLatin1(lookup))->statements.back();
    std::int64_t codigo = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db::sqlite::connectionOf(*f.session), sql.c_str(), -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, 1 + codigo++ % 2000);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        sqlite3_finalize(stmt);
    }
}

// A ratio divides two times in the units of their benchmarks, so both members of a pair need the
// same Unit. Of the five repetitions, the best one is used.
BENCHMARK(ThroughLayer)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(DirectSqlite)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(ScanThroughLayer)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(ScanDirectSqlite)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(LookupThroughLayer)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(LookupDirectSqlite)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // The names are looked up as the registered function names. After a rename that is not
    // repeated here, the ratio line is silently left out.
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio("ratio", "ThroughLayer", "DirectSqlite",
                         "grouped join over 100000 rows: db::Query / direct sqlite3; goal <= 1.3");
        times.printRatio("scan ratio", "ScanThroughLayer", "ScanDirectSqlite",
                         "100000 rows read through the cursor / direct sqlite3; goal <= 1.5");
        times.printRatio("lookup ratio", "LookupThroughLayer", "LookupDirectSqlite",
                         "one-row query reopened with a new parameter / direct sqlite3");
    });
}
