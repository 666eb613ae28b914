// The multi-select report search: ticks, the active/inactive split, the
// returned list and the reset of its parameters.
#include "PesquisaFixture.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "search/ClausulaPesquisa.h"

#include "JanelaModal.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QThread>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using PesquisaRelatorio = PesquisaFixture;

// Runs the report search dialog modally and works its controls from a script while Open is still
// waiting, then checks the list Open hands back. A test fills parametrosPesquisa, calls Open
// inside ComJanelas, and inspects the grid and the query's statement while the window is up. Open
// resets the parameters, so they must be filled again before each call. This statement begins with
// a constant 0 as SEL, the column that holds the ticks, so every run of it starts with no row
// ticked.
const QString kSelecao = QStringLiteral("select 0 SEL, CODIGO, NOME, ATIVO from ZANTO.PESSOA");

// Must run before each Open in multi-select mode. ResultField 1 yields CODIGO with this statement:
// ticking the people 1 and 6 returns "1" and "6", not the SEL value.
void multipla(TF_PesquisaGlobal5Report& f) {
    f.parametrosPesquisa.Sql = kSelecao;
    f.parametrosPesquisa.ResultField = 1;
    f.parametrosPesquisa.utilizaMultiplasSelecao = true;
}

// Reads the ticks from the query's SEL column instead of the grid's check state, so it shows that
// a tick made in the grid has reached the data. One "0" or "1" per row, in grid order.
QStringList marcas(TF_PesquisaGlobal5Report& f) {
    QStringList sel;
    for (int r = 0; r < f.cxGrid1DBTableView1->model()->rowCount(); ++r)
        sel << f.Query.valueAt(r, 0).asString();
    return sel;
}

// Ticks through the model's check role, as a check box in the cell does. The row counts from 0. A
// failed ASSERT leaves only this helper, so the calling test goes on.
void marca(TF_PesquisaGlobal5Report& f, int linha) {
    QAbstractItemModel* m = f.cxGrid1DBTableView1->model();
    ASSERT_TRUE(
        m->setData(m->index(linha, TF_PesquisaGlobal5Report::kColunaSel), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(PesquisaRelatorio, TickedRowsReturnTheirResultFieldAndInactiveRowsAreRed) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    std::optional<QStringList> lista;
    // The first lambda blocks inside the modal dialog, and the script lambda works the window
    // meanwhile. The returned count tells how many windows opened.
    const int abertas = teste::ComJanelas(
        [&] { lista = f.Open(); }, {[&](QDialog&) {
            EXPECT_TRUE(f.pnlMultiplasSelecao->isVisible());
            EXPECT_TRUE(f.pnlAtivo->isVisible());
            EXPECT_TRUE(f.chkAtivos->isChecked());
            EXPECT_FALSE(f.chkInativos->isChecked());
            // Tag 1 goes with the word search layout, where the focus starts in the search text.
            EXPECT_EQ(f.Tag, 1);
            EXPECT_TRUE(f.focusWidget() == f.Word_Search);
            EXPECT_EQ(f.ComboBox1->count(), 2); // SEL and ATIVO are no search columns
            EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("NOME"));
            // The tick column has an empty title, and ATIVO is fetched but hidden: it only serves
            // the filter and the row colour.
            EXPECT_EQ(titulosVisiveis(*f.cxGrid1DBTableView1),
                      QStringList({QString(), QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
            // The first search ran as the window showed: active records only.
            EXPECT_EQ(f.Query.sql().lines().last(), QStringLiteral("AND \"ATIVO\" = 1"));
            // Codes 2 and 6 are the inactive people, so four of the six rows remain.
            EXPECT_EQ(coluna(*f.cxGrid1DBTableView1, 1),
                      QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5")}));

            // With both boxes ticked no condition on ATIVO is needed: the last line, which held
            // it, is now empty. The name filter stays although nothing was typed, and it still
            // lets all six rows through.
            QTest::mouseClick(f.chkInativos, Qt::LeftButton);
            EXPECT_EQ(f.Query.sql().lines(),
                      QStringList({QStringLiteral("SELECT T.*  FROM ("), kSelecao, QStringLiteral(") T "),
                                   kClausulaWhere,
                                   QStringLiteral("WHERE Upper(\"NOME\") LIKE '%' || :VALOR_PESQUISA || '%'"),
                                   kClausulaOrderBy, QString()}));
            ASSERT_EQ(f.cxGrid1DBTableView1->model()->rowCount(), 6);
            // Without a sort the rows follow the order of insertion, so rows 1 and 5 are the
            // people 2 and 6.
            for (int r = 0; r < 6; ++r) {
                // A row without a colour of its own may give an invalid variant, so validity is
                // tested before the brush is read.
                const QVariant cor = f.cxGrid1DBTableView1->model()->index(r, 2).data(Qt::ForegroundRole);
                const bool inativa = r == 1 || r == 5;
                EXPECT_EQ(cor.isValid() && cor.value<QBrush>().color() == Qt::red, inativa) << r;
            }
            // Rows 0 and 5 are the codes 1 and 6, one active and one inactive, so the result mixes
            // both situations.
            marca(f, 0);
            marca(f, 5);
            QTest::mouseClick(f.B_OK, Qt::LeftButton);
        }});
    EXPECT_EQ(abertas, 1);
    ASSERT_TRUE(lista);
    EXPECT_EQ(*lista, QStringList({QStringLiteral("1"), QStringLiteral("6")}));
    // The parameters are already back to their defaults when Open returns.
    EXPECT_TRUE(f.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(f.parametrosPesquisa.utilizaMultiplasSelecao);
}

TEST_F(PesquisaRelatorio, NeitherSituationTickedAsksForOneAndDoesNotSearch) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    teste::ComJanelas([&] { f.Open(); }, {[&](QDialog&) {
                          // Kept to show that the refused search leaves the old statement alone.
                          // Only the active box was ticked, so one click on it leaves neither.
                          const QStringList antes = f.Query.sql().lines();
                          QTest::mouseClick(f.chkAtivos, Qt::LeftButton);
                          EXPECT_EQ(f.Query.sql().lines(), antes);
                          EXPECT_TRUE(f.Query.isOpen());
                      }});
    // The fixture's scripted services record the message, so its text and kind can be compared
    // here.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(services.messages[0].kind, ui::MessageKind::Information);
}

TEST_F(PesquisaRelatorio, SearchesClearTicksAndTheSelectionButtonsWalkEveryRow) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    std::optional<QStringList> lista = QStringList();
    teste::ComJanelas([&] { lista = f.Open(); }, {[&](QDialog&) {
                          // Only active people are listed so far, so row 1 is code 3, not 2.
                          marca(f, 1);
                          EXPECT_EQ(marcas(f), QStringList({"0", "1", "0", "0"}));
                          // Ticking the other box runs the statement again, and its constant 0
                          // wipes the tick just made while the list grows from four rows to six.
                          QTest::mouseClick(f.chkInativos, Qt::LeftButton);
                          EXPECT_EQ(marcas(f), QStringList({"0", "0", "0", "0", "0", "0"}));

                          // The three buttons below go through all the rows, so the record is set
                          // away from the first one to show that they return to it.
                          f.Query.moveTo(3);
                          QTest::mouseClick(f.B_SelecionaTodos, Qt::LeftButton);
                          EXPECT_EQ(marcas(f), QStringList({"1", "1", "1", "1", "1", "1"}));
                          // One row is unticked so that inverting differs from clearing: five
                          // ticks become none, and row 4 alone becomes ticked.
                          f.cxGrid1DBTableView1->model()->setData(f.cxGrid1DBTableView1->model()->index(4, 0),
                                                                  Qt::Unchecked, Qt::CheckStateRole);
                          QTest::mouseClick(f.B_InverteSelecao, Qt::LeftButton);
                          EXPECT_EQ(marcas(f), QStringList({"0", "0", "0", "0", "1", "0"}));
                          QTest::mouseClick(f.B_DesmarcaTodos, Qt::LeftButton);
                          EXPECT_EQ(marcas(f), QStringList({"0", "0", "0", "0", "0", "0"}));
                          // The record number counts from 1 and the grid row from 0, so record 3
                          // is row 2.
                          EXPECT_EQ(f.Query.recNo(), 3);
                          EXPECT_EQ(f.cxGrid1DBTableView1->currentIndex().row(), 2);

                          // A double click ticks the row and takes the ticked ones.
                          const QModelIndex quinta = f.cxGrid1DBTableView1->model()->index(4, 2);
                          // Emitting the signal does not move the current cell as a real double
                          // click would, so it is set first. Row 4 is code 5, and since all ticks
                          // were cleared before, it is the only value returned.
                          f.cxGrid1DBTableView1->setCurrentIndex(quinta);
                          emit f.cxGrid1DBTableView1->doubleClicked(quinta);
                      }});
    ASSERT_TRUE(lista);
    EXPECT_EQ(*lista, QStringList({QStringLiteral("5")}));
}

TEST_F(PesquisaRelatorio, ASingleRowReturnsAllItsColumnsTickedOrNot) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    std::optional<QStringList> lista;
    const int abertas = teste::ComJanelas([&] { lista = f.Open(); }, {[&](QDialog&) {
                                              // Only "Padaria D'Ajuda" matches, whatever the case,
                                              // and the quote is typed as ordinary text. Return
                                              // searches, and the single hit closes the dialog
                                              // without a click on OK.
                                              f.Word_Search->setText(QStringLiteral("d'a"));
                                              QTest::keyClick(f.Word_Search, Qt::Key_Return);
                                          }});
    EXPECT_EQ(abertas, 1);
    ASSERT_TRUE(lista);
    // A single hit ignores ResultField and the ticks: the whole row comes back, SEL first, still
    // "0".
    EXPECT_EQ(*lista, QStringList({QStringLiteral("0"), QStringLiteral("3"),
                                   QStringLiteral("Padaria D'Ajuda"), QStringLiteral("1")}));
}

// The search that runs as the dialog opens finds one row and presses OK: the
// dialog closes from inside its own loop, so Open returns instead of waiting
// for a person who will never come.
TEST_F(PesquisaRelatorio, ARowFoundAsTheDialogOpensIsTakenWithoutWaiting) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    // Replaces the statement set by multipla with one that can find only person 3, who is active
    // and so passes the default filter.
    f.parametrosPesquisa.Sql = kSelecao + QStringLiteral(" where CODIGO = 3");
    // Loop depth outside the dialog. The dialog's own loop runs one level deeper, which is how the
    // test tells a close from inside it from a close before it.
    const int fora = QThread::currentThread()->loopLevel();
    int aoFechar = -1;
    QObject::connect(&f, &QDialog::finished, &f, [&] {
        if (aoFechar >= 0) return; // the rescue below closes it a second time
        aoFechar = QThread::currentThread()->loopLevel();
        // Closed before its loop ran: that loop would never end. Ending it
        // from inside (only hiding a shown dialog ends it) lets the test report it.
        if (aoFechar == fora)
            QMetaObject::invokeMethod(
                &f,
                [&f] {
                    // Queued, so it runs once the dialog's loop handles events. The window is
                    // shown again so that done has something to hide, and passing the same result
                    // leaves the outcome of Open unchanged.
                    f.show();
                    f.done(f.result());
                },
                Qt::QueuedConnection);
    });
    std::optional<QStringList> lista;
    EXPECT_EQ(teste::ComJanelas([&] { lista = f.Open(); }, {}), 1);
    // If the test stands at level 0, the dialog must close at level 1. An equal level would mean
    // that it closed before its loop began.
    EXPECT_EQ(aoFechar, fora + 1);
    ASSERT_TRUE(lista);
    EXPECT_EQ(*lista, QStringList({QStringLiteral("0"), QStringLiteral("3"),
                                   QStringLiteral("Padaria D'Ajuda"), QStringLiteral("1")}));
}

TEST_F(PesquisaRelatorio, SingleModeFindsTheActiveFlagByItselfAndReturnsTheCurrentRow) {
    TF_PesquisaGlobal5Report f;
    // No SEL column and no name for the active field: the dialog must find ATIVO in the statement
    // by itself.
    f.parametrosPesquisa.Sql = QStringLiteral("select CODIGO, NOME, ATIVO from ZANTO.PESSOA");
    // Both defaults count from 1: field 1 is CODIGO, and operator 2 is "Finalizado".
    f.parametrosPesquisa.DefaultField = 1;
    f.parametrosPesquisa.DefaultOperator = 2;
    f.parametrosPesquisa.EscondeCheckAtivoInativo = true;
    std::optional<QStringList> lista;
    teste::ComJanelas([&] { lista = f.Open(); }, {[&](QDialog&) {
                          EXPECT_FALSE(f.pnlMultiplasSelecao->isVisible());
                          EXPECT_FALSE(f.chkAtivos->isVisible());
                          EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("CODIGO"));
                          EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Finalizado"));
                          EXPECT_EQ(titulosVisiveis(*f.cxGrid1DBTableView1),
                                    QStringList({QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
                          // Hiding the check boxes does not lift the filter: only active people
                          // are listed.
                          EXPECT_EQ(f.Query.sql().lines().last(), QStringLiteral("AND \"ATIVO\" = 1"));
                          // The second active person is code 3, since 2 is inactive. The grid's
                          // current cell follows the query's record.
                          f.Query.moveTo(2);
                          emit f.cxGrid1DBTableView1->doubleClicked(f.cxGrid1DBTableView1->currentIndex());
                      }});
    ASSERT_TRUE(lista);
    // Single mode returns every column of the row, the hidden ATIVO included.
    EXPECT_EQ(*lista,
              QStringList({QStringLiteral("3"), QStringLiteral("Padaria D'Ajuda"), QStringLiteral("1")}));
}

TEST_F(PesquisaRelatorio, CancelReturnsNothingAndTheNextOpenStartsFromTheReset) {
    TF_PesquisaGlobal5Report f;
    multipla(f);
    f.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    // Starts out holding a list, so finding it empty afterwards proves that Open returned nothing.
    std::optional<QStringList> lista = QStringList();
    teste::ComJanelas([&] { lista = f.Open(); },
                      {[&](QDialog&) { QTest::mouseClick(f.B_Cancela, Qt::LeftButton); }});
    EXPECT_FALSE(lista);
    // A default-constructed object gives the expected statement, while the literal numbers below
    // pin the defaults themselves.
    const TParametrosPesquisa reset;
    EXPECT_EQ(f.parametrosPesquisa.Sql, reset.Sql);
    EXPECT_EQ(f.parametrosPesquisa.ResultField, 1);
    EXPECT_EQ(f.parametrosPesquisa.DefaultField, 2);
    EXPECT_EQ(f.parametrosPesquisa.DefaultOperator, 3);
    EXPECT_TRUE(f.parametrosPesquisa.nomeCampoAtivo.isEmpty());
    EXPECT_EQ(f.parametrosPesquisa.Style, pgWordSearch);
    EXPECT_FALSE(f.parametrosPesquisa.EscondeCheckAtivoInativo);

    // Nobody filled the parameters again: the empty statement fails, quietly.
    lista = QStringList();
    // No window opens at all, hence the count of 0, and the caller sees the same empty result as
    // after a cancel.
    EXPECT_EQ(teste::ComJanelas([&] { lista = f.Open(); }, {}), 0);
    EXPECT_FALSE(lista);
    EXPECT_TRUE(services.messages.isEmpty());
}

} // namespace
