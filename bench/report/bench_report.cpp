// The report engine on the clients-per-agent report's shape:
// - its PDF of 100,000 rows against stepping the report's query alone
//   (goal <= 3);
// - the viewer's first page at 1,000 and 100,000 rows (goal < 0.2 s and flat);
// - the peak memory of a PDF run at 10,000 and 100,000 rows, each measured
//   in a process of its own (goal: flat, within 1.2).
#include "AgentReport.h"
#include "common/BestTimes.h"
#include "report/Devices.h"
#include "report/Viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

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

long statusKb(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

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
    std::printf("%ld\n", statusKb("VmHWM:"));
    // ZANTO_KEEP_PDF=<folder> keeps the report for a look at its pages
    if (const QString keep = qEnvironmentVariable("ZANTO_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(dir.filePath("agentes.pdf"), QDir(keep).filePath("agentes.pdf"));
    q.close();
    d.reset();
    return 0;
}

long peakOf(const char* self, int rows) {
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--memory=%1").arg(rows)});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::strncmp(argv[1], "--memory=", 9) == 0) return memoryRun(std::atoi(argv[1] + 9));
    benchmark::Initialize(&argc, argv);
    zbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("pdf ratio", "ReportPdf/100000", "BareQuery/100000",
                        "100000-row grouped report to PDF / stepping its query alone; goal <= 3");
    reporter.printRatio("first page ratio", "ViewerFirstPage/100000", "ViewerFirstPage/1000",
                        "viewer's first page at 100000 rows / at 1000 rows; goal: flat, each < 0.2 s");
    const long small = peakOf(argv[0], 10000);
    const long large = peakOf(argv[0], 100000);
    std::printf("peak memory of a PDF run (whole process, database on disk): %ld KiB at 10000 rows, %ld KiB "
                "at 100000 rows\n",
                small, large);
    if (small > 0)
        std::printf("memory ratio %.3f (100000 / 10000 rows; goal <= 1.2)\n", double(large) / small);
    d.reset();
    benchmark::Shutdown();
    return 0;
}
