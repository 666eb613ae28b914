// A generation-5 search over 1,000,000 clients: the time until the grid holds
// its first screen of rows (statement opened, rows fetched for the view, every
// shown cell read), against stepping the same statement's first 50 rows
// directly on sqlite3. Prints the ratio (goal <= 2) and the process's peak
// memory above its size with the data loaded (goal < 50 MB).
#include "common/PeakMemory.h"
#include "common/Run.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "sqlite/Connection.h"
#include "sqlite/SessionImpl.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int screenRows = 50;

// The statement as the generation-5 dialog leaves it after a "Contendo" search.
const QStringList searchStatement = {
    QStringLiteral("SELECT * FROM ("),
    QStringLiteral("SELECT C.ROWID, C.CODIGO, C.NOME, C.CIDADE FROM ZANTO_FIN.CLIENTE C"),
    QStringLiteral(")"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("WHERE Upper(\"NOME\") LIKE :1"),
    QStringLiteral("/* Clausula ORDER BY */"),
};
const QString pattern = QStringLiteral("%CLIENTE 1%");

struct Fixture {
    Fixture() {
        session = db::Session::openMemory();
        session->execute(QStringLiteral("CREATE TABLE ZANTO_FIN.CLIENTE (CODIGO NUMBER(10) PRIMARY KEY,"
                                        " NOME VARCHAR2(60), CIDADE VARCHAR2(40))"));
        session->commit();
        sqlite3_exec(
            db::sqlite::connectionOf(*session),
            "BEGIN;"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000)"
            " INSERT INTO ZANTO_FIN.CLIENTE SELECT n, 'Cliente ' || n, 'Cidade ' || (n % 500) FROM c;"
            "COMMIT;",
            nullptr, nullptr, nullptr);
        database = std::make_unique<db::Database>();
        database->attach(session->handle());
        QStringList lines = searchStatement;
        translated = db::detail::SessionAccess::impl(*session)
                         .translate(lines.join(QLatin1Char('\n')))
                         ->statements.back();
        // The peak from here on is what the search costs.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        idleKb = zbench::statusKb("VmRSS:");
    }
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::string translated;
    long idleKb = 0;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A grid showing exactly 50 rows, as the search dialog would, offscreen.
struct ShownGrid {
    ShownGrid(db::Query& q) {
        grid.setQuery(&q);
        const int frame = 2 * grid.frameWidth();
        grid.resize(640, grid.horizontalHeader()->height() +
                             screenRows * grid.verticalHeader()->defaultSectionSize() + frame);
        grid.show();
        QCoreApplication::processEvents();
    }
    ui::DataGrid grid;
};

// Open: the grid fetches what its 50 rows show; every shown cell is read.
void FirstScreenThroughGrid(benchmark::State& state) {
    fixture();
    db::Query q;
    q.sql().setLines(searchStatement);
    q.paramByName(QStringLiteral("1")).setAsString(pattern);
    ShownGrid shown(q);
    ui::QueryModel* m = shown.grid.queryModel();
    for (auto _ : state) {
        q.close();
        q.open();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                benchmark::DoNotOptimize(m->data(m->index(r, c)));
    }
    state.counters["rows"] = m->rowCount();
}

// The same, with the grid painted as the screen would show it.
void FirstScreenPainted(benchmark::State& state) {
    fixture();
    db::Query q;
    q.sql().setLines(searchStatement);
    q.paramByName(QStringLiteral("1")).setAsString(pattern);
    ShownGrid shown(q);
    QImage image(shown.grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        q.close();
        q.open();
        QPainter p(&image);
        shown.grid.render(&p);
    }
}

void First50RowsDirectSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    const QByteArray value = pattern.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db::sqlite::connectionOf(*f.session), f.translated.c_str(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        for (int r = 0; r < screenRows && sqlite3_step(stmt) == SQLITE_ROW; ++r)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
        sqlite3_finalize(stmt);
    }
}

BENCHMARK(FirstScreenThroughGrid)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(FirstScreenPainted)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(First50RowsDirectSqlite)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    zbench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio(
            "ratio", "FirstScreenThroughGrid", "First50RowsDirectSqlite",
            "first screen of a generation-5 search over 1000000 rows: grid / direct sqlite3; goal <= 2");
        times.printRatio("painted ratio", "FirstScreenPainted", "First50RowsDirectSqlite",
                         "the same with the grid painted / direct sqlite3");
        const long peakKb = zbench::statusKb("VmHWM:");
        std::printf("peak memory above idle %.1f MB (idle %.1f MB with the data loaded; goal < 50 MB)\n",
                    double(peakKb - fixture().idleKb) / 1024.0, double(fixture().idleKb) / 1024.0);
    });
}
