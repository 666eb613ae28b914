/*
 * A modal dialog in which the user picks one row of a query set up by the caller, optionally
 * narrowed by a typed word. Open() runs it: showing the window calls FormShow, which opens the
 * query, and accepting copies the current row before the query is closed. GetResults then serves
 * the columns of that copy. The statement must name a WordSearch parameter when the WordSearch
 * flag is set. Searching and sorting reopen the same Query, which the grid displays.
 */
#include "search/C_PesquisaGlobal.h"

#include "ApoioPesquisa.h"
#include "search/ClausulaPesquisa.h"
#include "text/Trim.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(600, 420);

    QWidget* barra = BarraDeBotoes(this);
    B_OK = BotaoDaBarra(barra, "B_OK", QStringLiteral("&OK"));
    B_Cancela = BotaoDaBarra(barra, "B_Cancela", QStringLiteral("&Cancela"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    // The three radio buttons exclude one another because they share Panel1 as parent; Padrao()
    // relies on that.
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioIniciado->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioFinalizado->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    auto* painel = new QVBoxLayout(Panel1);
    painel->setContentsMargins(6, 4, 6, 4);
    auto* linha = new QHBoxLayout;
    linha->addWidget(Word_Search, 1);
    linha->addWidget(B_Pesquisa);
    painel->addLayout(linha);
    auto* modos = new QHBoxLayout;
    modos->addWidget(RadioConteudo);
    modos->addWidget(RadioIniciado);
    modos->addWidget(RadioFinalizado);
    modos->addStretch();
    painel->addLayout(modos);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);

    EmpilhaPesquisa(this, barra, Panel1, DBGrid1);

    const MenusDaPesquisa menus = CriaMenus(this, "Pesquisar1", QStringLiteral("&Pesquisar"), "Localizar1",
                                            QStringLiteral("&Localizar"));
    PopupMenu1 = menus.grade;
    Pesquisar1 = menus.busca;
    OK1 = menus.ok;
    Cancela1 = menus.cancela;
    PopupMenu2 = menus.caixa;
    Localizar1 = menus.localizar;
    AbreMenuEm(DBGrid1, PopupMenu1);
    AbreMenuEm(Panel1, PopupMenu2);

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guarded([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] { B_PesquisaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this] { Localizar1Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            ui::guarded([this](int, const QString& campo) { DBGrid1TitleClick(campo); }));
}

// Trims and upper-cases the word, then places the wildcard by mode: " ana " becomes "%ANA%" for
// content, "ANA%" for start and "%ANA" for end. An empty box leaves just "%%" or "%".
QString TF_PesquisaGlobal::Padrao() const {
    const QString texto = text::ansiUpperCase(text::trim(Word_Search->text()));
    if (RadioIniciado->isChecked()) return texto + QLatin1Char('%');
    if (RadioFinalizado->isChecked()) return QLatin1Char('%') + texto;
    return QLatin1Char('%') + texto + QLatin1Char('%');
}

// Returns column ResultField of the chosen row, counted from 1, or a default-constructed value on
// cancel.
db::Value TF_PesquisaGlobal::Open() {
    ExigeTela(windowTitle());
    db::Value resultado;
    if (exec() == QDialog::Accepted) {
        // The values are copied while the query is still open, since the close below ends access
        // to its row.
        resultado = Query.field(ResultField - 1).value();
        resultados_.clear();
        for (int i = 0; i < Query.fieldCount(); ++i)
            resultados_.push_back(Query.field(i).value());
    }
    Query.close();
    return resultado;
}

db::Value TF_PesquisaGlobal::GetResults(int index) const {
    // Index 1 is resultados_[0]; zero, negative numbers and anything past the last column give a
    // default-constructed value, as does a call before any row was accepted.
    if (index < 1 || size_t(index) > resultados_.size()) return {};
    return resultados_[size_t(index) - 1];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); })();
}

// Runs at each show, so a reused dialog starts with an empty word and fresh rows, while the radio
// choice stays as it was.
void TF_PesquisaGlobal::FormShow() {
    // Without a word search the F3 action is disabled too, since its handler binds a parameter the
    // statement need not have.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        Query.paramByName(QStringLiteral("WordSearch")).setAsString(Padrao());
    } else {
        DBGrid1->setFocus();
    }
    Query.close();
    Query.open();
    DBGrid1->resizeColumnsToContents();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    Query.paramByName(QStringLiteral("WordSearch")).setAsString(Padrao());
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

// Enter is not passed on, because QDialog would use it for its default button. In the search panel
// it searches and moves the focus to the grid, so a second Enter accepts the row.
void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The panel's menu takes Enter there; anywhere else the grid's does.
        ui::guarded([this] {
            if (Panel1->isAncestorOf(focusWidget()))
                Localizar1Click();
            else
                B_OKClick();
        })();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_PesquisaGlobal::B_OKClick() {
    accept();
}

void TF_PesquisaGlobal::B_CancelaClick() {
    reject();
}

// Reorders by rewriting the statement and reopening it. If that fails, the earlier text and values
// are put back and the query is opened again; an exception from that second open leaves this
// method.
void TF_PesquisaGlobal::DBGrid1TitleClick(const QString& campo) {
    ui::BusyCursor ampulheta;
    // Both are copies taken before the text changes: going back needs the old lines, and each new
    // text gets its parameter values bound again.
    const QStringList guardado = Query.sql().lines();
    std::vector<db::Param> parametros = Query.params();

    // Matches by name, not position, and skips parameters that were never bound or that the
    // current text does not name.
    const auto restauraParametros = [&] {
        for (const db::Param& p : parametros)
            if (p.isBound())
                if (db::Param* atual = Query.findParam(p.name())) atual->setValue(p.value());
    };
    Query.sql().setLines({OrdenacaoPorTexto(Query.sql().text(), campo)});
    restauraParametros();
    try {
        Query.close();
        Query.open();
    } catch (const std::exception&) {
        ui::message(ui::MessageKind::Error, QStringLiteral("Erro no filtro!"));
        Query.sql().setLines(guardado);
        restauraParametros();
        Query.close();
        Query.open();
    }
}
