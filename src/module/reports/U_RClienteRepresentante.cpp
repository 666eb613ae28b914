// TF_RClienteRepresentante: filters, their checks, and the report run.
#include "reports/U_RClienteRepresentante.h"

#include "datamodule/SharedLookups.h"
#include "forms/U_Preview.h"
#include "report/Viewer.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal5.h"
#include "text/DateTime.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"
#include "ui/NumEdit.h"
#include "ui/ToolButton.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

// Drives the filter window of the clients-per-agent report, from typed codes to the printed page.
// FormShow loads the company's grouping mode and the user's region permission first, because the
// checks and searches choose their statements by them. Leaving a field looks up its code and
// writes the name beside it, and the search buttons end in the same check. PreparaRelatorio then
// builds, binds and opens the report's query, and the before-print handlers copy the filters into
// the page header. The export and batch runs use the same steps without showing the window.
TF_RClienteRepresentante* F_RClienteRepresentante = nullptr;

// ShowForm calls this at each opening and compares it with the server's time, so a replacement
// must return the same unit. An empty function would throw when called.
std::function<double()> RelogioLocal = [] { return text::nowDays(); };

namespace {

// Stand in the name labels for code 0, which means no filter on that field.
const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

QLabel* rotuloNome(QWidget* parent, const QString& nome, const QString& texto) {
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText); // "<Todas>" is text, not a tag
    l->setText(texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: navy"));
    l->setMinimumWidth(260);
    return l;
}

// The search button beside a filter field: F3 in the field does the same.
QToolButton* botaoPesquisa(QWidget* parent, const QString& nome) {
    return ui::toolButton(parent, {nome,
                                   {},
                                   QStringLiteral("Pesquisar (F3)"),
                                   parent->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                   false,
                                   false});
}

ui::TNumEdit* campoCodigo(QWidget* parent, const QString& nome, bool separadores) {
    auto* e = new ui::TNumEdit(parent);
    e->setObjectName(nome);
    e->setDecimals(0);
    e->setAlignment(ui::TNumEdit::Alignment::Right);
    e->setShowSeparator(separadores);
    // Zero means no filter, so a new field starts out selecting everything.
    e->setValue(0);
    e->setFixedWidth(90);
    return e;
}

// The whole number a field's text reads as, or 0.
int inteiroOuZero(const QString& texto) {
    bool ok = false;
    // Letters, an empty text and numbers beyond the int range all fail here: " 12 " gives 12,
    // while "12a" and "3000000000" give 0.
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TF_RClienteRepresentante::TF_RClienteRepresentante(QWidget* parent)
    : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_RClienteRepresentante"));
    setWindowTitle(QStringLiteral("Clientes por Agente de Vendas"));
    // Closing must not delete the window. Its owner does that: a unique_ptr in the batch and
    // export runs, the guard in ShowForm when modal. Deleting on close as well would free it
    // twice.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The fields must exist before connectHandlers attaches filters and signals to them.
    buildFilters();
    connectHandlers();
    prepareStatements();

    // The first living window keeps the global pointer; a second one opened meanwhile does not
    // take it over.
    if (!F_RClienteRepresentante) F_RClienteRepresentante = this;
}

// The filter fields, each with its search button and the name it stands for,
// and the sort order.
void TF_RClienteRepresentante::buildFilters() {
    QWidget* area = clientArea();
    auto* grade = new QGridLayout;
    const auto legenda = [area](const QString& nome, const QString& texto) {
        auto* l = new QLabel(texto, area);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    Label3 = legenda(QStringLiteral("Label3"), QStringLiteral("Região Venda"));
    // A plain text field, unlike the three numeric ones: its content is bound to the checks as a
    // string, and "0" stands for all.
    edtRegiaoEquipe = new QLineEdit(QStringLiteral("0"), area);
    edtRegiaoEquipe->setObjectName(QStringLiteral("edtRegiaoEquipe"));
    edtRegiaoEquipe->setAlignment(Qt::AlignRight);
    edtRegiaoEquipe->setFixedWidth(90);
    SpeedButton3 = botaoPesquisa(area, QStringLiteral("SpeedButton3"));
    txtRegiaoEquipe = rotuloNome(area, QStringLiteral("txtRegiaoEquipe"), kTodas);

    Label2 = legenda(QStringLiteral("Label2"), QStringLiteral("Agente"));
    edtAgente = campoCodigo(area, QStringLiteral("edtAgente"), true);
    b_Representante = botaoPesquisa(area, QStringLiteral("b_Representante"));
    txtAgente = rotuloNome(area, QStringLiteral("txtAgente"), kTodos);

    Label1 = legenda(QStringLiteral("Label1"), QStringLiteral("Cliente"));
    edtCliente = campoCodigo(area, QStringLiteral("edtCliente"), false);
    SpeedButton1 = botaoPesquisa(area, QStringLiteral("SpeedButton1"));
    txtCliente = rotuloNome(area, QStringLiteral("txtCliente"), kTodos);

    Label5 = legenda(QStringLiteral("Label5"), QStringLiteral("Tipo Cliente"));
    edtTipoCliente = campoCodigo(area, QStringLiteral("edtTipoCliente"), true);
    SpeedButton2 = botaoPesquisa(area, QStringLiteral("SpeedButton2"));
    txtTipoCliente = rotuloNome(area, QStringLiteral("txtTipoCliente"), kTodos);

    int linha = 0;
    // Each entry is one grid row of caption, field, button and name. The first spells out the
    // tuple type, from which the rest take theirs, and QWidget* lets the text field and the
    // numeric fields share a column.
    for (auto [rotulo, campo, botao, nome] : {std::tuple<QLabel*, QWidget*, QToolButton*, QLabel*>{
                                                  Label3, edtRegiaoEquipe, SpeedButton3, txtRegiaoEquipe},
                                              {Label2, edtAgente, b_Representante, txtAgente},
                                              {Label1, edtCliente, SpeedButton1, txtCliente},
                                              {Label5, edtTipoCliente, SpeedButton2, txtTipoCliente}}) {
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(campo, linha, 1);
        grade->addWidget(botao, linha, 2);
        grade->addWidget(nome, linha, 3);
        ++linha;
    }

    Classificacao = new QGroupBox(QStringLiteral("Classificação "), area);
    Classificacao->setObjectName(QStringLiteral("Classificacao"));
    classificacoes_ = new QButtonGroup(this);
    auto* opcoes = new QHBoxLayout(Classificacao);
    int id = 0;
    // Ids 0, 1 and 2 follow the order of these texts and serve as the sort constants for the title
    // and the statement. Reordering the texts would make a button select another sort.
    for (const char* texto : {"Razao Social", "Código", "Municipio"}) {
        auto* r = new QRadioButton(QString::fromUtf8(texto), Classificacao);
        classificacoes_->addButton(r, id++);
        opcoes->addWidget(r);
    }
    classificacoes_->button(ClassificaRazaoSocial)->setChecked(true);
    // After the loop linha is 4, the first free row; the box spans all four columns.
    grade->addWidget(Classificacao, linha, 0, 1, 4);
    clientLayout()->addLayout(grade);
    clientLayout()->addStretch();
}

void TF_RClienteRepresentante::connectHandlers() {
    // Tab order as listed.
    setTabOrder(edtRegiaoEquipe, edtAgente);
    setTabOrder(edtAgente, edtCliente);
    setTabOrder(edtCliente, edtTipoCliente);
    setTabOrder(edtTipoCliente, classificacoes_->button(0));

    // The region/team code takes digits and backspace only.
    edtRegiaoEquipe->installEventFilter(this);
    // The numeric fields need the filter for F3 alone. Their exit check comes through the exited
    // signal, while the region field's runs from FocusOut in eventFilter.
    for (ui::TNumEdit* e : {edtAgente, edtCliente, edtTipoCliente})
        e->installEventFilter(this);
    // The handlers can throw, for example when a search dialog does not exist, and Qt does not
    // support exceptions leaving a slot, hence ui::guarded around each.
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guarded([this] { SpeedButton3Click(); }));
    connect(b_Representante, &QToolButton::clicked, this, ui::guarded([this] { b_RepresentanteClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, ui::guarded([this] { SpeedButton2Click(); }));
    connect(edtAgente, &ui::TNumEdit::exited, this, ui::guarded([this] { edtAgenteExit(); }));
    connect(edtCliente, &ui::TNumEdit::exited, this, ui::guarded([this] { edtClienteExit(); }));
    connect(edtTipoCliente, &ui::TNumEdit::exited, this, ui::guarded([this] { edtTipoClienteExit(); }));
}

// The window's statements and the report's data and events.
void TF_RClienteRepresentante::prepareStatements() {
    Q_PermissaoUsuario.sql().setLines(SqlRClienteRepresentante::PermissaoUsuario());
    // This query and the team one are kept as templates: PreparaRelatorio reads their lines and
    // builds the statement in Q_RelatorioAgente, whose own text is replaced on each run.
    Q_RelatorioRegiao.sql().setLines(SqlRClienteRepresentante::RelatorioRegiao());
    Q_RelatorioEquipe.sql().setLines(SqlRClienteRepresentante::RelatorioEquipe());
    Q_RelatorioAgente.sql().setLines(SqlRClienteRepresentante::RelatorioRegiao());

    // The report holds the address of a member and its handlers capture this, so it must not print
    // after the window is gone.
    Relatorio.ppReportAgente.dataPipeline = &Q_RelatorioAgente;
    Relatorio.ppReportAgente.beforePrint = [this] { ppReportAgenteBeforePrint(); };
    Relatorio.ppHeaderBand1.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
}

TF_RClienteRepresentante::~TF_RClienteRepresentante() {
    // Clears the pointer just when it is this window's, so closing a second window leaves the
    // first one reachable.
    if (F_RClienteRepresentante == this) F_RClienteRepresentante = nullptr;
}

ModoAgrupamento TF_RClienteRepresentante::modo() const {
    return ModoDoFiltro(Filtro_Digitacao_Pedido);
}

int TF_RClienteRepresentante::ClassificacaoIndex() const {
    // checkedId is -1 when no button is checked; that becomes 0, the sort by company name.
    return std::max(0, classificacoes_->checkedId());
}

void TF_RClienteRepresentante::setClassificacaoIndex(int index) {
    // An index without a button leaves the current choice as it is.
    if (QAbstractButton* b = classificacoes_->button(index)) b->setChecked(true);
}

// Gives 0 while the permission query is closed or has no row, and 0 selects the restricted region
// check. FormShow must therefore have run before the checks mean anything.
int TF_RClienteRepresentante::VisualizarRegioes() const {
    auto& q = const_cast<db::Query&>(Q_PermissaoUsuario);
    if (!q.isOpen() || q.isEmpty()) return 0;
    return int(q.fieldByName(QStringLiteral("visualizar_regioes")).asInteger());
}

FormaConjuntoAgentes TF_RClienteRepresentante::forma() const {
    return FormaDoConjunto(modo(), VisualizarRegioes());
}

// Binds the region or team part shared by the agent and client statements. The typed team code is
// turned into its id here; in region mode no id is looked up and 0 is passed. Statements come from
// forma(), which reads the same mode, so text and parameters match.
void TF_RClienteRepresentante::vinculaConjunto(db::Query& q) const {
    const bool equipe = modo() == ModoAgrupamento::Equipe;
    VinculaConjuntoAgentes(q, edtRegiaoEquipe->text(),
                           equipe ? IdEquipeDoFiltro(edtRegiaoEquipe->text()) : 0);
}

// ---- opening --------------------------------------------------------------

void TF_RClienteRepresentante::FormShow() {
    TF_Print_Form5::FormShow();
    CarregarFiltroDigitacaoPedido(double(EmpresaAtual().asInteger()));
    // Closed first so that each showing reads the permission again instead of keeping the rows of
    // the last one.
    Q_PermissaoUsuario.close();
    Q_PermissaoUsuario.open();
    edtRegiaoEquipe->setText(QStringLiteral("0"));
}

// The company's grouping mode; "R" (regions) when it has no sales parameters.
void TF_RClienteRepresentante::CarregarFiltroDigitacaoPedido(double codigo_empresa) {
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::FiltroDigitacaoPedido());
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigo_empresa);
    q.open();
    // Stored as read; modo() interprets it wherever it is needed, and the field's caption is set
    // to match below.
    Filtro_Digitacao_Pedido = q.isEmpty()
                                  ? QStringLiteral("R")
                                  : q.fieldByName(QStringLiteral("filtro_digitacao_pedido")).asString();
    Label3->setText(modo() == ModoAgrupamento::Regiao ? QStringLiteral("Região Venda")
                                                      : QStringLiteral("Equipe Venda"));
}

// ---- keys and field exits -------------------------------------------------

bool TF_RClienteRepresentante::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key. "7" passes, "a" is dropped, and backspace passes because
    // its code, 8, is below 32.
    if (watched == edtRegiaoEquipe && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        const QChar c = t.isEmpty() ? QChar() : t.front();
        // Only digits and backspace; control keys without text pass.
        if (!t.isEmpty() && c.unicode() >= 32 && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return true;
    }
    // F3 carries no text, so it gets past the digit check above. Clicking the button in code sends
    // it through the same guarded handler as the mouse.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        QToolButton* botao = watched == edtRegiaoEquipe  ? SpeedButton3
                             : watched == edtAgente      ? b_Representante
                             : watched == edtCliente     ? SpeedButton1
                             : watched == edtTipoCliente ? SpeedButton2
                                                         : nullptr;
        if (botao) {
            botao->click();
            return true;
        }
    }
    // Does not return true: the event goes on, because the field itself still has to handle losing
    // the focus.
    if (watched == edtRegiaoEquipe && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtRegiaoEquipeExit(); })();
    return TF_Print_Form5::eventFilter(watched, event);
}

// Writes the name for the region or team code, by one of three lookups: team, any region, or a
// region from the restricted statement. An empty name label afterwards is the sign that nothing
// was found, and the batch run tests for it.
void TF_RClienteRepresentante::edtRegiaoEquipeExit() {
    if (edtRegiaoEquipe->text().trimmed().isEmpty()) edtRegiaoEquipe->setText(QStringLiteral("0"));
    const QString texto = edtRegiaoEquipe->text();
    // Compared as text, so "00" is not taken as all but goes to the lookup.
    if (texto == QLatin1String("0")) {
        txtRegiaoEquipe->setText(kTodas);
        return;
    }
    if (modo() == ModoAgrupamento::Equipe) {
        db::Query q;
        q.sql().setLines(SqlRClienteRepresentante::ConfereEquipe());
        q.paramByName(QStringLiteral("codigo_equipe_venda")).setAsString(texto);
        q.open();
        if (!q.isEmpty()) {
            txtRegiaoEquipe->setText(q.fieldByName(QStringLiteral("Descricao")).asString());
        } else {
            // The code stays in the field for correction, unlike the agent and client checks,
            // which set theirs back to 0.
            edtRegiaoEquipe->setFocus();
            txtRegiaoEquipe->clear();
        }
        return;
    }
    // With the permission, an unknown code empties the name but does not pull the focus back as
    // the other two lookups do.
    if (VisualizarRegioes() != 0) {
        const db::Value nome =
            BuscaValor(QStringLiteral("ZANTO_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
                       QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QString(), db::Value::text(texto));
        txtRegiaoEquipe->setText(nome.isNull() ? QString() : nome.asString());
        return;
    }
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::ConfereRegiaoRestrita());
    q.paramByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).setAsString(texto);
    q.open();
    if (!q.isEmpty()) {
        txtRegiaoEquipe->setText(q.fieldByName(QStringLiteral("NOME")).asString());
    } else {
        edtRegiaoEquipe->setFocus();
        txtRegiaoEquipe->clear();
    }
}

// The statement also depends on the region or team field, so that field has to be filled first, as
// AplicaFiltros does. The same agent code can pass under one region and fail under another.
void TF_RClienteRepresentante::edtAgenteExit() {
    if (edtAgente->value() == 0) {
        txtAgente->setText(kTodos);
        return;
    }
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::ConfereAgente(forma()));
    vinculaConjunto(q);
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setAsFloat(edtAgente->value());
    q.open();
    if (!q.isEmpty()) {
        txtAgente->setText(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
        return;
    }
    ui::messageDlg(QStringLiteral("Agente não encontrado! Verifique se o código foi digitado corretamente!"),
                   ui::MessageKind::Warning, ui::Ok);
    edtAgente->setFocus();
    // The label stays empty although the value returns to 0. The batch run stops on that empty
    // label; in the window PreparaRelatorio later restores the text for all.
    txtAgente->clear();
    edtAgente->setValue(0);
}

void TF_RClienteRepresentante::edtClienteExit() {
    if (edtCliente->value() == 0) {
        txtCliente->setText(kTodos);
        return;
    }
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::ConfereCliente(forma()));
    vinculaConjunto(q);
    // The agent narrows the client check, so it too must be set before the client. 0 is bound when
    // no agent is chosen.
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setAsFloat(edtAgente->value());
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(edtCliente->value());
    q.open();
    if (!q.isEmpty()) {
        txtCliente->setText(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
        return;
    }
    ui::messageDlg(QStringLiteral("Cliente não encontrado! Verifique se o código foi digitado corretamente!"),
                   ui::MessageKind::Warning, ui::Ok);
    edtCliente->setFocus();
    txtCliente->clear();
    edtCliente->setValue(0);
}

void TF_RClienteRepresentante::edtTipoClienteExit() {
    if (edtTipoCliente->value() == 0) {
        txtTipoCliente->setText(kTodos);
        return;
    }
    const db::Value descricao =
        BuscaValor(QStringLiteral("ZANTO_FIN.TIPO_CLIENTE"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_TIPO_CLIENTE"), QString(), db::Value::text(edtTipoCliente->text()));
    // An unknown type gives no warning and its code stays in the field, so the label is the one
    // sign that nothing matched.
    txtTipoCliente->setText(descricao.isNull() ? QString() : descricao.asString());
}

// ---- searches ------------------------------------------------------------

namespace {

// The generation-5 search over a statement whose bound values are given
// first: the dialog keeps parameter values by name when it wraps the text.
db::Value pesquisa(const QStringList& sql, const std::function<void(db::Query&)>& vincula,
                   int DefaultOperator) {
    // The dialog is a shared object created elsewhere; without it the search stops here rather
    // than on a null pointer.
    if (!F_PesquisaGlobal5) throw std::logic_error("F_PesquisaGlobal5 does not exist");
    F_PesquisaGlobal5->Query.sql().setLines(sql);
    // Binding comes after the text is set, since the parameters are found by names that the text
    // introduces.
    vincula(F_PesquisaGlobal5->Query);
    return F_PesquisaGlobal5->Open(sql.join(QLatin1Char('\n')), 1, 2, DefaultOperator, pgWordSearch);
}

} // namespace

void TF_RClienteRepresentante::SpeedButton3Click() {
    edtRegiaoEquipe->setFocus();
    const db::Value v = pesquisa(
        {SqlRClienteRepresentante::PesquisaRegiaoEquipe(modo(), VisualizarRegioes())}, [](db::Query&) {}, 2);
    // A null result means nothing was picked, and the field keeps its code.
    if (v.isNull()) return;
    edtRegiaoEquipe->setText(v.asString());
    // Called by hand because the field still has the focus, so no exit event would look up the new
    // code.
    edtRegiaoEquipeExit();
}

void TF_RClienteRepresentante::b_RepresentanteClick() {
    // If the region field had the focus, losing it runs its check now, so an emptied field is back
    // to "0" before the search binds it.
    edtAgente->setFocus();
    const db::Value v = pesquisa(
        SqlRClienteRepresentante::PesquisaAgente(forma()), [this](db::Query& q) { vinculaConjunto(q); }, 3);
    if (v.isNull()) return;
    edtAgente->setValue(v.asFloat());
    edtAgenteExit();
}

void TF_RClienteRepresentante::SpeedButton1Click() {
    edtCliente->setFocus();
    const db::Value v = pesquisa(
        SqlRClienteRepresentante::PesquisaCliente(forma()),
        [this](db::Query& q) {
            vinculaConjunto(q);
            q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setAsFloat(edtAgente->value());
        },
        3);
    if (v.isNull()) return;
    edtCliente->setValue(v.asFloat());
    edtClienteExit();
}

void TF_RClienteRepresentante::SpeedButton2Click() {
    edtTipoCliente->setFocus();
    if (!F_PesquisaGlobal) throw std::logic_error("F_PesquisaGlobal does not exist");
    // The dialog is shared between searches, so its query is closed before the text changes, and
    // the result column and search mode are set anew each time.
    F_PesquisaGlobal->Query.close();
    F_PesquisaGlobal->Query.sql().setLines(SqlRClienteRepresentante::PesquisaTipoCliente());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const db::Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    edtTipoCliente->setText(v.asString());
    edtTipoClienteExit();
}

// ---- the report run -------------------------------------------------------

bool TF_RClienteRepresentante::PreparaRelatorio() {
    // The qualified name runs the base class step. An unqualified call would reach this class's
    // own B_VisualizaClick, which calls PreparaRelatorio again without end.
    TF_Print_Form5::B_VisualizaClick(this);
    // A failed check leaves value 0 with an empty name; the header prints these labels, so their
    // text is restored first.
    if (edtAgente->value() == 0) txtAgente->setText(kTodos);
    if (edtCliente->value() == 0) txtCliente->setText(kTodos);
    if (edtTipoCliente->value() == 0) txtTipoCliente->setText(kTodas);

    // Read once, so that statement, group binding and layout follow the same grouping.
    const ModoAgrupamento m = modo();
    // Starts from the template's lines rather than the last run's text, so a changed sort or
    // grouping replaces the old one instead of adding to it.
    MontaSqlRelatorioAgente(
        Q_RelatorioAgente,
        (m == ModoAgrupamento::Equipe ? Q_RelatorioEquipe : Q_RelatorioRegiao).sql().lines(), m,
        ClassificacaoIndex());
    Q_RelatorioAgente.close();
    const QString grupo = edtRegiaoEquipe->text();
    if ((m == ModoAgrupamento::Equipe ? grupo.trimmed() : grupo) == QLatin1String("0"))
        txtRegiaoEquipe->setText(kTodas);
    VinculaGrupoRelatorioAgente(Q_RelatorioAgente, m, grupo);
    // The group fields must match the columns of the statement just chosen, before any page is
    // laid out.
    Relatorio.AgrupaPor(m);
    AtualizarCacheUltimaCompra();
    // Called directly, after the statement is built and before it opens, as the parameters must
    // have their values by then.
    Q_RelatorioAgenteBeforeOpen();
    Q_RelatorioAgente.open();
    if (Q_RelatorioAgente.isEmpty()) {
        ui::showMessage(QStringLiteral("Não ha Dados suficiente para a Emissão do Relatório!!"));
        return false;
    }
    return true;
}

void TF_RClienteRepresentante::Q_RelatorioAgenteBeforeOpen() {
    FiltrosRelatorioAgente f;
    f.agente = edtAgente->value();
    f.cliente = edtCliente->value();
    f.tipoCliente = edtTipoCliente->value();
    VinculaFiltrosRelatorioAgente(Q_RelatorioAgente, f);
}

// Serves both buttons: the sender decides between printing and preview, and the same report object
// is reused, so the device is set in both branches.
void TF_RClienteRepresentante::B_VisualizaClick(QObject* Sender) {
    if (!PreparaRelatorio()) return;
    report::Report& r = Relatorio.ppReportAgente;
    // The preview window goes away at the end of the run, also on failure.
    const auto preview = std::make_unique<TF_Preview>(this);
    if (Sender == B_Imprime) {
        r.allowPrintToFile = true;
        r.deviceType = QStringLiteral("Printer");
        preview->ppViewer1->setReport(&r);
        preview->ppViewer1->print();
    } else {
        r.deviceType = QStringLiteral("Screen");
        preview->Execute(r);
    }
}

void TF_RClienteRepresentante::B_ImprimeClick(QObject* Sender) {
    // The sender must be passed on unchanged; with any other than B_Imprime this would open the
    // preview.
    B_VisualizaClick(Sender);
}

void TF_RClienteRepresentante::ppReportAgenteBeforePrint() {
    report::Image& logo = *Relatorio.ppImageLogo;
    // The tag marks the logo as already tried. It is set before loading, so a failed load is not
    // repeated on later prints, and a loaded picture is reused.
    if (logo.visible && logo.tag == 0) {
        logo.tag = 1;
        try {
            if (const auto imagem = LogotipoEmpresa()) logo.picture = *imagem;
        } catch (...) {
            // The logo never stops a print run.
        }
    }
    // Set on each print, since the sort may have changed since the last run.
    Relatorio.ppLabelClientes->caption = TituloRelatorioAgente(ClassificacaoIndex());
    Relatorio.ppNomeUsuario->caption = QStringLiteral("Usuário: ") + UsuarioBanco();
}

// Fills the filter lines as code, dash and name, for example "12 - Sul", or "0 - <Todas>" without
// a filter.
void TF_RClienteRepresentante::ppHeaderBand1BeforePrint() {
    const QString separador = QStringLiteral(" - ");
    // Team codes print as typed, since they may not be numbers. Region codes pass through a whole
    // number, so "007" prints as 7.
    const QString regiao = modo() == ModoAgrupamento::Equipe
                               ? edtRegiaoEquipe->text()
                               : QString::number(inteiroOuZero(edtRegiaoEquipe->text()));
    Relatorio.ppLbl_RegiaoVenda->caption = regiao + separador + txtRegiaoEquipe->text();
    Relatorio.ppLbl_Agente->caption =
        QString::number(inteiroOuZero(edtAgente->text())) + separador + txtAgente->text();
    Relatorio.ppLbl_Cliente->caption =
        QString::number(inteiroOuZero(edtCliente->text())) + separador + txtCliente->text();
    Relatorio.ppLbl_TipoCliente->caption =
        QString::number(inteiroOuZero(edtTipoCliente->text())) + separador + txtTipoCliente->text();
    Relatorio.ppLbl_Classificacao->caption = classificacoes_->button(ClassificacaoIndex())->text();
}

// ---- showing --------------------------------------------------------------

void ShowForm(TF_RClienteRepresentante* form, bool modal) {
    const double servidor = DataHoraServidor();
    const double local = RelogioLocal();
    if (!modal) {
        form->show();
        return;
    }
    // Deletes the form on each way out below: after the warning, after closing, and when exec
    // throws.
    struct Destroi {
        TF_RClienteRepresentante* form;
        ~Destroi() { delete form; }
    } destroi{form};
    const double tolerancia = TF_RClienteRepresentante::ModalClockTolerance;
    // A difference of exactly the tolerance still passes. Beyond it, in either direction, the user
    // is warned and the window does not open.
    if (local < servidor - tolerancia || local > servidor + tolerancia) {
        ui::messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       ui::MessageKind::Warning, ui::Ok);
        return;
    }
    form->exec();
}
