// bremoza, quintavell and pelor on invoices that show their rules.
#include "EspelhoFixture.h"
#include "invoice_mirror/Layouts.h"

#include <cstring>

namespace espelho_teste {
namespace {

// The three golden tests print the same invoice from notaCompleta, so a difference between their
// pages comes from the layout and not from the data. The smaller tests build invoices of their
// own.
class BremozaFamily : public EspelhoFixture {
protected:
    // Fourteen products sold below their tax-list price (the second carries
    // its own unit, the third a zero quantity), a Suframa discount row whose
    // text holds a line break, a granted discount, freight, a body
    // observation and the ICMS summary, on a load with a driver.
    int notaCompleta() {
        // There is no WHERE, so each customer row gets the registration. Its expiry lies after
        // kEmissao, the issue date, so it is still valid for the invoice.
        run("UPDATE ZANTO_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = :d",
            {{QStringLiteral("d"), db::Value::dateTime(kEmissao + 30)}});
        std::vector<Item> itens;
        for (int i = 0; i < 14; ++i) {
            // Codes run from 20 to 33. The list price is 20 + i and the sale price 10 + i, so each
            // product sells 10 below its list price. The price row names the product by its code
            // plus 1000, so code 20 is stored as 1020.
            const int codigo = 20 + i;
            addProduto(codigo, QStringLiteral("PRODUTO %1 DA LINHA PADARIA").arg(codigo));
            run(QStringLiteral(
                    "INSERT INTO ZANTO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO) "
                    "VALUES (1, %1, %2)")
                    .arg(codigo + 1000)
                    .arg(20 + i));
            // Quantity, weight and price grow with i, so a value on the wrong row shows up: i = 1
            // gives 2 units, weight 2.5 and price 11, a total of 22. The zero at i = 2 drops that
            // item from the totals but keeps its row.
            itens.push_back(Item{.produto = codigo,
                                 .unidade = i == 1 ? QStringLiteral("UN") : QString(),
                                 .quantidade = i == 2 ? 0 : double(i + 1),
                                 .peso = 1.25 * (i + 1),
                                 .valorUnitario = 10.0 + i,
                                 .aliquotaIcms = 12});
        }
        const int nota = addNota({.numero = 4321,
                                  .descontoConcedido = 2,
                                  .observacoesCorpo = QStringLiteral("MERCADORIA DESTINADA A ZONA FRANCA"),
                                  .frete = 25},
                                 itens);
        run(QStringLiteral("INSERT INTO ZANTO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA, TIPO_DESCONTO, "
                           "VALOR_DESCONTO) VALUES (%1, 'SF', 123.45)")
                .arg(nota));
        // The base of 1015 with its 12 per cent tax of 121.8 differs from the invoice's own 1924
        // and 230.88, so the summary's figures can be told from the totals.
        run(QStringLiteral(
                "INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, "
                "TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, "
                "OBSERVACOES) VALUES (%1, 1, 1, 5101, 1015, 12, 121.8, 'VENDA NORMAL')")
                .arg(nota));
        // The host's Suframa text, here with a line break in it.
        db::SqlLines& sql = form->Q_Item_Nota_MetodoC.sql();
        // The line is found by its text and replaced in place, before a test prints. If no line
        // matched, the query would stay as it was and the two-line check in BremozaGolden would
        // fail.
        for (int i = 0; i < sql.size(); ++i)
            if (sql[i].contains(QLatin1String("'Desconto Referente ICMS Suframa' OBSERVACOES_CORPO")))
                sql.set(i,
                        QStringLiteral("       'Desconto Referente' || CHR(13) || CHR(10) || 'ICMS Suframa' "
                                       "OBSERVACOES_CORPO,"));
        return nota;
    }
};

TEST_F(BremozaFamily, BremozaGolden) {
    const int nota = notaCompleta();
    const QString grade = imprime(impressao_nota_espelho_bremoza, {nota});
    // A fatal assertion inside confereGolden leaves that helper and not the test, so the checks
    // below still run after a mismatch and tell which rule changed.
    confereGolden(grade, QStringLiteral("bremoza_suframa_pauta.txt"));

    // Own unit: the quantity; no own unit ("NULL"): the weight.
    EXPECT_EQ(celula(grade, 1, 22, 97, 7), "    002");
    EXPECT_EQ(celula(grade, 1, 21, 97, 7), "   1,25");
    // Zero quantity: column 60 stays empty, the rest of the row prints.
    EXPECT_EQ(celula(grade, 1, 23, 60, 7), "       ");
    EXPECT_EQ(celula(grade, 1, 23, 15, 10), "PRODUTO 22");
    // The Suframa row: its text on two lines, the discount beside the second.
    EXPECT_EQ(celula(grade, 1, 35, 9, 18), "Desconto Referente");
    EXPECT_EQ(celula(grade, 1, 36, 9, 12), "ICMS Suframa");
    EXPECT_EQ(celula(grade, 1, 36, 140, 10), "    123,45");
    // Twelve of fourteen products in three columns of four.
    EXPECT_EQ(celula(grade, 1, 53, 10, 13), "Pauta Fiscal:");
    EXPECT_EQ(celula(grade, 1, 54, 10, 21), "Produto   Valor Pauta");
    EXPECT_EQ(celula(grade, 1, 54, 34, 21), "Produto   Valor Pauta");
    EXPECT_EQ(celula(grade, 1, 54, 58, 21), "Produto   Valor Pauta");
    EXPECT_EQ(celula(grade, 1, 55, 10, 21), "     20         20,00");
    EXPECT_EQ(celula(grade, 1, 58, 58, 21), "     31         31,00");
    EXPECT_FALSE(grade.contains(QStringLiteral("     32         32,00")));
    EXPECT_EQ(celula(grade, 1, 62, 10, 26), "Motorista: CARLOS DA SILVA");
}

TEST_F(BremozaFamily, QuintavellGolden) {
    const int nota = notaCompleta();
    const QString grade = imprime(impressao_nota_espelho_quintavell, {nota});
    confereGolden(grade, QStringLiteral("quintavell_suframa_pauta.txt"));
    // Always the weight; the Suframa row is an empty product row.
    EXPECT_EQ(celula(grade, 1, 22, 97, 7), "   2,50");
    EXPECT_FALSE(grade.contains(QStringLiteral("Desconto Referente")));
    EXPECT_FALSE(grade.contains(QStringLiteral("VENDA SOB. CLAUSULA CIF")));

    // The fields one by one at their line and column, from the invoice's rows.
    const struct {
        // The totals follow from notaCompleta: (i + 1) * (10 + i) summed over the fourteen items
        // is 1960, less 36 for the item with quantity zero, which gives 1924. Two per cent of that
        // is 38.48, 12 per cent is 230.88, and with the freight of 25 the total is 1949. The last
        // product has 14 * 23 = 322.
        int linha, coluna;
        const char* texto;
        const char* campo;
    } celulas[] = {
        {4, 5, "1 - MORVANE ALIMENTOS LTDA", "company"},
        {5, 146, "  004321", "invoice number"},
        {11, 44, "    5101", "CFOP"},
        {13, 5, "100 - SUPERMERCADO BOA VISTA LTDA", "customer"},
        {13, 115, "12.345.678/0001-95", "customer's CNPJ"},
        {13, 150, "15/03/2023", "issue date"},
        {21, 8, "  20   PRODUTO 20 DA LINHA PADARIA", "first item's product"},
        {21, 62, "  001", "quantity"},
        {23, 62, "     ", "zero quantity"},
        {22, 82, "  UN", "the item's own unit"},
        {21, 97, "   1,25", "weight"},
        {21, 119, "  10", "unit price"},
        {21, 138, "     10", "item total"},
        {23, 138, "      0", "item total of a zero quantity"},
        {21, 147, "  12,0", "ICMS rate"},
        {34, 138, "    322", "last product's total"},
        {35, 97, "    ,00", "the Suframa row's weight"},
        {37, 9, "DESCONTO (2,00%) :", "granted discount"},
        {37, 136, "    38,48", "discount value"},
        {38, 9, "MERCADORIA DESTINADA A ZONA FRANCA", "body observation"},
        {43, 26, "1.924,00", "ICMS base"},
        {43, 60, "230,88", "ICMS value"},
        {43, 144, "    1.924,00", "products total"},
        {45, 26, "25,00", "freight"},
        {45, 144, "    1.949,00", "invoice total"},
        {48, 9, "TRANSPORTES RAPIDO LTDA", "carrier"},
        {48, 101, "  ABC1234", "plate"},
        {52, 20, "3", "volumes"},
        {52, 34, "CAIXA", "kind of volume"},
        {52, 128, "  130,50", "gross weight"},
        {52, 146, "  120,25", "net weight"},
        {53, 10, "Pauta Fiscal:", "tax-list prices"},
        {55, 10, "     20         20,00", "first tax-list price"},
        {58, 58, "     31         31,00", "twelfth tax-list price"},
        {55, 89, "5101", "ICMS summary's operation"},
        {55, 99, "1.015,00 VENDA NORMAL", "ICMS summary's base and text"},
        {55, 137, "  121,80", "ICMS summary's tax"},
        {55, 150, "12,00", "ICMS summary's rate"},
        {59, 10, "Pedido 4711 - CAPITAL - 10/03/2023", "order"},
        {60, 10, "Romaneio 900        Vencimento 14/04/2023 14/05/2023 13/06/2023", "load and due dates"},
        {61, 10, "Representante 7-JOAO", "representative"},
        {62, 10, "Motorista: CARLOS DA SILVA", "driver"},
    };
    // The length compared is that of the expected text, so its leading blanks check the alignment
    // too. strlen counts bytes, so the table has to keep to ASCII; an accented letter would widen
    // the piece.
    for (const auto& c : celulas)
        EXPECT_EQ(celula(grade, 1, c.linha, c.coluna, int(std::strlen(c.texto))), c.texto) << c.campo;
}

TEST_F(BremozaFamily, PelorGeometryGolden) {
    const int nota = notaCompleta();
    const QString grade = imprime(impressaonotaespelhopelor, {nota});
    confereGolden(grade, QStringLiteral("pelor_suframa_pauta.txt"));
    // The geometry is read from the printer's last document, so this must follow imprime.
    const textprint::Document& doc = form->RDprint.ultimoDocumento();
    EXPECT_EQ(doc.geometria.linhas, 100);
    EXPECT_EQ(doc.geometria.colunas, 165);
    EXPECT_EQ(doc.geometria.lpp, 8);
    EXPECT_EQ(doc.geometria.pitch, textprint::Pitch::S20cpp);
    EXPECT_EQ(celula(grade, 1, 1, 127, 6), "004321");
    for (int l = 2; l <= 10; ++l)
        EXPECT_EQ(linha(grade, 1, l), "") << l;
    EXPECT_EQ(celula(grade, 1, 31, 11, 7), "     20");
    EXPECT_EQ(celula(grade, 1, 74, 10, 13), "Pauta Fiscal:");
    EXPECT_EQ(celula(grade, 1, 84, 10, 10), "Motorista:");
}

TEST_F(BremozaFamily, ThreeProductsWithoutDiscountsLeaveOneBlankLine) {
    const int nota = addNota({.numero = 3, .observacoesCorpo = QStringLiteral("ENTREGA AGENDADA")},
                             {Item{}, Item{}, Item{}});
    const QString grade = imprime(impressao_nota_espelho_bremoza, {nota});
    for (int l = 21; l <= 23; ++l)
        EXPECT_EQ(celula(grade, 1, l, 5, 7), "     10") << l;
    EXPECT_EQ(linha(grade, 1, 24), "");
    EXPECT_EQ(celula(grade, 1, 25, 9, 16), "ENTREGA AGENDADA");
}

TEST_F(BremozaFamily, OtherOriginHasNoSummaryPriceTableOrFooter) {
    const int nota = addNota({.numero = 8, .origem = QStringLiteral("S")},
                             {Item{.descricao = QStringLiteral("SERVICO DE MONTAGEM")}});
    run(QStringLiteral(
            "INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, TIPO_TRIBUTACAO, "
            "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES (%1, 1, 1, 5933, "
            "10, 5, 0.5)")
            .arg(nota));
    const QString grade = imprime(impressao_nota_espelho_bremoza, {nota});
    EXPECT_EQ(celula(grade, 1, 21, 15, 19), "SERVICO DE MONTAGEM");
    for (int l = 53; l <= 72; ++l)
        EXPECT_EQ(linha(grade, 1, l), "") << l;
}

TEST_F(BremozaFamily, LoadWithoutDriverEndsAtTheRepresentative) {
    run("UPDATE ZANTO_VEN.ROMANEIO SET CODIGO_MOTORISTA = NULL");
    const int nota = addNota({.numero = 11}, {Item{}});
    const QString grade = imprime(impressao_nota_espelho_bremoza, {nota});
    EXPECT_EQ(celula(grade, 1, 61, 10, 14), "Representante ");
    EXPECT_EQ(linha(grade, 1, 62), "");
}

} // namespace
} // namespace espelho_teste
