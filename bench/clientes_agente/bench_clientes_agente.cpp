// The "Clientes por Agente de Vendas" report on the demo database at scale
// 1000 (100,000 clients), run through its window as a person runs it:
// - PDF against the report query stepped alone (goal <= 3);
// - workbook (exportar_excel2) against the query stepped into libxlsxwriter
//   (goal <= 1.5);
// - the first page in the preview's viewer, from the click (goal <= 0.2 s),
//   in region mode and, for information, in team mode, and two of its stages: the last-purchase cache load,
//   and the report query from open to its first row;
// - the peak memory of a PDF run at scales 100 and 1000, each in a process
//   of its own (goal: flat, within 1.2).
// ZANTO_BENCH_SCALE changes the scale of the timed runs.
#include "common/PeakMemory.h"
#include "common/Run.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "report/Viewer.h"
#include "reports/U_RClienteRepresentante.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

// A demo database folder at a scale, made once per process.
QString demoFolder(int scale) {
    static QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo-%1").arg(scale));
    if (!QFile::exists(folder)) {
        auto s = db::Session::openFolder(folder, true);
        hostdb::createHostSchema(*s);
        hostdb::installHostObjects(*s);
        hostdb::generateDemoData(*s, 1, scale);
        s->commit();
    }
    return folder;
}

// The host's session bound as "Data_Base", as DBSync leaves it: user ZANTO,
// company 1 (region mode).
struct Bound {
    explicit Bound(const QString& folder)
        : session(db::Session::openFolder(folder)) {
        hostdb::installHostObjects(*session);
        session->setUser(QStringLiteral("ZANTO"));
        session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(1); END;"));
        database.attach(session->handle());
    }
    std::unique_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};
};

int scale() {
    const int s = qEnvironmentVariableIntValue("ZANTO_BENCH_SCALE");
    return s > 0 ? s : 1000;
}

Bound& bound() {
    static Bound b(demoFolder(scale()));
    return b;
}

// The window, shown as far as its data goes.
std::unique_ptr<TF_RClienteRepresentante> janela() {
    auto w = std::make_unique<TF_RClienteRepresentante>();
    w->FormShow();
    return w;
}

// The report query of the window's run, parameters bound, opened after the
// cache block (or over the cache as it is).
void abreConsulta(db::Query& q, bool carregaCache = true) {
    MontaSqlRelatorioAgente(q, SqlRClienteRepresentante::RelatorioRegiao(), ModoAgrupamento::Regiao, 0);
    VinculaGrupoRelatorioAgente(q, ModoAgrupamento::Regiao, QStringLiteral("0"));
    VinculaFiltrosRelatorioAgente(q, {});
    if (carregaCache) AtualizarCacheUltimaCompra();
    q.open();
}

void BareQuery(benchmark::State& state) {
    bound();
    long rows = 0;
    for (auto _ : state) {
        db::Query q;
        abreConsulta(q);
        for (; !q.eof(); q.next())
            ++rows;
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

void ReportPdf(benchmark::State& state) {
    bound();
    QTemporaryDir dir;
    auto w = janela();
    for (auto _ : state) {
        if (!w->PreparaRelatorio()) state.SkipWithError("no data");
        report::Report& r = w->Relatorio.ppReportAgente;
        r.deviceType = QStringLiteral("PDFFile");
        r.textFileName = dir.filePath(QStringLiteral("clientes.pdf"));
        r.showPrintDialog = false;
        r.print();
    }
    state.counters["KiB"] = double(QFile(dir.filePath(QStringLiteral("clientes.pdf"))).size()) / 1024;
}

void QueryPlusLibxlsxwriter(benchmark::State& state) {
    bound();
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("direto.xlsx")).toStdString();
    for (auto _ : state) {
        db::Query q;
        abreConsulta(q);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
        workbook_add_worksheet(book, "Sheet2");
        const int campos = q.fieldCount();
        for (int c = 0; c < campos; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), q.field(c).fieldName().toUtf8().constData(),
                                   nullptr);
        for (lxw_row_t row = 1; !q.eof(); q.next(), ++row) {
            for (int c = 0; c < campos; ++c) {
                const db::Value v = q.field(c).value();
                if (v.isNull()) continue;
                if (v.type() == db::FieldType::Integer || v.type() == db::FieldType::Float)
                    worksheet_write_number(sheet, row, lxw_col_t(c), v.asFloat(), nullptr);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(c), v.asString().toUtf8().constData(),
                                           nullptr);
            }
        }
        workbook_close(book);
    }
}

void ReportWorkbook(benchmark::State& state) {
    bound();
    QTemporaryDir dir;
    ui::ScriptedServices script; // "Deseja visualizar a planilha?" answered with No
    auto w = janela();
    for (auto _ : state) {
        if (!w->PreparaRelatorio()) state.SkipWithError("no data");
        script.answers.enqueue(ui::No);
        w->exportar_excel2(w->Q_RelatorioAgente, dir.filePath(QStringLiteral("clientes.xlsx")));
    }
    if (script.messages.isEmpty() ||
        script.messages.last().caption != QStringLiteral(".:: Processo Concluído ::."))
        state.SkipWithError("the export failed");
}

// The stages of the first page: the cache block alone, then the query opened
// to its first row over a primed cache.
void CacheLoad(benchmark::State& state) {
    bound();
    for (auto _ : state)
        AtualizarCacheUltimaCompra();
}

void QueryFirstRow(benchmark::State& state) {
    bound();
    AtualizarCacheUltimaCompra();
    for (auto _ : state) {
        db::Query q;
        abreConsulta(q, false);
        if (q.eof()) state.SkipWithError("no data");
    }
}

// From the click to the first page drawn: statement, cache, query, layout.
void firstPages(benchmark::State& state) {
    auto w = janela();
    report::Viewer viewer;
    viewer.resize(1200, 800);
    for (auto _ : state) {
        if (!w->PreparaRelatorio()) state.SkipWithError("no data");
        viewer.setReport(&w->Relatorio.ppReportAgente);
        viewer.printToDevices();
        viewer.grab();
    }
}

void PreviewFirstPage(benchmark::State& state) {
    bound();
    firstPages(state);
}

// The same in team mode: company 2 groups by sales team.
void PreviewFirstPageTeams(benchmark::State& state) {
    Bound& b = bound();
    b.session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(2); END;"));
    firstPages(state);
    b.session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(1); END;"));
}

BENCHMARK(BareQuery)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(QueryPlusLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ReportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PreviewFirstPageTeams)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CacheLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(QueryFirstRow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// In a process of its own: the peak resident memory of a PDF run, and its
// growth over the resident memory before it, in KiB.
int memoryRun(const QString& folder) {
    Bound b(folder);
    QTemporaryDir dir;
    auto w = janela();
    report::Report& r = w->Relatorio.ppReportAgente;
    r.deviceType = QStringLiteral("PDFFile");
    r.showPrintDialog = false;
    r.textFileName = dir.filePath(QStringLiteral("aquecimento.pdf"));
    w->PreparaRelatorio();
    r.print(); // fonts and caches loaded
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5"); // resets the peak
    clear.close();
    const long before = zbench::statusKb("VmRSS:");
    r.textFileName = dir.filePath(QStringLiteral("clientes.pdf"));
    w->PreparaRelatorio();
    r.print();
    const long peak = zbench::statusKb("VmHWM:");
    std::printf("%ld %ld\n", peak, peak - before);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    zbench::offscreenUnlessChosen();
    if (qEnvironmentVariableIsEmpty("ZANTO_ROLE_PASSWORD")) qputenv("ZANTO_ROLE_PASSWORD", "bench-role");
    QApplication app(argc, argv);
    if (const auto folder = zbench::memoryRunArgument(argc, argv)) return memoryRun(*folder);
    const char* self = argv[0];
    return zbench::runAndPrintRatios(argc, argv, [self](const zbench::BestTimes& times) {
        times.printRatio("pdf ratio", "ReportPdf", "BareQuery",
                         "clients-per-agent report to PDF / its query stepped alone; goal <= 3");
        times.printRatio("workbook ratio", "ReportWorkbook", "QueryPlusLibxlsxwriter",
                         "report to workbook / its query into libxlsxwriter; goal <= 1.5");
        if (const double t = times.time("PreviewFirstPage"); t > 0)
            std::printf("first page in the preview %.3f s of CPU (goal <= 0.2 s)\n", t / 1000.0);
        if (const double t = times.time("PreviewFirstPageTeams"); t > 0)
            std::printf("first page in the preview, team mode, %.3f s of CPU\n", t / 1000.0);
        // The whole process at its peak, and what the run added to the
        // process as it stood loaded (a few hundred KiB either way is noise).
        const std::vector<long> small = zbench::numbersOfChild(self, demoFolder(100));
        const std::vector<long> large = zbench::numbersOfChild(self, demoFolder(1000));
        if (small.size() < 2 || large.size() < 2) {
            std::printf("peak memory: a memory child printed no figures\n");
            return;
        }
        std::printf("peak memory of a PDF run: %ld KiB at scale 100, %ld KiB at scale 1000 "
                    "(%ld and %ld KiB above the loaded process)\n",
                    small[0], large[0], small[1], large[1]);
        std::printf("memory ratio %.3f (peak at scale 1000 / at scale 100; goal <= 1.2)\n",
                    double(large[0]) / double(small[0]));
    });
}
