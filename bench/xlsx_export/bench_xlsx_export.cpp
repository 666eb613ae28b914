// exportar_excel2 of 100,000 rows (the field's type decides each cell),
// against libxlsxwriter writing the same cells alone, and against the same
// rows stepped on SQLite plus libxlsxwriter. Prints the ratios; the goal for
// the first is at most 1.5.
#include "common/Run.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "forms/C_Print_Form5.h"
#include "sqlite/Connection.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Must equal the row limit written out in the fixture's INSERT: LibxlsxwriterAlone indexes the
// column vectors up to this count.
constexpr int kRows = 100000;

// The column order is relied on by the field numbers in Fixture, by kHeader and by the cell
// columns of both direct writers. SqlitePlusLibxlsxwriter repeats the statement, so a change
// belongs in both.
const char* const kSelect =
    "SELECT CODIGO, NOME, CEP, VALOR, EMISSAO, CIDADE FROM ZANTO.CLIENTE_XLS ORDER BY CODIGO";

struct Fixture {
    Fixture() {
        session = db::Session::openMemory();
        session->execute(
            QStringLiteral("CREATE TABLE ZANTO.CLIENTE_XLS (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                           "CEP VARCHAR2(8), VALOR NUMBER(12,2), EMISSAO DATE, CIDADE VARCHAR2(40))"));
        // Ends any transaction still open, since SQLite refuses a BEGIN inside another one. Row 1
        // of the insert below gets CEP 00007919 (1 * 7919, padded and cut to the last 8
        // characters), VALOR 0.25 and EMISSAO 45001.
        session->commit();
        // Bulk rows straight into SQLite: the load is not what is measured.
        sqlite3_exec(db::sqlite::connectionOf(*session),
                     "BEGIN;"
                     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000)"
                     " INSERT INTO ZANTO.CLIENTE_XLS SELECT n, 'Cliente número ' || n,"
                     " substr('0000000' || (n * 7919 % 99999999), -8), (n % 10000) / 4.0, 45000 + n % 365,"
                     " 'Cidade ' || (n % 500) FROM c;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
        database = std::make_unique<db::Database>();
        database->attach(session->handle());

        // The cells as the export writes them, for libxlsxwriter alone.
        db::Query q(*database);
        q.sql().setText(QString::fromLatin1(kSelect));
        q.open();
        // Reading the rows back through the query layer fills six parallel vectors, where index r
        // is row r in CODIGO order. Text is stored as UTF-8, the encoding libxlsxwriter expects.
        for (; !q.eof(); q.next()) {
            codigo.push_back(double(q.field(0).asInteger()));
            nome.push_back(q.field(1).asString().toStdString());
            cep.push_back(q.field(2).asString().toStdString());
            valor.push_back(q.field(3).asFloat());
            emissao.push_back(q.field(4).asDateTime());
            cidade.push_back(q.field(5).asString().toStdString());
        }
    }
    // Declared before database so that it is destroyed after it; the database is attached to this
    // session's handle.
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::vector<double> codigo, valor, emissao;
    std::vector<std::string> nome, cep, cidade;
    // Receives the workbooks of all three benchmarks and is removed with its contents when the
    // fixture is destroyed.
    QTemporaryDir dir;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const char* const kHeader[] = {"CODIGO", "NOME", "CEP", "VALOR", "EMISSAO", "CIDADE"};

// Opening the query stays outside the timed loop, whereas SqlitePlusLibxlsxwriter prepares its
// statement inside it.
void ThroughExport(benchmark::State& state) {
    Fixture& f = fixture();
    ui::ScriptedServices script; // "Deseja visualizar a planilha?" answered with No
    TF_Print_Form5 form;
    db::Query q(*f.database);
    q.sql().setText(QString::fromLatin1(kSelect));
    q.open();
    const QString path = f.dir.filePath("export.xlsx");
    for (auto _ : state) {
        // One answer is queued per export, so the question at the end finds a reply without a
        // user.
        script.answers.enqueue(ui::No);
        form.exportar_excel2(q, path);
    }
    // The outcome is judged by the caption of the last message shown; any other caption marks the
    // run as an error, so that a failed export does not pass for a fast one.
    if (script.messages.last().caption != QStringLiteral(".:: Processo Concluído ::."))
        state.SkipWithError("the export failed");
}

// The same cells through libxlsxwriter; cells come from memory or from a
// statement stepped on SQLite.
template <class Source> void writeWorkbook(const char* path, Source&& cells) {
    lxw_workbook_options options{};
    // In this mode libxlsxwriter writes a row out once a later one is begun, so rows must arrive
    // in ascending order: the header first, then whatever cells adds.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path, &options);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
    workbook_add_worksheet(book, "Sheet2");
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), kHeader[c], nullptr);
    // The callback supplies the data from row 1 on and gets the date format to apply to EMISSAO,
    // which would otherwise show as a plain number.
    cells(sheet, date);
    // Assembles the file and frees the book together with its sheets and formats, so sheet and
    // date end here. Being inside the timed loop, this work counts.
    workbook_close(book);
}

void LibxlsxwriterAlone(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.dir.filePath("alone.xlsx").toStdString();
    for (auto _ : state) {
        writeWorkbook(path.c_str(), [&f](lxw_worksheet* sheet, lxw_format* date) {
            for (int r = 0; r < kRows; ++r) {
                // Row 0 holds the header, so r = 0 goes to row 1 and r = 99999 to row 100000.
                const lxw_row_t row = lxw_row_t(r + 1);
                worksheet_write_number(sheet, row, 0, f.codigo[size_t(r)], nullptr);
                worksheet_write_string(sheet, row, 1, f.nome[size_t(r)].c_str(), nullptr);
                worksheet_write_string(sheet, row, 2, f.cep[size_t(r)].c_str(), nullptr);
                worksheet_write_number(sheet, row, 3, f.valor[size_t(r)], nullptr);
                worksheet_write_number(sheet, row, 4, f.emissao[size_t(r)], date);
                worksheet_write_string(sheet, row, 5, f.cidade[size_t(r)].c_str(), nullptr);
            }
        });
    }
}

void SqlitePlusLibxlsxwriter(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.dir.filePath("direct.xlsx").toStdString();
    const char* sql =
        "SELECT CODIGO, NOME, CEP, VALOR, EMISSAO, CIDADE FROM ZANTO.CLIENTE_XLS ORDER BY CODIGO";
    for (auto _ : state) {
        writeWorkbook(path.c_str(), [&](lxw_worksheet* sheet, lxw_format* date) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db::sqlite::connectionOf(*f.session), sql, -1, &stmt, nullptr);
            // The text pointers SQLite returns last until the next step, which is enough because
            // each cell is handed over within the same pass.
            for (lxw_row_t row = 1; sqlite3_step(stmt) == SQLITE_ROW; ++row) {
                worksheet_write_number(sheet, row, 0, sqlite3_column_double(stmt, 0), nullptr);
                worksheet_write_string(sheet, row, 1,
                                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), nullptr);
                worksheet_write_string(sheet, row, 2,
                                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), nullptr);
                worksheet_write_number(sheet, row, 3, sqlite3_column_double(stmt, 3), nullptr);
                worksheet_write_number(sheet, row, 4, sqlite3_column_double(stmt, 4), date);
                worksheet_write_string(sheet, row, 5,
                                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 5)), nullptr);
            }
            sqlite3_finalize(stmt);
        });
    }
}

} // namespace

// One iteration writes one whole workbook; the three repetitions each call the function anew, with
// a freshly opened query here.
BENCHMARK(ThroughExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(LibxlsxwriterAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(SqlitePlusLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    // Has to run before QApplication is constructed, because Qt picks its platform plugin there.
    zbench::offscreenUnlessChosen();
    // The export form needs a living application object, so this precedes the benchmark run.
    QApplication app(argc, argv);
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio(
            "ratio", "ThroughExport", "LibxlsxwriterAlone",
            "exportar_excel2 of 100000 rows / libxlsxwriter writing the same cells; goal <= 1.5");
        times.printRatio("query ratio", "ThroughExport", "SqlitePlusLibxlsxwriter",
                         "exportar_excel2 / the rows stepped on SQLite plus libxlsxwriter");
    });
}
