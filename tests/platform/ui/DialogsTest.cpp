// Print and save dialogs, clipboard, beep and cursor services.
#include "ui/Dialogs.h"
#include "ui/Batch.h"
#include "ui/Messages.h"
#include "ui/Scripted.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Exercises print and save dialogs, clipboard, beep and cursor through three back ends: batch mode
// with preset targets, a ScriptedServices object with queued answers, and the running Qt
// application. Batch mode and its targets outlive a single test, so the fixture switches the mode
// on beforehand and clears the mode and both targets afterwards; a leftover target would keep the
// first test from seeing NoPersonError. A ScriptedServices object answers from its construction to
// the end of its scope, and then the previous services answer again.
class BatchDialogs : public ::testing::Test {
protected:
    void SetUp() override { ui::setBatch(true); }
    void TearDown() override {
        ui::resetBatch();
        ui::setBatchPrintTarget({});
        ui::setBatchSaveTarget({});
    }
};

TEST_F(BatchDialogs, PrintDialogWithoutATargetFailsInsteadOfWaiting) {
    QPrinter printer;
    EXPECT_THROW(ui::execPrintDialog(printer), ui::NoPersonError);
    EXPECT_THROW(ui::getSaveFileName(nullptr, "Salvar"), ui::NoPersonError);
}

TEST_F(BatchDialogs, PrintDialogTakesTheConfiguredFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath("saida.pdf");
    ui::setBatchPrintTarget(target);
    ui::setBatchSaveTarget(dir.filePath("x.xlsx"));
    QPrinter printer;
    ASSERT_TRUE(ui::execPrintDialog(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), target);
    EXPECT_EQ(ui::getSaveFileName(nullptr, "Salvar"), dir.filePath("x.xlsx"));
}

TEST(ScriptedDialogs, AnswerInOrderAndRefuseUnscriptedDialogs) {
    ui::ScriptedServices script;
    // Answers are used in order, and a refused call still counts: the third print dialog finds no
    // answer left and throws, yet printDialogs reaches 3.
    script.printAnswers << true << false;
    script.printToFile = "/tmp/roteiro.pdf";
    // An empty name is an answer in its own right and is returned as such; it is running out of
    // answers that throws.
    script.saveAnswers << "a.pdf"
                       << "";
    QPrinter printer;
    EXPECT_TRUE(ui::execPrintDialog(printer));
    EXPECT_EQ(printer.outputFileName(), "/tmp/roteiro.pdf");
    EXPECT_FALSE(ui::execPrintDialog(printer));
    EXPECT_THROW(ui::execPrintDialog(printer), std::logic_error);
    EXPECT_EQ(script.printDialogs, 3);
    EXPECT_EQ(ui::getSaveFileName(nullptr, "Exportar", "/tmp", "PDF (*.pdf)"), "a.pdf");
    EXPECT_EQ(ui::getSaveFileName(nullptr, "Exportar"), "");
    EXPECT_THROW(ui::getSaveFileName(nullptr, "Exportar"), std::logic_error);
    // The third call threw, but its request was recorded all the same.
    ASSERT_EQ(script.saveRequests.size(), 3);
    EXPECT_EQ(script.saveRequests[0].filter, "PDF (*.pdf)");
}

TEST(ScriptedServices, ClipboardBeepAndNestedBusyCursor) {
    ui::ScriptedServices script;
    ui::setClipboardText("informações técnicas");
    EXPECT_EQ(ui::clipboardText(), "informações técnicas");
    ui::beep();
    ui::beep();
    EXPECT_EQ(script.beeps, 2);
    {
        ui::BusyCursor outer;
        // Each cursor object adds one to the depth and takes it back when destroyed, so the depth
        // is 2 here and 0 after the block, while busyMaxDepth keeps the peak.
        ui::BusyCursor inner;
        EXPECT_EQ(script.busyDepth, 2);
    }
    EXPECT_EQ(script.busyDepth, 0);
    EXPECT_EQ(script.busyMaxDepth, 2);
}

TEST(ScriptedServices, RestoresThePreviousServicesWhenDone) {
    ui::ScriptedServices outer;
    {
        ui::ScriptedServices inner;
        ui::beep();
        EXPECT_EQ(inner.beeps, 1);
    }
    ui::beep();
    EXPECT_EQ(outer.beeps, 1);
}

TEST(QtServices, ClipboardAndCursorOnTheRealApplication) {
    ui::setClipboardText("copiado");
    EXPECT_EQ(ui::clipboardText(), "copiado");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        ui::BusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A real message box, answered from inside its own loop: wide enough for its
// caption and the title bar's buttons beside it.
TEST(QtServices, AMessageBoxIsWideEnoughForItsCaption) {
    // In batch mode message() would answer by itself, with no box to measure.
    ui::setBatch(false);
    const QString caption = QStringLiteral(".:: Processo Concluído ::.");
    int width = 0;
    QString shownCaption;
    // message() blocks until the box is closed, so the click is queued beforehand and runs inside
    // the box's own event loop.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            shownCaption = box->windowTitle();
            box->button(QMessageBox::No)->click();
        },
        Qt::QueuedConnection);
    const ui::Button answer =
        ui::message(ui::MessageKind::Confirmation,
                    QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"), caption,
                    ui::Yes | ui::No, ui::Yes);
    ui::resetBatch();
    EXPECT_EQ(answer, ui::No);
    EXPECT_EQ(shownCaption, caption);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption is measured in a bold copy of the application font, and 100 pixels are added for
    // the buttons.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption) + 100);
}

} // namespace
