// The dravolin layout: pages of twenty rows with carried totals, the foreign
// and Suframa customers, and the fiscal-classification list.
#include "EspelhoFixture.h"
#include "invoice_mirror/Layouts.h"

namespace espelho_teste {
namespace {

class Dravolin : public EspelhoFixture {
protected:
    // Row i has quantity i + 1 at a price of 2.5, so a carried total shows which rows it includes:
    // the first twenty give 210 * 2.5 = 525.
    std::vector<Item> itens(int n) {
        std::vector<Item> r;
        for (int i = 0; i < n; ++i)
            r.push_back(Item{.quantidade = double(i + 1), .peso = 0.5 * (i + 1), .valorUnitario = 2.5});
        return r;
    }
    QString imprimeNotas(const std::vector<int>& notas) {
        // Set before the layout runs, which prints it on the page as "004567".
        form->NumeroControle = 4567;
        return imprime(impressao_nota_espelho_dravolin, notas);
    }
};

TEST_F(Dravolin, TwentyRowsFitOnePage) {
    const QString grade = imprimeNotas({addNota({.numero = 20}, itens(20))});
    EXPECT_EQ(paginas(grade), 1);
    EXPECT_EQ(celula(grade, 1, 32, 1, 5), "   10");
    EXPECT_EQ(celula(grade, 1, 51, 1, 5), "   10");
    EXPECT_FALSE(grade.contains(QStringLiteral("A TRANSPORTAR")));
    EXPECT_FALSE(grade.contains(QStringLiteral("DE TRANSPORTE")));
    EXPECT_EQ(linha(grade, 1, 89), "");
    // 31 + 20 rows; the list starts after line 77.
    EXPECT_EQ(celula(grade, 1, 77, 2, 10), "A-19053100");
}

// Rows 1 to 20 on page 1 with the carry line and the page mark, the customer
// block again and row 21 after the brought-forward total on page 2.
TEST_F(Dravolin, TwentyOneRowsGolden) {
    const QString grade = imprimeNotas({addNota({.numero = 21}, itens(21))});
    confereGolden(grade, QStringLiteral("dravolin_21_itens.txt"));
    ASSERT_EQ(paginas(grade), 2);
    EXPECT_EQ(celula(grade, 1, 51, 103, 12), "      20,000");
    // The label has 13 characters and 43 dots bring it to 56. The amount beside it is the 525 that
    // rows 1 to 20 add up to.
    EXPECT_EQ(celula(grade, 1, 52, 8, 56), "A TRANSPORTAR" + std::string(43, '.'));
    EXPECT_EQ(celula(grade, 1, 52, 66, 9), "   525,00");
    EXPECT_EQ(celula(grade, 1, 60, 3, 10), "**********");
    EXPECT_EQ(celula(grade, 1, 89, 153, 7), "01 / 02");
    EXPECT_EQ(celula(grade, 1, 90, 151, 6), "004567");
    EXPECT_EQ(celula(grade, 2, 4, 110, 2), "XX");
    EXPECT_EQ(celula(grade, 2, 4, 155, 6), "004567");
    EXPECT_EQ(celula(grade, 2, 15, 2, 5), "100 -");
    EXPECT_EQ(celula(grade, 2, 32, 8, 56), "DE TRANSPORTE" + std::string(43, '.'));
    EXPECT_EQ(celula(grade, 2, 32, 65, 10), "    525,00");
    // The brought-forward line takes 32, so row 21 goes to 33, and the classification list moves
    // down by one as well, from 77 to 78.
    EXPECT_EQ(celula(grade, 2, 33, 103, 12), "      21,000");
    EXPECT_EQ(celula(grade, 2, 89, 153, 7), "02 / 02");
    EXPECT_EQ(celula(grade, 2, 78, 2, 10), "A-19053100");
}

TEST_F(Dravolin, FortyRowsEndTheSecondPageToo) {
    const QString grade = imprimeNotas({addNota({.numero = 40}, itens(40))});
    // Page 2 starts its rows on 33, below the brought-forward line, so its twentieth is on 52 and
    // the carry on 53, one lower than on page 1.
    ASSERT_EQ(paginas(grade), 3);
    EXPECT_EQ(celula(grade, 1, 89, 153, 7), "01 / 02");
    EXPECT_EQ(celula(grade, 2, 89, 153, 7), "02 / 02");
    EXPECT_EQ(celula(grade, 2, 60, 145, 10), "**********");
    EXPECT_EQ(celula(grade, 2, 53, 8, 13), "A TRANSPORTAR");
    EXPECT_EQ(celula(grade, 3, 89, 153, 7), "02 / 02");
    EXPECT_EQ(celula(grade, 3, 15, 2, 5), "100 -");
    // Page 3 holds no rows: its carry waits for a row that never comes.
    for (int l = 31; l <= 59; ++l)
        EXPECT_EQ(linha(grade, 3, l), "") << l;
    EXPECT_NE(celula(grade, 3, 60, 3, 10), "**********");
}

TEST_F(Dravolin, ForeignCustomer) {
    // The customer below refers to this entity by ID_ENTIDADE 101. Its CGC of 999 does not reach
    // the page: for this foreign customer the layout prints the zero mask and ISENTO.
    run("INSERT INTO ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA, CIDADE, UF) "
        "VALUES (101, 'IMPORTADORA DEL PLATA SA', 'E', 'BUENOS AIRES', 'EX')");
    run("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, TIPO_PESSOA, RAZAO_SOCIAL, UF, CGC) "
        "VALUES (501, 101, 'E', 'IMPORTADORA DEL PLATA SA', 'EX', '999')");
    const QString grade =
        imprimeNotas({addNota({.numero = 30, .cliente = 501, .pesoBruto = 88.4}, itens(1))});
    EXPECT_EQ(celula(grade, 1, 15, 110, 18), "00.000.000/0000-00");
    EXPECT_EQ(celula(grade, 1, 20, 115, 6), "ISENTO");
    EXPECT_EQ(celula(grade, 1, 72, 90, 10), "     88,40");
    EXPECT_EQ(celula(grade, 1, 20, 152, 8), "13:45:30");
}

TEST_F(Dravolin, SuframaValidHidesTheIcmsRate) {
    struct Caso {
        // The expiry lies after, on and one before the issue date. The registration still counts
        // on its last day, so the rate of 18 is printed only in the third case.
        double validade;
        std::string coluna160;
    } casos[] = {{kEmissao + 10, ""}, {kEmissao, ""}, {kEmissao - 1, "18"}};
    int numero = 50;
    for (const Caso& c : casos) {
        run("UPDATE ZANTO_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = :d",
            {{QStringLiteral("d"), db::Value::dateTime(c.validade)}});
        const QString grade = imprimeNotas({addNota({.numero = ++numero}, itens(1))});
        EXPECT_EQ(celula(grade, 1, 32, 160, 2), c.coluna160) << c.validade;
    }
}

TEST_F(Dravolin, TwoInvoicesRestartTheirPages) {
    const int a = addNota({.numero = 61}, itens(21));
    const int b = addNota({.numero = 62}, itens(25));
    // The keys are passed in reverse and the pages still come out by invoice number, 61 before 62.
    // With 21 and 25 rows each invoice takes two pages, so 62 starts on page 3.
    const QString grade = imprimeNotas({b, a});
    ASSERT_EQ(paginas(grade), 4);
    EXPECT_EQ(celula(grade, 1, 5, 148, 6), "000061");
    EXPECT_EQ(celula(grade, 3, 5, 148, 6), "000062");
    EXPECT_EQ(celula(grade, 3, 89, 153, 7), "01 / 02");
    EXPECT_EQ(celula(grade, 4, 89, 153, 7), "02 / 02");
}

TEST_F(Dravolin, ClassificationListStopsAtEight) {
    std::vector<Item> i;
    // Ten classifications with keys 100 to 109, letters B to K and codes ending in 00 to 09 are
    // each tied to a product of their own, so the list has ten distinct entries to cut down.
    for (int c = 0; c < 10; ++c) {
        run(QStringLiteral(
                "INSERT INTO ZANTO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, "
                "CODIGO_NCM) VALUES (%1, '%2', '190590%3')")
                .arg(100 + c)
                .arg(QChar(u'B' + c))
                .arg(c, 2, 10, QLatin1Char('0')));
        addProduto(40 + c, QStringLiteral("PRODUTO %1").arg(40 + c));
        run(QStringLiteral(
                "UPDATE ZANTO_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = %1 WHERE CODIGO_PRODUTO = %2")
                .arg(100 + c)
                .arg(40 + c));
        i.push_back(Item{.produto = 40 + c});
    }
    const QString grade = imprimeNotas({addNota({.numero = 70}, i)});
    for (int l = 77; l <= 84; ++l)
        EXPECT_EQ(celula(grade, 1, l, 2, 2).substr(1), "-") << l;
    EXPECT_EQ(linha(grade, 1, 85), "");
    EXPECT_EQ(linha(grade, 1, 86), "");
}

TEST_F(Dravolin, TextRowsAndTheCarrierPlaceholder) {
    run("INSERT INTO ZANTO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA, TIPO_DESCONTO, VALOR_DESCONTO) "
        "VALUES (70081, 'SF', 12.5)");
    run("UPDATE ZANTO_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = :d",
        {{QStringLiteral("d"), db::Value::dateTime(kEmissao + 10)}});
    const QString grade = imprimeNotas({addNota({.numero = 81, .transportadora = std::nullopt},
                                                {Item{},
                                                 Item{.produto = std::nullopt,
                                                      .tipo = 2,
                                                      .descricao = QStringLiteral("TAXA DE ENTREGA"),
                                                      .quantidade = 1,
                                                      .valorUnitario = 15},
                                                 Item{.produto = std::nullopt,
                                                      .tipo = 3,
                                                      .descricao = QStringLiteral("CARGA 900 - ROTA NORTE"),
                                                      .quantidade = 0,
                                                      .valorUnitario = 0}})});
    EXPECT_EQ(celula(grade, 1, 33, 2, 15), "TAXA DE ENTREGA");
    EXPECT_EQ(celula(grade, 1, 33, 65, 10), "     15,00");
    EXPECT_EQ(celula(grade, 1, 34, 11, 22), "CARGA 900 - ROTA NORTE");
    EXPECT_EQ(celula(grade, 1, 35, 2, 31), "Desconto Referente ICMS Suframa");
    EXPECT_EQ(celula(grade, 1, 35, 65, 10), "     12,50");
    EXPECT_EQ(celula(grade, 1, 67, 2, 9), "O PROPRIO");
    EXPECT_EQ(celula(grade, 1, 67, 112, 60), "");
}

} // namespace
} // namespace espelho_teste
