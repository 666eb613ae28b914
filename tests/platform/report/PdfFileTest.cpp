// The PDF file itself, read back by poppler and checked by qpdf: fonts
// embedded with text that keeps its accents, every kind of drawing where the
// layout put it (rendered and compared with the painter's page), a picture
// stored once for all pages, and a failed write that leaves the existing file
// as it was.
#include "Files.h"
#include "PdfText.h"
#include "SampleReport.h"
#include "report/Devices.h"
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>

namespace {

using reporttest::mmToPt;
// About 0.18 mm.
constexpr double kTolerance = 0.5; // points
// Serves as the painter's scale and, times 25.4, as the resolution given to pdftoppm, so one pixel
// position means the same spot in both pictures.
constexpr double kPpm = 10;        // pixels per mm of the rendered pages

// A report without data: the detail prints once, margins of 10 mm.
struct Blank : report::Report {
    // With no header band above the detail, a component's place on the page is its own position
    // plus 10 mm each way: one at 0, 30 is drawn at 10, 40. The sums in the points further down
    // are written that way.
    Blank() {
        paper.margins = QMarginsF(10, 10, 10, 10);
        detail.height = 150;
    }
};

// The shared pointer keeps the page alive after the layout that made it is destroyed on return.
std::shared_ptr<const report::Page> firstPage(report::Report& r) {
    report::Layout layout(r, report::Layout::Mode::Forward);
    return layout.page(0);
}

// Compares the whole text of an op and returns the first match. The reference points into the
// page's ops, so the page must outlive it. A missing text throws, which ends the test as a failure
// instead of handing back a null.
const report::DrawOp& textOp(const report::Page& page, const QString& text) {
    for (const report::DrawOp& op : page.ops)
        if (op.kind == report::DrawOp::Kind::Text && op.text == text) return op;
    throw std::runtime_error("no such text on the page: " + text.toStdString());
}

// Printable Latin-1 letters: glyph ids that look like a string's delimiters
// or line ends are among them.
QString letters(char16_t from, char16_t to) {
    QString text;
    // Both ends are included. The loop relies on an end below 0xFFFF, where the counter would wrap
    // to 0 and never pass it.
    for (char16_t c = from; c <= to; ++c)
        if (c != 0xAD) text += QChar(c); // a soft hyphen is not read back
    return text;
}

TEST(PdfFile, FontsAreEmbeddedAndTheTextReadsBackWithItsAccents) {
    // No caption holds a blank, so each can be looked up as one word: the letter ranges start just
    // after the space (0x20) and the no-break space (0xA0). The lookup goes by text alone, so
    // every text here must differ; lower case sets the bold range apart from the regular one.
    const struct {
        bool bold, italic;
        double size;
        QString text;
    } cases[] = {
        {false, false, 10, QStringLiteral("Relatório")},
        {true, false, 12, QStringLiteral("Página")},
        {false, true, 9, QStringLiteral("Ação")},
        {true, true, 14, QStringLiteral("Crédito")},
        {false, false, 7, QStringLiteral("Preço:€")},
        // a letter the face lacks comes from the face Qt falls back to
        {false, false, 10, QStringLiteral("Conferido✓")},
        {false, false, 8, letters(0x21, 0x7E)},
        {false, false, 8, letters(0xA1, 0xFF)},
        {true, false, 8, letters(0x21, 0x7E).toLower()},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("fontes.pdf");
    Blank r;
    int row = 0;
    for (const auto& c : cases) {
        // Rows stand 10 mm apart and are 8 mm high, so the ninth ends at 88 mm, well inside the
        // band's 150 mm.
        auto& label = r.detail.add<report::Label>(QStringLiteral("l%1").arg(row), 0, 10 * row, 190, 8);
        label.caption = c.text;
        label.font.bold = c.bold;
        label.font.italic = c.italic;
        label.font.size = c.size;
        ++row;
    }
    // This page gives the measured boxes, and the file is written from the same unchanged report,
    // so the two can be compared.
    const auto page = firstPage(r);
    report::writePdf(r, path);

    const QVector<PdfWord> words = pdfWords(path);
    for (const auto& c : cases) {
        const PdfWord* w = findWord(words, c.text);
        ASSERT_TRUE(w) << c.text.toStdString();
        // glyph widths as the layout measured them
        const report::DrawOp& op = textOp(*page, c.text);
        // Checking both ends matters: a wrong glyph width adds up along the word and shows at its
        // right edge even when the left one is right.
        EXPECT_NEAR(w->xMin, mmToPt(op.rect.left()), kTolerance) << c.text.toStdString();
        EXPECT_NEAR(w->xMax, mmToPt(op.rect.right()), kTolerance) << c.text.toStdString();
    }

    // one embedded font for each face, the fallback face among them
    const QString family = QRawFont::fromFont(report::Font().toQFont()).familyName().remove(' ');
    std::set<QString> names;
    // The first two lines of the listing are its headings and a rule of dashes.
    const QStringList rows = pdfFonts(path).split('\n', Qt::SkipEmptyParts).mid(2);
    for (const QString& line : rows) {
        // Splitting at blanks cuts the type "CID TrueType" in two, so columns 1 to 6 are the type,
        // the encoding and the flags for embedded, subset and Unicode map.
        const QStringList cols = line.simplified().split(' ');
        ASSERT_GE(cols.size(), 8) << line.toStdString();
        EXPECT_EQ(cols.mid(1, 6), (QStringList{"CID", "TrueType", "Identity-H", "yes", "yes", "yes"}))
            << line.toStdString();
        // An embedded subset's name carries a tag before a plus sign: "ABCDEF+Face-Bold" becomes
        // "Face-Bold". Without a plus, indexOf gives -1 and the name is kept whole.
        names.insert(cols[0].mid(cols[0].indexOf('+') + 1));
    }
    for (const QString style : {"Regular", "Bold", "Italic", "BoldItalic"})
        EXPECT_EQ(names.count(family + '-' + style), 1u) << style.toStdString();
    EXPECT_EQ(names.size(), 5u); // the fourth face's fallback for ✓
}

TEST(PdfFile, PdfToolsReadItWithoutAComplaint) {
    QTemporaryDir dir;
    const QString path = dir.filePath("limpo.pdf");
    Blank r;
    // One small report brings together the title, an underline, a fallback glyph, a
    // half-transparent picture (alpha 128 of 255), a shape and a line, so each tool below has to
    // read them all.
    r.documentName = QStringLiteral("Clientes por Agente");
    auto& label = r.detail.add<report::Label>("texto", 0, 0, 100, 8);
    label.caption = QStringLiteral("Página ✓ sublinhada");
    label.font.underline = true;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0, 128));
    r.detail.add<report::Image>("logo", 0, 20, 20, 20).picture = picture;
    r.detail.add<report::Shape>("caixa", 30, 20, 20, 20);
    r.detail.add<report::Line>("linha", 0, 50, 100, 2);
    report::writePdf(r, path);

    const struct {
        QString program;
        QStringList args;
    } tools[] = {
        {"pdfinfo", {path}},
        {"pdffonts", {path}},
        {"pdfimages", {"-list", path}},
        {"pdftotext", {"-bbox", path, "-"}},
        {"pdftoppm", {"-r", "50", "-png", path, dir.filePath("p")}},
        {"qpdf", {"--check", path}}, // stricter on the file's structure than poppler
    };
    // These tools can print a complaint and still carry on, so the test asks for an empty error
    // output.
    for (const auto& t : tools)
        EXPECT_EQ(runPdfTool(t.program, t.args).err.toStdString(), "") << t.program.toStdString();
    // Silence alone doesn't show that the check reached its end; qpdf's own verdict does.
    EXPECT_TRUE(
        runPdfTool("qpdf", {"--check", path}).out.contains("No syntax or stream encoding errors found"));
    const QString info = runPdfTool("pdfinfo", {path}).out;
    // The line end in the pattern makes the title match in full, not just as the start of a longer
    // one.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Clientes por Agente\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+ZANTO\n"))) << info.toStdString();
}

TEST(PdfFile, EachKindOfDrawingLandsWhereThePainterDrawsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("desenho.pdf");
    Blank r;
    auto& framed = r.detail.add<report::Shape>("moldura", 0, 0, 40, 20);
    framed.brushColor = Qt::yellow;
    framed.penColor = Qt::blue;
    // The border lies wholly inside the box: 0.5 mm in from the edge is blue, 1.9 mm in is already
    // fill, and 0.3 mm outside stays white.
    framed.penWidth = 4; // points: 1.41 mm
    auto& line = r.detail.add<report::Line>("linha", 50, 0, 60, 10);
    line.weight = 3; // points: 1.06 mm, along the top of its box
    line.color = Qt::red;
    // left half cyan, right half transparent
    QImage picture(20, 10, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the right half needs this fill to be transparent.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixelColor(x, y, Qt::cyan);
    auto& image = r.detail.add<report::Image>("logo", 0, 30, 40, 20);
    image.picture = picture;
    // Stretching 20 x 10 pixels over 40 x 20 mm makes each pixel 2 mm wide. The cyan half ends at
    // 20 mm, and the points at 10 and 30 mm fall in the middle of each half.
    image.stretch = true;
    image.maintainAspectRatio = false;
    auto& label = r.detail.add<report::Label>("texto", 50, 30, 100, 15);
    label.caption = QStringLiteral("Sublinhado");
    label.font.size = 30;
    label.font.underline = true;
    label.font.color = Qt::darkGreen;
    const auto page = firstPage(r);
    report::writePdf(r, path);

    // the PDF rendered by poppler, and the page drawn by the painter
    runPdfTool("pdftoppm",
               {"-r", QString::number(kPpm * 25.4), "-png", "-singlefile", path, dir.filePath("pagina")});
    // With -singlefile, pdftoppm adds no page number to the name. The resolution is 254 dpi, or
    // 0.1 mm a pixel.
    const QImage pdf(dir.filePath("pagina.png"));
    ASSERT_FALSE(pdf.isNull());
    QImage painted(pdf.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&painted);
        report::paintPage(painter, *page, kPpm);
    }

    const report::DrawOp& text = textOp(*page, "Sublinhado");
    // The op's baseline is measured from the top of its box, so the top is added to get a place on
    // the page.
    const double baseline = text.rect.top() + text.baseline;
    // A raw font gives distances in pixels at its own pixel size; dividing by that size gives ems,
    // which the label's 30 pt and 25.4 / 72 turn into millimetres. An offset of 0.1 em would be 3
    // pt, or 1.06 mm.
    const QRawFont face = QRawFont::fromFont(label.font.toQFont());
    // the underline's middle, in ems of the face below the baseline
    const double underline =
        baseline + face.underlinePosition() / face.pixelSize() * label.font.size * 25.4 / 72;
    // Points keep some distance from the edges, where smoothing mixes colours. The last one needs
    // a caption without descenders: the tail of a "p" could put ink below the underline.
    const struct {
        double x, y; // mm on the page
        QColor colour;
        const char* what;
    } points[] = {
        {10 + 0.5, 10 + 10, Qt::blue, "the box's border, inside its edge"},
        {10 - 0.3, 10 + 10, Qt::white, "left of the box"},
        {10 + 20, 10 + 10, Qt::yellow, "the box's fill"},
        {10 + 1.9, 10 + 10, Qt::yellow, "the fill just inside the border"},
        {60 + 30, 10 + 0.5, Qt::red, "the line"},
        {60 + 30, 10 + 1.5, Qt::white, "below the line's weight"},
        {60 - 0.5, 10 + 0.5, Qt::white, "before the line's flat end"},
        {10 + 10, 40 + 10, Qt::cyan, "the picture's opaque half"},
        {10 + 30, 40 + 10, Qt::white, "the picture's transparent half"},
        {text.rect.center().x(), underline, Qt::darkGreen, "the underline"},
        {text.rect.center().x(), underline + 2, Qt::white, "below the underline"},
    };
    // Two renderers rarely agree to the exact value, so each channel may differ by up to 59. The
    // colours expected here lie much further apart than that in at least one channel.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
               std::abs(a.blue() - b.blue()) < 60;
    };
    for (const auto& p : points) {
        const QPoint px(int(p.x * kPpm), int(p.y * kPpm));
        EXPECT_TRUE(near(painted.pixelColor(px), p.colour)) << "painter: " << p.what;
        EXPECT_TRUE(near(pdf.pixelColor(px), p.colour))
            << "pdf: " << p.what << " " << pdf.pixelColor(px).name().toStdString();
    }
    const QVector<PdfWord> words = pdfWords(path);
    const PdfWord* w = findWord(words, "Sublinhado");
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->xMin, mmToPt(text.rect.left()), kTolerance);
    EXPECT_NEAR(w->xMax, mmToPt(text.rect.right()), kTolerance);
}

// A googletest suite can't mix TEST and TEST_F, so the tests that need the sample report's data
// get a suite of their own.
class PdfFileOfSample : public reporttest::SampleReport {};

TEST_F(PdfFileOfSample, APictureOnEveryPageIsStoredOnce) {
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256)); // hardly compressible
    const QByteArray raw(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
    auto& logo = r.header.add<report::Image>("logo", 160, 0, 30, 20);
    logo.picture = picture;
    for (const bool stretch : {true, false}) { // at its own size each page gets a copy
        logo.stretch = stretch;
        QTemporaryDir dir;
        const QString path = dir.filePath("logo.pdf");
        report::writePdf(r, path);
        // Sharing can only show when the picture is drawn on more than one page.
        ASSERT_EQ(pdfPageCount(path), 2);
        // pdfimages lists a row for each use of an image, with the page in column 0 and the object
        // number in column 10. Pages 1 and 2 with a single object number mean two uses of one
        // stored picture.
        std::set<int> pages;
        std::set<QString> objects;
        for (const QString& line :
             runPdfTool("pdfimages", {"-list", path}).out.split('\n', Qt::SkipEmptyParts).mid(2)) {
            const QStringList cols = line.simplified().split(' ');
            pages.insert(cols[0].toInt());
            objects.insert(cols[10]);
        }
        EXPECT_EQ(pages, (std::set<int>{1, 2})) << stretch;
        EXPECT_EQ(objects.size(), 1u) << stretch;
        // At four bytes a pixel, 300 x 200 makes 240,000 bytes; with 40 KB for everything else the
        // bound is 280,960.
        EXPECT_LT(QFileInfo(path).size(), 40 * 1024 + raw.size()) << stretch;
    }
}

TEST_F(PdfFileOfSample, AFailedWriteLeavesTheExistingFileByteIdentical) {
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    report::writePdf(r, path);
    const QByteArray before = fileContents(path);
    // The report must be well over the 8 KB limit set below, or the second write could fit and
    // succeed.
    ASSERT_GT(before.size(), 16 * 1024);
    exec("UPDATE ZANTO.ITEM SET NOME = NOME || ' alterado'");

    // Stays empty if the write doesn't throw, so the check of the message also fails when no error
    // was raised.
    QString message;
    {
        // files may not grow beyond 8 KB while the report is written
        FileSizeLimit limit(8 * 1024);
        // Without the limit in force the write would go through, and the checks below would say
        // nothing about a failed one.
        ASSERT_TRUE(limit.applied());
        try {
            report::writePdf(r, path);
        } catch (const std::runtime_error& e) {
            message = QString::fromUtf8(e.what());
        }
    }

    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar o PDF \"%1\".").arg(path)))
        << message.toStdString();
    EXPECT_EQ(fileContents(path), before);
    // The old file must also be alone: no partly written file may stay beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"relatorio.pdf"});
}

} // namespace
