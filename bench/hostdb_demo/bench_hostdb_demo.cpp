// Demo-data generation time (scale 1000 is 100,000 clients), and the insert
// path it uses (one prepared statement rebound per row) against the same rows
// inserted through db::Query, which translates and binds Oracle SQL.
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "hostdb/RowWriter.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<db::Session> emptyHostDatabase() {
    qputenv("ZANTO_ROLE_PASSWORD", "bench-role-secret");
    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    hostdb::installHostObjects(*s);
    return s;
}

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
        session.reset();
        state.ResumeTiming();
    }
    state.counters["clients"] = double(scale * hostdb::demoClientsPerScale);
}
BENCHMARK(BM_GenerateDemoData)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int salesRows = 20000;

void BM_InsertSalesRowWriter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = emptyHostDatabase();
        state.ResumeTiming();
        hostdb::RowWriter w(*session, QStringLiteral("ZANTO_VEN.HISTORICO_VENDA_CLIENTE"),
                            {"SEQUENCIAL_VENDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "DATA_VENDA", "ESPECIE",
                             "NUMERO_DOCUMENTO", "VALOR_TOTAL", "CANCELADA"});
        for (int i = 1; i <= salesRows; ++i)
            w.insert({db::Value::integer(i), db::Value::integer(1), db::Value::integer(i % 977),
                      db::Value::dateTime(46000 + i % 700), db::Value::text(QStringLiteral("NF")),
                      db::Value::integer(i), db::Value::fromDouble(i * 1.25), db::Value::integer(0)});
        session->commit();
    }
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
        q.sql().setText(
            QStringLiteral("INSERT INTO ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, "
                           "CODIGO_CLIENTE, DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL, CANCELADA) "
                           "VALUES (:s, :e, :c, :d, :esp, :n, :v, :x)"));
        for (int i = 1; i <= salesRows; ++i) {
            q.paramByName(QStringLiteral("s")).setAsInteger(i);
            q.paramByName(QStringLiteral("e")).setAsInteger(1);
            q.paramByName(QStringLiteral("c")).setAsInteger(i % 977);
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

} // namespace

BENCHMARK_MAIN();
