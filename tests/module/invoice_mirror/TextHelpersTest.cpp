// The column-fitting, accent and observation routines of the invoice mirrors.
#include "invoice_mirror/U_Impressao_Nota_Espelho.h"
#include "invoice_mirror/U_Texto_Espelho.h"

#include "textprint/TextPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoEspelho, FittingKeepsLongTextsAndCountsBlanksBeforeTrimming) {
    // Each row makes its call while the array is built. AlinhaDireita takes the missing width from
    // the untrimmed text: " 12" has three characters, so two blanks are added for width 5 and then
    // "12" follows, giving four characters. AlinhaEsquerda does the same on the other side. Texts
    // longer than the width come back whole, and trimming stops at a tab.
    struct Caso {
        QString obtido, esperado;
    } casos[] = {
        {CompletaEsquerda(QStringLiteral("12345678"), 5), QStringLiteral("12345678")},
        {CompletaEsquerda(QStringLiteral("12"), 5), QStringLiteral("   12")},
        {AlinhaDireita(QStringLiteral(" 12"), 5), QStringLiteral("  12")},
        {AlinhaDireita(QStringLiteral("1234567"), 5), QStringLiteral("1234567")},
        {AlinhaEsquerda(QStringLiteral(" ab "), 6), QStringLiteral("ab  ")},
        {AlinhaEsquerda(QStringLiteral("ab"), 4), QStringLiteral("ab  ")},
        {TiraBrancosEsquerda(QStringLiteral("   ab")), QStringLiteral("ab")},
        {TiraBrancosDireita(QStringLiteral("ab \t ")), QStringLiteral("ab \t")},
        {TiraBrancos(QStringLiteral("  a b  ")), QStringLiteral("a b")},
        {Replica(u'*', 3), QStringLiteral("***")},
        {Replica(u'*', 0), QString()},
        {Replica(u'*', -2), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

TEST(TextoEspelho, RemoveAcentosFollowsItsTableAndKeepsTheLength) {
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Ação Nº")), QStringLiteral("Acao No"));
    // The small u with diaeresis is not in the table, although other accented vowels are.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Müller")), QStringLiteral("Müller"));
    EXPECT_EQ(RemoveAcentos(QStringLiteral("ÀÉÎÕÛ çÇñÑ ÿÝ ßÐ ²³")), QStringLiteral("AEIOU cCnN yY bD 23"));
    // Quotes and the dagger turn into one blank each instead of vanishing, so five characters
    // remain five and columns do not shift.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("\"x'\u201D\u2020")), QStringLiteral(" x   "));
    // The table decides, not the look of the letter: U+0152 gives R and U+0153 gives S. Both stay
    // a single character.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("\u0152\u0153\u0160\u017D\u017E\u0192\u0178")),
              QStringLiteral("RSSZzfY"));
    // Characters the table leaves alone.
    const QString intocados = QStringLiteral("Üü\u00F0\u00A8\u00AB\u00AE\u00B4\u00B7\u00BB");
    EXPECT_EQ(RemoveAcentos(intocados), intocados);
}

TEST(TextoEspelho, CustomerTaxNumberPieces) {
    EXPECT_EQ(FormataCgcCliente(QStringLiteral("J"), QStringLiteral("12345678000195")),
              QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(FormataCgcCliente(QStringLiteral("F"), QStringLiteral("12345678909")),
              QStringLiteral("123.456.789-09"));
    // The separators are written even when there are no digits to go between them. Type E takes
    // the same pattern as a person, without the slash.
    EXPECT_EQ(FormataCgcCliente(QStringLiteral("J"), QString()), QStringLiteral("../-"));
    EXPECT_EQ(FormataCgcCliente(QStringLiteral("E"), QString()), QStringLiteral("..-"));
}

TEST(TextoEspelho, MasksUseCommaAndPoint) {
    // The mask itself is written with a comma for thousands and a point for decimals; the result
    // swaps them, so 1234.5 gives 1.234,50.
    EXPECT_EQ(Mascara(QStringLiteral("###,###,##0.00"), 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(Mascara(QStringLiteral("###,###,##0.00"), 0), QStringLiteral("0,00"));
    // A leading 0 forces all three integer places, while # decimals appear only when needed: 7.5
    // gives 007,5.
    EXPECT_EQ(Mascara(QStringLiteral("00#.###"), 7.5), QStringLiteral("007,5"));
    EXPECT_EQ(Mascara(QStringLiteral("000000"), 123), QStringLiteral("000123"));
    EXPECT_EQ(Mascara(QStringLiteral("#######"), 123), QStringLiteral("123"));
}

// The cells ImprimeObservacao placed on a fresh report, as "line:text".
QStringList imprimeObservacao(const QString& texto, int& linha, int& contagem) {
    textprint::TextPrinter printer;
    // The report is kept in memory, and its cells are read back from ultimoDocumento after Fechar.
    printer.setSomenteMemoria(true);
    printer.Abrir();
    ImprimeObservacao(texto, linha, contagem, printer);
    printer.Fechar();
    QStringList cells;
    // value(0) yields an empty page when there is none, so a text that prints nothing gives an
    // empty list. The loop keeps that temporary page alive because it iterates over one of its
    // members.
    for (const textprint::Cell& c : printer.ultimoDocumento().paginas.value(0).celulas) {
        EXPECT_EQ(c.coluna, 9);
        cells << QStringLiteral("%1:%2").arg(c.linha).arg(c.texto);
    }
    return cells;
}

TEST(Observacao, OneLinePerCarriageReturn) {
    struct Caso {
        QString texto;
        QStringList celulas;
        int linhaFinal, contagemFinal;
    } casos[] = {
        {QStringLiteral("primeira\r\nsegunda"),
         {QStringLiteral("40:primeira"), QStringLiteral("41:segunda")},
         41,
         1},
        {QStringLiteral("única\r\n"), {QStringLiteral("40:unica")}, 41, 1},
        {QString(), {}, 40, 0},
        {QStringLiteral("sem quebra\nlinha"), {QStringLiteral("40:sem quebra\nlinha")}, 40, 0},
        {QStringLiteral("a\rb\rc"),
         {QStringLiteral("40:a"), QStringLiteral("41:b"), QStringLiteral("42:c")},
         42,
         2},
        // A lone line feed before the break does not cut into the next line.
        {QStringLiteral("x\ny\r\nz"), {QStringLiteral("40:xy"), QStringLiteral("41:z")}, 41, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Both are passed by reference and changed by the call, so they are set again for each
        // case.
        int linha = 40, contagem = 0;
        EXPECT_EQ(imprimeObservacao(c.texto, linha, contagem), c.celulas);
        EXPECT_EQ(linha, c.linhaFinal);
        EXPECT_EQ(contagem, c.contagemFinal);
    }
}

} // namespace
