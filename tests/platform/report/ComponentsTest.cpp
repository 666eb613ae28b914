// Components drawn on a raster page: shapes with and without border, images
// stretched with and without their proportions, line weights, hidden
// components and bands; and the report's print() on its devices.
#include "PdfText.h"
#include "report/Devices.h"
#include "report/Layout.h"
#include "report/Report.h"
#include "ui/Scripted.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double kPpm = 10; // pixels per mm of the raster page

QImage render(report::Report& r) {
    report::Layout layout(r, report::Layout::Mode::Forward);
    const auto page = layout.page(0);
    QImage image(int(page->size.width() * kPpm), int(page->size.height() * kPpm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, *page, kPpm);
    return image;
}

QColor at(const QImage& image, double xMm, double yMm) {
    return image.pixelColor(int(xMm * kPpm), int(yMm * kPpm));
}

// A report without data: the detail prints once, margins of 10 mm.
struct Blank : report::Report {
    Blank() {
        paper.margins = QMarginsF(10, 10, 10, 10);
        detail.height = 100;
    }
};

TEST(Components, ShapesFillTheirBoxAndDrawABorderOnlyWhenAsked) {
    Blank r;
    auto& box = r.detail.add<report::Shape>("caixa", 20, 10, 30, 10);
    box.brushColor = QColor(215, 215, 215);
    box.border = false;
    auto& framed = r.detail.add<report::Shape>("moldura", 20, 40, 30, 10);
    framed.brushColor = Qt::yellow;
    framed.penColor = Qt::blue;
    framed.penWidth = 2; // points
    const QImage image = render(r);
    EXPECT_EQ(at(image, 30 + 0.5, 20 + 0.2), QColor(215, 215, 215)); // just inside the corner
    EXPECT_EQ(at(image, 30 - 0.3, 20 + 5), Qt::white);               // just outside
    EXPECT_EQ(at(image, 30 + 15, 20 + 5), QColor(215, 215, 215));
    EXPECT_EQ(at(image, 30 + 0.2, 50 + 5), Qt::blue); // the border, 2 pt = 0.7 mm wide
    EXPECT_EQ(at(image, 30 + 1.2, 50 + 5), Qt::yellow);
}

TEST(Components, ImagesStretchWithOrWithoutTheirProportions) {
    QImage picture(40, 20, QImage::Format_RGB32); // 2:1
    picture.fill(Qt::red);
    const struct {
        bool keep;
        double insideX, insideY;   // mm from the box's corner: red
        double outsideX, outsideY; // white
    } cases[] = {
        {false, 1, 38, 45, 20}, // the whole 40 x 40 box
        {true, 20, 15, 20, 25}, // 40 x 20 centred: rows 10..30 of the box
    };
    for (const auto& c : cases) {
        Blank r;
        auto& image = r.detail.add<report::Image>("logo", 10, 10, 40, 40);
        image.picture = picture;
        image.stretch = true;
        image.maintainAspectRatio = c.keep;
        image.center = true;
        const QImage page = render(r);
        EXPECT_EQ(at(page, 20 + c.insideX, 20 + c.insideY), Qt::red) << c.keep;
        if (c.keep)
            EXPECT_EQ(at(page, 20 + c.outsideX, 20 + 5), Qt::white);
        else
            EXPECT_EQ(at(page, 20 + c.outsideX, 20 + c.outsideY), Qt::white);
    }
}

TEST(Components, LinesHaveTheirWeightAndHiddenThingsDoNotPrint) {
    Blank r;
    auto& thick = r.detail.add<report::Line>("grossa", 0, 10, 100, 5);
    thick.weight = 3; // points: 1.06 mm
    auto& hidden = r.detail.add<report::Shape>("oculta", 0, 30, 50, 10);
    hidden.brushColor = Qt::black;
    hidden.visible = false;
    auto& later = r.detail.add<report::Shape>("tardia", 0, 50, 50, 10);
    later.brushColor = Qt::black;
    later.beforePrint = [&later] { later.visible = false; }; // hidden in its event
    const QImage image = render(r);
    EXPECT_EQ(at(image, 50, 20 + 0.2), Qt::black);
    EXPECT_EQ(at(image, 50, 20 + 0.9), Qt::black);
    EXPECT_EQ(at(image, 50, 20 + 1.4), Qt::white);
    EXPECT_EQ(at(image, 20, 45), Qt::white);
    EXPECT_EQ(at(image, 20, 65), Qt::white);
}

// The text ops of the page, with the box that cuts each.
std::vector<report::DrawOp> textOps(report::Report& r) {
    report::Layout layout(r, report::Layout::Mode::Forward);
    std::vector<report::DrawOp> ops;
    for (const report::DrawOp& op : layout.page(0)->ops)
        if (op.kind == report::DrawOp::Kind::Text) ops.push_back(op);
    return ops;
}

// Whether any pixel of the band between x0 and x1 (mm) and y0 and y1 is dark.
bool inked(const QImage& image, double x0, double x1, double y0, double y1, double ppm) {
    for (int y = int(y0 * ppm); y < int(y1 * ppm); ++y)
        for (int x = int(x0 * ppm); x < int(x1 * ppm); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST(Components, ATextWiderThanItsBoxIsCutAtTheEdgeNotByWholeLetters) {
    Blank r;
    report::Font small;
    small.size = 6;
    auto& uf = r.detail.add<report::Label>("uf", 0, 0, 3.4, 3.2); // "MG" is 3.41 mm at 6 pt
    uf.caption = "MG";
    uf.font = small;
    report::Font big;
    big.size = 20;
    auto& nome = r.detail.add<report::Label>("nome", 10, 10, 20.3, 8); // cut inside a letter
    nome.caption = "WWWWWWWWWW";
    nome.font = big;
    nome.alignment = report::Alignment::Right;
    auto& curto = r.detail.add<report::Label>("curto", 10, 30, 20, 8);
    curto.caption = "WW";
    curto.font = big;
    curto.alignment = report::Alignment::Right;

    const auto ops = textOps(r);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].text, "MG"); // within a quarter millimetre: whole and not cut
    EXPECT_TRUE(ops[0].clip.isNull());
    // the letter across the edge is kept, none after it; the text starts at the box
    EXPECT_TRUE(QString("WWWWWWWWWW").startsWith(ops[1].text));
    EXPECT_LT(ops[1].text.size(), 10);
    EXPECT_GT(ops[1].rect.width(), 20.3 + 0.25);
    EXPECT_NEAR(ops[1].rect.left(), 20, 1e-9);
    EXPECT_NEAR(ops[1].clip.left(), 20, 1e-9);
    EXPECT_NEAR(ops[1].clip.right(), 40.3, 1e-9);
    EXPECT_TRUE(ops[2].clip.isNull());

    // on the painter and in the PDF alike: ink up to the edge, none past it
    QTemporaryDir dir;
    r.deviceType = "PDFFile";
    r.textFileName = dir.filePath("corte.pdf");
    ASSERT_TRUE(r.print());
    const QString prefix = dir.filePath("pagina");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "254", "-png", "-singlefile", r.textFileName, prefix}), 0);
    const struct {
        const char* device;
        QImage image;
        double ppm;
    } pages[] = {{"painter", render(r), kPpm}, {"pdf", QImage(prefix + ".png"), 10}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.device);
        ASSERT_FALSE(p.image.isNull());
        EXPECT_TRUE(inked(p.image, 40.05, 40.28, 20, 28, p.ppm)); // the cut letter
        EXPECT_FALSE(inked(p.image, 40.3 + 0.15, 60, 20, 28, p.ppm));
        EXPECT_TRUE(inked(p.image, 12.6, 13.3, 10, 13.2, p.ppm)); // the G
    }
}

TEST(Components, PrintGoesToTheReportsDevice) {
    QTemporaryDir dir;
    Blank r;
    r.paper.orientation = report::Paper::Orientation::Landscape;
    r.detail.add<report::Label>("texto", 0, 0, 50, 5).caption = "Paisagem";
    r.deviceType = "PDFFile";
    r.textFileName = dir.filePath("saida.pdf");
    EXPECT_TRUE(r.print());
    EXPECT_EQ(pdfPageSize(r.textFileName), QSizeF(842, 595));
    EXPECT_TRUE(findWord(pdfWords(r.textFileName), "Paisagem"));

    ui::ScriptedServices services;
    services.printToFile = dir.filePath("impressora.pdf");
    services.printAnswers.enqueue(false);
    services.printAnswers.enqueue(true);
    r.deviceType = "Printer";
    EXPECT_FALSE(r.print()); // cancelled in the print dialog
    EXPECT_FALSE(QFile::exists(services.printToFile));
    EXPECT_TRUE(r.print());
    EXPECT_TRUE(findWord(pdfWords(services.printToFile), "Paisagem"));
    EXPECT_EQ(services.printDialogs, 2);
}

} // namespace
