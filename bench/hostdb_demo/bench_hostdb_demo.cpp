// Demo-data generation time (scale 1000 is 100,000 clients), and the insert
// path it uses (db::BulkWriter: one prepared statement rebound per row)
// against its nearest limit, the same rows inserted with bare sqlite3 calls,
// and against db::Query, which binds Oracle SQL by parameter name. Prints
// "ratio <db::BulkWriter/direct>" and the generation time of 100,000 clients.
#include "common/Run.h"
#include "db/BulkWriter.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "sqlite/Connection.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Sets the role password in the environment first, replacing any value already there, and then
// builds the schema and the host objects in memory. Each call returns a separate database, so no
// pass sees rows inserted by an earlier one.
std::unique_ptr<db::Session> emptyHostDatabase() {
    qputenv("ZANTO_ROLE_PASSWORD", "bench-role-secret");
    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    hostdb::installHostObjects(*s);
    return s;
}

// Times the generation and its commit alone. Building the empty database happens with the clock
// paused, at each pass, because the data must go into empty tables.
void BM_GenerateDemoData(benchmark::State& state) {
    const int scale = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = emptyHostDatabase();
        state.ResumeTiming();
        const hostdb::DemoWorld world = hostdb::generateDemoData(*session, 1, scale);
        session->commit();
        benchmark::DoNotOptimize(world.clients.size());
        state.PauseTiming();
        // Released by hand while the clock is stopped; left to the end of the loop body, freeing
        // the whole database would count as generation time.
        session.reset();
        state.ResumeTiming();
    }
    state.counters["clients"] = double(scale * hostdb::demoClientsPerScale);
}
// The argument becomes part of the name, and main looks up "BM_GenerateDemoData/1000". Without
// that scale here, its line about 100,000 clients is not printed.
BENCHMARK(BM_GenerateDemoData)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shared by the three insert benchmarks so that their times compare directly. The label in main
// spells out 20000 and has to follow a change here.
constexpr int salesRows = 20000;

void BM_InsertSalesRowWriter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = emptyHostDatabase();
        state.ResumeTiming();
        // Created with the clock running, so the writer's setup is part of the figure, as
        // preparing the statement is in the direct version. The values of each row follow the
        // order of this column list.
        db::BulkWriter w(*session, QStringLiteral("ZANTO_VEN.HISTORICO_VENDA_CLIENTE"),
                         {"SEQUENCIAL_VENDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "DATA_VENDA", "ESPECIE",
                          "NUMERO_DOCUMENTO", "VALOR_TOTAL", "CANCELADA"});
        for (int i = 1; i <= salesRows; ++i)
            w.insert({db::Value::integer(i), db::Value::integer(1), db::Value::integer(i % 977),
                      db::Value::dateTime(46000 + i % 700), db::Value::text(QStringLiteral("NF")),
                      db::Value::integer(i), db::Value::fromDouble(i * 1.25), db::Value::integer(0)});
        session->commit();
    }
    // Lets the library show rows per second: three passes count as 60,000 items.
    state.SetItemsProcessed(state.iterations() * salesRows);
}
BENCHMARK(BM_InsertSalesRowWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertSalesQuery(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = emptyHostDatabase();
        db::Database database(QStringLiteral("BENCH_HOSTDB"));
        database.attach(session->handle());
        state.ResumeTiming();
        db::Query q(database);
        // The text is set once, and the loop then only changes parameters and executes, so the
        // cost per row is eight lookups by name plus one execution.
        q.sql().setText(
            QStringLiteral("INSERT INTO ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, "
                           "CODIGO_CLIENTE, DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL, CANCELADA) "
                           "VALUES (:s, :e, :c, :d, :esp, :n, :v, :x)"));
        for (int i = 1; i <= salesRows; ++i) {
            q.paramByName(QStringLiteral("s")).setAsInteger(i);
            q.paramByName(QStringLiteral("e")).setAsInteger(1);
            q.paramByName(QStringLiteral("c")).setAsInteger(i % 977);
            // The dates cycle through the day numbers 46000 to 46699, as in the other two insert
            // loops; all three must write the same rows for the ratios to mean anything.
            q.paramByName(QStringLiteral("d")).setAsDateTime(46000 + i % 700);
            q.paramByName(QStringLiteral("esp")).setAsString(QStringLiteral("NF"));
            q.paramByName(QStringLiteral("n")).setAsInteger(i);
            q.paramByName(QStringLiteral("v")).setAsFloat(i * 1.25);
            q.paramByName(QStringLiteral("x")).setAsInteger(0);
            q.execSQL();
        }
        session->commit();
    }
    state.SetItemsProcessed(state.iterations() * salesRows);
}
BENCHMARK(BM_InsertSalesQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertSalesDirectSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = emptyHostDatabase();
        state.ResumeTiming();
        sqlite3* connection = db::sqlite::connectionOf(*session);
        // Puts all the rows in one transaction. Without it SQLite would commit after each insert,
        // and the limit would measure commits instead of inserts.
        sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            connection,
            "INSERT INTO ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, "
            "DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL, CANCELADA) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)",
            -1, &st, nullptr);
        for (int i = 1; i <= salesRows; ++i) {
            // A statement that has been stepped must be reset before SQLite accepts new bindings.
            // On the first row the reset has no effect.
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_int64(st, 2, 1);
            sqlite3_bind_int64(st, 3, i % 977);
            sqlite3_bind_double(st, 4, 46000 + i % 700);
            // The length is 2 bytes, without the terminator, and SQLITE_TRANSIENT makes SQLite
            // take its own copy of the text.
            sqlite3_bind_text(st, 5, "NF", 2, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 6, i);
            sqlite3_bind_double(st, 7, i * 1.25);
            sqlite3_bind_int64(st, 8, 0);
            sqlite3_step(st);
        }
        // Finalized ahead of the commit, so the statement is no longer in use when the transaction
        // ends.
        sqlite3_finalize(st);
        session->commit();
    }
    state.SetItemsProcessed(state.iterations() * salesRows);
}
BENCHMARK(BM_InsertSalesDirectSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's best CPU time per iteration (the least disturbed by
// other work on a shared machine) so main can print the ratios.

} // namespace

int main(int argc, char** argv) {
    // Both ratios divide by the same direct insert time, so they can be compared with each other
    // as well. The generation time is in milliseconds, the unit of its benchmark: 4500 prints as
    // 4.50 s.
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio("ratio", "BM_InsertSalesRowWriter", "BM_InsertSalesDirectSqlite",
                         "20000 sales rows: db::BulkWriter / bare sqlite3 insert");
        times.printRatio("query ratio", "BM_InsertSalesQuery", "BM_InsertSalesDirectSqlite",
                         "the same rows through db::Query / bare sqlite3 insert; goal <= 1.5");
        if (const double t = times.time("BM_GenerateDemoData/1000"); t > 0)
            std::printf("100000 clients generated in %.2f s of CPU\n", t / 1000.0);
    });
}
