// The form family: toolbar layout and buttons, Esc through B_Sair, the Enter
// rule, the search button's focus rule and the click-to-sort titles over a
// real query.
#include "DbFixture.h"
#include "forms/C_Consult_Form5.h"
#include "forms/EnterKey.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Scripted.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dbtest;

namespace {

// A consultation window as a screen of the module builds one: fields, a memo
// and a grid, and handlers that run the base first.
class Consulta : public TF_Consult_Form5 {
public:
    Consulta() {
        // The creation order matters: Qt's default tab order follows it, and the Enter test
        // expects to go from edtCodigo to edtNome to memo.
        edtCodigo = new QLineEdit(clientArea());
        edtNome = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        grid = new ui::DataGrid(clientArea());
        // The casts give the braced list a single element type, which the loop needs because the
        // widgets are of different classes.
        for (QWidget* w : {static_cast<QWidget*>(edtCodigo), static_cast<QWidget*>(edtNome),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(grid)})
            clientLayout()->addWidget(w);
        // Without this a click on a column title would not sort the query, which the title tests
        // depend on.
        attachTitleSort(grid);
    }
    // Counts the call before the base closes the window, so a test can tell a close that came
    // through this handler from one that went around it.
    void B_SairClick(QObject* Sender) override {
        ++closes;
        TF_Consult_Form5::B_SairClick(Sender);
    }
    // Runs the base first and only then notes the focus, so focusAtSearch shows what a derived
    // handler finds once the base has done its part.
    void B_LocalizaClick(QObject* Sender) override {
        TF_Consult_Form5::B_LocalizaClick(Sender);
        focusAtSearch = focusWidget();
        ++searches;
    }
    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QPlainTextEdit* memo;
    ui::DataGrid* grid;
    int closes = 0;
    int searches = 0;
    // A non-null marker that is only compared, never dereferenced. A null after a search therefore
    // means that no widget had the focus, and not that the handler never ran.
    QWidget* focusAtSearch = reinterpret_cast<QWidget*>(1);
};

// Gives each test a three-row table, a query that is not yet open and a form. The query is
// declared before the form, so the form and its grid are destroyed while the query they point to
// still exists.
class FormFamilyTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE ZANTO.AGENTE (CODIGO NUMBER(10), NOME VARCHAR2(40))"));
        // Names run against the codes: code 1 gets "Agente 3" and code 3 gets "Agente 1". A sort
        // by name therefore reverses the order by code and can be told apart from it.
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("INSERT INTO ZANTO.AGENTE VALUES (:c, :n)"),
                 {{QStringLiteral("c"), db::Value::integer(i)},
                  {QStringLiteral("n"), db::Value::text(QStringLiteral("Agente %1").arg(4 - i))}});
        session->commit();
    }
    // Shows the form and waits until its window is active, because hasFocus() holds only in the
    // active window. It returns void, as ASSERT_TRUE requires.
    void showForm() {
        form.resize(500, 400);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    ui::ScriptedServices services;
    db::Query q;
    Consulta form;
};

TEST_F(FormFamilyTest, ToolbarLayoutCaptionsHintsAndVisibility) {
    showForm();
    EXPECT_EQ(form.objectName(), QStringLiteral("F_Consult_Form5"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("F_Consult_Form5"));
    // 37 and 30 pixels, or as much more as the captions under the glyphs need
    const int buttonHeight = form.B_Sair->height();
    // A 40-pixel button gives a bar of 44; with a button of 26 or less the minimum of 30 applies.
    EXPECT_EQ(form.ToolBar1->height(), std::max(30, buttonHeight + 4));
    // The 5 and the 3 are the heights of Panel_TopToolBar and Bevel_Panel, which are checked
    // below.
    EXPECT_EQ(form.Panel_ToolBar->height(), std::max(37, form.ToolBar1->height() + 5 + 3));
    EXPECT_EQ(form.Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form.Panel_Separator_1->width(), 1);
    EXPECT_EQ(form.Bevel_Panel->height(), 3);
    EXPECT_EQ(form.ToolButton1->width(), 8);

    struct Button {
        const char* name;
        const char* caption;
        const char* hint;
        bool visible;
    };
    const Button buttons[] = {
        {"B_Sair", "&Sair", "Fechar a janela", true},
        {"B_Localiza", "&Localizar", "Localiza um registro", true},
        {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
        {"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
        {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false},
    };
    // Lower than any position inside the toolbar, so the first visible button passes the order
    // check.
    int lastX = -1;
    for (const Button& b : buttons) {
        auto* button = form.findChild<QToolButton*>(QString::fromUtf8(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        EXPECT_EQ(button->isVisible(), b.visible) << b.name;
        // The fixed size is a minimum: a size hint of 80 gives a width of 80, while a hint of 50
        // leaves it at 65.
        EXPECT_EQ(button->width(), std::max(65, button->sizeHint().width())) << b.name;
        EXPECT_EQ(button->height(), std::max(26, button->sizeHint().height())) << b.name;
        EXPECT_EQ(button->height(), buttonHeight) << b.name;
        // the caption is drawn whole, below the glyph
        EXPECT_LE(button->fontMetrics().height() + button->iconSize().height(), button->height()) << b.name;
        EXPECT_TRUE(button->font().bold()) << b.name;
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128)) << b.name;
        // A hidden button takes no place in the layout, so its x says nothing about the order and
        // must not become lastX.
        if (b.visible) {
            EXPECT_GT(button->x(), lastX) << b.name; // in this order, left to right
            lastX = button->x();
        }
    }
    EXPECT_GT(form.B_Localiza->x(), form.ToolButton1->x());

    // This form is never shown: the values checked here must already be in place after
    // construction.
    TF_Single_Form5 single;
    EXPECT_EQ(single.objectName(), QStringLiteral("F_Single_Form5"));
    EXPECT_EQ(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(single.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_FALSE(single.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_EQ(single.PopupMenu3->actions().size(), 1);
    EXPECT_EQ(single.Sair1->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(FormFamilyTest, EscClosesThroughSairFromAnyControl) {
    for (QWidget* focus : std::initializer_list<QWidget*>{form.edtNome, form.memo, form.grid}) {
        // Shown again in each round, because the Esc of the round before has closed the form.
        showForm();
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        // The counter adds up over the rounds, so each round compares with the value just before
        // its own key.
        const int before = form.closes;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible()) << focus->metaObject()->className();
        EXPECT_EQ(form.closes, before + 1);
    }
}

TEST_F(FormFamilyTest, EnterMovesToTheNextFieldButNotInAMemo) {
    // ROWID comes first, which gives the grid a hidden column 0 and two visible columns, 1 and 2,
    // for the wrap below.
    q.sql().setText(QStringLiteral("SELECT ROWID, CODIGO, NOME FROM ZANTO.AGENTE"));
    q.open();
    form.grid->setQuery(&q);
    showForm();

    form.edtCodigo->setFocus();
    QTest::keyClick(form.edtCodigo, Qt::Key_Return);
    EXPECT_TRUE(form.edtNome->hasFocus());
    // The keypad sends Key_Enter where the main key sends Key_Return, so both codes have to move
    // the focus.
    QTest::keyClick(form.edtNome, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form.memo->hasFocus());

    form.memo->setPlainText(QStringLiteral("a"));
    // setPlainText leaves the cursor at the start; without this move the text would become a line
    // break followed by "a".
    form.memo->moveCursor(QTextCursor::End);
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_TRUE(form.memo->hasFocus());
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("a\n"));

    // In a data grid the selected column moves right and wraps, past the
    // hidden ROWID, and the key goes on to the grid.
    int reached = 0;
    // The view emits activated when it handles the key itself, so the count shows that the key was
    // passed on after the column had moved.
    QObject::connect(form.grid, &QAbstractItemView::activated, [&reached] { ++reached; });
    form.grid->setFocus();
    form.grid->setSelectedColumn(1);
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->selectedColumn(), 2);
    EXPECT_TRUE(form.grid->hasFocus());
    // Column 2 is the last one, so the step wraps to 1, the first visible column, and not to the
    // hidden 0.
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->selectedColumn(), 1);
    EXPECT_EQ(form.grid->currentIndex().column(), 1);
    EXPECT_EQ(reached, 2);

    // A grid view keeps its column and gets the key as it is.
    MarkGridView(form.grid);
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->selectedColumn(), 1);
    EXPECT_TRUE(form.grid->hasFocus());
    EXPECT_EQ(reached, 3);
}

TEST_F(FormFamilyTest, SearchButtonTakesTheFocusAwayBeforeTheDerivedHandler) {
    showForm();
    form.edtNome->setFocus();
    QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(form.searches, 1);
    // By the time the derived handler continues, the base has already cleared the focus. A
    // QLineEdit emits editingFinished when it loses the focus, so handlers of that signal run
    // before the derived search code.
    EXPECT_EQ(form.focusAtSearch, nullptr);
    EXPECT_FALSE(form.edtNome->hasFocus());
}

// Checks the rewriting of the SQL text alone. The last line after the first that contains the
// ORDER BY marker is kept, everything below it is dropped and the new clause is appended. If there
// is no such line, both marker comments are appended first. The field name is put in double
// quotes, with quotes inside it doubled.
TEST(SortStatementByField, RewritesOnlyFromTheLastOrderByMarker) {
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    struct Case {
        const char* name;
        QStringList before;
        QString field;
        QStringList after;
    };
    const QString select = QStringLiteral("SELECT CODIGO, NOME FROM ZANTO.AGENTE");
    // In "the last marker line counts" the marker stands on the second and the fifth of seven
    // lines. The first five stay, the last two go, and the new ORDER BY becomes the sixth.
    const Case cases[] = {
        {"no markers",
         {select},
         QStringLiteral("NOME"),
         {select, where, order, QStringLiteral("ORDER BY \"NOME\"")}},
        {"a previous sort is replaced",
         {select, where, order, QStringLiteral("ORDER BY \"NOME\"")},
         QStringLiteral("CODIGO"),
         {select, where, order, QStringLiteral("ORDER BY \"CODIGO\"")}},
        {"the filter stays",
         {QStringLiteral("SELECT * FROM ("), select, QStringLiteral(")"), where,
          QStringLiteral("WHERE X = 1"), order},
         QStringLiteral("Nome do Agente"),
         {QStringLiteral("SELECT * FROM ("), select, QStringLiteral(")"), where,
          QStringLiteral("WHERE X = 1"), order, QStringLiteral("ORDER BY \"Nome do Agente\"")}},
        {"a marker on the first line does not count",
         {select + QStringLiteral(" ") + order},
         QStringLiteral("NOME"),
         {select + QStringLiteral(" ") + order, where, order, QStringLiteral("ORDER BY \"NOME\"")}},
        {"the last marker line counts",
         {select, QStringLiteral("-- ") + order, QStringLiteral("UNION ALL"), select, order,
          QStringLiteral("ORDER BY 1"), QStringLiteral("-- more")},
         QStringLiteral("NOME"),
         {select, QStringLiteral("-- ") + order, QStringLiteral("UNION ALL"), select, order,
          QStringLiteral("ORDER BY \"NOME\"")}},
        {"a double quote is doubled",
         {select},
         QStringLiteral("Nome \"X\""),
         {select, where, order, QStringLiteral("ORDER BY \"Nome \"\"X\"\"\"")}},
    };
    for (const Case& c : cases) {
        // No database is needed, because the query is never opened.
        db::Query query;
        query.sql().setLines(c.before);
        SortStatementByField(query.sql(), c.field);
        EXPECT_EQ(query.sql().lines(), c.after) << c.name;
        // A second call must change nothing: it finds the marker left by the first and replaces
        // that call's ORDER BY instead of adding another.
        SortStatementByField(query.sql(), c.field);
        EXPECT_EQ(query.sql().lines(), c.after) << c.name << " (clicked again)";
    }
}

TEST_F(FormFamilyTest, TitleClickSortsTheGridsQuery) {
    // The alias contains spaces, so the sort works only if the field name is quoted in the ORDER
    // BY.
    q.sql().setText(QStringLiteral("SELECT CODIGO, NOME \"Nome do Agente\" FROM ZANTO.AGENTE"));
    q.open();
    form.grid->setQuery(&q);
    showForm();
    QHeaderView* header = form.grid->horizontalHeader();
    // Aims at the second title, five pixels in from its left edge and halfway down. The click goes
    // to the viewport, which is the widget that receives a header's mouse events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(q.sql().lines().last(), QStringLiteral("ORDER BY \"Nome do Agente\""));
    ASSERT_TRUE(q.isOpen());
    q.last();
    auto* m = form.grid->model();
    // "Agente 1" sorts first and belongs to code 3, so both cells together show that whole rows
    // were reordered.
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Agente 1"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("3"));
    // A depth of 0 with a maximum of 1 means that the busy state was entered and also left again.
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_EQ(services.busyMaxDepth, 1);
}

TEST_F(FormFamilyTest, TheHourglassGoesEvenWhenOpeningFails) {
    q.sql().setText(QStringLiteral("SELECT CODIGO, NOME FROM ZANTO.AGENTE"));
    q.open();
    form.grid->setQuery(&q);
    showForm();
    // Dropped after the first opening, so the form starts with a working grid and it is the
    // reopening caused by the click that fails.
    exec(QStringLiteral("DROP TABLE ZANTO.AGENTE"));
    QString reported;
    // The exception raised by the click arrives here and not in the test, so its text is kept for
    // the checks. The previous handler must be restored before the test ends, since the lambda
    // refers to a local variable.
    const auto previous = ui::setExceptionHandler([&](const std::exception& e) { reported = e.what(); });
    QHeaderView* header = form.grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ui::setExceptionHandler(previous);
    EXPECT_TRUE(reported.contains(QStringLiteral("ORA-00942"))) << reported.toStdString();
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_EQ(services.busyMaxDepth, 1);
    // After the failure the query stays closed, yet its text already carries the new ORDER BY: the
    // statement is rewritten before it is opened.
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.sql().lines().last(), QStringLiteral("ORDER BY \"CODIGO\""));
}

} // namespace
