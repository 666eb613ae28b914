// The viewer: paging with its signals and status, zoom settings against the
// scroll box, the outline of groups, printing through the print dialog.
#include "report/Viewer.h"
#include "PdfText.h"
#include "SampleReport.h"
#include "report/Devices.h"
#include "ui/Scripted.h"

#include <QDir>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

using namespace reporttest;

// Shows a viewer over the sample report in a real window and checks what a user would see while
// paging, zooming, using the outline and printing. The viewer holds a pointer to the report of the
// base fixture, so SetUp builds the report first and then waits for the window, because the zoom
// tests measure real viewport sizes. Paging tests start with printToDevices(), which shows page
// one; later pages are laid out as they are asked for, and that is when the page count and the
// rest of the outline become known.
class ViewerTest : public SampleReport {
protected:
    void SetUp() override {
        SampleReport::SetUp();
        viewer.resize(900, 700);
        viewer.setReport(&r);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    report::Viewer viewer;
};

TEST_F(ViewerTest, PagesForwardAndBackWithSignalsAndStatus) {
    QSignalSpy pages(&viewer, &report::Viewer::pageChanged);
    QSignalSpy status(&viewer, &report::Viewer::statusChanged);
    EXPECT_EQ(viewer.absolutePageNo(), 0);
    viewer.printToDevices();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // Page one ends while rows are still unread, so the total shows as a question mark until the
    // last row has been reached.
    EXPECT_EQ(viewer.status(), "Página 1 de ?");
    EXPECT_FALSE(viewer.pageCountKnown());
    EXPECT_EQ(pages.count(), 1);
    const QStringList first = viewer.currentPage()->texts();
    EXPECT_TRUE(first.contains("Cli1"));

    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.status(), "Página 2 de 2"); // the second page read the last row
    EXPECT_TRUE(viewer.pageCountKnown());
    viewer.nextPage(); // stays on the last page
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(pages.count(), 2);

    viewer.firstPage();
    // Going back must show the same page one, not a fresh layout that starts from the current row.
    EXPECT_EQ(viewer.currentPage()->texts(), first);
    viewer.lastPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    // A number past the end is held to the last page; as page 2 is already shown, no signal
    // follows.
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.status(), "Página 1 de 2");
    // Five real moves: to 1 by printToDevices, to 2, back to 1, to 2 by lastPage and to 1 by
    // priorPage. The second nextPage and gotoPage(99) change nothing and must not count.
    EXPECT_EQ(pages.count(), 5);
    EXPECT_GE(status.count(), 3);
}

TEST_F(ViewerTest, ZoomsByPageWidthWholePageAndPercentage) {
    viewer.printToDevices();
    QScrollArea* box = viewer.scrollBox();
    QWidget* canvas = box->widget();
    const double dpi = canvas->logicalDpiX();
    const int dead = report::Viewer::kDeadSpace;

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), report::Viewer::ZoomSetting::Percentage);
    // The canvas carries the dead space on both sides, so it is taken off before comparing. At 96
    // dpi, 210 mm is 793.7 pixels, and the tolerance of one pixel covers the rounding.
    EXPECT_NEAR(canvas->width() - 2 * dead, 210 / 25.4 * dpi, 1.0);
    EXPECT_NEAR(canvas->height() - 2 * dead, 297 / 25.4 * dpi, 1.0);
    viewer.setZoomPercentage(50);
    EXPECT_NEAR(canvas->width() - 2 * dead, 210 / 25.4 * dpi / 2, 1.0);
    EXPECT_EQ(viewer.zoomPercentage(), 50);

    viewer.setZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    // Pending resize and scroll bar events have to run first, or the sizes below would be those of
    // the former zoom.
    QApplication::processEvents();
    // the page and its dead space fill the width beside the vertical bar
    EXPECT_LE(canvas->width(), box->viewport()->width() + 1);
    EXPECT_GE(canvas->width(), box->viewport()->width() - 2);
    EXPECT_GT(canvas->height(), box->viewport()->height());

    viewer.setZoomSetting(report::Viewer::ZoomSetting::WholePage);
    QApplication::processEvents();
    EXPECT_LE(canvas->height(), box->viewport()->height() + 1);
    EXPECT_LE(canvas->width(), box->viewport()->width() + 1);
    // A visible bar is accepted when it can move by one pixel at most, which rounding may cause; a
    // longer range means the page does not fit.
    EXPECT_FALSE(box->verticalScrollBar()->isVisible() && box->verticalScrollBar()->maximum() > 1);
    const int whole = viewer.zoomPercentage();

    viewer.resize(1200, 1000); // a larger window shows a larger whole page
    QApplication::processEvents();
    EXPECT_GT(viewer.zoomPercentage(), whole);
}

TEST_F(ViewerTest, DrawsThePageInItsColoursInsideTheDeadSpace) {
    viewer.setZoomPercentage(100);
    viewer.setBackgroundColor(Qt::darkGray);
    viewer.setPageColor(Qt::white);
    viewer.printToDevices();
    const QImage image = viewer.scrollBox()->widget()->grab().toImage();
    const int dead = report::Viewer::kDeadSpace;
    // Halfway into the dead space lies the background, while two pixels past its edge lies blank
    // paper, still inside the 10 mm margin.
    EXPECT_EQ(QColor(image.pixel(dead / 2, dead / 2)), QColor(Qt::darkGray));
    EXPECT_EQ(QColor(image.pixel(dead + 2, dead + 2)), QColor(Qt::white));
    // ink where the title stands, 10 mm in from the paper's corner
    const double ppm = viewer.pixelsPerMm();
    bool ink = false;
    // Scans 20 by 5 mm from the corner of the margins and stops at the first dark pixel. White
    // paper gives 255 and even the dark grey background gives 128, so neither counts as ink below
    // 128.
    for (int x = 0; x < int(20 * ppm) && !ink; ++x)
        for (int y = 0; y < int(5 * ppm) && !ink; ++y)
            ink = qGray(image.pixel(dead + int(10 * ppm) + x, dead + int(10 * ppm) + y)) < 128;
    EXPECT_TRUE(ink);
    // Set the variable to a directory to keep the picture for viewing; without it nothing is
    // written.
    if (const QString keep = qEnvironmentVariable("ZANTO_KEEP_PDF"); !keep.isEmpty())
        image.save(QDir(keep).filePath("viewer.png"));
}

TEST_F(ViewerTest, TheOutlineListsTheGroupsOfThePagesLaidOut) {
    viewer.printToDevices();
    QTreeWidget* outline = viewer.outline();
    ASSERT_GE(outline->topLevelItemCount(), 1);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), "Regiao: 1");
    EXPECT_EQ(outline->topLevelItem(0)->child(0)->text(0), "Agente: 10");
    viewer.lastPage();
    // Reaching the last page adds the groups of the pages in between, so the three regions are now
    // listed.
    ASSERT_EQ(outline->topLevelItemCount(), 3);
    QTreeWidgetItem* third = outline->topLevelItem(2);
    EXPECT_EQ(third->text(0), "Regiao: 3");
    EXPECT_EQ(third->childCount(), 3);
    viewer.firstPage();
    // Emitting the signal stands in for a mouse click. The item was fetched before going back to
    // page one, so the outline must keep its items while paging. It is agent 32, rows 55 to 60,
    // which stands on page 2.
    emit outline->itemClicked(third->child(2), 0);
    EXPECT_EQ(viewer.absolutePageNo(), third->child(2)->data(0, Qt::UserRole).toInt());
    EXPECT_EQ(viewer.absolutePageNo(), 2);
}

TEST_F(ViewerTest, PrintsTheChosenPageRangeThroughThePrintDialog) {
    QTemporaryDir dir;
    ui::ScriptedServices services;
    services.printAnswers.enqueue(true);
    services.printToFile = dir.filePath("impresso.pdf");
    viewer.printToDevices();
    viewer.print();
    EXPECT_EQ(services.printDialogs, 1);
    EXPECT_EQ(pdfPageCount(services.printToFile), 2);
    EXPECT_TRUE(findWord(pdfWords(services.printToFile), "TotalGeral"));
    // the print run read the rows forward only; the viewer still pages back
    viewer.nextPage();
    EXPECT_TRUE(viewer.currentPage()->texts().contains("Cli60"));
    viewer.firstPage();
    EXPECT_TRUE(viewer.currentPage()->texts().contains("Cli1"));

    services.printAnswers.enqueue(false); // cancelled: nothing printed
    // The file of the first run has to go, or its presence would look like output from the
    // cancelled one.
    QFile::remove(services.printToFile);
    viewer.print();
    EXPECT_FALSE(QFile::exists(services.printToFile));
}

} // namespace

namespace {

TEST_F(ViewerTest, ThePrinterDevicePrintsOnlyThePageRange) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("pagina2.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    report::printReport(r, printer);
    // The page left out must not appear as a blank one either, so the file holds a single page.
    ASSERT_EQ(pdfPageCount(printer.outputFileName()), 1);
    const auto words = pdfWords(printer.outputFileName());
    EXPECT_TRUE(findWord(words, "Cli60"));
    EXPECT_FALSE(findWord(words, "Cli1"));
    // A4 portrait from the report's paper
    EXPECT_EQ(pdfPageSize(printer.outputFileName()), QSizeF(595, 842));
}

} // namespace
