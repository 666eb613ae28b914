// TF_RelatorioExportar: the path rules, the save dialog, both formats, and
// the PDF export's overwrite question.
#include "ExportFixture.h"
#include "WorkbookReader.h"
#include "forms/C_Print_Form5.h"
#include "forms/U_RelatorioExportar.h"
#include "report/Report.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Operates the export dialog by its buttons and checks the messages it gives and the files it
// leaves in a temporary directory. The fixture connects a query and a small report to the dialog
// before showing it, and scripted services answer the questions and save dialogs in the order in
// which a test queued them. head reads the first bytes of a file, or nothing if it cannot be
// opened, which is enough to recognise a PDF or an untouched file.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

class ExportDialog : public ::testing::Test {
protected:
    void SetUp() override {
        query = data.query();
        r.dataPipeline = query.get();
        r.detail.height = 5;
        r.detail.add<report::DBText>("dbCodigo", 0, 0, 30, 4).dataField = "CODIGO";
        dialog.Q_Registro = query.get();
        dialog.ppRelatorio = &r;
        dialog.show();
        // Keyboard focus needs an active window; without it, the hasFocus check on the path field
        // could not succeed.
        QApplication::setActiveWindow(&dialog);
    }
    // Hidden files are listed too, so a leftover temporary file would also break the comparisons.
    QStringList files() { return QDir(data.dir.path()).entryList(QDir::Files | QDir::Hidden); }

    ExportData data;
    // The report and the dialog hold plain pointers to this query. Members are destroyed in
    // reverse order, so the dialog goes first, then the report, then the query.
    std::unique_ptr<db::Query> query;
    report::Report r;
    ui::ScriptedServices script;
    TF_RelatorioExportar dialog;
};

TEST_F(ExportDialog, ToolbarAndFormat) {
    EXPECT_EQ(dialog.windowTitle(), "Exportar");
    EXPECT_EQ(dialog.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(dialog.B_Localiza->toolTip(), "Salvar");
    EXPECT_FALSE(dialog.b_detalhe->isVisible());
    EXPECT_FALSE(dialog.b_imprime->isVisible());
    EXPECT_EQ(dialog.cxComboFormaExportar->currentText(), "Excel");
    dialog.hide();
    dialog.cxComboFormaExportar->setCurrentText("PDF");
    dialog.show();
    EXPECT_EQ(dialog.cxComboFormaExportar->currentText(), "Excel"); // every showing starts with Excel
}

// The refusal moves the focus to the path field, where the user has to type.
TEST_F(ExportDialog, AnEmptyPathIsRefusedAndWritesNothing) {
    dialog.B_Localiza->click();
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text,
              "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Information);
    EXPECT_TRUE(dialog.caminho->hasFocus());
    EXPECT_TRUE(files().isEmpty());
}

// An extension already present is kept and not replaced: rel.xlsx becomes rel.xlsx.pdf.
TEST_F(ExportDialog, PdfAppendsItsExtensionWhateverThePathHas) {
    dialog.cxComboFormaExportar->setCurrentText("PDF");
    dialog.caminho->setText(data.dir.filePath("rel.xlsx"));
    dialog.B_Localiza->click();
    EXPECT_EQ(files(), QStringList{"rel.xlsx.pdf"});
    EXPECT_EQ(head(data.dir.filePath("rel.xlsx.pdf"), 5), "%PDF-");
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Relatório exportado com sucesso");
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays open

    // A second export to the same file asks first; No leaves it alone.
    QFile::resize(data.dir.filePath("rel.xlsx.pdf"), 3);
    script.answers.enqueue(ui::No);
    dialog.B_Localiza->click();
    EXPECT_EQ(script.messages.last().text,
              "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
    // The file was cut to 3 bytes beforehand. Reading up to 10 and getting just %PD shows that
    // answering No left it as it was; a new export would have given more.
    EXPECT_EQ(head(data.dir.filePath("rel.xlsx.pdf"), 10), "%PD");
}

// Unlike the PDF export, this one adds no extension: rel stays rel.
TEST_F(ExportDialog, ExcelWritesThePathAsGiven) {
    dialog.caminho->setText(data.dir.filePath("rel"));
    script.answers.enqueue(ui::No); // do not open it
    dialog.B_Localiza->click();
    EXPECT_EQ(files(), QStringList{"rel"});
    // The leading zero survives because the value is stored as text; as a number it would read
    // 1310.
    EXPECT_EQ(readWorkbook(data.dir.filePath("rel")).sheets.value(0).cell(2, 3)->value, QVariant("01310"));
}

// A name without an extension gets .xlsx, one that has its own keeps it, even .pdf while Excel is
// selected, and a cancelled dialog leaves the earlier path in place.
TEST_F(ExportDialog, BrowseFillsThePathWithTheDefaultExtension) {
    script.saveAnswers.enqueue(data.dir.filePath("escolhido"));
    script.saveAnswers.enqueue(data.dir.filePath("outro.pdf"));
    script.saveAnswers.enqueue(QString()); // cancelled
    dialog.b_arquivo->click();
    EXPECT_EQ(dialog.caminho->text(), data.dir.filePath("escolhido.xlsx"));
    dialog.b_arquivo->click();
    EXPECT_EQ(dialog.caminho->text(), data.dir.filePath("outro.pdf"));
    dialog.b_arquivo->click();
    EXPECT_EQ(dialog.caminho->text(), data.dir.filePath("outro.pdf"));
}

} // namespace
