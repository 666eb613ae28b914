// The multi-select report search.
#include "search/C_PesquisaGlobal5Report.h"

#include "ApoioPesquisa.h"
#include "forms/FieldText.h"
#include "search/ClausulaPesquisa.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

QToolButton* BotaoDeSelecao(QWidget* painel, const char* nome, const QString& legenda, const QString& dica) {
    auto* botao = new QToolButton(painel);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(legenda);
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    return botao;
}

void TodasAsLinhas(db::Query& query) {
    while (query.canFetchMore())
        query.fetchMore(256);
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(700, 460);

    QWidget* barra = BarraDeBotoes(this);
    B_OK = BotaoDaBarra(barra, "B_OK", QStringLiteral("&OK"));
    B_Cancela = BotaoDaBarra(barra, "B_Cancela", QStringLiteral("&Cancela"));
    B_Localiza = BotaoDaBarra(barra, "B_Localiza", QStringLiteral("&Localizar"),
                              QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);

    Panel1 = new PainelPesquisa(OperadoresGeracao5(), this);
    ComboBox1 = Panel1->ComboBox1;
    ComboBox2 = Panel1->ComboBox2;
    Word_Search = Panel1->Word_Search;
    RadioMaiuscula = Panel1->RadioMaiuscula;
    RadioMinuscula = Panel1->RadioMinuscula;
    RadioIdentico = Panel1->RadioIdentico;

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
    B_SelecionaTodos = BotaoDeSelecao(pnlMultiplasSelecao, "B_SelecionaTodos", QStringLiteral("Todos"),
                                      QStringLiteral("Selecionar Todos"));
    B_DesmarcaTodos = BotaoDeSelecao(pnlMultiplasSelecao, "B_DesmarcaTodos", QStringLiteral("Nenhum"),
                                     QStringLiteral("Desmarcar Todos"));
    B_InverteSelecao = BotaoDeSelecao(pnlMultiplasSelecao, "B_InverteSelecao", QStringLiteral("Inverter"),
                                      QStringLiteral("Inverter Seleção"));
    auto* selecaoLayout = new QHBoxLayout(pnlMultiplasSelecao);
    selecaoLayout->setContentsMargins(0, 0, 0, 0);
    selecaoLayout->addWidget(B_SelecionaTodos);
    selecaoLayout->addWidget(B_DesmarcaTodos);
    selecaoLayout->addWidget(B_InverteSelecao);
    faixaLayout->addWidget(pnlMultiplasSelecao);
    faixaLayout->addStretch();
    faixaLayout->addWidget(pnlAtivo);

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setQuery(&Query);
    cxGrid1DBTableView1->queryModel()->setRowColour([this](int linha) -> QColor {
        if (!ativoEmUso_) return {};
        const bool ativo =
            colunaAtivo_ >= 0 && Query.valueAt(linha, colunaAtivo_).asString() == QLatin1String("1");
        return ativo ? QColor() : QColor(Qt::red);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(Panel1);
    layout->addWidget(faixa);
    layout->addWidget(cxGrid1DBTableView1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 =
        EntradaDoMenu(PopupMenu1, "Localizar1", QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3), this);
    OK1 = EntradaDoMenu(PopupMenu1, "OK1", QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 =
        EntradaDoMenu(PopupMenu1, "Cancela1", QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape), this);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar2 =
        EntradaDoMenu(PopupMenu2, "Localizar2", QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1DBTableView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(cxGrid1DBTableView1->viewport()->mapToGlobal(at));
    });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this] { B_LocalizaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(Localizar2, &QAction::triggered, this, ui::guarded([this] { Localizar2Click(); }));
    connect(chkAtivos, &QCheckBox::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
    connect(B_SelecionaTodos, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(1); }));
    connect(B_DesmarcaTodos, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(0); }));
    connect(B_InverteSelecao, &QToolButton::clicked, this, ui::guarded([this] { MarcaTodos(-1); }));
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { cxGrid1DBTableView1DblClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& texto) { B_Localiza->setEnabled(!texto.isEmpty()); });

    ResetaParametros();
}

void TF_PesquisaGlobal5Report::ResetaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) {
    return MontaPredicado(operador, valor).texto;
}

void TF_PesquisaGlobal5Report::montaSql() {
    Query.close();
    Query.sql().setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                          QStringLiteral(") T "), kClausulaWhere, kClausulaOrderBy});
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> lista;
    try {
        ExigeTela(windowTitle());
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);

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
            const int coluna = multi ? i : i + 1;
            if (coluna < kColunaAtivo) {
                colunas[coluna] = ui::GridColumn::byName(nomes[i]);
                colunas[coluna].titleAlignment = Qt::AlignCenter;
            }
        }
        if (colunaAtivo_ >= 0)
            ComboBox1->removeItem(ComboBox1->findText(nomes[colunaAtivo_], Qt::MatchExactly));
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
        if (n > 3) {
            titulos->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1DBTableView1->resizeColumnsToContents();
        } else {
            titulos->setSectionResizeMode(QHeaderView::Stretch);
        }

        if (colunaSel_ >= 0) ComboBox1->removeItem(ComboBox1->findText(nomes[colunaSel_], Qt::MatchExactly));
        ComboBox1->setCurrentIndex(
            p.DefaultField >= 1 && p.DefaultField <= ComboBox1->count() ? p.DefaultField - 1 : -1);
        Panel1->selecionaOperador(p.DefaultOperator);
        Tag = 1;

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
    QDialog::showEvent(event);
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    mostrando_ = true;
    ui::guarded([this] { B_LocalizaClick(); })();
    mostrando_ = false;
}

void TF_PesquisaGlobal5Report::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (ativoEmUso_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::message(ui::MessageKind::Information,
                    QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    ui::BusyCursor ampulheta;
    montaSql();
    ReescreveFiltro(Query, ComboBox1->currentText(), Panel1->modo(), ComboBox2->currentText(),
                    Word_Search->text());
    if (ativoEmUso_) {
        const QString coluna = NomeEntreAspas(nomeAtivo_);
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            Query.sql().add(QStringLiteral("AND ") + coluna + QStringLiteral(" = 1"));
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            Query.sql().add(QStringLiteral("AND ") + coluna + QStringLiteral(" = 0"));
        else
            Query.sql().add(QString());
    }
    Query.close();
    Query.open();
    if (ExatamenteUmaLinha(Query))
        B_OKClick();
    else if (!Query.isEmpty())
        Query.first();
}

void TF_PesquisaGlobal5Report::Localizar2Click() {
    B_LocalizaClick();
    if (isVisible()) cxGrid1DBTableView1->setFocus();
}

void TF_PesquisaGlobal5Report::B_OKClick() {
    accept();
}

void TF_PesquisaGlobal5Report::B_CancelaClick() {
    reject();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        if (!Query.isOpen() || Query.isEmpty()) return;
        Query.field(colunaSel_).setLocalValue(db::Value::text(QStringLiteral("1")));
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::MarcaTodos(int como) {
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !Query.isOpen() || Query.isEmpty() || colunaSel_ < 0)
        return;
    const int atual = Query.recNo();
    TodasAsLinhas(Query);
    for (int linha = 0; linha < Query.fetchedRowCount(); ++linha) {
        bool marcado = como == 1;
        if (como < 0) marcado = Query.valueAt(linha, colunaSel_).asString() != QLatin1String("1");
        Query.setLocalValueAt(linha, colunaSel_,
                              db::Value::text(marcado ? QStringLiteral("1") : QStringLiteral("0")));
    }
    Query.moveTo(atual);
}
