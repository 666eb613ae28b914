// The workbook exports read back with openpyxl: headers, typed cells, widths,
// the empty dataset, the questions and messages, and failed writes.
#include "ExportFixture.h"
#include "Files.h"
#include "WorkbookReader.h"
#include "forms/C_Print_Form5.h"
#include "ui/Batch.h"
#include "ui/Scripted.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs the form's two workbook exports over the small dataset and checks both the resulting file
// and the messages shown to the user. A test queues answers in script, calls an export with an
// opened query and a path, then looks at script.messages and reads the workbook back. The first
// export derives a cell's type from its text and asks before replacing a file; the second goes by
// the field's type and asks afterwards whether to view the result. The fixture is built anew for
// each test, so neither messages nor files carry over.
const QString kSobrescrever = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const QString kErro2 =
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.";

class Export : public ::testing::Test {
protected:
    ExportData data;
    // Constructed before the form and destroyed after it, so the queued answers and the message
    // list are there for the form's whole life.
    ui::ScriptedServices script;
    TF_Print_Form5 form;
};

TEST_F(Export, ExcelTypesEachCellByItsTextAndWidensColumns) {
    const QString path = data.dir.filePath("a.xlsx");
    // A column count of 0 exports all five columns. The temporary query lives until the end of
    // this statement, which covers the whole export.
    form.exportar_excel(*data.query(), path, 0);

    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Relatório exportado com sucesso");
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(script.messages[0].buttons, ui::Buttons(ui::Ok));

    const ReadSheet s = readWorkbook(path).sheets.value(0);
    const QStringList header{"CODIGO", "NOME_COMPLETO_DO_CLIENTE", "CEP", "VALOR", "EMISSAO"};
    // Sheet rows and columns count from 1 but the list counts from 0, hence c - 1.
    for (int c = 1; c <= header.size(); ++c)
        EXPECT_EQ(s.cell(1, c)->value.toString(), header[c - 1]);

    struct Case {
        int row, col;
        const char* type;
        QVariant value;
    } cases[] = {
        {2, 1, "int", 1},
        {2, 2, "text", "Ana"},
        {2, 3, "int", 1310}, // a postcode reads as a number: the leading zero is lost
        {2, 4, "float", 1234.5},
        {2, 5, "date", "2024-03-15T00:00:00"},
        {3, 5, "date", "2024-03-16T10:30:00"},
    };
    for (const Case& c : cases) {
        const ReadCell* cell = s.cell(c.row, c.col);
        // Ends the test before a missing cell is dereferenced, and names the row and column of the
        // failing case.
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(cell->type, c.type) << c.row << "," << c.col;
        EXPECT_EQ(cell->value, c.value) << c.row << "," << c.col;
    }
    EXPECT_EQ(s.cell(3, 2), nullptr); // null name
    EXPECT_EQ(s.cell(3, 4), nullptr); // null value

    // Header longer than the width: its length + 3; a value longer: its length + 10.
    EXPECT_NEAR(s.widths.value(2), 24 + 3 + 0.71, 0.01);
    // 10 characters + 10 make 20, and "16/03/2024 10:30:00" has 19, so the second row does not
    // widen the column again.
    EXPECT_NEAR(s.widths.value(5), 10 + 10 + 0.71, 0.01); // "15/03/2024"; the longer second date fits
    // Columns 1 and 3 hold nothing long enough to widen them, so the file stores no width for
    // them.
    EXPECT_FALSE(s.widths.contains(1));
    EXPECT_FALSE(s.widths.contains(3));
}

TEST_F(Export, ExcelExportsTheLeadingColumnsAndNoHeaderForNoRows) {
    struct Case {
        int columns;
        bool empty;
        int cellsInRow1;
        // Counts the header too: two data rows give 3. An empty dataset gives 0, because then not
        // even the header is written.
        int rows;
    } cases[] = {{2, false, 2, 3}, {5, false, 5, 3}, {0, true, 0, 0}, {2, true, 0, 0}};
    for (const Case& c : cases) {
        // Each case gets its own name, for example c20.xlsx for 2 columns and false, so no case
        // meets an existing file and the question about replacing it.
        const QString path = data.dir.filePath(QStringLiteral("c%1%2.xlsx").arg(c.columns).arg(c.empty));
        form.exportar_excel(*data.query(c.empty), path, c.columns);
        const ReadSheet s = readWorkbook(path).sheets.value(0);
        // value(1) yields an empty container when there is no row 1, so the empty cases compare as
        // 0.
        EXPECT_EQ(s.cells.value(1).size(), c.cellsInRow1) << c.columns << c.empty;
        EXPECT_EQ(s.rowCount(), c.rows) << c.columns << c.empty;
    }
}

TEST_F(Export, ExcelAsksBeforeReplacingAFile) {
    const QString path = data.dir.filePath("old.xlsx");
    writeFile(path, "old");
    script.answers.enqueue(ui::No);
    form.exportar_excel(*data.query(), path, 0);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, kSobrescrever);
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(script.messages[0].buttons, ui::Yes | ui::No);
    EXPECT_EQ(fileContents(path), "old");

    script.answers.enqueue(ui::Yes);
    form.exportar_excel(*data.query(), path, 0);
    // The list still holds the questions asked before, so only its last entry tells how this run
    // ended.
    EXPECT_EQ(script.messages.last().text, "Relatório exportado com sucesso");
    EXPECT_EQ(readWorkbook(path).sheets.value(0).cell(2, 2)->value, QVariant("Ana"));
}

TEST_F(Export, Excel2LetsTheFieldTypeDecide) {
    const QString path = data.dir.filePath("b.xlsx");
    writeFile(path, "replaced without a question");
    // Answers the question that comes after the export, about viewing the sheet; the file itself
    // is replaced without asking.
    script.answers.enqueue(ui::No);
    form.exportar_excel2(*data.query(), path);

    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(script.messages[0].text, "Exportação concluída! \r\nDeseja visualizar a planilha?");
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Confirmation);
    EXPECT_EQ(script.messages[0].buttons, ui::Yes | ui::No);

    const ReadWorkbook book = readWorkbook(path);
    ASSERT_EQ(book.sheets.size(), 2);
    const ReadSheet& s = book.sheets[0];
    EXPECT_EQ(s.name, "Relatório");
    struct Case {
        int row, col;
        const char* type;
        QVariant value;
    } cases[] = {
        {1, 1, "text", "CODIGO"},
        {1, 3, "text", "CEP"},
        {2, 1, "int", 1},
        {2, 3, "text", "01310"}, // a text field stays text
        {2, 4, "float", 1234.5},
        {2, 5, "date", "2024-03-15T00:00:00"},
        {3, 5, "date", "2024-03-16T10:30:00"},
    };
    for (const Case& c : cases) {
        const ReadCell* cell = s.cell(c.row, c.col);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(cell->type, c.type) << c.row << "," << c.col;
        EXPECT_EQ(cell->value, c.value) << c.row << "," << c.col;
    }
    EXPECT_EQ(s.cell(3, 4), nullptr); // a null number stays empty, not 0

    const QString empty = data.dir.filePath("e.xlsx");
    // With no rows this export still writes all five headers, whereas exportar_excel writes no
    // cell at all.
    form.exportar_excel2(*data.query(true), empty);
    const ReadSheet e = readWorkbook(empty).sheets.value(0);
    EXPECT_EQ(e.rowCount(), 1); // the header row only
    EXPECT_EQ(e.cells.value(1).size(), 5);
}

TEST_F(Export, Excel2FailureLeavesTheOldFileAndSaysSo) {
    const QString path = data.dir.filePath("keep.xlsx");
    // 4096 bytes stay below the limit set later, so the old content differs clearly from a new
    // file cut off at the limit.
    writeFile(path, QByteArray(4096, 'k'));
    // Enough varied rows to push the workbook past the limit. For i = 5 the row is code 15,
    // 'Cliente número 39595', '015' and 15.25; codes start at 10 to keep clear of the fixture's 1
    // and 2.
    for (int i = 0; i < 3000; ++i)
        data.session->execute(QStringLiteral("INSERT INTO ZANTO.CLIENTE_EXP VALUES (%1, 'Cliente número %2', "
                                             "'0%1', %1.25, NULL)")
                                  .arg(i + 10)
                                  .arg(i * 7919));
    // Opened before the limit applies, so that the limit hits the writing of the workbook and not
    // the opening of the query.
    auto q = data.query();

    {
        FileSizeLimit limit(16 * 1024);
        // If the limit were not in force the export would succeed and the checks below would fail
        // for the wrong reason.
        ASSERT_TRUE(limit.applied());
        form.exportar_excel2(*q, path);
    }

    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, kErro2);
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(fileContents(path), QByteArray(4096, 'k'));
    // Hidden files are listed as well, so a temporary file left behind by the failed export would
    // show up here.
    EXPECT_EQ(QDir(data.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.xlsx"});
}

TEST_F(Export, ViewingWithoutASpreadsheetProgramWarns) {
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir nothing;
    // With PATH pointing at an empty directory, no spreadsheet program can be found through it.
    qputenv("PATH", QFile::encodeName(nothing.path()));
    ui::setBatch(false);
    script.answers.enqueue(ui::Yes);
    form.exportar_excel2(*data.query(), data.dir.filePath("v.xlsx"));
    // Batch mode and PATH apply to the whole process, so both are put back before the first
    // ASSERT, which could leave the function early and pass the changed state on to later tests.
    ui::resetBatch();
    qputenv("PATH", oldPath);

    // The first message is the question answered with Yes, the second the warning that follows
    // when no program starts.
    ASSERT_EQ(script.messages.size(), 2);
    EXPECT_EQ(script.messages[1].caption, ".:: Advertência ::.");
    EXPECT_EQ(
        script.messages[1].text,
        "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares "
        "estão instalado!");
    EXPECT_EQ(script.messages[1].kind, ui::MessageKind::Warning);
}

} // namespace
