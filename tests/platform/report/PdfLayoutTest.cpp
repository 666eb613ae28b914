// The layout read back from the PDF device with pdftotext: words stand at
// the millimetre positions of the sample report, groups break where the data
// changes, a grown memo pushes the next band, the page header repeats with
// its grown height, and the last row and the summary land on the last page.
#include "PdfText.h"
#include "SampleReport.h"
#include "report/Devices.h"
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace reporttest;
constexpr double kTolerance = 0.5; // points

class PdfLayout : public SampleReport {
protected:
    QVector<PdfWord> write() {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath("relatorio.pdf");
        report::writePdf(r, path);
        keepPdfForALook(path,
                        QString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf");
        return pdfWordsInReadingOrder(path);
    }
    static const PdfWord& word(const QVector<PdfWord>& words, const QString& text) {
        const PdfWord* w = findWord(words, text);
        if (!w) throw std::runtime_error("word not in the PDF: " + text.toStdString());
        return *w;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(PdfLayout, FieldsStandAtTheirMillimetresWithAlignmentAndFormat) {
    const auto words = write();
    EXPECT_EQ(pdfPageSize(path), QSizeF(595, 842)); // A4 portrait, in whole points
    // left-aligned from margin + left; right-aligned ending at margin + left + width
    EXPECT_NEAR(word(words, "Cli1").xMin, mmToPt(10 + 20), kTolerance);
    EXPECT_NEAR(word(words, "1001").xMax, mmToPt(10 + 15), kTolerance);
    EXPECT_NEAR(word(words, "1.000,50").xMax, mmToPt(10 + 130), kTolerance);
    EXPECT_NEAR(word(words, "60.030,00").xMax, mmToPt(10 + 130), kTolerance); // row 60
    EXPECT_NEAR(word(words, "Cabecalho").xMin, mmToPt(10), kTolerance);
    // the page header's title sits at the top margin
    EXPECT_NEAR(word(words, "Cabecalho").yMin, mmToPt(10), 2.0);
}

TEST_F(PdfLayout, GroupsBreakWhereTheDataChangesAndFootersShowTheClosedGroup) {
    const auto words = write();
    // the texts in reading order, without the page furniture
    QStringList seq;
    for (int i = 0; i < words.size(); ++i) {
        const QString t = words[i].text;
        if (t == "Regiao:" || t == "Agente:" || t == "FimAgente") seq << t + words[i + 1].text;
        if (t.startsWith("Cli")) seq << t;
    }
    QStringList expected;
    int lastRegiao = 0, lastAgente = 0;
    for (int i = 1; i <= kRows; ++i) {
        const int regiao = 1 + (i - 1) / 20;
        const int agente = regiao * 10 + ((i - 1) % 20) / 7;
        if (agente != lastAgente && lastAgente) expected << QStringLiteral("FimAgente%1").arg(lastAgente);
        if (regiao != lastRegiao) expected << QStringLiteral("Regiao:%1").arg(regiao);
        if (agente != lastAgente) expected << QStringLiteral("Agente:%1").arg(agente);
        expected << QStringLiteral("Cli%1").arg(i);
        lastRegiao = regiao;
        lastAgente = agente;
    }
    expected << QStringLiteral("FimAgente%1").arg(lastAgente);
    EXPECT_EQ(seq, expected);
}

TEST_F(PdfLayout, AGrownMemoPushesTheNextBandDown) {
    const auto words = write();
    const double step = word(words, "Cli3").yMin - word(words, "Cli2").yMin;
    EXPECT_NEAR(step, mmToPt(5), kTolerance); // a detail row of designed height
    // the memo of row 5 wraps; its lines follow at the memo's line spacing
    const PdfWord& first = word(words, "alfa");
    const PdfWord* second = nullptr;
    const PdfWord* third = nullptr;
    for (const PdfWord& w : words) {
        if (w.page != first.page || std::abs(w.xMin - first.xMin) > kTolerance) continue;
        if (w.yMin > first.yMin + 1 && !second)
            second = &w;
        else if (second && w.yMin > second->yMin + 1 && !third)
            third = &w;
    }
    ASSERT_TRUE(second && third);
    const double spacing = second->yMin - first.yMin;
    EXPECT_NEAR(third->yMin - second->yMin, spacing, kTolerance);
    // the row after it starts below the memo's three lines and the 1 mm the
    // band keeps below the memo's designed 4 mm
    EXPECT_NEAR(word(words, "Cli6").yMin - word(words, "Cli5").yMin, 3 * spacing + mmToPt(1), kTolerance);
}

TEST_F(PdfLayout, ThePageHeaderRepeatsWithItsGrownHeight) {
    const auto words = write();
    ASSERT_EQ(pdfPageCount(path), 2);
    QVector<const PdfWord*> colunas, filtros;
    for (const PdfWord& w : words) {
        if (w.text == "Colunas") colunas << &w;
        if (w.text == "FiltroA" || w.text == "FiltroC") filtros << &w;
    }
    ASSERT_EQ(colunas.size(), 2);
    ASSERT_EQ(filtros.size(), 4);
    const double spacing = (filtros[1]->yMin - filtros[0]->yMin) / 2;
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(colunas[p]->page, p);
        // designed 6 mm below the memo's top; the memo grew from 4 mm to three lines
        EXPECT_NEAR(colunas[p]->yMin - filtros[2 * p]->yMin, mmToPt(6) + 3 * spacing - mmToPt(4), kTolerance);
    }
    EXPECT_NEAR(colunas[1]->yMin, colunas[0]->yMin, kTolerance);
    // the first band of page 2 starts below the grown header
    const PdfWord* firstOnPage2 = nullptr;
    for (const PdfWord& w : words)
        if (w.page == 1 && (w.text.startsWith("Cli") || w.text == "Regiao:" || w.text == "Agente:" ||
                            w.text == "FimAgente")) {
            firstOnPage2 = &w;
            break;
        }
    ASSERT_TRUE(firstOnPage2);
    EXPECT_GT(firstOnPage2->yMin, colunas[1]->yMax);
}

TEST_F(PdfLayout, TheLastRowAndTheSummaryLandOnTheLastPageAndEveryPageHasItsFooter) {
    const auto words = write();
    const int pages = pdfPageCount(path);
    EXPECT_EQ(word(words, QStringLiteral("Cli%1").arg(kRows)).page, pages - 1);
    EXPECT_EQ(word(words, "TotalGeral").page, pages - 1);
    EXPECT_GT(word(words, "TotalGeral").yMin, word(words, QStringLiteral("Cli%1").arg(kRows)).yMax);
    int footers = 0;
    for (int i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == QStringLiteral("Página")) {
            EXPECT_EQ(words[i + 1].text, QString::number(words[i].page + 1));
            // the footer band sits on the bottom margin: 297 - 10 - 8, then 2 mm down
            EXPECT_NEAR(words[i].xMin, mmToPt(10), kTolerance);
            EXPECT_NEAR(words[i].yMin, mmToPt(297 - 10 - 8 + 2), 2.0);
            ++footers;
        }
    EXPECT_EQ(footers, pages);
}

TEST_F(PdfLayout, PagesAreTheSameInAnyOrderAndGoingBackNeverRunsTheQueryAgain) {
    report::Layout forward(r, report::Layout::Mode::Forward);
    QVector<QStringList> inOrder;
    for (int i = 0; auto p = forward.page(i); ++i)
        inOrder << p->texts();
    ASSERT_EQ(inOrder.size(), 2);

    report::Layout random(r, report::Layout::Mode::Random);
    EXPECT_FALSE(random.complete());
    EXPECT_EQ(random.page(1)->texts(), inOrder[1]);
    EXPECT_TRUE(random.complete());
    // rows gone from the table: a page laid out again from its start reads
    // the rows the query already holds
    exec("DELETE FROM ZANTO.ITEM");
    EXPECT_EQ(random.page(0)->texts(), inOrder[0]);
    EXPECT_EQ(random.page(1)->texts(), inOrder[1]);
    EXPECT_EQ(random.page(2), nullptr);
}

TEST_F(PdfLayout, AFailedRunLeavesTheExistingFileUntouched) {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("relatorio.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("conteudo anterior");
    }
    r.detail.find("dbNome")->beforePrint = [this] {
        if (query.field(1).asString() == "Cli50") throw std::runtime_error("falha no meio");
    };
    EXPECT_THROW(report::writePdf(r, path), std::runtime_error);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "conteudo anterior");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"relatorio.pdf"}); // no half-written file

    r.detail.find("dbNome")->beforePrint = nullptr;
    report::writePdf(r, path);
    EXPECT_EQ(pdfPageCount(path), 2);
}

} // namespace

namespace {

TEST_F(PdfLayout, AGroupWithNewPageStartsEachOfItsGroupsOnAPage) {
    r.groups()[0]->newPage = true;
    const auto words = write();
    ASSERT_EQ(pdfPageCount(path), 3);
    for (int regiao = 1; regiao <= 3; ++regiao) {
        const PdfWord& first = word(words, QStringLiteral("Cli%1").arg(20 * (regiao - 1) + 1));
        const PdfWord& last = word(words, QStringLiteral("Cli%1").arg(20 * regiao));
        EXPECT_EQ(first.page, regiao - 1);
        EXPECT_EQ(last.page, regiao - 1);
    }
}

TEST_F(PdfLayout, AnEmptyPipelinePrintsOnePageWithHeaderFooterAndSummary) {
    exec("DELETE FROM ZANTO.ITEM");
    const auto words = write();
    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(findWord(words, "Cabecalho"));
    EXPECT_TRUE(findWord(words, "TotalGeral"));
    EXPECT_FALSE(findWord(words, "Regiao:"));
    EXPECT_FALSE(findWord(words, "FimAgente"));
}

} // namespace
