// The multi-select report search.
#include "search/C_PesquisaGlobal5Report.h"

#include "ApoioPesquisa.h"
#include "forms/FieldText.h"
#include "search/ClausulaPesquisa.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"
#include "ui/ToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Loops that run up to fetchedRowCount call this first, so that they also reach the rows not
// loaded so far.
void TodasAsLinhas(db::Query& query) {
    while (query.canFetchMore())
        query.fetchMore(256);
}

} // namespace

// Static because its result goes to the base constructor, before this object's own members exist.
// Starting from Geracao5 means that a change there reaches this dialog too, except for the fields
// set here.
TF_PesquisaMarcadores::Geracao TF_PesquisaGlobal5Report::geracao() {
    Geracao g = Geracao5();
    g.nomeGrade = "cxGrid1DBTableView1";
    g.nomeEntradaBusca = "Localizar1";
    g.centraliza = true;
    g.menuNaJanela = false;
    g.ordenaPeloTitulo = false;
    return g;
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_PesquisaMarcadores(geracao(), parent)
    , cxGrid1DBTableView1(DBGrid1)
    , B_Localiza(B_Busca)
    , Localizar1(Busca1) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(700, 460);

    auto* faixa = new QWidget(this);
    auto* faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(6, 0, 6, 0);
    pnlAtivo = new QWidget(faixa);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* ativoLayout = new QHBoxLayout(pnlAtivo);
    ativoLayout->setContentsMargins(0, 0, 0, 0);
    ativoLayout->addWidget(chkAtivos);
    ativoLayout->addWidget(chkInativos);
    pnlMultiplasSelecao = new QWidget(faixa);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    B_SelecionaTodos =
        ui::toolButton(pnlMultiplasSelecao, {QStringLiteral("B_SelecionaTodos"), QStringLiteral("Todos"),
                                             QStringLiteral("Selecionar Todos")});
    B_DesmarcaTodos =
        ui::toolButton(pnlMultiplasSelecao, {QStringLiteral("B_DesmarcaTodos"), QStringLiteral("Nenhum"),
                                             QStringLiteral("Desmarcar Todos")});
    B_InverteSelecao =
        ui::toolButton(pnlMultiplasSelecao, {QStringLiteral("B_InverteSelecao"), QStringLiteral("Inverter"),
                                             QStringLiteral("Inverter Seleção")});
    auto* selecaoLayout = new QHBoxLayout(pnlMultiplasSelecao);
    selecaoLayout->setContentsMargins(0, 0, 0, 0);
    selecaoLayout->addWidget(B_SelecionaTodos);
    selecaoLayout->addWidget(B_DesmarcaTodos);
    selecaoLayout->addWidget(B_InverteSelecao);
    faixaLayout->addWidget(pnlMultiplasSelecao);
    faixaLayout->addStretch();
    faixaLayout->addWidget(pnlAtivo);
    // between the search panel and the grid
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, faixa);

    // Only the value 1 counts as active; any other value returns red. The lambda reads ativoEmUso_
    // and colunaAtivo_ at paint time, so Open can change them for each search without setting the
    // rule again.
    cxGrid1DBTableView1->queryModel()->setRowColour([this](int linha) -> QColor {
        if (!ativoEmUso_) return {};
        const bool ativo =
            colunaAtivo_ >= 0 && Query.valueAt(linha, colunaAtivo_).asString() == QLatin1String("1");
        return ativo ? QColor() : QColor(Qt::red);
    });

    // Connected to clicked rather than toggled: setChecked does not emit clicked, so the resets in
    // showEvent start no search of their own.
    connect(chkAtivos, &QCheckBox::clicked, this, ui::guarded([this] { BuscaClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, ui::guarded([this] { BuscaClick(); }));
    connect(B_SelecionaTodos, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(1); }));
    connect(B_DesmarcaTodos, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(0); }));
    connect(B_InverteSelecao, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(-1); }));

    ResetaParametros();
}

void TF_PesquisaGlobal5Report::ResetaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Puts the caller's statement in a subquery named T and ends with the two markers, WHERE before
// ORDER BY. ReescreveFiltro depends on that order, as it removes the lines from the first marker
// up to the second.
void TF_PesquisaGlobal5Report::montaSql() {
    Query.close();
    Query.sql().setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                          QStringLiteral(") T "), kClausulaWhere, kClausulaOrderBy});
}

// Opens the statement unfiltered to learn its columns, lays out the grid, runs the dialog and
// collects the picked values. The search queued by showEvent then replaces that first result with
// a filtered one. The parameters are reset on success, cancel and failure alike, so a caller fills
// them again before each call.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> lista;
    try {
        ExigeTela(windowTitle());
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);

        // When the caller names no column, the statement's text decides: ATIVO found in it, in
        // upper or lower case, turns the active filter on for a column of that name.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        ativoEmUso_ = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(ativoEmUso_);
        chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

        montaSql();
        Query.open();

        B_Localiza->show();
        Panel1->show();
        Localizar1->setEnabled(true);
        const QStringList nomes = NomesDasColunas(Query);
        ComboBox1->clear();
        ComboBox1->addItems(nomes);

        // Eleven positions, all hidden at first: 0 for the tick, 1 to 9 for display and 10 for the
        // active flag. A position that gets no result column below stays hidden.
        ui::GridColumn oculta;
        oculta.visible = false;
        QList<ui::GridColumn> colunas(kColunaAtivo + 1, oculta);
        colunaAtivo_ = -1;
        colunaSel_ = -1;
        nomeAtivo_ = p.nomeCampoAtivo;
        for (int i = 0; i < nomes.size(); ++i) {
            if (ativoEmUso_ && nomes[i].toUpper() == p.nomeCampoAtivo.toUpper()) {
                colunaAtivo_ = i;
                nomeAtivo_ = nomes[i];
            }
            if (multi && nomes[i].toUpper() == QLatin1String("SEL")) colunaSel_ = i;
            // With ticks, result column 0 falls on the tick position; without them everything
            // moves one place right and position 0 stays free. Three result columns therefore take
            // positions 0, 1, 2 or 1, 2, 3. Columns that would land on 10 or beyond are not
            // displayed.
            const int coluna = multi ? i : i + 1;
            if (coluna < kColunaAtivo) {
                colunas[coluna] = ui::GridColumn::byName(nomes[i]);
                colunas[coluna].titleAlignment = Qt::AlignCenter;
            }
        }
        if (colunaAtivo_ >= 0)
            ComboBox1->removeItem(ComboBox1->findText(nomes[colunaAtivo_], Qt::MatchExactly));
        // Counts the result columns without the active flag, but still with SEL. For SEL, A, B,
        // ATIVO with ticks, n is 3 and positions 3 to 9 get hidden, which takes ATIVO at position
        // 3 off the display. This expects the flag to be the last result column.
        const int n = ComboBox1->count();
        for (int c = multi ? n : n + 1; c < kColunaAtivo; ++c)
            colunas[c].visible = false;
        if (multi) {
            colunas[kColunaSel].tick = true;
            colunas[kColunaSel].title = QString();
        } else {
            colunas[kColunaSel] = oculta;
        }
        if (ativoEmUso_) {
            colunas[kColunaAtivo] = ui::GridColumn::byName(nomeAtivo_);
            colunas[kColunaAtivo].visible = false;
        }
        cxGrid1DBTableView1->setColumns(colunas);

        QHeaderView* titulos = cxGrid1DBTableView1->horizontalHeader();
        // Above three columns the widths follow the contents and can be dragged; up to three share
        // the full width of the grid.
        if (n > 3) {
            titulos->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1DBTableView1->resizeColumnsToContents();
        } else {
            titulos->setSectionResizeMode(QHeaderView::Stretch);
        }

        // SEL leaves the list only after n was taken, because the hiding loop above needs it
        // counted.
        if (colunaSel_ >= 0) ComboBox1->removeItem(ComboBox1->findText(nomes[colunaSel_], Qt::MatchExactly));
        // DefaultField counts from 1 in the shortened list: with SEL, A, B and ticks the list
        // holds A, B, so 2 selects B. A value out of range selects nothing.
        ComboBox1->setCurrentIndex(
            p.DefaultField >= 1 && p.DefaultField <= ComboBox1->count() ? p.DefaultField - 1 : -1);
        Panel1->selecionaOperador(p.DefaultOperator);
        Tag = 1;

        // resultado reads both the open query and the parameters, so it has to run before the
        // reset and the close below.
        if (exec() == QDialog::Accepted) lista = resultado();
        ResetaParametros();
        Query.close();
    } catch (...) {
        // Whatever failed, the caller gets nothing and the next search starts afresh.
        lista.reset();
        ResetaParametros();
        Query.close();
    }
    return lista;
}

// Returns one of two shapes. Without ticks, or when the result has exactly one row, the list holds
// every field of the current row, ticked or not. Otherwise it holds one value per ticked row,
// taken from column ResultField counted from 0: five rows with two ticks give two entries.
QStringList TF_PesquisaGlobal5Report::resultado() {
    QStringList lista;
    const auto linhaAtual = [&] {
        for (int i = 0; i < Query.fieldCount(); ++i)
            lista << FieldText(Query.field(i));
    };
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        linhaAtual();
        return lista;
    }
    if (ExatamenteUmaLinha(Query)) {
        linhaAtual();
        return lista;
    }
    TodasAsLinhas(Query);
    for (int linha = 0; linha < Query.fetchedRowCount(); ++linha)
        if (colunaSel_ >= 0 && Query.valueAt(linha, colunaSel_).asString() == QLatin1String("1"))
            lista << ValueText(Query.valueAt(linha, parametrosPesquisa.ResultField));
    return lista;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    TF_PesquisaMarcadores::showEvent(event);
    // Each showing goes back to active records only, and does so before the queued search below
    // reads the boxes.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search runs once the dialog's own loop does: a search that
    // finds one row closes the dialog, and a dialog closed while it is still
    // being shown would leave exec() waiting for ever.
    QMetaObject::invokeMethod(this, ui::guarded([this] {
                                  if (isVisible()) BuscaClick();
                              }),
                              Qt::QueuedConnection);
}

// BuscaClick asks this before it touches the statement, so a refusal leaves the rows on screen as
// they were.
bool TF_PesquisaGlobal5Report::podeBuscar() {
    if (ativoEmUso_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::message(ui::MessageKind::Information,
                    QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return false;
    }
    return true;
}

void TF_PesquisaGlobal5Report::escreveFiltro() {
    // The base replaces only what stands between the markers, while the AND line below is added
    // after the ORDER BY marker. Starting from a fresh statement keeps such lines from piling up
    // with each search.
    montaSql();
    TF_PesquisaMarcadores::escreveFiltro();
    if (!ativoEmUso_) return;
    const QString coluna = NomeEntreAspas(nomeAtivo_);
    // One ticked box limits the flag to 1 or 0. With both ticked an empty line is added and the
    // flag does not restrict the result.
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        Query.sql().add(QStringLiteral("AND ") + coluna + QStringLiteral(" = 1"));
    else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        Query.sql().add(QStringLiteral("AND ") + coluna + QStringLiteral(" = 0"));
    else
        Query.sql().add(QString());
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        if (!Query.isOpen() || Query.isEmpty()) return;
        // The tick is set before the dialog is accepted because resultado picks rows by their
        // ticks once exec returns. Rows ticked earlier are returned along with this one.
        Query.field(colunaSel_).setLocalValue(db::Value::text(QStringLiteral("1")));
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::MarcaTodos(int como) {
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !Query.isOpen() || Query.isEmpty() || colunaSel_ < 0)
        return;
    const int atual = Query.recNo();
    // Loading the remaining rows first makes the ticks cover the whole result, not just the part
    // scrolled into view. The row that was current is restored at the end.
    TodasAsLinhas(Query);
    for (int linha = 0; linha < Query.fetchedRowCount(); ++linha) {
        bool marcado = como == 1;
        // When inverting, 1 becomes 0 and any other value becomes 1.
        if (como < 0) marcado = Query.valueAt(linha, colunaSel_).asString() != QLatin1String("1");
        Query.setLocalValueAt(linha, colunaSel_,
                              db::Value::text(marcado ? QStringLiteral("1") : QStringLiteral("0")));
    }
    Query.moveTo(atual);
}
