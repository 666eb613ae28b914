// TF_Print_Form5: the click guard, the Enter rule and the translation tables.
#include "datamodule/U_Datamodule_Library.h"
#include "forms/C_Print_Form5.h"
#include "ui/DialogTexts.h"
#include "ui/Guarded.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A derived report window with a field whose exit check rewrites its text.
class Relatorio : public TF_Print_Form5 {
public:
    // Qt's default tab chain follows creation order, so edtOutro comes after edtCodigo, and
    // widgets a test adds later come after both.
    Relatorio() {
        edtCodigo = new QLineEdit(clientArea());
        edtOutro = new QLineEdit(clientArea());
        clientLayout()->addWidget(edtCodigo);
        clientLayout()->addWidget(edtOutro);
        // editingFinished fires when the field loses focus or takes Enter, so the padded text
        // shows whether the exit check has run: "7" becomes "0007", while text of four or more
        // characters stays as it is.
        connect(edtCodigo, &QLineEdit::editingFinished, this,
                [this] { edtCodigo->setText(edtCodigo->text().rightJustified(4, QLatin1Char('0'))); });
    }
    // Records what the click handler sees. The count and the snapshots are taken before the nested
    // click and the throw, so a run that fails or is entered twice is still counted.
    void B_VisualizaClick(QObject* sender) override {
        ++views;
        seenText = edtCodigo->text();
        seenSender = sender;
        guardDuringRun = BotaoClicado;
        // clickAgain stays set during the nested click, so a guard that let it through would enter
        // this handler again and push views past 1.
        if (clickAgain) B_Visualiza->click(); // a second click while the first runs
        if (fail) throw std::runtime_error("falhou");
    }
    void B_ImprimeClick(QObject*) override { ++prints; }

    QLineEdit* edtCodigo;
    QLineEdit* edtOutro;
    int views = 0, prints = 0;
    QString seenText;
    QObject* seenSender = nullptr;
    bool guardDuringRun = false, clickAgain = false, fail = false;
};

// Keyboard focus takes effect in the active window, so the form is made active here before a test
// calls setFocus or checks hasFocus.
void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
}

TEST(PrintForm, ClickGuardRunsOneViewAtATimeAfterTheExitCheck) {
    Relatorio form;
    showActive(form);
    form.edtCodigo->setFocus();
    ASSERT_TRUE(form.edtCodigo->hasFocus());
    QTest::keyClicks(form.edtCodigo, "7");

    form.clickAgain = true;
    // The mouse click is sent while edtCodigo still holds the unpadded "7"; focus has to leave the
    // field before the handler runs for seenText to read "0007".
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form.views, 1);
    EXPECT_TRUE(form.guardDuringRun);
    EXPECT_FALSE(form.BotaoClicado);
    EXPECT_EQ(form.seenSender, form.B_Visualiza);
    EXPECT_EQ(form.seenText, "0007"); // the exit check ran before the report
    EXPECT_FALSE(form.edtCodigo->hasFocus());

    // A failing handler still clears the guard; the failure goes to the handler.
    QString caught;
    // The lambda writes to the local caught by reference, so the earlier handler is put back
    // before the test ends.
    auto previous = ui::setExceptionHandler([&](const std::exception& e) { caught = e.what(); });
    form.clickAgain = false;
    form.fail = true;
    form.B_Visualiza->click();
    ui::setExceptionHandler(previous);
    EXPECT_EQ(caught, "falhou");
    EXPECT_FALSE(form.BotaoClicado);
    EXPECT_EQ(form.views, 2);

    form.B_Imprime->click();
    EXPECT_EQ(form.prints, 1);
}

TEST(PrintForm, EnterMovesOnExceptInTextBoxesAndGrids) {
    Relatorio form;
    auto* memo = new QPlainTextEdit(form.clientArea());
    auto* grid = new QTableView(form.clientArea());
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    form.clientLayout()->addWidget(memo);
    form.clientLayout()->addWidget(grid);
    showActive(form);

    form.edtCodigo->setFocus();
    QTest::keyClick(form.edtCodigo, Qt::Key_Return);
    EXPECT_TRUE(form.edtOutro->hasFocus());
    QTest::keyClick(form.edtOutro, Qt::Key_Enter); // the keypad's Enter too
    EXPECT_TRUE(memo->hasFocus());

    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "\n");

    grid->setFocus();
    // The grid has three columns: from column 1 Enter goes to 2 and then back to 0 of the same
    // row.
    grid->setCurrentIndex(model.index(1, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 0)); // wraps to the first column
    EXPECT_TRUE(grid->hasFocus());
}

TEST(PrintForm, TranslationsFollowTheLanguage) {
    TDataModule_Library dataModule(nullptr);
    // The global pointer refers to a local object, so it is cleared at the end. The inner block
    // destroys the form before that, while the data module still exists.
    DataModule_Library = &dataModule;
    {
        Relatorio form;
        ui::ScriptedServices script;
        struct Case {
            int language;
            QString caption, visualiza, visualizaHint, imprime, sair, sairHint, warning, yes, cancel, noToAll;
        } cases[] = {
            {2, "Reporte", "&Ver", "Vea el informe en video", "&Imprime", "&Salir", "Cierre la ventana",
             "Advertencia", "&Sí", "Cancelar", "N&o a todo"},
            {3, "Report", "&View", "View the report on video", "&Print", "E&xit", "Close the window",
             "Warning", "&Yes", "Cancel", "N&o to All"},
            {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Imprime", "&Sair",
             "Fechar a janela", "Warning", "", "", ""},
        };
        // One form lives through the switches, so its texts must follow the language change and
        // not just its construction. Portuguese, language 1, comes last and stays active for the
        // caption loop below.
        for (const Case& c : cases) {
            dataModule.siLangDispatcher_Main.setActiveLanguage(c.language);
            EXPECT_EQ(form.windowTitle(), c.caption) << c.language;
            EXPECT_EQ(form.B_Visualiza->text(), c.visualiza) << c.language;
            EXPECT_EQ(form.B_Visualiza->toolTip(), c.visualizaHint) << c.language;
            EXPECT_EQ(form.B_Imprime->text(), c.imprime) << c.language;
            EXPECT_EQ(form.B_Sair->text(), c.sair) << c.language;
            EXPECT_EQ(form.B_Sair->toolTip(), c.sairHint) << c.language;
            ui::message(ui::MessageKind::Warning, "x");
            EXPECT_EQ(script.messages.last().caption, c.warning) << c.language;
            EXPECT_EQ(ui::buttonText(ui::Yes), c.yes) << c.language;
            EXPECT_EQ(ui::buttonText(ui::Cancel), c.cancel) << c.language;
            EXPECT_EQ(ui::buttonText(ui::NoToAll), c.noToAll) << c.language;
        }
        for (const auto kind : {ui::MessageKind::Warning, ui::MessageKind::Information,
                                ui::MessageKind::Error, ui::MessageKind::Confirmation}) {
            ui::message(kind, "x");
            EXPECT_EQ(script.messages.last().caption,
                      ui::standardCaption(kind)); // Portuguese: the standard ones
        }
        // Language 1 is active here, so the Spanish results come from the 2 passed to the lookup.
        EXPECT_EQ(TF_Print_Form5::dialogTranslations().text("&Ignore", 2), "&Pasar por alto");
        EXPECT_EQ(TF_Print_Form5::dialogTranslations().text("Information", 2), "Información");
        EXPECT_EQ(TF_Print_Form5::dialogTranslations().text("&Help", 2), "&Ayudar");
        // The form is never shown in this test, so isVisible would be false for its buttons in any
        // case; isVisibleTo asks whether the button would appear once the form is shown.
        EXPECT_FALSE(form.B_Exportar->isVisibleTo(&form));
        EXPECT_FALSE(form.B_Envia->isVisibleTo(&form));
    }
    DataModule_Library = nullptr;
}

} // namespace
