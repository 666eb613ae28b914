// The print run the five layouts share: the print dialog, the order of the
// invoices, the item statements, and what happens on an error.
#include "EspelhoFixture.h"
#include "invoice_mirror/Layouts.h"

#include "db/DatabaseError.h"

namespace espelho_teste {
namespace {

// Adds nothing of its own to EspelhoFixture. The invoices, the chosen rows, the form and the
// scripted services come from there, and gtest builds a new fixture object for each test.
class PrintRun : public EspelhoFixture {};

TEST_F(PrintRun, NoInvoiceChosenOpensAndClosesAnEmptyReport) {
    addNota({.numero = 1}, {Item{}});
    const QString grade = imprime(impressao_nota_espelho_morvane, {});
    const textprint::Document& doc = form->RDprint.ultimoDocumento();
    // An empty choice still gives one page, so what shows that nothing printed is the page having
    // no cells. The ASSERT also guards the paginas[0] access below.
    ASSERT_EQ(doc.paginas.size(), 1);
    EXPECT_TRUE(doc.paginas[0].celulas.isEmpty());
    EXPECT_FALSE(form->RDprint.aberto());
    EXPECT_TRUE(printerErrors.isEmpty()) << printerErrors.join(u'\n').toStdString();
}

TEST_F(PrintRun, CancelledDialogTouchesNothing) {
    const int nota = addNota({.numero = 1}, {Item{}});
    seleciona({nota});
    // With the preview off, the run has to ask through the print dialog. The queued false is the
    // user's refusal, taken by the first dialog that opens.
    form->RDprint.OpcoesPreview.Preview = false;
    services.printAnswers.enqueue(false);
    // Kept from before the run, so that the last check can tell whether the item statement was
    // replaced before the refusal was noticed.
    const QStringList itens = form->Q_Item_Nota.sql().lines();
    impressao_nota_espelho_bremoza(form->view());
    EXPECT_EQ(services.printDialogs, 1);
    EXPECT_TRUE(form->RDprint.ultimoDocumento().paginas.isEmpty());
    EXPECT_FALSE(form->Q_Imprime_Nota.isOpen());
    EXPECT_EQ(form->Q_Imprime_Nota.sql().text().trimmed(), form->SQL_Imprime_Nota.trimmed());
    EXPECT_FALSE(form->Q_Item_Nota.isOpen());
    EXPECT_EQ(form->Q_Item_Nota.sql().lines(), itens);
}

TEST_F(PrintRun, DialogShownOnlyWithoutPreview) {
    const int nota = addNota({.numero = 1}, {Item{}});
    seleciona({nota});
    form->RDprint.OpcoesPreview.Preview = false;
    services.printAnswers.enqueue(true);
    impressao_nota_espelho_dravolin(form->view());
    EXPECT_EQ(services.printDialogs, 1);
    EXPECT_EQ(form->RDprint.ultimoDocumento().paginas.size(), 1);

    // No second answer is queued. The dialog counter adds up over both runs, so staying at 1 means
    // the preview run never asked.
    form->RDprint.OpcoesPreview.Preview = true;
    impressao_nota_espelho_dravolin(form->view());
    EXPECT_EQ(services.printDialogs, 1);
}

TEST_F(PrintRun, InvoicesPrintInAscendingNumberWhateverTheChoiceOrder) {
    // The rows are created and chosen in the order 30, 10, 20. Neither order is ascending, so
    // pages 10, 20, 30 can only come from sorting by number.
    const int c = addNota({.numero = 30}, {Item{}});
    const int a = addNota({.numero = 10}, {Item{}});
    const int b = addNota({.numero = 20}, {Item{}});
    const QString grade = imprime(impressao_nota_espelho_quintavell, {c, a, b});
    ASSERT_EQ(paginas(grade), 3);
    // The numbers after grade are page, line, first column and width. The invoice number fills six
    // columns from 148 with leading zeros, so 10 reads as 000010.
    EXPECT_EQ(celula(grade, 1, 5, 148, 6), "000010");
    EXPECT_EQ(celula(grade, 2, 5, 148, 6), "000020");
    EXPECT_EQ(celula(grade, 3, 5, 148, 6), "000030");
    // The run leaves the header closed with its extended statement.
    EXPECT_FALSE(form->Q_Imprime_Nota.isOpen());
    EXPECT_TRUE(form->Q_Imprime_Nota.sql().text().contains(QLatin1String(" ORDER BY NOTA_SAIDA.NOTA_SAIDA")));
}

TEST_F(PrintRun, ServiceInvoiceAfterAnOrderInvoiceTakesTheServiceStatement) {
    // The order invoice has the lower number and prints first, which forces the item statement to
    // change in the middle of the run.
    const int pedido = addNota({.numero = 1}, {Item{}});
    const int servico = addNota({.numero = 2, .origem = QStringLiteral("S")},
                                {Item{.descricao = QStringLiteral("FRETE DE RETORNO DE PALETES")}});
    const QString grade = imprime(impressao_nota_espelho_bremoza, {pedido, servico});
    EXPECT_EQ(celula(grade, 1, 21, 15, 8), "BISCOITO");
    EXPECT_EQ(celula(grade, 2, 21, 15, 27), "FRETE DE RETORNO DE PALETES");
    // The item query keeps the statement of the last invoice and stays open after the run, unlike
    // the header query, which ends closed.
    EXPECT_EQ(form->Q_Item_Nota.sql().lines(), form->Q_Item_Nota_Servico.sql().lines());
    EXPECT_TRUE(form->Q_Item_Nota.isOpen());
}

// Without an entity-based billing method morvane keeps the item statement the
// window has, whatever the origin.
TEST_F(PrintRun, MorvaneKeepsTheItemStatementUnlessBillingByEntity) {
    run("UPDATE ZANTO.CONFIG_ZANTO SET CALCULO_FATURAMENTO = 'METODO_A'");
    const int servico =
        addNota({.numero = 2, .origem = QStringLiteral("S")}, {Item{.descricao = QStringLiteral("X")}});
    imprime(impressao_nota_espelho_morvane, {servico});
    EXPECT_EQ(form->Q_Item_Nota.sql().lines(), form->Q_Item_Nota_MetodoC.sql().lines());
}

TEST_F(PrintRun, CpfOfAPersonCustomer) {
    // There is no WHERE, so the change reaches whichever customer addNota links to the invoice.
    run("UPDATE ZANTO_FIN.CLIENTE SET TIPO_PESSOA = 'F', CGC = '12345678909'");
    const QString grade = imprime(impressao_nota_espelho_morvane, {addNota({.numero = 4}, {Item{}})});
    // Eleven digits become fourteen characters with the mask. The fifteenth column read here must
    // be blank.
    EXPECT_EQ(celula(grade, 1, 17, 115, 15), "123.456.789-09 ");
}

// An error in the middle of an invoice closes the report with what was
// placed and reaches the caller unchanged.
TEST_F(PrintRun, ErrorMidInvoiceClosesTheReportAndPropagates) {
    // Two invoices are chosen so that the single page checked below also shows that the second one
    // was never started.
    const int primeira = addNota({.numero = 1}, {Item{}});
    const int segunda = addNota({.numero = 2}, {Item{}});
    seleciona({primeira, segunda});
    // The unknown column makes the database reject the statement. The parameter and the
    // PESO_LIQUIDO alias stay, so the statement still has the shape the run works with.
    form->Q_PesoNota.sql().setLines({QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE PESO_LIQUIDO FROM DUAL "
                                                    "WHERE :sequencial_nota_saida IS NOT NULL")});
    form->RDprint.OpcoesPreview.Preview = true;
    EXPECT_THROW(impressao_nota_espelho_morvane(form->view()), db::DatabaseError);
    EXPECT_FALSE(form->RDprint.aberto());
    const QString grade = textprint::renderTextGrid(form->RDprint.ultimoDocumento());
    EXPECT_EQ(paginas(grade), 1);
    EXPECT_EQ(celula(grade, 1, 7, 148, 6), "000001");
    EXPECT_EQ(celula(grade, 1, 28, 15, 8), "BISCOITO");
    EXPECT_EQ(linha(grade, 1, 45), "");
}

} // namespace
} // namespace espelho_teste
