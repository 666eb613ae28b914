// The PDF and printer devices: every cell at its true place, read back with pdftotext.
#include "Files.h"
#include "PdfText.h"
#include "textprint/PageRenderer.h"
#include "textprint/TextPrinter.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using textprint::TextPrinter;
// Drives a TextPrinter, lets it write a real PDF and compares the boxes of the words read back
// with positions worked out in points from column, pitch and lines per inch. The fixture names the
// output file and turns a reported error into a test failure; a test opens the report, writes
// cells and closes it before it reads anything. The later tests leave TextPrinter out: they build
// a Document by hand and send it to a QPrinter or paint it on an image.
constexpr double kTolerance = 0.5; // points

class Pdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("pagina.pdf");
        // An unexpected error fails the test at once; a test that provokes one puts its own
        // handler here.
        tp.OnErro = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
        tp.setPdfFile(path);
    }
    // Fechar has to come first, because the file is written there and not by Imp.
    QVector<PdfWord> close() {
        tp.Fechar();
        return pdfWords(path);
    }
    // The result points into the list passed in, so that list must stay alive while it is used. A
    // missing word throws, which ends the test with the word's name instead of a null dereference.
    const PdfWord& word(const QVector<PdfWord>& words, const QString& text) {
        const PdfWord* w = findWord(words, text);
        if (!w) throw std::runtime_error("word not in the PDF: " + text.toStdString());
        return *w;
    }
    QTemporaryDir dir;
    QString path;
    TextPrinter tp;
};

TEST_F(Pdf, CellsStandAtColumnOverPitchAndLineOverLinesPerInch) {
    tp.Abrir(); // as the invoice-mirror window designs it: 72 lines, 170 columns, 6 lpi, 20 cpi
    tp.Imp(1, 81, "COL81");
    tp.Imp(11, 1, "L11");
    tp.Imp(72, 161, "FIM");
    const auto words = close();
    EXPECT_EQ(pdfPageSize(path), QSizeF(612, 864)); // 170/20 by 72/6 inches
    // 80 columns stand before column 81: 80 / 20 cpi = 4 inches = 288 points.
    EXPECT_NEAR(word(words, "COL81").xMin, 4 * 72, kTolerance);
    const PdfWord& l11 = word(words, "L11");
    EXPECT_NEAR(l11.xMin, 0, kTolerance);
    EXPECT_GE(l11.yMin, 10 * 12 - kTolerance); // line 11 spans 120..132 points
    EXPECT_LE(l11.yMax, 11 * 12 + kTolerance);
    // 160 columns at 20 cpi are 8 inches, 576 points.
    EXPECT_NEAR(word(words, "FIM").xMin, 160 * 72 / 20.0, kTolerance);
    EXPECT_GE(word(words, "FIM").yMin, 71 * 12 - kTolerance);
}

TEST_F(Pdf, CharactersAdvanceAtThePitchOfTheirStyle) {
    tp.Abrir();
    // Each text has ten characters, so its width is 10 * 72 / cpi: 36 points at 20 cpi, 120 at 6.
    // Expandido halves the pitch it is combined with, 20 to 10 and 12 to 6.
    const std::tuple<const char*, int, double> cases[] = {
        {"PADRAOXXXX", 0, 20},
        {"EXPANDIDOX", textprint::Expandido, 10},
        {"NORMAL10XX", textprint::Normal10, 10},
        {"COMPRIME12", textprint::Comprimir12, 12},
        {"COMPRIME15", textprint::Comprimir15, 15},
        {"COMPRIME17", textprint::Comprimir17, 17},
        {"COMPRIME20", textprint::Comprimir20, 20},
        {"EXP12XXXXX", textprint::Expandido | textprint::Comprimir12, 6},
    };
    int linha = 1;
    for (const auto& [texto, estilo, cpi] : cases)
        tp.ImpF(linha++, 11, texto, estilo);
    const auto words = close();
    for (const auto& [texto, estilo, cpi] : cases) {
        const PdfWord& w = word(words, texto);
        // The start depends on the form's pitch whatever the style is: ten columns at 20 cpi, 36
        // points.
        EXPECT_NEAR(w.xMin, 10 * 72 / 20.0, kTolerance) << texto; // column 11 at the default pitch
        EXPECT_NEAR(w.xMax - w.xMin, 10 * 72 / cpi, kTolerance) << texto;
    }
}

TEST_F(Pdf, GeometryOfAnotherForm) {
    tp.TamanhoQteLinhas = 96;
    tp.TamanhoQteColunas = 136;
    tp.TamanhoQteLPP = 8;
    tp.FonteTamanhoPadrao = textprint::Pitch::S17cpp;
    tp.Abrir();
    // Both offsets come to one inch: 17 columns at 17 cpi and 8 lines at 8 lpi are 72 points each.
    tp.Imp(9, 18, "AQUI");
    const auto words = close();
    // 136 columns at 17 cpi and 96 lines at 8 lpi give a page of 576 by 864 points.
    EXPECT_NEAR(pdfPageSize(path).width(), 136 * 72 / 17.0, 0.01);
    EXPECT_NEAR(pdfPageSize(path).height(), 96 * 72 / 8.0, 0.01);
    const PdfWord& w = word(words, "AQUI");
    EXPECT_NEAR(w.xMin, 72, kTolerance);
    EXPECT_GE(w.yMin, 72 - kTolerance);
    EXPECT_LE(w.yMax, 81 + kTolerance);
}

TEST_F(Pdf, OnePdfPagePerPageAndTallerWhenTextWentBelowTheForm) {
    tp.Abrir();
    tp.Imp(1, 1, "PRIMEIRA");
    tp.NovaPagina();
    tp.Imp(80, 1, "ABAIXO");
    tp.NovaPagina();
    tp.Imp(2, 1, "TERCEIRA");
    const auto words = close();
    EXPECT_EQ(pdfPageCount(path), 3);
    EXPECT_EQ(word(words, "PRIMEIRA").page, 0);
    EXPECT_EQ(word(words, "ABAIXO").page, 1);
    EXPECT_EQ(word(words, "TERCEIRA").page, 2);
    // pdfPageSize counts pages from 1, so page 2 here is the one with index 1 above.
    EXPECT_EQ(pdfPageSize(path, 2).height(), 80 * 12.0);
    EXPECT_GE(word(words, "ABAIXO").yMin, 79 * 12 - kTolerance);
    EXPECT_EQ(pdfPageSize(path, 3).height(), 864);
}

TEST_F(Pdf, AccentsAreTransliteratedAndStylesUseTheirFaces) {
    tp.Abrir();
    tp.ImpF(1, 1, "INSCRIÇÃO", textprint::Negrito);
    tp.ImpF(2, 1, "itálico", textprint::Italico);
    tp.ImpF(3, 1, "sublinhado", textprint::Sublinhado);
    tp.Fechar();
    const QString layout = pdfLayoutText(path);
    EXPECT_TRUE(layout.contains("INSCRICAO")) << layout.toStdString();
    EXPECT_TRUE(layout.contains("italico"));
    const QString list = pdfFonts(path);
    EXPECT_TRUE(list.contains("LiberationMono-Bold")) << list.toStdString();
    EXPECT_TRUE(list.contains("LiberationMono-Italic")) << list.toStdString();
    // The trailing blank keeps this from matching the bold and italic names, which go on with a
    // hyphen.
    EXPECT_TRUE(list.contains("LiberationMono ") || list.contains("LiberationMono-Regular"))
        << list.toStdString();
}

// Writes a report in full, then a second one to the same path with file growth capped, so that the
// second write has to fail part way.
TEST_F(Pdf, AFailedWriteLeavesTheExistingFileByteIdentical) {
    // The report is left open, so the caller chooses when Fechar writes it and under which limit.
    const auto pages = [this](const char* text) {
        tp.Abrir();
        for (int page = 0; page < 40; ++page) {
            for (int line = 1; line <= 60; ++line)
                tp.Imp(line, 1,
                       QStringLiteral("%1 pagina %2 linha %3").arg(QLatin1String(text)).arg(page).arg(line));
            tp.NovaPagina();
        }
    };
    pages("PRIMEIRO");
    tp.Fechar();
    const QByteArray before = fileContents(path);
    // The PDF has to be well above the 8 KB cap; a smaller one could be written in spite of it and
    // the test would prove nothing.
    ASSERT_GT(before.size(), 16 * 1024);

    QString message;
    // From here an error is expected, so the handler that fails the test is replaced.
    tp.OnErro = [&message](const QString& m) { message = m; };
    pages("SEGUNDO");
    {
        // files may not grow beyond 8 KB while the PDF is written
        FileSizeLimit limit(8 * 1024);
        ASSERT_TRUE(limit.applied());
        tp.Fechar();
    }

    EXPECT_TRUE(message.contains(QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path)))
        << message.toStdString();
    EXPECT_EQ(fileContents(path), before);
    // A partial or temporary file left beside the old one would show up in this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pagina.pdf"});
}

TEST(PrinterDevice, PrintsAtTrueSizeOrReducesTheFormToFitTheSheet) {
    QTemporaryDir dir;
    textprint::Document doc;
    doc.paginas = {textprint::Page{{textprint::Cell{1, 81, "MEIO", 0, {}}}}, textprint::Page{}};

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("a4.pdf"));
    textprint::printDocument(doc, printer); // 8.5 x 12 in: fits A4 width, not its height
    // The form is 72 / 6 = 12 inches or 864 points high and A4 has 842, so the whole page shrinks
    // by about 0.975 and column 81 moves from 288 to about 280.7 points.
    const double fit = 842.0 / 864.0;
    EXPECT_EQ(pdfPageCount(dir.filePath("a4.pdf")), 2);
    EXPECT_NEAR(findWord(pdfWords(dir.filePath("a4.pdf")), "MEIO")->xMin, 288 * fit, 1.0);

    doc.geometria.reduzParaCaber = false;
    QPrinter second;
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setPageSize(QPageSize(QPageSize::A4));
    second.setOutputFileName(dir.filePath("real.pdf"));
    textprint::printDocument(doc, second);
    EXPECT_NEAR(findWord(pdfWords(dir.filePath("real.pdf")), "MEIO")->xMin, 288, 1.0);
}

} // namespace

namespace {

// Longest run of dark pixels on one row of the image.
int longestDarkRow(const QImage& image) {
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            // A light pixel ends the run, so the gaps between letters keep plain text from
            // counting as a line.
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

QImage renderLine(int estilo) {
    textprint::Document doc;
    doc.geometria.colunas = 20;
    doc.geometria.linhas = 1;
    doc.paginas = {textprint::Page{{textprint::Cell{1, 1, "ab cd ef gh", estilo, {}}}}};
    // 4 pixels per point
    QImage image(QSize(20 * 72 / 20 * 4, 12 * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // paintPage draws in points; the scale turns the page of 72 by 12 points into the 288 by 48
    // pixels of the image.
    painter.scale(4, 4);
    textprint::paintPage(painter, doc, 0);
    return image;
}

TEST(PageRenderer, UnderlineDrawsALineAcrossTheCell) {
    // eleven characters at 20 cpi are 39.6 points: 158 pixels
    EXPECT_GT(longestDarkRow(renderLine(textprint::Sublinhado)), 140);
    // A character is 3.6 points or about 14 pixels wide, so even two touching letters make only
    // 29.
    EXPECT_LT(longestDarkRow(renderLine(0)), 40);
}

} // namespace
