// The printed inconsistency list: B_Imprime goes to the printer device
// through its print dialog (printed to a PDF file here), with the header,
// the headings and a description that grows and pushes the next line down;
// no column cuts its value.
#include "errors/RelacaoInconsistencias.h"

#include "report/Layout.h"
#include "report/Report.h"

#include "MemoryHostDb.h"
#include "PdfText.h"
#include "text/DateTime.h"
#include "ui/Scripted.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Prints the inconsistency list and checks where its texts land on the page. The fixture puts rows
// straight into the host's table; a test then opens the form's query, on which the report draws,
// and either clicks B_Imprime with a scripted print dialog or lays the report out itself. The PDF
// is read back as text and as words with positions in points, so mmToPt converts the layout's
// millimetres: 25.4 mm are 72 points, and a page width of 210 mm is about 595.3.
constexpr double mmToPt(double mm) {
    return mm * 72.0 / 25.4;
}

class RelacaoInconsistencias : public ::testing::Test, public testsupport::MemoryHostDb {
protected:
    void SetUp() override {
        addCompany(1, QStringLiteral("Laticínios Serra Azul"));
        setCompany(1);
        session->setClock(text::encodeDate(2026, 3, 12) + 0.5);
        // The phrase is 35 characters long, so twelve of them give 420, enough to wrap over
        // several lines. FIM marks the end of the description. The rows are inserted as 11, 10,
        // 12, so the printed order has to come from sorting by date.
        insere(11, "NFS", "Longa", QString("conta contábil sem correspondência ").repeated(12) + "FIM");
        insere(10, "NFE", "Curta", "Sem centro de custo");
        insere(12, "CTE", "Depois", "Histórico vazio");
    }

    void insere(int dia, const char* especie, const char* chave, const QString& descricao) {
        session->execute(
            QStringLiteral("insert into ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, "
                           "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) values (1, :d, :c, :e, '77', :x)"),
            {{"d", db::Value::dateTime(text::encodeDate(2026, 3, dia))},
             {"c", db::Value::text(chave)},
             {"e", db::Value::text(especie)},
             {"x", db::Value::text(descricao)}});
    }

    QTemporaryDir dir;
};

TEST_F(RelacaoInconsistencias, PrintButtonSendsTheListToThePrinter) {
    TF_ProcessarContabilizacaoInconsistencia form;
    form.Q_Inconsistencia.open();
    // The form is not shown in this test, so isVisible would be false in any case; isHidden tells
    // whether the button itself was hidden.
    ASSERT_FALSE(form.B_Imprime->isHidden());

    ui::ScriptedServices script;
    // Answers the print dialog with yes, and the next line sends the output to a file. Both must
    // be set before the click, which runs the whole printing.
    script.printAnswers.enqueue(true);
    script.printToFile = dir.filePath("lista.pdf");
    form.B_Imprime->click();
    EXPECT_EQ(script.printDialogs, 1);
    // With a single page, the vertical positions below can be compared directly.
    ASSERT_EQ(pdfPageCount(script.printToFile), 1);
    EXPECT_NEAR(pdfPageSize(script.printToFile).width(), mmToPt(210), 1);

    const QString text = pdfLayoutText(script.printToFile);
    for (const char* expected :
         {"Relação Inconsistências Contabilização", "Empresa:", "LATICíNIOS SERRA AZUL",
          "Período:", "12/03/2026 a 12/03/2026", "Empresa", "Data", "Chave", "Espécie", "Documento",
          "Descrição", "10/03/2026", "Sem centro de custo"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    const QVector<PdfWord> words = pdfWords(script.printToFile);
    const PdfWord* titulo = findWord(words, QString::fromUtf8("Relação"));
    const PdfWord* empresa = findWord(words, "Empresa:");
    ASSERT_TRUE(titulo && empresa);
    // 6.35 mm are 18 points, a quarter of an inch.
    EXPECT_NEAR(empresa->xMin, mmToPt(6.35), 1.5); // the left margin
    EXPECT_NEAR(titulo->yMin, mmToPt(6.35), 3.0);  // the top margin

    // Rows by date; the long description wraps and pushes the next row down.
    const PdfWord* curta = findWord(words, "Curta");
    const PdfWord* longa = findWord(words, "Longa");
    const PdfWord* fim = findWord(words, "FIM");
    const PdfWord* depois = findWord(words, "Depois");
    ASSERT_TRUE(curta && longa && fim && depois);
    // Positions count downwards from the top of the page, so a smaller yMin is printed higher.
    EXPECT_LT(curta->yMin, longa->yMin);
    // 8 mm are about 22.7 points, the least distance from the row's first line to the
    // description's last word.
    EXPECT_GT(fim->yMin, longa->yMin + mmToPt(8)); // at least three lines of description
    EXPECT_GT(depois->yMin, fim->yMin);
    // The column starts 138 mm right of the margin, at 144.35 mm or about 409.2 points. A wrapped
    // line must start there and not at the page's edge; one point is allowed for rounding.
    EXPECT_GE(fim->xMin, mmToPt(6.35 + 138) - 1); // the description column
}

// The widest values each column can hold, and a date with its time: each
// prints whole, none cut at its column's edge.
TEST_F(RelacaoInconsistencias, EveryColumnShowsItsWholeValue) {
    // Removes the rows from SetUp, so that the texts found can come only from the widest row.
    session->execute(QStringLiteral("delete from ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    const QString chave = QStringLiteral("W").repeated(40), especie = QStringLiteral("MMMMMMMMMM"),
                  documento = QStringLiteral("98765432109876543210");
    // The time is added as a fraction of a day: 10:30:45 is 37845 seconds of 86400, about 0.438.
    session->execute(
        QStringLiteral("insert into ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
                       "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) values (99999, :d, :c, :e, :o, 'x')"),
        {{"d", db::Value::dateTime(text::encodeDate(2026, 4, 24) + (10 * 3600 + 30 * 60 + 45) / 86400.0)},
         {"c", db::Value::text(chave)},
         {"e", db::Value::text(especie)},
         {"o", db::Value::text(documento)}});
    TF_ProcessarContabilizacaoInconsistencia form;
    form.Q_Inconsistencia.open();
    // The leading :: is needed because the fixture has the same name and hides the function here.
    const std::unique_ptr<report::Report> relatorio = ::RelacaoInconsistencias(form);
    // Works on the layout's drawing operations, since a clip rectangle can be checked there
    // directly.
    report::Layout layout(*relatorio, report::Layout::Mode::Forward);
    const auto page = layout.page(0);
    ASSERT_TRUE(page);
    QString printed;
    for (const report::DrawOp& op : page->ops) {
        if (op.kind != report::DrawOp::Kind::Text) continue;
        // A null clip means that the text is drawn without being cut at its column's edge.
        EXPECT_TRUE(op.clip.isNull()) << op.text.toStdString();
        printed += op.text;
    }
    for (const QString& value :
         {QStringLiteral("99999"), QStringLiteral("24/04/2026 10:30:45"), chave, especie, documento})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
}

TEST_F(RelacaoInconsistencias, CancellingThePrintDialogPrintsNothing) {
    TF_ProcessarContabilizacaoInconsistencia form;
    form.Q_Inconsistencia.open();
    ui::ScriptedServices script;
    script.printAnswers.enqueue(false);
    script.printToFile = dir.filePath("nada.pdf");
    form.B_Imprime->click();
    EXPECT_EQ(script.printDialogs, 1);
    // The dialog was asked once, and the refusal came before any file was created.
    EXPECT_FALSE(QFile::exists(script.printToFile));
}

} // namespace
