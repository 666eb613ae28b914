// The morvane layout on small invoices that show its rules.
#include "EspelhoFixture.h"
#include "invoice_mirror/Layouts.h"

namespace espelho_teste {
namespace {

class Morvane : public EspelhoFixture {
protected:
    // The arguments follow the order of the columns in the statement: fiscal seal, IPI, base
    // percentage, freight block. A test has to call this before the print that should see the
    // values.
    void parametros(int selo, int ipi, double percentualBase, int freteNota) {
        run(QStringLiteral("UPDATE ZANTO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = %1, IMPRIME_IPI_NOTA = %2, "
                           "PERCENTUAL_BASE = %3, IMPRIME_FRETE_NOTA = %4")
                .arg(selo)
                .arg(ipi)
                .arg(percentualBase)
                .arg(freteNota));
    }
    // Row i has quantity i + 1 at a price of 10.5 + i, so the first item is worth 10.5 and the
    // second 2 * 11.5 = 23.
    std::vector<Item> itens(int n) {
        std::vector<Item> r;
        for (int i = 0; i < n; ++i)
            r.push_back(Item{.quantidade = double(i + 1), .peso = 2.5 * (i + 1), .valorUnitario = 10.5 + i});
        return r;
    }
    // For tests that need no further rows; those that attach tax rows call addNota themselves,
    // because they need the key it returns.
    QString imprimeNota(const Nota& n, const std::vector<Item>& i) {
        return imprime(impressao_nota_espelho_morvane, {addNota(n, i)});
    }
};

// 13 rows, a promotional discount, a body observation of 320 characters, the
// ICMS group's observation, blank volume species, the fiscal seal and the
// ICMS summary with freight taken out.
TEST_F(Morvane, ThirteenItemsWithDiscountGolden) {
    parametros(1, 0, 0, 1);
    run("INSERT INTO ZANTO_VEN.GRUPO_ICMS_REGRA (CODIGO_GRUPO_ICMS, CODIGO_CATEGORIA_PEDIDO, REGIAO, "
        "ALIQUOTA_ICMS, "
        "OBSERVACAO) VALUES (1, 1, 'Sudeste', 18, 'ICMS RECOLHIDO POR SUBSTITUICAO CONFORME RICMS/SP')");
    // Each piece is OBS, six digits and a dash, 10 characters, so 32 of them make 320. The running
    // number shows up a cut at the wrong place.
    QString corpo;
    for (int i = 0; i < 32; ++i)
        corpo += QStringLiteral("OBS%1-").arg(i, 6, 10, QLatin1Char('0'));
    ASSERT_EQ(corpo.size(), 320);
    // The species is three blanks rather than absent, and the page shows DIVERSOS for it.
    const int nota = addNota({.numero = 123,
                              .descontoPromocional = 5,
                              .observacoesCorpo = corpo,
                              .observacoes = QStringLiteral("PEDIDO DO CLIENTE 998"),
                              .frete = 50,
                              .selo = QStringLiteral("SF-778899"),
                              .especie = QStringLiteral("   ")},
                             itens(13));
    run(QStringLiteral(
            "INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, TIPO_TRIBUTACAO, "
            "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO, OBSERVACOES) VALUES "
            "(%1, 1, 1, 5101, 1000, 18, 180, 'TRIBUTADO INTEGRALMENTE NA SAIDA')")
            .arg(nota));
    const QString grade = imprime(impressao_nota_espelho_morvane, {nota});
    confereGolden(grade, QStringLiteral("morvane_13_itens_desconto.txt"));

    // The width read is two more than the text, so this also checks that nothing follows it on the
    // line.
    EXPECT_EQ(celula(grade, 1, 24, 9, 44), std::string("ESTA NF ACOMPANHA SELO FISCAL N. SF-778899"));
    EXPECT_EQ(celula(grade, 1, 26, 65, 3), std::string("NCM"));
    EXPECT_EQ(celula(grade, 1, 28, 5, 7), std::string("     10"));
    EXPECT_EQ(celula(grade, 1, 36, 15, 8), std::string("BISCOITO"));
    // The discount block covers the value columns of the last four rows.
    EXPECT_EQ(celula(grade, 1, 37, 121, 19), std::string("SUBTOTAL.........: "));
    EXPECT_EQ(celula(grade, 1, 38, 121, 18), std::string("DESCONTO (5,00%) :"));
    EXPECT_EQ(celula(grade, 1, 39, 147, 18), std::string("................."));
    EXPECT_EQ(celula(grade, 1, 40, 121, 19), std::string("VALOR TOTAL......: "));
    EXPECT_EQ(celula(grade, 1, 40, 15, 8), std::string("BISCOITO"));
    // Body observation in pieces of 150, 150 and 20, then the group's text.
    EXPECT_EQ(celula(grade, 1, 41, 9, 151), corpo.left(150).toStdString());
    EXPECT_EQ(celula(grade, 1, 42, 9, 151), corpo.mid(150, 150).toStdString());
    // The last piece has 20 characters; 16 blanks and the invoice's other observation follow it on
    // the same line.
    EXPECT_EQ(
        celula(grade, 1, 43, 9, 60),
        (corpo.mid(300, 20) + QString(16, u' ') + QStringLiteral("PEDIDO DO CLIENTE 998")).toStdString());
    EXPECT_EQ(linha(grade, 1, 44), std::string("        ICMS RECOLHIDO POR SUBSTITUICAO CONFORME RICMS/SP"));
    EXPECT_EQ(celula(grade, 1, 54, 34, 8), std::string("DIVERSOS"));
}

// Where the discount block and the observations start for each count of rows.
TEST_F(Morvane, DiscountAndObservationLinesFollowTheRowCount) {
    struct Caso {
        int itens, desconto, observacao;
    } casos[] = {{1, 35, 39},  {9, 35, 39},  {10, 36, 40}, {11, 36, 40},
                 {12, 36, 40}, {13, 37, 41}, {16, 37, 41}};
    int numero = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        const QString grade = imprimeNota({.numero = ++numero,
                                           .descontoPromocional = 10,
                                           .observacoesCorpo = QStringLiteral("OBSERVACAO DO CORPO")},
                                          itens(c.itens));
        EXPECT_EQ(celula(grade, 1, c.desconto, 121, 10), std::string("SUBTOTAL.."));
        EXPECT_EQ(celula(grade, 1, c.desconto + 3, 121, 10), std::string("VALOR TOTA"));
        EXPECT_EQ(celula(grade, 1, c.observacao, 9, 19), std::string("OBSERVACAO DO CORPO"));
        // The last row, on 28 + n - 1, keeps its product code even where the block shares its
        // line.
        EXPECT_EQ(celula(grade, 1, 28 + c.itens - 1, 5, 7), std::string("     10"));
    }
}

TEST_F(Morvane, FiveItemsWithoutDiscount) {
    const QString grade =
        imprimeNota({.numero = 5, .observacoesCorpo = QStringLiteral("ENTREGAR PELA MANHA")}, itens(5));
    EXPECT_EQ(celula(grade, 1, 39, 9, 19), std::string("ENTREGAR PELA MANHA"));
    for (int l = 33; l <= 38; ++l)
        EXPECT_EQ(linha(grade, 1, l), "") << l;
    EXPECT_FALSE(grade.contains(QStringLiteral("SUBTOTAL")));
}

// IPI printed, the freight block for company and invoice in the same state,
// origin "A" at a "SOAP" company with substitution tax.
TEST_F(Morvane, IpiSameStateFreightAndSoapGolden) {
    parametros(0, 1, 20, 1);
    run("UPDATE ZANTO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'SOAP'");
    std::vector<Item> i = itens(5);
    i[0].aliquotaIpi = 10;
    i[0].valorIpi = 1.05;
    i[1].cst = QStringLiteral("010");
    const QString grade = imprimeNota({.numero = 77, .frete = 80, .tipoFrete = QStringLiteral("F")}, i);
    confereGolden(grade, QStringLiteral("morvane_ipi_frete_soap.txt"));

    // IPI columns of the first row and the values moved to column 116.
    EXPECT_EQ(celula(grade, 1, 28, 148, 14), std::string("10,00     1,05"));
    EXPECT_EQ(celula(grade, 1, 45, 116, 4), "1,66");
    EXPECT_EQ(celula(grade, 1, 47, 116, 4), std::string("1,05"));
    // SOAP: the substitution base does not zero the own ICMS.
    EXPECT_NE(celula(grade, 1, 45, 26, 4), std::string("0,00"));
    EXPECT_EQ(celula(grade, 1, 57, 10, 53),
              std::string("SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)"));
    // substr(9) drops the blanks before column 10, so the rest of the line is compared to its end.
    EXPECT_EQ(linha(grade, 1, 58).substr(9), std::string("VALOR DA PRESTACAO R$               80,00"));
    // Freight letter "F": a single blank in place of the responsibility line.
    EXPECT_EQ(linha(grade, 1, 59), "");
    EXPECT_EQ(celula(grade, 1, 62, 10, 6), std::string("FAVOR "));
    EXPECT_EQ(celula(grade, 1, 66, 10, 19), std::string("Representante 7-JOA"));
    // The text for a SOAP company follows the order lines, on 67 to 69.
    EXPECT_EQ(celula(grade, 1, 67, 10, 15), std::string("O DESTINATARIO "));
    EXPECT_EQ(celula(grade, 1, 69, 10, 9), std::string("DO RICMS."));
}

TEST_F(Morvane, FreightBlockRetainsIcmsForAnotherState) {
    parametros(0, 0, 20, 1);
    const QString grade = imprimeNota({.numero = 78, .frete = 100, .uf = QStringLiteral("MG")}, itens(2));
    // The base percentage of 20 makes 20,00 of the freight of 100, and the retained 2,40 is 12 per
    // cent of that.
    EXPECT_EQ(linha(grade, 1, 59).substr(9), std::string("BASE DE CALCULO    R$               20,00"));
    EXPECT_EQ(linha(grade, 1, 60).substr(9), std::string("ICMS A SER RETIDO  R$                2,40"));
    EXPECT_EQ(linha(grade, 1, 61).substr(9),
              std::string("RESPONSAVEL PELO ICMS - MORVANE INDUSTRIA DE ALIMENTOS LTDA"));
    // Not a SOAP company: the order lines only.
    EXPECT_EQ(linha(grade, 1, 67), "");
}

TEST_F(Morvane, NoItemsStillPrintsTheNcmLabel) {
    const QString grade = imprimeNota({.numero = 9}, {});
    // The 64 blanks put the label at column 65, where it also stands when there are items.
    EXPECT_EQ(linha(grade, 1, 26), std::string(64, ' ') + "NCM");
    for (int l = 27; l <= 38; ++l)
        EXPECT_EQ(linha(grade, 1, l), "") << l;
}

// The summary's operation code: no decimals when whole, else one.
TEST_F(Morvane, SummaryOperationCodes) {
    const int nota = addNota({.numero = 12}, itens(1));
    for (const char* codigo : {"5101", "5405.5"})
        run(QStringLiteral(
                "INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, "
                "TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) "
                "VALUES (%1, 1, 1, %2, 100, 18, 18)")
                .arg(nota)
                .arg(QLatin1String(codigo)));
    // Taxed differently: not in the summary.
    run(QStringLiteral(
            "INSERT INTO ZANTO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, TIPO_IMPOSTO, TIPO_TRIBUTACAO, "
            "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) "
            "VALUES (%1, 1, 2, 5910, 100, 18, 18)")
            .arg(nota));
    const QString grade = imprime(impressao_nota_espelho_morvane, {nota});
    EXPECT_EQ(celula(grade, 1, 58, 10, 7), "   5101");
    EXPECT_EQ(celula(grade, 1, 59, 10, 7), " 5405,5");
    EXPECT_EQ(linha(grade, 1, 60), "");
}

} // namespace
} // namespace espelho_teste
