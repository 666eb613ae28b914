// The marker search dialog: the statement layout, the search that keeps one
// filter line between the markers, the title sort and the keys.
#include "search/PesquisaMarcadores.h"

#include "ApoioPesquisa.h"
#include "search/ClausulaPesquisa.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

// The report dialog copies these settings and changes some of them, so an edit here can affect
// both dialogs.
TF_PesquisaMarcadores::Geracao TF_PesquisaMarcadores::Geracao5() {
    return Geracao{.operadores = OperadoresGeracao5(),
                   .nomeGrade = "DBGrid1",
                   .nomeBusca = "B_Localiza",
                   .nomeEntradaBusca = "Busca1",
                   .legendaBusca = QStringLiteral("&Localizar"),
                   .dicaBusca = QStringLiteral("Localiza um registro"),
                   .buscaSoComTexto = true,
                   .escondeRowid = true,
                   .okComUmaLinha = true,
                   .selecionaTexto = true,
                   .centraliza = false,
                   .menuNaJanela = true,
                   .ordenaPeloTitulo = true};
}

// Derived constructors set their own names for these widgets from the base's pointers, so each
// widget must be created here, before their initialisers run.
TF_PesquisaMarcadores::TF_PesquisaMarcadores(const Geracao& geracao, QWidget* parent)
    : QDialog(parent)
    , geracao_(geracao) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 440);

    QWidget* barra = BarraDeBotoes(this);
    B_OK = BotaoDaBarra(barra, "B_OK", QStringLiteral("&OK"));
    B_Cancela = BotaoDaBarra(barra, "B_Cancela", QStringLiteral("&Cancela"));
    B_Busca = BotaoDaBarra(barra, geracao.nomeBusca, geracao.legendaBusca, geracao.dicaBusca);

    Panel1 = new PainelPesquisa(geracao.operadores, this);
    ComboBox1 = Panel1->ComboBox1;
    ComboBox2 = Panel1->ComboBox2;
    Word_Search = Panel1->Word_Search;
    RadioMaiuscula = Panel1->RadioMaiuscula;
    RadioMinuscula = Panel1->RadioMinuscula;
    RadioIdentico = Panel1->RadioIdentico;

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QLatin1String(geracao.nomeGrade));
    DBGrid1->setHidesRowid(geracao.escondeRowid);
    DBGrid1->setQuery(&Query);
    DBGrid1->setFitsColumns(true);
    DBGrid1->setAlternatingRowColors(true); // rows a reader tells apart

    EmpilhaPesquisa(this, barra, Panel1, DBGrid1);

    const MenusDaPesquisa menus = CriaMenus(this, geracao.nomeEntradaBusca, geracao.legendaBusca,
                                            "Localizar2", QStringLiteral("Localizar"));
    PopupMenu1 = menus.grade;
    Busca1 = menus.busca;
    OK1 = menus.ok;
    Cancela1 = menus.cancela;
    PopupMenu2 = menus.caixa;
    Localizar2 = menus.localizar;
    AbreMenuEm(DBGrid1, PopupMenu1);
    if (geracao.menuNaJanela) AbreMenuEm(this, PopupMenu1);
    AbreMenuEm(Word_Search, PopupMenu2);

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(B_Busca, &QToolButton::clicked, this, ui::guarded([this] { BuscaClick(); }));
    connect(Busca1, &QAction::triggered, this, ui::guarded([this] { BuscaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(Localizar2, &QAction::triggered, this, ui::guarded([this] { Localizar2Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { DBGrid1DblClick(); }));
    if (geracao.ordenaPeloTitulo)
        connect(DBGrid1, &ui::DataGrid::titleClicked, this,
                ui::guarded([this](int, const QString& campo) { DBGrid1TitleClick(campo); }));
    // Governs the button only: the menu entries and Enter still reach BuscaClick with an empty
    // box.
    if (geracao.buscaSoComTexto) {
        B_Busca->setEnabled(false);
        connect(Word_Search, &QLineEdit::textChanged, this,
                [this](const QString& texto) { B_Busca->setEnabled(!texto.isEmpty()); });
    }
}

QString TF_PesquisaMarcadores::Predicado(const QString& operador, const QString& valor) {
    return MontaPredicado(operador, valor).texto;
}

// Wraps the caller's statement as a subquery, so the filter and the sort can use only columns it
// returns. The dialog then runs modally, and the query stays open until the picked value has been
// read.
db::Value TF_PesquisaMarcadores::abre(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style, const QString& OrderField) {
    ExigeTela(windowTitle());
    Query.close();
    QStringList linhas = {QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kClausulaWhere,
                          kClausulaOrderBy};
    // Placed after the ORDER BY marker, so a new filter leaves this sort alone and a title click
    // replaces it.
    if (!OrderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + NomeEntreAspas(OrderField.trimmed());
    Query.sql().setLines(linhas);
    Query.open();

    const bool comBusca = Style == pgWordSearch;
    B_Busca->setVisible(comBusca);
    Panel1->setVisible(comBusca);
    // Hiding the button does not affect the popup menu, so its search entry has to be disabled
    // separately.
    Busca1->setEnabled(comBusca);
    if (comBusca) {
        std::function<bool(const QString&)> sem;
        if (geracao_.escondeRowid) sem = EhRowid;
        Panel1->preencheColunas(NomesDasColunas(Query), DefaultField, sem);
        Panel1->selecionaOperador(DefaultOperator);
    }
    // Set before exec because showEvent reads it to choose between the search box and the grid for
    // the focus.
    Tag = comBusca ? 1 : 0;

    db::Value resultado;
    // ResultField counts from 1 and field from 0, so 1 reads field 0. After a cancel the value
    // stays as it was default-built.
    if (exec() == QDialog::Accepted) resultado = Query.field(ResultField - 1).value();
    Query.close();
    return resultado;
}

void TF_PesquisaMarcadores::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Subtracting the window's own centre gives its top left corner: for 1920 x 1040 usable pixels
    // at the origin and a 640 x 440 window, (959, 519) less (319, 219) is (640, 300).
    if (geracao_.centraliza)
        if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    if (Tag == 1 && Word_Search->isVisible() && Word_Search->isEnabled()) {
        Word_Search->setFocus();
        if (geracao_.selecionaTexto) Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaMarcadores::keyPressEvent(QKeyEvent* event) {
    // Returning after the call keeps QDialog from also handling Enter, which could press a default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The edit box's own menu takes Enter there; anywhere else the
        // window's menu does.
        ui::guarded([this] {
            if (focusWidget() == Word_Search)
                Localizar2Click();
            else
                B_OKClick();
        })();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A refusal by podeBuscar comes before any change. The new filter takes effect only through the
// close and reopen that follow it. With okComUmaLinha set, a single hit accepts the dialog from in
// here, so code that runs after this call cannot assume that the window is still open.
void TF_PesquisaMarcadores::BuscaClick() {
    if (!podeBuscar()) return;
    ui::BusyCursor ampulheta;
    escreveFiltro();
    Query.close();
    Query.open();
    if (geracao_.okComUmaLinha && ExatamenteUmaLinha(Query))
        B_OKClick();
    else if (!Query.isEmpty())
        Query.first();
}

// Overridden by the report dialog, which rebuilds the statement first and then adds its own
// condition after this filter.
void TF_PesquisaMarcadores::escreveFiltro() {
    ReescreveFiltro(Query, ComboBox1->currentText(), Panel1->modo(), ComboBox2->currentText(),
                    Word_Search->text());
}

void TF_PesquisaMarcadores::Localizar2Click() {
    BuscaClick();
    // The search may have accepted the dialog on a single hit; the grid takes the focus only if
    // the window is still there.
    if (isVisible()) DBGrid1->setFocus();
}

void TF_PesquisaMarcadores::B_OKClick() {
    accept();
}

void TF_PesquisaMarcadores::B_CancelaClick() {
    reject();
}

void TF_PesquisaMarcadores::DBGrid1TitleClick(const QString& campo) {
    ui::BusyCursor ampulheta;
    // Only lines from the ORDER BY marker on are replaced, so the current filter line stays in the
    // statement.
    OrdenaPelaColuna(Query.sql(), campo);
    Query.open();
}
