// zanto-host report as a scheduled job runs it: no display, stderr not a
// terminal. The demo database, both grouping modes, the files read back, and
// the exit codes and messages of each way a run can end.
#include "HostProcess.h"
#include "PdfText.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = testsupport::HostRun;

// The tests share one demo database, built once for the suite, and write their output into the
// same temporary directory. A test that checks that a file is absent therefore needs a name no
// other test writes, as nada.pdf, abc.pdf and filtro.pdf are.
class ReportCommand : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so init is paid for once and
    // not per test.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        database = dir->filePath(QStringLiteral("db"));
        // Every report run below opens this database, so a failed init is fatal here rather than a
        // row of puzzling failures later.
        ASSERT_EQ(host({QStringLiteral("init"), QStringLiteral("--db"), database}).exitCode, 0);
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the directory on disk, with the database and
        // each file the tests wrote.
        delete dir;
        dir = nullptr;
    }

    // As a scheduled job: no display.
    static Result host(const QStringList& args) { return testsupport::runHost(args, true); }

    // The subcommand and the database come first and the case's own options follow. With empty
    // args the run names no output at all, which is the "nada a gravar" case.
    static Result report(const QStringList& args) {
        return host(QStringList{QStringLiteral("report"), QStringLiteral("--db"), database} + args);
    }

    // Builds a path only and creates nothing. It dereferences dir, so it is usable only between
    // the suite's set-up and tear-down.
    static QString file(const char* name) { return dir->filePath(QString::fromLatin1(name)); }

    // A pointer, so that the directory is created and removed by the suite's set-up and tear-down
    // and not during static initialization and program exit.
    static QTemporaryDir* dir;
    static QString database;
};
QTemporaryDir* ReportCommand::dir = nullptr;
QString ReportCommand::database;

TEST_F(ReportCommand, WritesPdfAndWorkbookInBothModes) {
    // The company alone selects the grouping: 1 gives regions and 2 gives teams. The mode shows in
    // the PDF as the caption and in the workbook as the group's column.
    const struct {
        const char* company;
        const char* pdf;
        const char* xlsx;
        const char* groupCaption;
        const char* groupColumn;
    } modes[] = {{"1", "regiao.pdf", "regiao.xlsx", "Região de Venda:", "SEQUENCIAL_REGIAO_VENDA"},
                 {"2", "equipe.pdf", "equipe.xlsx", "Equipe de Venda:", "ID_EQUIPE_VENDA"}};
    for (const auto& m : modes) {
        const Result r = report({QStringLiteral("--company"), QString::fromLatin1(m.company),
                                 QStringLiteral("--order"), QStringLiteral("1"), QStringLiteral("--pdf"),
                                 file(m.pdf), QStringLiteral("--xlsx"), file(m.xlsx)});
        // Fatal, because the files read below exist only after a successful run.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String("linhas"))) << "no progress when stderr is no terminal";
        EXPECT_FALSE(r.err.contains(QLatin1String("qt."))) << r.err.toStdString();
        // Qt prints a warning with this name when the variable is unset, as it may be for a
        // scheduled job. It must not reach the job's log.
        EXPECT_FALSE(r.err.contains(QLatin1String("XDG_RUNTIME_DIR"))) << r.err.toStdString();

        // simplified() turns each run of blanks and line breaks into one space, so a phrase is
        // found however far apart the layout puts its words.
        const QString text = pdfLayoutText(file(m.pdf)).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Clientes por Agente - CNPJ")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(m.groupCaption))) << m.company;
        EXPECT_TRUE(text.contains(QStringLiteral("Usuário: ZANTO")));

        const ReadWorkbook book = readWorkbook(file(m.xlsx));
        ASSERT_GE(book.sheets.size(), 1);
        const ReadSheet& sheet = book.sheets[0];
        EXPECT_EQ(sheet.name, QStringLiteral("Relatório"));
        QStringList header;
        // Cells count from 1 and a missing cell ends the loop. A gap in the heading row would cut
        // the list short, and the check of the last column would then fail.
        for (int c = 1; sheet.cell(1, c); ++c)
            header << sheet.cell(1, c)->value.toString();
        EXPECT_EQ(header.first(), QStringLiteral("CODIGO_REPRESENTANTE"));
        EXPECT_TRUE(header.contains(QString::fromLatin1(m.groupColumn)));
        EXPECT_EQ(header.last(), QStringLiteral("DIAS_SEM_COMPRA"));
        ASSERT_GT(sheet.rowCount(), 2);
        // indexOf counts from 0 and the sheet from 1: a heading at index 3 is column 4.
        const int cgc = int(header.indexOf(QStringLiteral("CGC"))) + 1;
        EXPECT_EQ(sheet.cell(2, cgc)->type, QStringLiteral("text")) << "a tax number stays text";
        EXPECT_EQ(sheet.cell(2, 1)->type, QStringLiteral("int"));
    }
}

TEST_F(ReportCommand, EachWayARunEnds) {
    // Exit code 1 is a run that was understood but could not deliver, and 2 is an option value
    // that is refused, here an ordering of 3.
    const struct {
        QStringList args;
        int exitCode;
        const char* message; // on stderr
    } cases[] = {
        {{QStringLiteral("--user"), QStringLiteral("ESTAGIARIO"), QStringLiteral("--pdf"), file("nada.pdf")},
         1,
         "Não ha Dados suficiente para a Emissão do Relatório!!"},
        {{QStringLiteral("--region-team"), QStringLiteral("abc"), QStringLiteral("--pdf"), file("abc.pdf")},
         1,
         "Número inválido"},
        {{}, 1, "nada a gravar"},
        {{QStringLiteral("--order"), QStringLiteral("3"), QStringLiteral("--pdf"), file("x.pdf")},
         2,
         "--order"},
    };
    for (const auto& c : cases) {
        const Result r = report(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(file("nada.pdf")));
    EXPECT_FALSE(QFile::exists(file("abc.pdf")));
}

// A filter whose code names nothing the user may see: the window falls back
// to all (or keeps the code), a batch run writes nothing and fails, with the
// window's warning.
TEST_F(ReportCommand, AFilterThatNamesNothingWritesNothing) {
    const struct {
        const char* company;
        const char* option;
        const char* value;
        const char* warning;
    } cases[] = {
        {"1", "--agent", "9999", "Agente não encontrado! Verifique se o código foi digitado corretamente!"},
        {"1", "--agent", "-5", "Agente não encontrado! Verifique se o código foi digitado corretamente!"},
        {"1", "--client", "999999",
         "Cliente não encontrado! Verifique se o código foi digitado corretamente!"},
        {"1", "--client-type", "999", "Tipo de Cliente não encontrado!"},
        {"1", "--region-team", "999", "Região de Venda não encontrada!"},
        {"2", "--region-team", "999", "Equipe de Venda não encontrada!"},
    };
    // All cases use the same two file names and nothing deletes them in between, so a file written
    // by one case also fails the cases after it. The value -5 must be read as an agent code: the
    // run ends with the agent warning and code 1, not with the code 2 of a refused option.
    for (const auto& c : cases) {
        const QString pdf = file("filtro.pdf"), xlsx = file("filtro.xlsx");
        const Result r = report({QStringLiteral("--company"), QString::fromLatin1(c.company),
                                 QString::fromLatin1(c.option), QString::fromLatin1(c.value),
                                 QStringLiteral("--pdf"), pdf, QStringLiteral("--xlsx"), xlsx});
        const std::string what = std::string(c.option) + " " + c.value;
        EXPECT_EQ(r.exitCode, 1) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.warning))) << what << "\n" << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << what;
        EXPECT_FALSE(QFile::exists(xlsx)) << what;
    }
}

} // namespace
