// The search dialogs of generations 1, 2 and 5 over a real session: the
// statement after each search and title click, the bound value, the keys,
// ROWID, the one-row OK and cancelling.
#include "PesquisaFixture.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/ClausulaPesquisa.h"

#include "JanelaModal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using Pesquisa = PesquisaFixture;

// Checks the rewriting of the filter line on a bare query first, then works each dialog from a
// script while its Open blocks. The second and fifth generations take the statement and its
// settings as arguments of Open and wrap the statement as a subquery; the first takes them from
// its own members, set before Open, and edits the statement's text. Several tests copy lines and
// rows while the window is up and compare them after it has closed, because the fifth generation's
// query is closed by then.
const QString kPessoas = QStringLiteral("select CODIGO, NOME from ZANTO.PESSOA");
// The line produced by upper-case mode with "Contendo". The typed text is never part of it, only
// the parameter that carries it.
const QString kFiltroContendo = QStringLiteral("WHERE Upper(\"NOME\") LIKE '%' || :VALOR_PESQUISA || '%'");

// Expected statement of generations 2 and 5: the caller's SQL stands untouched as a subquery, and
// only the lines in meio change between searches and sorts.
QStringList layout(const QString& sql, const QStringList& meio) {
    return QStringList{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")")} + meio;
}

// Emits the header's signal directly, so no section has to be visible or hit by the mouse. The
// column counts from 0 and includes hidden ones.
void clicaTitulo(ui::DataGrid& grade, int coluna) {
    emit grade.horizontalHeader()->sectionClicked(coluna);
}

QStringList itens(const QComboBox& combo) {
    QStringList lista;
    for (int i = 0; i < combo.count(); ++i)
        lista << combo.itemText(i);
    return lista;
}

TEST_F(Pesquisa, FilterLineForEachCaseModeAndOperator) {
    // The text is trimmed and follows the case mode: " ab " becomes "AB", and "LIMA" with a tab
    // becomes "lima". Exact mode drops the function around the column and keeps the case. The last
    // row holds SQL typed as a value, which must arrive unchanged in the parameter.
    const struct {
        ModoLetras modo;
        const char* operador;
        const char* digitado;
        const char* linha;
        const char* valor;
    } casos[] = {
        {ModoLetras::Maiusculas, "Contendo", " ab ",
         "WHERE Upper(\"NOME\") LIKE '%' || :VALOR_PESQUISA || '%'", "AB"},
        {ModoLetras::Maiusculas, "Iniciado", "joão", "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA || '%'",
         "JOÃO"},
        {ModoLetras::Minusculas, "Finalizado", "LIMA\t", "WHERE Lower(\"NOME\") LIKE '%' || :VALOR_PESQUISA",
         "lima"},
        {ModoLetras::Identico, ">=", "Bruno", "WHERE \"NOME\" >= :VALOR_PESQUISA", "Bruno"},
        {ModoLetras::Identico, "<>", "x' OR '1'='1", "WHERE \"NOME\" <> :VALOR_PESQUISA", "x' OR '1'='1"},
    };
    for (const auto& c : casos) {
        db::Query q;
        // Starts with the two marker lines and no filter between them, as before a first search.
        // The filter must land between them, so that a sort can follow the second marker.
        q.sql().setLines(layout(kPessoas, {kClausulaWhere, kClausulaOrderBy}));
        ReescreveFiltro(q, QStringLiteral("NOME"), c.modo, QString::fromUtf8(c.operador),
                        QString::fromUtf8(c.digitado));
        EXPECT_EQ(q.sql().lines(),
                  layout(kPessoas, {kClausulaWhere, QString::fromUtf8(c.linha), kClausulaOrderBy}))
            << c.operador;
        EXPECT_EQ(q.paramByName(kParametroPesquisa).value().asString(), QString::fromUtf8(c.valor))
            << c.operador;
        q.open(); // the statement stays valid whatever was typed
    }
    // A quote inside a name is doubled, so A"B cannot end the quoted identifier early.
    EXPECT_EQ(NomeEntreAspas(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
}

TEST_F(Pesquisa, Geracao5SearchesLeaveOneFilterLineAndATitleClickKeepsTheFilter) {
    TF_PesquisaGlobal5 f;
    QStringList aposBusca, aposTitulo, aposNovaBusca;
    QStringList nomesBusca, nomesTitulo, nomesNovaBusca;
    // Starts at -1, so a null afterwards can only come from Open.
    db::Value resultado = db::Value::integer(-1);
    const int abertas = teste::ComJanelas(
        [&] { resultado = f.Open(kPessoas, 1, 2, 3, pgWordSearch); }, {[&](QDialog&) {
            EXPECT_EQ(f.Tag, 1);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa "));
            EXPECT_EQ(itens(*f.ComboBox1), QStringList({QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
            EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("NOME"));
            EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Contendo"));
            EXPECT_TRUE(f.focusWidget() == f.Word_Search);
            // The search button waits for text, and typing enables it.
            EXPECT_FALSE(f.B_Localiza->isEnabled());
            QTest::keyClicks(f.Word_Search, QStringLiteral("zz"));
            EXPECT_TRUE(f.B_Localiza->isEnabled());
            QTest::mouseClick(f.B_Localiza, Qt::LeftButton); // nothing found
            // The empty search before this one left its own filter line, and this search must
            // replace it, not add a second.
            f.Word_Search->setText(QStringLiteral("ab"));
            QTest::keyClick(f.Word_Search, Qt::Key_Return); // searches, then the grid takes the focus
            EXPECT_TRUE(f.focusWidget() == f.DBGrid1);
            aposBusca = f.Query.sql().lines();
            nomesBusca = coluna(*f.DBGrid1, 1);
            EXPECT_EQ(f.Query.recNo(), 1);

            // Sorting runs the statement again with an ORDER BY after the second marker, while the
            // filter line and its bound value stay.
            clicaTitulo(*f.DBGrid1, 1);
            aposTitulo = f.Query.sql().lines();
            nomesTitulo = coluna(*f.DBGrid1, 1);

            // Exact mode compares without Upper, so "Ab" no longer finds the lower-case "ab" in
            // "Cabana".
            f.RadioIdentico->setChecked(true);
            f.Word_Search->setText(QStringLiteral("Ab"));
            EXPECT_EQ(f.Busca1->shortcut(), QKeySequence(Qt::Key_F3));
            // Triggers the action behind F3, the third way to search after the button and Return.
            f.Busca1->trigger();
            aposNovaBusca = f.Query.sql().lines();
            nomesNovaBusca = coluna(*f.DBGrid1, 1);
            // Escape in the grid cancels the dialog, so Open returns null although a row is
            // current.
            QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        }});
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(resultado.isNull());
    EXPECT_FALSE(f.Query.isOpen());

    EXPECT_EQ(aposBusca, layout(kPessoas, {kClausulaWhere, kFiltroContendo, kClausulaOrderBy}));
    // Four names contain "ab" in some case, listed in order of insertion because nothing is sorted
    // yet.
    EXPECT_EQ(nomesBusca,
              QStringList({QStringLiteral("Cabana Alves"), QString::fromUtf8("Zélia Abreu"),
                           QStringLiteral("Abacate Frutas"), QString::fromUtf8("Armazém Abaeté")}));
    EXPECT_EQ(aposTitulo, layout(kPessoas, {kClausulaWhere, kFiltroContendo, kClausulaOrderBy,
                                            QStringLiteral("ORDER BY \"NOME\"")}));
    EXPECT_EQ(nomesTitulo, QStringList({QStringLiteral("Abacate Frutas"), QString::fromUtf8("Armazém Abaeté"),
                                        QStringLiteral("Cabana Alves"), QString::fromUtf8("Zélia Abreu")}));
    // The new search swaps the filter line and keeps the sort chosen by the title click.
    EXPECT_EQ(
        aposNovaBusca,
        layout(kPessoas, {kClausulaWhere, QStringLiteral("WHERE \"NOME\" LIKE '%' || :VALOR_PESQUISA || '%'"),
                          kClausulaOrderBy, QStringLiteral("ORDER BY \"NOME\"")}));
    // Three of the four names remain, still sorted.
    EXPECT_EQ(nomesNovaBusca,
              QStringList({QStringLiteral("Abacate Frutas"), QString::fromUtf8("Armazém Abaeté"),
                           QString::fromUtf8("Zélia Abreu")}));
}

TEST_F(Pesquisa, Geracao5OneRowFoundPressesOkAndAQuoteIsJustAValue) {
    TF_PesquisaGlobal5 f;
    db::Value resultado;
    const int abertas =
        teste::ComJanelas([&] { resultado = f.Open(kPessoas, 1, 2, 3, pgWordSearch); }, {[&](QDialog&) {
                              // Upper-cased to "D'A", this matches only person 3. The quote
                              // travels in the parameter, so it cannot break the statement.
                              QTest::keyClicks(f.Word_Search, QStringLiteral("d'a"));
                              QTest::keyClick(f.Word_Search, Qt::Key_Return);
                          }});
    EXPECT_EQ(abertas, 1);
    // The script never clicks OK: the single hit takes it, and result field 1 gives the code 3.
    EXPECT_EQ(resultado.asInteger(), 3);
}

TEST_F(Pesquisa, Geracao5HidesRowidButResultFieldCountsIt) {
    TF_PesquisaGlobal5 f;
    const QString sql = QStringLiteral("select ROWID, CODIGO, NOME from ZANTO.PESSOA");
    db::Value resultado;
    teste::ComJanelas(
        [&] { resultado = f.Open(sql, 2, 1, 1, pgWordSearch); }, {[&](QDialog&) {
            EXPECT_EQ(itens(*f.ComboBox1), QStringList({QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
            // Default field 1 is ROWID, which the list leaves out, so nothing is selected instead
            // of a neighbouring column.
            EXPECT_EQ(f.ComboBox1->currentIndex(), -1); // the default pointed at ROWID
            EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Iniciado"));
            EXPECT_EQ(titulosVisiveis(*f.DBGrid1),
                      QStringList({QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
            // The second record is code 2, the value expected from Open.
            f.Query.moveTo(2);
            QTest::mouseClick(f.B_OK, Qt::LeftButton);
        }});
    EXPECT_EQ(resultado.asInteger(), 2);
}

TEST_F(Pesquisa, Geracao5WithoutSearchPanelSortsByOrderFieldAndEnterTakesTheRow) {
    TF_PesquisaGlobal5 f;
    db::Value resultado;
    teste::ComJanelas(
        [&] { resultado = f.Open(kPessoas, 2, 2, 3, pgSingle, QStringLiteral("  NOME ")); }, {[&](QDialog&) {
            // In pgSingle style the search panel, its button and its shortcut are all off, so the
            // grid has the focus from the start.
            EXPECT_EQ(f.Tag, 0);
            EXPECT_FALSE(f.Panel1->isVisible());
            EXPECT_FALSE(f.B_Localiza->isVisible());
            EXPECT_FALSE(f.Busca1->isEnabled());
            EXPECT_TRUE(f.focusWidget() == f.DBGrid1);
            // No filter line stands between the markers because nothing can be searched, and only
            // the sort follows them.
            EXPECT_EQ(f.Query.sql().lines(), layout(kPessoas, {kClausulaWhere, kClausulaOrderBy,
                                                               QStringLiteral("ORDER BY \"NOME\"")}));
            QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        }});
    // Sorted by name, "Abacate Frutas" comes first, and result field 2 returns the name instead of
    // the code.
    EXPECT_EQ(resultado.asString(), QStringLiteral("Abacate Frutas"));
}

TEST_F(Pesquisa, Geracao2ListsRowidAndLeavesASingleRowToTheUser) {
    TF_PesquisaGlobal2 f;
    const QString sql = QStringLiteral("select ROWID, CODIGO, NOME from ZANTO.PESSOA");
    db::Value resultado;
    bool aberta = false;
    // With ROWID listed, default field 3 is NOME. Operator 1 is "Contendo" here, while the fifth
    // generation has it at 3.
    teste::ComJanelas([&] { resultado = f.Open(sql, 2, 3, 1, pgWordSearch); }, {[&](QDialog&) {
                          EXPECT_EQ(f.ComboBox1->count(), 3);
                          // The driver may report the name in either case, so it is compared in
                          // upper case.
                          EXPECT_EQ(f.ComboBox1->itemText(0).toUpper(), QStringLiteral("ROWID"));
                          EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Contendo"));
                          EXPECT_EQ(titulosVisiveis(*f.DBGrid1).size(), 3);
                          // Unlike the fifth generation's button, this one is enabled with no text
                          // typed.
                          EXPECT_TRUE(f.B_Pesquisa->isEnabled());
                          EXPECT_EQ(f.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
                          f.Word_Search->setText(QStringLiteral("d'a"));
                          QTest::mouseClick(f.B_Pesquisa, Qt::LeftButton);
                          // Recorded right after the search with one hit: this generation stays
                          // open and leaves OK to the user.
                          aberta = f.isVisible();
                          EXPECT_EQ(f.Query.sql().lines(),
                                    layout(sql, {kClausulaWhere, kFiltroContendo, kClausulaOrderBy}));
                          // Column 2 is NOME, because ROWID is shown here and takes column 0.
                          clicaTitulo(*f.DBGrid1, 2);
                          EXPECT_EQ(f.Query.sql().lines(),
                                    layout(sql, {kClausulaWhere, kFiltroContendo, kClausulaOrderBy,
                                                 QStringLiteral("ORDER BY \"NOME\"")}));
                          QTest::mouseClick(f.B_OK, Qt::LeftButton);
                      }});
    EXPECT_TRUE(aberta);
    EXPECT_EQ(resultado.asInteger(), 3);
}

// After a search and after a title click, generations 2 and 5 show every
// value whole, the last column reaching the grid's right edge; the grid holds
// the focus on the first row, Down moves on and typed letters reach it.
TEST_F(Pesquisa, GridsFitTheirNamesAndTheKeysMoveOnAfterASearch) {
    // Adds three long names that differ only in one letter: 14 gives A, 15 gives B and 16 gives C.
    // They are far wider than the column titles, so a column sized by its title would cut them.
    for (int codigo : {14, 15, 16})
        session->execute(
            QStringLiteral("insert into ZANTO.PESSOA values (:c, :n, 1)"),
            {{QStringLiteral("c"), db::Value::integer(codigo)},
             {QStringLiteral("n"),
              db::Value::text(QStringLiteral("Distribuidora de Alimentos %1 Comércio Atacadista Ltda.")
                                  .arg(QChar(u'A' + codigo - 14)))}});
    // Checks the widths of the visible columns. It runs after the search and again after the sort,
    // since both run the statement again and could lose the fitted widths.
    const auto inteiros = [](ui::DataGrid& grade) {
        int ocupada = 0, ultima = -1;
        for (int c = 0; c < grade.model()->columnCount(); ++c) {
            if (grade.isColumnHidden(c)) continue;
            for (int r = 0; r < grade.model()->rowCount(); ++r) { // no value cut
                const QString texto = grade.model()->index(r, c).data().toString();
                // Each column needs the text's own width plus 6 pixels, or the value would be cut
                // at the cell's edge.
                EXPECT_GE(grade.columnWidth(c), grade.fontMetrics().horizontalAdvance(texto) + 6)
                    << texto.toStdString();
            }
            ocupada += grade.columnWidth(c);
            ultima = c;
        }
        // The last column of the model must be visible, as it is the one that fills the remaining
        // width.
        EXPECT_EQ(ultima, grade.model()->columnCount() - 1);
        // At least, not exactly: long names may need more than the view offers, and then the grid
        // scrolls.
        EXPECT_GE(ocupada, grade.viewport()->width()); // the last column takes the rest
    };
    // The same steps serve both generations, which share no type here beyond the four parts passed
    // in.
    const auto busca = [&](QDialog& janela, ui::DataGrid& grade, QLineEdit& valor, db::Query& query) {
        valor.setText(QStringLiteral("distrib"));
        QTest::keyClick(&valor, Qt::Key_Return);
        // A failed ASSERT ends only this lambda, which is enough to skip the steps that rely on
        // three rows.
        ASSERT_TRUE(janela.focusWidget() == &grade);
        ASSERT_EQ(grade.model()->rowCount(), 3);
        inteiros(grade);
        EXPECT_EQ(grade.currentIndex().row(), 0);
        // Down must move the query's record along with the cell: row 1 counted from 0 is record 2
        // counted from 1.
        QTest::keyClick(&grade, Qt::Key_Down);
        EXPECT_EQ(grade.currentIndex().row(), 1);
        EXPECT_EQ(query.recNo(), 2);
        // Typed letters are looked up in the current column, so the cell must leave the codes
        // first.
        QTest::keyClick(&grade, Qt::Key_Right); // to the names
        // All three names start with d, so the search has to go on from row 1 to row 2, not stay
        // or return to the top.
        QTest::keyClicks(&grade, QStringLiteral("d"));
        EXPECT_EQ(grade.currentIndex().row(), 2); // the next name that starts with d
        clicaTitulo(grade, 1);
        inteiros(grade);
    };
    {
        // Names the generation in any failure raised inside the shared lambdas.
        SCOPED_TRACE("geracao 5");
        TF_PesquisaGlobal5 f;
        teste::ComJanelas([&] { f.Open(kPessoas, 1, 2, 3, pgWordSearch); },
                          {[&](QDialog& janela) { busca(janela, *f.DBGrid1, *f.Word_Search, f.Query); }});
    }
    {
        SCOPED_TRACE("geracao 2");
        TF_PesquisaGlobal2 f; // its operator list starts with "Contendo"
        teste::ComJanelas([&] { f.Open(kPessoas, 1, 2, 1, pgWordSearch); },
                          {[&](QDialog& janela) { busca(janela, *f.DBGrid1, *f.Word_Search, f.Query); }});
    }
}

TEST_F(Pesquisa, Geracao1TitleClicksToggleTheSortOnTheStatementText) {
    TF_PesquisaGlobal f;
    // This generation reads its statement from the query itself, so the text must be there before
    // Open is called.
    f.Query.sql().add(kPessoas);
    f.ResultField = 2;
    f.WordSearch = false;
    QStringList textos;
    db::Value resultado;
    teste::ComJanelas([&] { resultado = f.Open(); }, {[&](QDialog&) {
                          EXPECT_FALSE(f.Panel1->isVisible());
                          EXPECT_FALSE(f.Pesquisar1->isEnabled());
                          // Three clicks show a full turn: ascending, descending and ascending
                          // again. The trailing comment in the statement tells the two directions
                          // apart.
                          for (int i = 0; i < 3; ++i) {
                              clicaTitulo(*f.DBGrid1, 1);
                              textos << f.Query.sql().lines().join(QStringLiteral("|"));
                          }
                          QTest::keyClick(f.DBGrid1, Qt::Key_Return);
                      }});
    // The sort is joined with a newline inside the same entry, or a "|" would stand there. Each
    // click adds one more blank before "order by", which the expected texts include.
    EXPECT_EQ(textos, QStringList({kPessoas + QStringLiteral("\n order by \"NOME\" ASC /* ORDER ASC */"),
                                   kPessoas + QStringLiteral("\n  order by \"NOME\" DESC /* ORDER DESC */"),
                                   kPessoas + QStringLiteral("\n   order by \"NOME\" ASC /* ORDER ASC */")}));
    // The third click left the sort ascending, so the first row is "Abacate Frutas", whose code is
    // 5.
    EXPECT_EQ(resultado.asString(), QStringLiteral("Abacate Frutas"));
    // The values of the chosen row stay readable after the query has closed, and the fields count
    // from 1.
    EXPECT_EQ(f.GetResults(1).asInteger(), 5);
    EXPECT_EQ(f.GetResults(2).asString(), QStringLiteral("Abacate Frutas"));
    EXPECT_FALSE(f.Query.isOpen());
}

TEST_F(Pesquisa, Geracao1WordSearchPatternAndSortKeepTheFilterAndItsValue) {
    TF_PesquisaGlobal f;
    // The caller's statement carries the :WordSearch parameter itself, and the dialog only fills
    // in the pattern.
    f.Query.sql().add(
        QStringLiteral("select CODIGO, NOME from ZANTO.PESSOA where upper(NOME) like :WordSearch"));
    f.ResultField = 1;
    f.WordSearch = true;
    teste::ComJanelas(
        [&] { f.Open(); }, {[&](QDialog&) {
            EXPECT_TRUE(f.Panel1->isVisible());
            EXPECT_TRUE(f.focusWidget() == f.Word_Search);
            // With nothing typed, the pattern is two wildcards and matches all six people.
            EXPECT_EQ(f.Query.paramByName(QStringLiteral("WordSearch")).value().asString(),
                      QStringLiteral("%%"));
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), 6);
            // "Iniciado" puts the wildcard only at the end: " ab " becomes "AB%", which leaves out
            // "Cabana Alves" and "Zélia Abreu".
            f.RadioIniciado->setChecked(true);
            f.Word_Search->setText(QStringLiteral(" ab "));
            QTest::keyClick(f.Word_Search, Qt::Key_Return);
            EXPECT_TRUE(f.isVisible()); // one row does not close the first generation
            EXPECT_EQ(coluna(*f.DBGrid1, 1), QStringList({QStringLiteral("Abacate Frutas")}));
            // "Finalizado" puts it at the front, so "%S" finds the names ending in s, Alves and
            // Frutas.
            f.RadioFinalizado->setChecked(true);
            f.Word_Search->setText(QStringLiteral("s"));
            QTest::mouseClick(f.B_Pesquisa, Qt::LeftButton);
            EXPECT_EQ(f.Query.paramByName(QStringLiteral("WordSearch")).value().asString(),
                      QStringLiteral("%S"));
            // The sort changes the statement's text, so the bound pattern has to survive it for
            // the same two rows to come back.
            clicaTitulo(*f.DBGrid1, 1);
            // With a where clause the sort follows on the same line, without the newline seen in a
            // statement that has none.
            EXPECT_EQ(f.Query.sql().lines(),
                      QStringList({QStringLiteral("select CODIGO, NOME from ZANTO.PESSOA  where "
                                                  "upper(NOME) like :WordSearch order by \"NOME\" "
                                                  "ASC /* ORDER ASC */")}));
            // Unsorted, "Cabana Alves" would come first, so this order proves that the sort took
            // effect.
            EXPECT_EQ(coluna(*f.DBGrid1, 1),
                      QStringList({QStringLiteral("Abacate Frutas"), QStringLiteral("Cabana Alves")}));
            QTest::mouseClick(f.B_Cancela, Qt::LeftButton);
        }});
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(Pesquisa, Geracao1SortThatBreaksTheStatementPutsItBack) {
    TF_PesquisaGlobal f;
    // The words "order by" inside the literal trip the rewriting of the sort. Nobody has that
    // name, so the statement itself finds all six people.
    const QString sql = QStringLiteral("select CODIGO, NOME from ZANTO.PESSOA where NOME <> 'order by'");
    f.Query.sql().add(sql);
    teste::ComJanelas([&] { f.Open(); }, {[&](QDialog&) {
                          clicaTitulo(*f.DBGrid1, 1);
                          // After the failure the original statement is back and open again, so
                          // the user keeps the full list and gets one error message.
                          EXPECT_EQ(f.Query.sql().lines(), QStringList({sql}));
                          EXPECT_TRUE(f.Query.isOpen());
                          EXPECT_EQ(f.DBGrid1->model()->rowCount(), 6);
                      }});
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(services.messages[0].kind, ui::MessageKind::Error);
}

TEST_F(Pesquisa, CancelReturnsNullInEveryGeneration) {
    TF_PesquisaGlobal g1;
    TF_PesquisaGlobal2 g2;
    TF_PesquisaGlobal5 g5;
    g1.Query.sql().add(kPessoas);
    // Hides the different signatures of Open behind one, so a single loop can cancel all three.
    // The first generation already holds its statement in its query.
    const std::vector<std::function<db::Value()>> abre = {
        [&] { return g1.Open(); },
        [&] { return g2.Open(kPessoas, 1, 2, 1, pgWordSearch); },
        [&] { return g5.Open(kPessoas, 1, 2, 3, pgWordSearch); },
    };
    for (const auto& abreUma : abre) {
        // Starts at -1 in each round, so a null can only be what the cancelled Open returned.
        db::Value resultado = db::Value::integer(-1);
        EXPECT_EQ(teste::ComJanelas([&] { resultado = abreUma(); },
                                    {[](QDialog& janela) { QTest::keyClick(&janela, Qt::Key_Escape); }}),
                  1);
        EXPECT_TRUE(resultado.isNull());
    }
}

TEST_F(Pesquisa, WithoutAScreenNobodyIsAskedToPick) {
    // Overrides the interactive mode set in SetUp, and TearDown resets it. Open must throw before
    // any window appears, because a modal dialog would wait for an answer that cannot come.
    ui::setBatch(true);
    TF_PesquisaGlobal5 f;
    EXPECT_THROW(f.Open(kPessoas, 1, 2, 3, pgWordSearch), ui::NoPersonError);
}

} // namespace
