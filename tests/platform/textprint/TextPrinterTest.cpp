// The component's refusals, position checks and page store.
#include "textprint/TextPrinter.h"
#include "ui/Scripted.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using textprint::TextPrinter;

// Checks how TextPrinter guards its order of calls and what it stores. A report goes from Abrir
// through Imp, ImpF and NovaPagina to Fechar, and a call out of that order is refused with a
// message, not an exception. The fixture keeps reports in memory and collects the OnErro messages,
// so tests can compare them word for word and then inspect ultimoDocumento. The tests outside it
// cover a printer with no handler, the pitch arithmetic and a machine with no printer.
class Printer : public ::testing::Test {
protected:
    void SetUp() override {
        tp.setSomenteMemoria(true);
        tp.OnErro = [this](const QString& m) { errors << m; };
    }
    TextPrinter tp;
    QStringList errors;
};

// One call made while no report is open and the exact message it must give; the name only labels a
// failure.
struct Refusal {
    const char* name;
    std::function<void(TextPrinter&)> call;
    const char* message;
};

TEST_F(Printer, CallsWithoutAnOpenReportAreRefusedWithTheirMessages) {
    const Refusal cases[] = {
        {"Imp", [](TextPrinter& p) { p.Imp(1, 1, "x"); },
         "Erro #06 - (IMP/IMPF) Relatório não foi aberto..."},
        {"ImpF", [](TextPrinter& p) { p.ImpF(1, 1, "x", 8); },
         "Erro #06 - (IMP/IMPF) Relatório não foi aberto..."},
        {"NovaPagina", [](TextPrinter& p) { p.NovaPagina(); },
         "Erro #04 - (NOVA PÁGINA) Relatório não foi aberto..."},
        {"Fechar", [](TextPrinter& p) { p.Fechar(); }, "Erro #02 - (FECHAR) Relatório não foi aberto..."},
    };
    for (const Refusal& r : cases) {
        // Emptied before each call, so each must give exactly one message. The same printer serves
        // all the cases, which also shows that a refusal does not open a report.
        errors.clear();
        r.call(tp);
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(r.message)}) << r.name;
    }
    EXPECT_FALSE(tp.aberto());
}

TEST_F(Printer, AbrirTwiceIsRefusedAndTheOpenReportGoesOn) {
    tp.Abrir();
    tp.Imp(1, 1, "antes");
    // The second Abrir must not start afresh: the text written before it and the text written
    // after it end up on the same single page.
    tp.Abrir();
    EXPECT_EQ(errors, QStringList{"Erro #01 - (ABRIR) Relatório já foi aberto..."});
    tp.Imp(2, 1, "depois");
    tp.Fechar();
    ASSERT_EQ(tp.ultimoDocumento().paginas.size(), 1);
    EXPECT_EQ(tp.ultimoDocumento().paginas[0].celulas.size(), 2);
}

TEST_F(Printer, CellsOutsideThePageAreDroppedAndReported) {
    tp.TamanhoQteColunas = 80;
    tp.Abrir();
    // Lines run from 1 to 999 and columns from 1 to TamanhoQteColunas, 80 here; each pair breaks
    // one of these bounds.
    const std::pair<int, int> refused[] = {{0, 1}, {-3, 5}, {1000, 1}, {1, 0}, {1, 81}};
    for (const auto& [linha, coluna] : refused)
        tp.Imp(linha, coluna, "x");
    // ImpF checks positions as Imp does and reports them with the same text.
    tp.ImpF(5, 81, "y", 8);
    // accepted: the edges, and lines past the form's line count
    tp.Imp(1, 1, "a");
    tp.Imp(999, 80, "b");
    tp.Imp(73, 1, "c");
    tp.Fechar();
    EXPECT_EQ(errors, (QStringList{
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 0, Coluna 1",
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha -3, Coluna 5",
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1000, Coluna 1",
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1, Coluna 0",
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1, Coluna 81",
                          "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 5, Coluna 81",
                      }));
    const auto& cells = tp.ultimoDocumento().paginas[0].celulas;
    ASSERT_EQ(cells.size(), 3);
    // Cells stay in the order they were written, not sorted by line: 999 comes before 73.
    EXPECT_EQ(cells[1].linha, 999);
    // The page reaches down to its lowest cell, far beyond the line count of the form.
    EXPECT_EQ(tp.ultimoDocumento().linhasDaPagina(0), 999);
}

TEST(PrinterWithoutErrorEvent, RefusalsGoToAnErrorBoxButPositionsOnlyToTheEvent) {
    ui::ScriptedServices script;
    TextPrinter tp;
    tp.setSomenteMemoria(true);
    tp.Imp(1, 1, "x");
    tp.Abrir();
    tp.Abrir();
    // Adds no box, because a position error goes only to OnErro and none is set. The three boxes
    // come from Imp before Abrir, the second Abrir and the second Fechar.
    tp.Imp(0, 0, "fora");
    tp.Fechar();
    tp.Fechar();
    ASSERT_EQ(script.messages.size(), 3);
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(script.messages[0].text, "Erro #06 - (IMP/IMPF) Relatório não foi aberto...");
    EXPECT_EQ(script.messages[1].text, "Erro #01 - (ABRIR) Relatório já foi aberto...");
    EXPECT_EQ(script.messages[2].text, "Erro #02 - (FECHAR) Relatório não foi aberto...");
}

TEST_F(Printer, KeepsPagesCellsStylesAndTheSettingsOfAbrir) {
    tp.TamanhoQteLinhas = 90;
    tp.TamanhoQteColunas = 160;
    tp.TamanhoQteLPP = 8;
    tp.FonteTamanhoPadrao = textprint::Pitch::S17cpp;
    tp.OpcoesPreview.CorLetraPreview = Qt::darkBlue;
    tp.Abrir();
    EXPECT_EQ(tp.paginaAtual(), 1);
    // SemCor leaves the cell with an invalid QColor, which is how a cell without a colour of its
    // own is told apart from a black one.
    tp.Imp(1, 2, "um", textprint::SemCor);
    tp.NovaPagina();
    tp.ImpF(3, 4, "dois", textprint::Comprimir12 | textprint::Negrito, 0x0000FF); // red as 0x00BBGGRR
    tp.TamanhoQteLinhas = 10; // too late: the report keeps the settings it was opened with
    EXPECT_EQ(tp.paginaAtual(), 2);
    tp.Fechar();
    EXPECT_FALSE(tp.aberto());
    EXPECT_TRUE(errors.isEmpty());
    const textprint::Document& doc = tp.ultimoDocumento();
    EXPECT_EQ(doc.geometria.linhas, 90);
    EXPECT_EQ(doc.geometria.colunas, 160);
    EXPECT_EQ(doc.geometria.lpp, 8);
    EXPECT_EQ(doc.geometria.pitch, textprint::Pitch::S17cpp);
    EXPECT_EQ(doc.geometria.corLetra, QColor(Qt::darkBlue));
    ASSERT_EQ(doc.paginas.size(), 2);
    const textprint::Cell& c = doc.paginas[1].celulas.at(0);
    EXPECT_EQ((std::tuple(c.linha, c.coluna, c.texto, c.estilo)),
              (std::tuple(3, 4, QString("dois"), int(textprint::Comprimir12 | textprint::Negrito))));
    EXPECT_EQ(c.cor, QColor(255, 0, 0));
    EXPECT_FALSE(doc.paginas[0].celulas.at(0).cor.isValid());
    // page size: columns at the default pitch, lines at the lines per inch
    EXPECT_DOUBLE_EQ(doc.tamanhoPolegadas(0).width(), 160 / 17.0);
    // 90 lines at 8 lpi are 11.25 inches; the width above is 160 / 17, about 9.41.
    EXPECT_DOUBLE_EQ(doc.tamanhoPolegadas(0).height(), 90 / 8.0);
}

TEST(Pitch, StyleBitsDecideTheAdvance) {
    using namespace textprint;
    // A style without pitch bits, such as Negrito, keeps the default pitch; Normal10 and the
    // Comprimir bits override it. Expandido then halves the outcome: 20 becomes 10, and with
    // Comprimir12 the 12 becomes 6.
    const std::tuple<int, Pitch, double> cases[] = {
        {0, Pitch::S20cpp, 20},
        {Negrito, Pitch::S12cpp, 12},
        {Normal10, Pitch::S20cpp, 10},
        {Comprimir12, Pitch::S20cpp, 12},
        {Comprimir15, Pitch::S10cpp, 15},
        {Comprimir17, Pitch::S10cpp, 17},
        {Comprimir20, Pitch::S10cpp, 20},
        {Expandido, Pitch::S20cpp, 10},
        {Expandido | Comprimir12, Pitch::S20cpp, 6},
        {0, Pitch::S05cpp, 5},
    };
    for (const auto& [estilo, padrao, cpi] : cases)
        EXPECT_DOUBLE_EQ(charsPerInch(estilo, padrao), cpi) << estilo;
}

TEST(Fechar, WithoutAnyDeviceReportsInsteadOfLosingThePagesSilently) {
    // The message depends on the machine: it can be expected only where no printer is installed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    TextPrinter tp;
    QStringList errors;
    tp.OnErro = [&](const QString& m) { errors << m; };
    tp.Impressora = "impressora-que-nao-existe";
    tp.Abrir();
    tp.Imp(1, 1, "x");
    tp.Fechar();
    EXPECT_EQ(errors, QStringList{"Nenhuma impressora disponível: o relatório não foi impresso."});
    // The pages are still at hand after the failure, so the report is not lost with it.
    EXPECT_EQ(tp.ultimoDocumento().paginas.size(), 1);
}

} // namespace
