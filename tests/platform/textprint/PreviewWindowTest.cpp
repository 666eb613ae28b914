// The preview window: navigation, zoom, printing, and how Fechar opens it.
#include "textprint/PreviewWindow.h"
#include "PdfText.h"
#include "ui/Batch.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Works the preview window through its named child widgets with simulated clicks and keys, then
// checks the page index, the label, the zoom and the painted pixels. Most tests build the window
// on the three pages made here; the last two reach the preview setting through
// TextPrinter::Fechar. Whether Fechar opens a modal window or writes files depends on a global
// batch flag, so a test that changes the flag has to put it back. Printing uses scripted dialog
// answers and an output file.
textprint::Document threePages() {
    textprint::Document doc;
    for (const char* t : {"UM", "DOIS", "TRES"})
        doc.paginas.push_back(textprint::Page{{textprint::Cell{1, 1, t, 0, {}}}});
    return doc;
}

// Looks the button up by its object name, so the names in the window are part of what these tests
// rely on.
QToolButton* button(QWidget& w, const char* name) {
    return w.findChild<QToolButton*>(name);
}
QString pageLabel(QWidget& w) {
    return w.findChild<QLabel*>("L_Pagina")->text();
}

TEST(PreviewWindow, NavigatesPagesWithButtonsAndKeys) {
    textprint::PreviewWindow w(threePages());
    w.show();
    EXPECT_EQ(pageLabel(w), "Página 1 de 3");
    EXPECT_FALSE(button(w, "B_Anterior")->isEnabled());
    QTest::mouseClick(button(w, "B_Proxima"), Qt::LeftButton);
    EXPECT_EQ(w.pageIndex(), 1);
    QTest::mouseClick(button(w, "B_Ultima"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(w), "Página 3 de 3");
    EXPECT_FALSE(button(w, "B_Proxima")->isEnabled());
    QTest::mouseClick(button(w, "B_Anterior"), Qt::LeftButton);
    EXPECT_EQ(w.pageIndex(), 1);
    QTest::mouseClick(button(w, "B_Primeira"), Qt::LeftButton);
    EXPECT_EQ(w.pageIndex(), 0);
    // Only two pages follow the first, so the third press must change nothing.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QTest::keyClick(&w, Qt::Key_PageDown);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.pageIndex(), 2); // stops at the last page
    QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.pageIndex(), 0);
}

TEST(PreviewWindow, DrawsThePageAtItsTrueSizeTimesTheZoom) {
    textprint::PreviewWindow w(threePages());
    w.show();
    // The scroll area's widget is the page itself, and it is this widget that changes size with
    // the zoom.
    QWidget* page = w.findChild<QScrollArea*>("SA_Pagina")->widget();
    const double dpi = page->logicalDpiX();
    const double dpiY = page->logicalDpiY();
    EXPECT_EQ(page->width(), qRound(8.5 * dpi)); // 170 columns at 20 cpi
    EXPECT_EQ(page->height(), qRound(12 * dpiY));
    QTest::mouseClick(button(w, "B_Ampliar"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
    EXPECT_EQ(page->width(), qRound(8.5 * dpi * 1.25));
    // Two steps down from 1.25 pass through 1.0 and end at 0.75.
    QTest::mouseClick(button(w, "B_Reduzir"), Qt::LeftButton);
    QTest::mouseClick(button(w, "B_Reduzir"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.zoom(), 0.75);
    // the page is painted with its text: a dark pixel where line 1 column 1 is
    const QImage shot = page->grab().toImage();
    bool ink = false;
    for (int y = 0; y < shot.height() / 60 && !ink; ++y)
        for (int x = 0; x < shot.width() / 60 && !ink; ++x)
            ink = qGray(shot.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST(PreviewWindow, PrintsEveryPageThroughThePrintDialog) {
    QTemporaryDir dir;
    ui::ScriptedServices script;
    // The answers are used up in order: the first click is cancelled, the second accepted.
    script.printAnswers << false << true;
    script.printToFile = dir.filePath("preview.pdf");
    textprint::PreviewWindow w(threePages());
    QTest::mouseClick(button(w, "B_Imprimir"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(script.printToFile)); // cancelled
    QTest::mouseClick(button(w, "B_Imprimir"), Qt::LeftButton);
    // The cancelled dialog counts as well.
    EXPECT_EQ(script.printDialogs, 2);
    EXPECT_EQ(pdfPageCount(script.printToFile), 3);
    EXPECT_EQ(findWord(pdfWords(script.printToFile), "TRES")->page, 2);
}

TEST(FecharWithPreview, OpensTheModalPreviewWhenSomeoneCanSeeIt) {
    ui::setBatch(false);
    textprint::TextPrinter tp;
    tp.OnErro = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    tp.OpcoesPreview.Preview = true;
    tp.Abrir();
    tp.Imp(1, 1, "A");
    tp.NovaPagina();
    tp.Imp(1, 1, "B");
    // Stays at -1 if no preview comes up, which fails the check on the page count.
    int pagesSeen = -1;
    // Fechar does not return while the modal window is open, so the click that closes it is queued
    // beforehand and runs inside the window's event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<textprint::PreviewWindow*>(QApplication::activeModalWidget());
        if (!preview) return;
        pagesSeen = preview->pageCount();
        QTest::mouseClick(preview->findChild<QToolButton*>("B_Fechar"), Qt::LeftButton);
    });
    tp.Fechar();
    // The flag is global, and the next test needs batch mode to be on again.
    ui::resetBatch();
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_FALSE(tp.aberto());
}

TEST(FecharWithPreview, WithoutAScreenWritesTheFilesOrSaysWhy) {
    // Outside batch mode Fechar would open a modal window here and wait for someone to close it.
    ASSERT_TRUE(ui::isBatch());
    QTemporaryDir dir;
    textprint::TextPrinter tp;
    QStringList errors;
    tp.OnErro = [&](const QString& m) { errors << m; };
    tp.OpcoesPreview.Preview = true;
    tp.Abrir();
    tp.Imp(1, 1, "A");
    tp.Fechar();
    EXPECT_EQ(errors,
              QStringList{
                  "Pré-visualização sem tela: nenhum arquivo de destino foi configurado para o relatório."});

    errors.clear();
    // With a target file the same closed printer can be opened again, and the preview setting no
    // longer causes an error.
    tp.setTextGridFile(dir.filePath("previa.txt"));
    tp.Abrir();
    tp.Imp(1, 1, "A");
    tp.Fechar();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("previa.txt")));
}

} // namespace
