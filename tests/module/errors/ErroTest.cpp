// The exception handler over a real host database: the ordinary path through
// the host's message function, the accounting path through its inconsistency
// package, the clipboard text and the batch form.
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include "JanelaModal.h"
#include "MemoryHostDb.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "text/DateTime.h"
#include "ui/Batch.h"
#include "ui/DataGrid.h"
#include "ui/Scripted.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Passes errors to TF_Erro's Translate and checks which of two ways it takes. An error whose text
// contains CTB_ONLINE opens the list of accounting inconsistencies, while others show a translated
// message in the form itself. The Erro fixture supplies the in-memory host database, publishes its
// form through the global F_Erro and records the clipboard. ComJanelas runs a call, lets the test
// act inside the modal windows it opens and returns their number. gradeComoTexto turns a grid's
// model into tab-separated lines, titles first, so that it can be compared with the list's own
// text.
QStringList gradeComoTexto(const QAbstractItemModel& modelo) {
    QStringList linhas;
    QStringList titulos;
    for (int c = 0; c < modelo.columnCount(); ++c)
        titulos << modelo.headerData(c, Qt::Horizontal).toString();
    linhas << titulos.join(QLatin1Char('\t'));
    // A model without rows still yields one line, the titles.
    for (int r = 0; r < modelo.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < modelo.columnCount(); ++c)
            celulas << modelo.index(r, c).data().toString();
        linhas << celulas.join(QLatin1Char('\t'));
    }
    return linhas;
}

class Erro : public ::testing::Test, public testsupport::MemoryHostDb {
protected:
    Erro()
        : MemoryHostDb(QStringLiteral("contador")) {}
    void SetUp() override {
        addCompany(1, QStringLiteral("Laticínios Serra Azul"));
        setCompany(1);
        // Dates count in days, so the added 0.5 is noon. The fixed clock gives the list's period a
        // constant value, 12/03/2026 a 12/03/2026.
        session->setClock(text::encodeDate(2026, 3, 12) + 0.5);
        // Windows are asked for explicitly, so the tests do not depend on how the environment
        // would set the batch mode.
        ui::setBatch(false);
        F_Erro = &form;
    }
    void TearDown() override {
        // The global points at a member of the fixture and must be cleared before that member is
        // destroyed.
        F_Erro = nullptr;
        ui::resetBatch();
    }

    // Leaves the inconsistency in the host package's memory and not yet in the table;
    // GRAVA_INCONSISTENCIA is what writes it there. Company 1, key K and document 100 are fixed,
    // so rows differ by day, kind and description.
    void registra(int dia, const char* especie, const char* descricao) {
        session->execute(QStringLiteral("BEGIN ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA("
                                        "1, :data, 'K', :especie, '100', :descricao); END;"),
                         {{QStringLiteral("data"), db::Value::dateTime(text::encodeDate(2026, 3, dia))},
                          {QStringLiteral("especie"), db::Value::text(QString::fromUtf8(especie))},
                          {QStringLiteral("descricao"), db::Value::text(QString::fromUtf8(descricao))}});
    }

    // The error the host's online posting raises for a sale it cannot post.
    db::DatabaseError erroDaContabilizacao() {
        // Uses a real error from the host, so the marker in its text is the one that Translate
        // will meet. If the call unexpectedly succeeds, a logic_error stops the test instead of
        // letting it go on without an error to translate.
        try {
            session->execute(QStringLiteral("BEGIN ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA(999); END;"));
        } catch (const db::DatabaseError& e) {
            return e;
        }
        throw std::logic_error("the posting did not fail");
    }

    // Sees only what has been written to the table, not what the package still holds in memory.
    int linhasNaTabela() {
        db::Query q(database);
        q.sql().add(QStringLiteral("select count(*) N from ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }

    TF_Erro form;
    ui::ScriptedServices services;
};

// The inconsistencies are registered as 11 NFS, 10 NFS, 10 NFE and must be listed as 10 NFE, 10
// NFS, 11 NFS: by date first, then by kind.
TEST_F(Erro, AccountingErrorListsTheInconsistenciesByDateAndKindThenClearsThem) {
    registra(11, "NFS", "Cliente sem região de venda.");
    registra(10, "NFS", "Valor total do documento deve ser maior que zero.");
    registra(10, "NFE", "Empresa 1 inativa.");
    const db::DatabaseError erro = erroDaContabilizacao();
    ASSERT_TRUE(QString::fromUtf8(erro.what()).contains(QStringLiteral("CTB_ONLINE")));
    // A known text in the memo makes it visible, at the end, that the accounting path left the
    // ordinary window untouched.
    form.Memo1->setPlainText(QStringLiteral("anterior"));

    // These are filled inside the callback, because the list window no longer exists once
    // Translate has returned.
    QStringList listadas;
    QStringList grade;
    QString titulo;
    const int abertas =
        teste::ComJanelas([&] { form.Translate(nullptr, erro); }, {[&](QDialog& janela) {
                              auto* lista = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(&janela);
                              // A failed ASSERT leaves only the lambda, and the test goes on after
                              // ComJanelas. Here it also keeps the following lines from using a
                              // null pointer.
                              ASSERT_NE(lista, nullptr);
                              ASSERT_EQ(lista, F_ProcessarContabilizacaoInconsistencia);
                              titulo = lista->windowTitle();
                              listadas = lista->linhas();
                              grade = gradeComoTexto(*lista->cxGrid1->queryModel());
                              EXPECT_EQ(lista->sEmpresaContabil, QString::fromUtf8("LATICíNIOS SERRA AZUL"));
                              EXPECT_EQ(lista->sPeriodoContabil, QStringLiteral("12/03/2026 a 12/03/2026"));
                          }});
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(titulo, QString::fromUtf8("Inconsistências Contábeis"));
    EXPECT_EQ(listadas,
              QStringList({QString::fromUtf8("Empresa\tData\tChave\tEspécie\tDocumento\tDescrição"),
                           QStringLiteral("1\t10/03/2026\tK\tNFE\t100\tEmpresa 1 inativa."),
                           QStringLiteral("1\t10/03/2026\tK\tNFS\t100\tValor total do documento deve "
                                          "ser maior que zero."),
                           QString::fromUtf8("1\t11/03/2026\tK\tNFS\t100\tCliente sem região de venda.")}));
    // The grid shows what the list holds, under the same titles.
    EXPECT_EQ(grade, listadas);
    // The window has withdrawn its global pointer, so later code cannot reach a destroyed form.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    // The rows were written for display only and are deleted once the window has closed.
    EXPECT_EQ(linhasNaTabela(), 0);
    // The host forgot them too: writing again writes nothing.
    session->execute(
        QStringLiteral("BEGIN ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"));
    EXPECT_EQ(linhasNaTabela(), 0);
    // Neither the raw text nor the message window were used.
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("anterior"));
    EXPECT_TRUE(form.mensagemTecnica().isEmpty());
}

// The marker alone opens nothing: with no inconsistency registered, Translate returns without any
// window, not even the ordinary one.
TEST_F(Erro, AccountingErrorWithoutInconsistenciesShowsNothing) {
    const db::DatabaseError erro = erroDaContabilizacao();
    EXPECT_EQ(teste::ComJanelas([&] { form.Translate(nullptr, erro); }, {}), 0);
    EXPECT_EQ(linhasNaTabela(), 0);
}

// The list cannot even be built (its company lookup fails): the failure
// leaves the handler, and the host's inconsistency state is cleared first.
TEST_F(Erro, AccountingErrorWhoseListFailsStillClearsTheInconsistencies) {
    registra(10, "NFE", "Empresa 1 inativa.");
    // The error is obtained before the table is dropped, so it is the posting's own error and the
    // dropped table affects what comes after it.
    const db::DatabaseError erro = erroDaContabilizacao();
    session->execute(QStringLiteral("DROP TABLE ZANTO_FIS.EMPRESA"));
    int abertas = -1;
    EXPECT_THROW(abertas = teste::ComJanelas([&] { form.Translate(nullptr, erro); }, {}), db::DatabaseError);
    // The -1 is still there because the exception left ComJanelas before its result could be
    // assigned.
    EXPECT_EQ(abertas, -1);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(linhasNaTabela(), 0);
    session->execute(
        QStringLiteral("BEGIN ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"));
    EXPECT_EQ(linhasNaTabela(), 0); // the host forgot them too
}

// The marker is matched with its case: ctb_online in small letters is treated as an ordinary
// error. The registered inconsistency then stays in the package's memory, neither written nor
// discarded.
TEST_F(Erro, MarkerInSmallLettersTakesTheOrdinaryPath) {
    registra(10, "NFS", "pendente");
    const db::DatabaseError erro(20100, QStringLiteral("ctb_online: contabilização recusada."));
    QString memo;
    teste::ComJanelas([&] { form.Translate(nullptr, erro); }, {[&](QDialog& janela) {
                          EXPECT_EQ(&janela, &form);
                          memo = form.Memo1->toPlainText();
                      }});
    // A message without a translation is shown as it is, without an ORA-20100 prefix.
    EXPECT_EQ(memo, QString::fromUtf8("ctb_online: contabilização recusada."));
    EXPECT_EQ(linhasNaTabela(), 0); // nothing was written for the user to see
    session->execute(
        QStringLiteral("BEGIN ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"));
    // This call writes the row, which proves that the package still held it after Translate.
    EXPECT_EQ(linhasNaTabela(), 1); // and nothing was forgotten
}

// Follows one error through both texts: the memo holds the translation with the constraint's name,
// the clipboard holds that and the technical text.
TEST_F(Erro, OrdinaryErrorShowsTheTranslationAndCopiesTheTechnicalText) {
    const db::DatabaseError erro(1,
                                 QStringLiteral("unique constraint (ZANTO_FIN.UK_CLIENTE_APELIDO) violated"));
    int resultado = -1;
    QString memo;
    teste::ComJanelas([&] { form.Translate(nullptr, erro); }, {[&](QDialog&) {
                          EXPECT_TRUE(form.testAttribute(Qt::WA_WState_Visible));
                          EXPECT_EQ(form.size(), QSize(479, 208));
                          EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
                          memo = form.Memo1->toPlainText();
                          // The copy is made while the window is still open; the click on the next
                          // line closes it.
                          form.Copiarinformaestcnicas1->trigger();
                          QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
                          resultado = form.result();
                      }});
    EXPECT_EQ(memo, QString::fromUtf8("Registro duplicado: já existe um cadastro com estes dados.\n"
                                      "Restrição: ZANTO_FIN.UK_CLIENTE_APELIDO"));
    EXPECT_EQ(resultado, QDialog::Accepted);
    // The memo's single line feeds become CR LF in the clipboard. The technical part carries the
    // code padded to five digits, so error 1 reads ORA-00001.
    EXPECT_EQ(services.clipboard,
              QString::fromUtf8("****** Mensagem Exibida ******\r\n"
                                "Registro duplicado: já existe um cadastro com estes dados.\r\n"
                                "Restrição: ZANTO_FIN.UK_CLIENTE_APELIDO\r\n"
                                "\r\n"
                                "\r\n"
                                "****** Mensagem Técnica ******\r\n"
                                "ORA-00001: unique constraint (ZANTO_FIN.UK_CLIENTE_APELIDO) violated\r\n"));
}

// The errors are plain runtime_errors, so the code has to be found in the text itself: ORA-01476
// still leads to the message for a division by zero.
TEST_F(Erro, EnterClosesTheWindowAndTheNextErrorReplacesTheMemo) {
    for (const char* bruta : {"ORA-01722: invalid number", "ORA-01476: divisor is equal to zero"}) {
        bool fechou = false;
        teste::ComJanelas([&] { form.Translate(nullptr, std::runtime_error(bruta)); }, {[&](QDialog&) {
                              // The key goes to the memo and not to the button, so Return must
                              // close the window even while the text has the focus.
                              QTest::keyClick(form.Memo1, Qt::Key_Return);
                              fechou = !form.isVisible();
                          }});
        EXPECT_TRUE(fechou) << bruta;
        EXPECT_EQ(form.mensagemTecnica(), QString::fromUtf8(bruta));
    }
    // Only the second message is left, so the memo is replaced and not appended to.
    EXPECT_EQ(form.Memo1->toPlainText(), QString::fromUtf8("Divisão por zero."));
}

// In batch mode both paths write to standard error: a single line after Mensagem:, or the list
// with its title and headings.
TEST_F(Erro, WithoutAScreenTheMessagesGoToStandardError) {
    ui::setBatch(true);
    testing::internal::CaptureStderr();
    form.Translate(nullptr, db::DatabaseError(1476, QStringLiteral("divisor is equal to zero")));
    registra(10, "NFS", "Valor total do documento deve ser maior que zero.");
    form.Translate(nullptr, erroDaContabilizacao());
    const QString saida = QString::fromUtf8(testing::internal::GetCapturedStderr());
    EXPECT_EQ(saida, QString::fromUtf8("Mensagem: Divisão por zero.\n"
                                       "Inconsistências Contábeis:\n"
                                       "Empresa\tData\tChave\tEspécie\tDocumento\tDescrição\n"
                                       "1\t10/03/2026\tK\tNFS\t100\tValor total do documento deve ser maior "
                                       "que zero.\n"));
    // The table is cleared without a window, too.
    EXPECT_EQ(linhasNaTabela(), 0);
}

} // namespace
