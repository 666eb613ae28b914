// The report engine on the clients-per-agent report's shape:
// - its PDF of 100,000 rows against stepping the report's query alone
//   (goal <= 3);
// - the viewer's first page at 1,000 and 100,000 rows (goal < 0.2 s and flat);
// - the peak memory of a PDF run at 10,000 and 100,000 rows, each measured
//   in a process of its own (goal: flat, within 1.2).
#include "AgentReport.h"
#include "common/PeakMemory.h"
#include "common/Run.h"
#include "report/Devices.h"
#include "report/Viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// one database at a time, released before the application goes
std::unique_ptr<agentreport::Data> d;
int loaded = -1;

agentreport::Data& data(int rows) {
    if (loaded != rows) {
        d.reset();
        d = std::make_unique<agentreport::Data>(rows);
        loaded = rows;
    }
    return *d;
}

void BareQuery(benchmark::State& state, int rows) {
    data(rows);
    db::Query q;
    q.sql().setText(QString::fromLatin1(agentreport::kStatement));
    int stepped = 0;
    for (auto _ : state) {
        q.close();
        q.open();
        for (; !q.eof(); q.next())
            ++stepped;
    }
    benchmark::DoNotOptimize(stepped);
}

void ReportPdf(benchmark::State& state, int rows) {
    data(rows);
    QTemporaryDir dir;
    db::Query q;
    q.sql().setText(QString::fromLatin1(agentreport::kStatement));
    report::Report r;
    agentreport::build(r, q);
    for (auto _ : state) {
        q.close();
        report::writePdf(r, dir.filePath("agentes.pdf"));
    }
    state.counters["KiB"] = double(QFile(dir.filePath("agentes.pdf")).size()) / 1024;
}

void ViewerFirstPage(benchmark::State& state, int rows) {
    data(rows);
    db::Query q;
    q.sql().setText(QString::fromLatin1(agentreport::kStreamedStatement));
    report::Report r;
    agentreport::build(r, q);
    report::Viewer viewer;
    viewer.resize(1200, 800);
    for (auto _ : state) {
        q.close();
        viewer.setReport(&r);
        viewer.printToDevices();
        viewer.grab(); // the page drawn on the screen
    }
}

BENCHMARK_CAPTURE(BareQuery, 100000, 100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(ReportPdf, 100000, 100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(ViewerFirstPage, 1000, 1000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK_CAPTURE(ViewerFirstPage, 100000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

// In a process of its own, on a database on disk: the process's peak resident
// memory in KiB (Qt, fonts, SQLite's page cache and the report run). The rows
// stream from the database in report order.
int memoryRun(int rows) {
    QTemporaryDir dir;
    d = std::make_unique<agentreport::Data>(rows, dir.filePath("banco"));
    loaded = rows;
    db::Query q;
    q.sql().setText(QString::fromLatin1(agentreport::kStreamedStatement));
    report::Report r;
    agentreport::build(r, q);
    report::writePdf(r, dir.filePath("agentes.pdf"));
    zbench::printPeak();
    // ZANTO_KEEP_PDF=<folder> keeps the report for a look at its pages
    if (const QString keep = qEnvironmentVariable("ZANTO_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(dir.filePath("agentes.pdf"), QDir(keep).filePath("agentes.pdf"));
    q.close();
    d.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    zbench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    if (const auto rows = zbench::memoryRunArgument(argc, argv)) return memoryRun(rows->toInt());
    const int status = zbench::runAndPrintRatios(argc, argv, [&](const zbench::BestTimes& times) {
        times.printRatio("pdf ratio", "ReportPdf/100000", "BareQuery/100000",
                         "100000-row grouped report to PDF / stepping its query alone; goal <= 3");
        times.printRatio("first page ratio", "ViewerFirstPage/100000", "ViewerFirstPage/1000",
                         "viewer's first page at 100000 rows / at 1000 rows; goal: flat, each < 0.2 s");
        const long small = zbench::peakOfChild(argv[0], QStringLiteral("10000"));
        const long large = zbench::peakOfChild(argv[0], QStringLiteral("100000"));
        std::printf("peak memory of a PDF run (whole process, database on disk): %ld KiB at 10000 rows, %ld "
                    "KiB at 100000 rows\n",
                    small, large);
        if (small > 0)
            std::printf("memory ratio %.3f (100000 / 10000 rows; goal <= 1.2)\n", double(large) / small);
    });
    d.reset();
    return status;
}
