// The window over the fixture: its grouping mode, the checks of its filter
// fields, the labels and titles of a run, and ShowForm's clock check.
#include "PdfText.h"
#include "ReportFixture.h"

#include "forms/U_Preview.h"
#include "report/Viewer.h"
#include "reports/U_RClienteRepresentante.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal5.h"
#include "text/DateTime.h"
#include "ui/Batch.h"
#include "ui/NumEdit.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Drives the real window against the fixture's data, with the local clock and the user's answers
// replaced by values the test controls. Each test opens its windows through janela, except the
// clock test, which builds them itself for ShowForm.
class RClienteRepresentante : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The lambda reads relogio at each call, so a test can move the local clock just by
        // assigning the member.
        RelogioLocal = [this] { return relogio; };
    }
    void TearDown() override {
        // RelogioLocal outlives the fixture, and the lambda from SetUp holds its this pointer. It
        // has to be replaced before the fixture object goes away.
        RelogioLocal = [] { return text::nowDays(); };
        ReportFixture::TearDown();
    }

    // A window shown as the entry point shows it, for a company and user.
    std::unique_ptr<TF_RClienteRepresentante> janela(int empresa, const char* user) {
        // Company and user are set before the window is built, since the caption and the rights
        // checked by the tests depend on both and are read right after it is shown.
        session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(%1); END;").arg(empresa));
        as(user);
        auto w = std::make_unique<TF_RClienteRepresentante>();
        w->show();
        return w;
    }

    // Types a value into a code field and leaves it, as the user does.
    static void sai(ui::TNumEdit* campo, double valor, TF_RClienteRepresentante& w) {
        campo->setValue(valor);
        if (campo == w.edtAgente) w.edtAgenteExit();
        if (campo == w.edtCliente) w.edtClienteExit();
        if (campo == w.edtTipoCliente) w.edtTipoClienteExit();
    }

    // The report as printed to a PDF, as text.
    QString pdf(TF_RClienteRepresentante& w) {
        // The report is filled here from the filter fields as they stand, so a test must set them
        // before calling pdf. A run without data is recorded as a failure, but the function goes
        // on.
        EXPECT_TRUE(w.PreparaRelatorio());
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        report::Report& r = w.Relatorio.ppReportAgente;
        r.deviceType = QStringLiteral("PDFFile");
        r.textFileName = path;
        // Otherwise printing would ask through the print dialog, and these tests have queued no
        // answer for it.
        r.showPrintDialog = false;
        r.print();
        // Each call uses the same path, so the text is read before returning. simplified turns
        // each run of blanks and line breaks into one blank, which lets the expected texts ignore
        // the column layout.
        return pdfLayoutText(path).simplified();
    }

    // The local time in days, as a fraction for the hours. It starts level with the fixture's
    // date.
    double relogio = hoje;
    // Stands in for message boxes and print dialogs: it collects the messages shown and hands out
    // the queued answers. The message list grows through a whole test, so counts are totals.
    ui::ScriptedServices scripted;
    QTemporaryDir dir;
};

TEST_F(RClienteRepresentante, GroupingModeOfTheCompanyAndStartingValues) {
    const struct {
        int empresa;
        // Company 2 groups by sales team, the other two by region.
        const char* legenda;
    } casos[] = {{1, "Região Venda"}, {2, "Equipe Venda"}, {3, "Região Venda"}};
    for (const auto& c : casos) {
        auto w = janela(c.empresa, "TODOS");
        EXPECT_EQ(w->Label3->text(), QString::fromUtf8(c.legenda)) << c.empresa;
        EXPECT_EQ(w->edtRegiaoEquipe->text(), QStringLiteral("0"));
        EXPECT_EQ(w->txtRegiaoEquipe->text(), QStringLiteral("<Todas>"));
        EXPECT_EQ(w->VisualizarRegioes(), 1);
    }
    EXPECT_EQ(janela(1, "SEMFUNC")->VisualizarRegioes(), 0) << "no employee row reads as 0";
}

// The window asks for a title bar with the system menu and close button only,
// a fixed size, and toolbar captions drawn whole.
TEST_F(RClienteRepresentante, SystemMenuOnlyAndWholeToolbarCaptions) {
    auto w = janela(1, "TODOS");
    w->show();
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    for (QToolButton* b : {w->B_Visualiza, w->B_Imprime, w->B_Sair})
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
}

TEST_F(RClienteRepresentante, UnknownAgentOrClientWarnsAndFallsBackToAll) {
    // This user may see agent 2 but not agent 1, so an existing code outside his rights is treated
    // just like an unknown one.
    auto w = janela(1, "RESTRITO");
    sai(w->edtAgente, 2, *w);
    EXPECT_EQ(w->txtAgente->text(), QStringLiteral("Bruno Agente"));
    sai(w->edtAgente, 1, *w); // outside the user's regions
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text,
              QStringLiteral("Agente não encontrado! Verifique se o código foi digitado corretamente!"));
    EXPECT_EQ(scripted.messages[0].kind, ui::MessageKind::Warning);
    // The code falls back to 0, which stands for all, but the label is left empty. The text for
    // all agents is written only by a later run.
    EXPECT_EQ(w->edtAgente->value(), 0);
    EXPECT_EQ(w->txtAgente->text(), QString());

    sai(w->edtCliente, 102, *w);
    EXPECT_EQ(w->txtCliente->text(), QStringLiteral("Gama Ltda"));
    sai(w->edtCliente, 101, *w); // a client of agent 1 only
    ASSERT_EQ(scripted.messages.size(), 2);
    EXPECT_EQ(scripted.messages[1].text,
              QStringLiteral("Cliente não encontrado! Verifique se o código foi digitado corretamente!"));
    EXPECT_EQ(w->edtCliente->value(), 0);

    sai(w->edtTipoCliente, 20, *w);
    EXPECT_EQ(w->txtTipoCliente->text(), QStringLiteral("Atacado"));
    sai(w->edtTipoCliente, 99, *w);
    // An unknown type only empties the label, while an unknown agent or client also warns.
    EXPECT_EQ(w->txtTipoCliente->text(), QString()) << "no message for an unknown type";
    sai(w->edtTipoCliente, 0, *w);
    EXPECT_EQ(w->txtTipoCliente->text(), QStringLiteral("<Todos>"));
    // Still the two messages from the agent and the client, so none of the three visits to the
    // type field added one.
    EXPECT_EQ(scripted.messages.size(), 2);
}

TEST_F(RClienteRepresentante, RegionAndTeamChecks) {
    // The company decides what the code means: 2 is a region in company 1, while 102 is a team in
    // company 2. An empty name means that the code is unknown or not open to the user. Each row
    // gets a new window, so no label is left over from the row before.
    const struct {
        int empresa;
        const char* user;
        const char* texto;
        const char* nome;
    } casos[] = {
        {1, "TODOS", "1", "Norte"},  {1, "TODOS", "9", ""},           {1, "RESTRITO", "2", "Sul"},
        {1, "RESTRITO", "1", ""},    {1, "OUTRO", "1", "Norte"}, // only 0 is restricted here
        {1, "TODOS", "", "<Todas>"}, {2, "TODOS", "102", "Equipe B"}, {2, "RESTRITO", "102", ""},
    };
    for (const auto& c : casos) {
        auto w = janela(c.empresa, c.user);
        w->edtRegiaoEquipe->setText(QString::fromLatin1(c.texto));
        w->edtRegiaoEquipeExit();
        EXPECT_EQ(w->txtRegiaoEquipe->text(), QString::fromUtf8(c.nome)) << c.user << " " << c.texto;
        // Leaving the field blank counts as all, and the field itself is set back to 0.
        if (!*c.texto) {
            EXPECT_EQ(w->edtRegiaoEquipe->text(), QStringLiteral("0"));
        }
    }
    // Unlike agents and clients, a refused region or team is shown only by the empty name.
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(RClienteRepresentante, RunWithZeroFiltersSetsTheLabelsAndPrintsTitleAndFilterLines) {
    auto w = janela(1, "TODOS");
    // Leftover labels are planted while the codes remain 0. The run has to replace them, or the
    // filter lines of the report would print x.
    w->txtAgente->setText(QStringLiteral("x"));
    w->txtTipoCliente->setText(QStringLiteral("x"));
    w->setClassificacaoIndex(ClassificaCodigo);
    const QString texto = pdf(*w);
    EXPECT_EQ(w->txtAgente->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(w->txtCliente->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(w->txtTipoCliente->text(), QStringLiteral("<Todas>"));
    // Only the presence of each text is checked, not its place on the page. On a failure the whole
    // page text is printed to help find the difference.
    for (const char* esperado : {"Clientes por Agente - CNPJ", "Região Venda: 0 - <Todas>",
                                 "Agente: 0 - <Todos>", "Cliente: 0 - <Todos>", "Tipo Cliente: 0 - <Todas>",
                                 "Classificação: Código", "Usuário: TODOS", "Região de Venda: 1 - Norte"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Team mode with filters: the typed team code and the names found.
    auto e = janela(2, "TODOS");
    e->edtRegiaoEquipe->setText(QStringLiteral("101"));
    e->edtRegiaoEquipeExit();
    sai(e->edtAgente, 2, *e);
    e->setClassificacaoIndex(ClassificaMunicipio);
    const QString equipe = pdf(*e);
    // In team mode the filter line still says Região Venda, and the group heading is what changes
    // to Equipe de Venda.
    for (const char* esperado :
         {"Clientes por Agente - Municipio", "Região Venda: 101 - Equipe A", "Agente: 2 - Bruno Agente",
          "Classificação: Municipio", "Equipe de Venda: 101 - Equipe A"})
        EXPECT_TRUE(equipe.contains(QString::fromUtf8(esperado))) << esperado << "\n" << equipe.toStdString();
}

TEST_F(RClienteRepresentante, NoDataShowsTheMessageAndStops) {
    auto w = janela(1, "OUTRO");
    // False tells the caller not to print. The message has already been shown by then, so the
    // caller need not add another.
    EXPECT_FALSE(w->PreparaRelatorio());
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text,
              QStringLiteral("Não ha Dados suficiente para a Emissão do Relatório!!"));
}

TEST_F(RClienteRepresentante, ShowFormChecksTheClockBothLimitsIncluded) {
    // The server clock stays at hoje for the whole test, and only the local one moves.
    session->setClock(hoje);
    const double minuto = 1.0 / 1440;
    const struct {
        // Differences are in days. 0.125 is three hours, or 180 minutes, and is exact in binary,
        // so it hits the limit itself: 180 minutes opens the window in both directions, 181 does
        // not.
        double diferenca;
        bool abre;
    } casos[] = {
        {179 * minuto, true}, {-0.125, true}, {0.125, true}, {181 * minuto, false}, {-181 * minuto, false}};
    for (const auto& c : casos) {
        relogio = hoje + c.diferenca;
        const int antes = int(scripted.messages.size());
        bool mostrou = false;
        // QPointer turns null when the window is destroyed, which is how the end of the loop sees
        // that ShowForm's window is gone.
        QPointer<TF_RClienteRepresentante> w = new TF_RClienteRepresentante;
        // Queued before ShowForm because a modal window blocks there. The timer fires inside its
        // event loop, notes that the window is visible and closes it, which lets ShowForm return.
        QTimer::singleShot(0, [&] {
            if (w && w->isVisible()) {
                mostrou = true;
                w->reject();
            }
        });
        ShowForm(w, true);
        // When the clock check refuses, no modal loop has run and the timer is still waiting. It
        // must fire here, while the local variables it refers to still exist; the test on w then
        // makes it do nothing.
        QApplication::processEvents();
        EXPECT_EQ(mostrou, c.abre) << c.diferenca * 1440 << " minutes";
        EXPECT_EQ(int(scripted.messages.size()) - antes, c.abre ? 0 : 1);
        if (!c.abre) {
            EXPECT_EQ(scripted.messages.back().text,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        EXPECT_TRUE(w.isNull()) << "the window is destroyed in every outcome";
    }

    // Non-modal: no comparison; each call leaves its own window open.
    relogio = hoje + 1;
    QPointer<TF_RClienteRepresentante> a = new TF_RClienteRepresentante;
    QPointer<TF_RClienteRepresentante> b = new TF_RClienteRepresentante;
    ShowForm(a, false);
    ShowForm(b, false);
    EXPECT_TRUE(a && b && a->isVisible() && b->isVisible());
    // Both messages come from the two refused rows above. A local clock one day off added none.
    EXPECT_EQ(scripted.messages.size(), 2);
    // Non-modal windows are still open when ShowForm returns, so the test closes them by deleting
    // them.
    delete a;
    delete b;
}

TEST_F(RClienteRepresentante, ViewShowsOnePreviewAtItsFirstPageEvenWhenClickedTwice) {
    auto w = janela(1, "TODOS");
    int previews = 0, abertas = 0, pagina = 0, aninhadas = 0;
    double campo = 0;
    // Queued before the first click, since that click does not return until the preview closes.
    // All further steps run inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        // Without a preview the counters stay at 0, and the checks at the end fail instead of a
        // null pointer being used.
        if (!p) return;
        ++previews;
        // Should the second click open another preview, this closes it.
        QTimer::singleShot(0, [&, p] {
            auto* q = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            if (q && q != p) {
                ++aninhadas;
                q->reject();
            }
        });
        // A click made from code reaches the button even though the modal preview blocks real
        // input to the window, so it lands while the first click is still running.
        w->B_Visualiza->click();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<TF_Preview*>(t) && t->isVisible()) ++abertas;
        pagina = p->ppViewer1->absolutePageNo();
        campo = p->NumEdit1->value();
        p->reject();
    });
    w->B_Visualiza->click();
    // The inner timer may still be pending; it has to run while the counters it refers to exist.
    QApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(aninhadas, 0);
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(campo, 1);
    EXPECT_EQ(w->Relatorio.ppReportAgente.deviceType, QStringLiteral("Screen"));
    // The flag must be down again once the preview has closed and the first click has ended.
    EXPECT_FALSE(w->BotaoClicado);
}

TEST_F(RClienteRepresentante, PrintGoesThroughTheViewerWithoutShowingIt) {
    auto w = janela(2, "RESTRITO");
    // The one dialog is accepted, and the output goes to a file whose text can then be checked.
    scripted.printAnswers.enqueue(true);
    scripted.printToFile = dir.filePath(QStringLiteral("impresso.pdf"));
    w->B_Imprime->click();
    EXPECT_EQ(scripted.printDialogs, 1);
    const QString texto = pdfLayoutText(scripted.printToFile).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Equipe de Venda: 101 - Equipe A"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Bruno Agente")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Zeta"))) << "only himself in his team";
    // topLevelWidgets also lists hidden windows, so a preview that was created and merely not
    // shown would fail here.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TF_Preview*>(t)) << "the preview window is released";
}

TEST_F(RClienteRepresentante, RegionCodeTakesDigitsAndF3ClicksEachFieldsSearch) {
    auto w = janela(1, "TODOS");
    // The field starts with 0, which would otherwise mix with the typed digits.
    w->edtRegiaoEquipe->clear();
    w->edtRegiaoEquipe->setFocus();
    // The letter, the minus sign and the blank are dropped one by one, leaving 123. Backspace is
    // checked separately because a filter for digits must still let it through.
    QTest::keyClicks(w->edtRegiaoEquipe, QStringLiteral("1a-2 3"));
    EXPECT_EQ(w->edtRegiaoEquipe->text(), QStringLiteral("123"));
    QTest::keyClick(w->edtRegiaoEquipe, Qt::Key_Backspace);
    EXPECT_EQ(w->edtRegiaoEquipe->text(), QStringLiteral("12"));

    const std::pair<QWidget*, QToolButton*> campos[] = {{w->edtRegiaoEquipe, w->SpeedButton3},
                                                        {w->edtAgente, w->b_Representante},
                                                        {w->edtCliente, w->SpeedButton1},
                                                        {w->edtTipoCliente, w->SpeedButton2}};
    for (const auto& [campo, botao] : campos) {
        // A new spy for each button counts only the click caused by F3 in its own field.
        QSignalSpy cliques(botao, &QToolButton::clicked);
        QTest::keyClick(campo, Qt::Key_F3);
        EXPECT_EQ(cliques.count(), 1) << qPrintable(campo->objectName());
    }
}

TEST_F(RClienteRepresentante, SearchesOfferWhatTheUserMaySeeAndFillTheField) {
    ui::setBatch(false); // a person answers the searches here
    // The window reaches both search dialogs through these global pointers. The test creates them,
    // so it also has to delete them and clear the pointers.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    auto w = janela(1, "RESTRITO");
    // Takes the first row of whatever search opens and notes how many it offered.
    int linhas = -1;
    // Called before each click, because the click blocks until the search closes. The dialog
    // pointer is copied since the parameter is gone when the timer fires; the query is a reference
    // to the dialog's own object and remains valid.
    const auto escolhe = [&](QDialog* d, db::Query& q) {
        QTimer::singleShot(0, [&, d] {
            // Both the count and the move to the first row have to come before accept, which ends
            // the search and lets the window take the current row.
            linhas = q.recordCount();
            q.first();
            d->accept();
        });
    };
    escolhe(F_PesquisaGlobal5, F_PesquisaGlobal5->Query);
    w->b_Representante->click();
    EXPECT_EQ(linhas, 1) << "only agent 2 serves the user's region";
    EXPECT_EQ(w->edtAgente->value(), 2);
    EXPECT_EQ(w->txtAgente->text(), QStringLiteral("Bruno Agente"));

    escolhe(F_PesquisaGlobal5, F_PesquisaGlobal5->Query);
    w->SpeedButton1->click();
    EXPECT_EQ(linhas, 2) << "the clients of agent 2";
    EXPECT_EQ(w->edtCliente->value(), 100);
    EXPECT_EQ(w->txtCliente->text(), QStringLiteral("Beta Comércio"));

    escolhe(F_PesquisaGlobal5, F_PesquisaGlobal5->Query);
    w->SpeedButton3->click();
    EXPECT_EQ(w->edtRegiaoEquipe->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtRegiaoEquipe->text(), QStringLiteral("Sul"));

    // Client types use the other search dialog, F_PesquisaGlobal; agents, clients and regions
    // share F_PesquisaGlobal5.
    escolhe(F_PesquisaGlobal, F_PesquisaGlobal->Query);
    w->SpeedButton2->click();
    EXPECT_EQ(w->edtTipoCliente->value(), 10);
    EXPECT_EQ(w->txtTipoCliente->text(), QStringLiteral("Varejo"));

    // Cancelling changes nothing.
    QTimer::singleShot(0, [] { F_PesquisaGlobal5->reject(); });
    w->b_Representante->click();
    EXPECT_EQ(w->edtAgente->value(), 2);
    // No message is expected in this test, so each one found becomes a failure that carries its
    // own text.
    for (const auto& m : scripted.messages)
        ADD_FAILURE() << m.text.toStdString();
    // The test uses no ASSERT after creating the dialogs, so a failed check cannot skip this
    // cleanup and leave the pointers or the batch setting behind for later tests.
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    delete F_PesquisaGlobal;
    F_PesquisaGlobal = nullptr;
    ui::resetBatch();
}

} // namespace
