// What TF_Print_Form5's own operations do: Preview shows the report in a
// modal preview window that is gone afterwards; exportar_relatorio hands the
// dataset and the report to a modal export dialog that writes them and is
// gone afterwards; the configure button asks for a printer and prints nothing.
#include "ExportFixture.h"
#include "JanelaModal.h"
#include "PdfText.h"
#include "forms/C_Print_Form5.h"
#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "ui/Scripted.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the print form's preview, export and configure operations over a small report and checks
// what each leaves behind. SetUp opens the two-row query, makes it the report's data source and
// adds a text field bound to CODIGO. The preview and export windows are modal, so the call is
// handed to ComJanelas together with a function that works on the dialog while it is open; what
// must outlive the dialog is copied to locals and checked after the call returns. Members are
// ordered so that the report is destroyed before its query.
class PrintFormOperations : public ::testing::Test {
protected:
    void SetUp() override {
        query = data.query();
        r.dataPipeline = query.get();
        r.detail.height = 5;
        r.detail.add<report::DBText>("dbCodigo", 0, 0, 30, 4).dataField = "CODIGO";
    }

    ExportData data;
    std::unique_ptr<db::Query> query;
    report::Report r;
    ui::ScriptedServices script;
    TF_Print_Form5 form;
};

TEST_F(PrintFormOperations, PreviewShowsTheReportInAModalWindowThatIsReleasedAfterwards) {
    // A QPointer turns null when its object is deleted, which is how the last check proves that
    // the window was released.
    QPointer<TF_Preview> preview;
    report::Report* shown = nullptr;
    int pages = 0;
    const int opened = teste::ComJanelas([&] { form.Preview(&form, r); }, {[&](QDialog& janela) {
                                             preview = qobject_cast<TF_Preview*>(&janela);
                                             // Leaves the lambda before a null pointer is used if
                                             // the window is of another class.
                                             ASSERT_TRUE(preview);
                                             shown = preview->ppViewer1->report();
                                             pages = preview->ppViewer1->pageCount();
                                         }});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, &r);
    // Two rows of 5 mm take 10 mm, so one page is enough.
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(preview.isNull());
}

TEST_F(PrintFormOperations, ExportarRelatorioHandsItsDataToTheExportDialog) {
    QPointer<TF_RelatorioExportar> dialog;
    // Given without an extension: the dialog adds ".pdf", as the checks after the call show.
    const QString pdf = data.dir.filePath("clientes");
    const int opened =
        teste::ComJanelas([&] { form.exportar_relatorio(query.get(), &r, 3); }, {[&](QDialog& janela) {
                              dialog = qobject_cast<TF_RelatorioExportar*>(&janela);
                              ASSERT_TRUE(dialog);
                              // Read before anything is set or clicked, so these are the values
                              // the form passed in.
                              EXPECT_EQ(dialog->Q_Registro, query.get());
                              EXPECT_EQ(dialog->ppRelatorio, &r);
                              EXPECT_EQ(dialog->NumeroTotalColunas, 3);
                              dialog->cxComboFormaExportar->setCurrentText("PDF");
                              dialog->caminho->setText(pdf);
                              // In this dialog B_Localiza starts the export.
                              dialog->B_Localiza->click();
                              EXPECT_TRUE(dialog->isVisible()); // it stays open
                          }});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_TRUE(QFile::exists(pdf + ".pdf"));
    EXPECT_TRUE(findWord(pdfWords(pdf + ".pdf"), "2")); // the report's rows
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].text, "Relatório exportado com sucesso");
}

TEST_F(PrintFormOperations, ConfigureAsksForAPrinterAndPrintsNothing) {
    const QString target = data.dir.filePath("nada.pdf");
    // Anything printed would land in this file, so its absence at the end shows that nothing was.
    script.printToFile = target;
    // Accepting the printer dialog must print as little as cancelling it.
    for (const bool answer : {true, false}) {
        script.printAnswers.enqueue(answer);
        form.B_ConfiguraClick(&form);
    }
    EXPECT_EQ(script.printDialogs, 2);
    EXPECT_TRUE(script.printAnswers.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
