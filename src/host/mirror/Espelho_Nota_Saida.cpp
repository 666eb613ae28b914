// The host's invoice-mirror window: its queries with the statements the form
// declares, the host side of a print (selection, parameters, check queries)
// and the list a person picks invoices from.
#include "zanto/Espelho_Nota_Saida.h"

#include "EspelhoStatements.h"

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "text/FormatFloat.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QStringList& layoutNames() {
    static const QStringList names{QStringLiteral("morvane"), QStringLiteral("bremoza"),
                                   QStringLiteral("quintavell"), QStringLiteral("pelor"),
                                   QStringLiteral("dravolin")};
    return names;
}

} // namespace

struct TF_Espelho_Nota_Saida::Ui {
    db::Database& database;
    zanto::MirrorExports exports;
    QTableWidget* notas = nullptr;
    QComboBox* layout = nullptr;
    QCheckBox* preview = nullptr;
    QPushButton* imprimir = nullptr;
    QLabel* situacao = nullptr;
};

TF_Espelho_Nota_Saida::TF_Espelho_Nota_Saida(db::Database& database, QWidget* parent)
    : QDialog(parent)
    , Q_Imprime_Nota(database)
    , Q_Item_Nota(database)
    , Q_Item_Nota_MetodoC(database)
    , Q_Item_Nota_Servico(database)
    , Q_Observacao(database)
    , Q_VerificaVarorivu(database)
    , Q_VerificaDistribuicao(database)
    , Q_ObservacaoVarorivu(database)
    , Q_Observacao_MetodoC(database)
    , Q_Parametros(database)
    , Q_Frete(database)
    , Q_PesoNota(database)
    , Q_PesquisaEmpresa(database)
    , Q_Resumo(database)
    , Q_Nota_Saida(database)
    , printer_(std::make_unique<QPrinter>())
    , ui_(std::make_unique<Ui>(Ui{database, {}, nullptr, nullptr, nullptr, nullptr, nullptr})) {
    setWindowTitle(QStringLiteral("Impressão do Espelho das Notas de Saída"));

    PrintDialog1.printer_ = printer_.get();
    PrintDialog1.owner_ = this;

    // The printer as the form designs it.
    RDprint.TamanhoQteLinhas = 72;
    RDprint.TamanhoQteColunas = 170;
    RDprint.TamanhoQteLPP = 6;
    RDprint.FonteTamanhoPadrao = textprint::Pitch::S20cpp;
    RDprint.OpcoesPreview.Preview = false;
    RDprint.Orientacao = textprint::TipoOrientacao::poPortrait;
    RDprint.FonteGrafica = QStringLiteral("Courier New");
    RDprint.ReduzParaCaber = true;
    RDprint.Acentuacao = textprint::TipoAcentuacao::Transliterate;
    RDprint.NumerodeCopias = 1;
    RDprint.Impressora = QStringLiteral("HP");
    RDprint.UsaGerenciadorImpr = true;
    RDprint.setPrinter(printer_.get());

    SQL_Imprime_Nota = espelho::imprimeNota();
    Q_Imprime_Nota.sql().setText(SQL_Imprime_Nota);
    Q_Item_Nota_MetodoC.sql().setLines(espelho::itemNotaMetodoC());
    Q_Item_Nota_Servico.sql().setLines(espelho::itemNotaServico());
    Q_Item_Nota.sql().setLines(espelho::itemNotaMetodoC());
    Q_ObservacaoVarorivu.sql().setLines(espelho::observacaoVarorivu());
    Q_Observacao_MetodoC.sql().setLines(espelho::observacaoMetodoC());
    Q_Observacao.sql().setLines(espelho::observacaoMetodoC());
    Q_VerificaVarorivu.sql().setLines(espelho::verificaVarorivu());
    Q_VerificaDistribuicao.sql().setLines(espelho::verificaDistribuicao());
    Q_Parametros.sql().setLines(espelho::parametros());
    Q_Frete.sql().setLines(espelho::frete());
    Q_PesoNota.sql().setLines(espelho::pesoNota());
    Q_PesquisaEmpresa.sql().setLines(espelho::pesquisaEmpresa());
    Q_Resumo.sql().setLines(espelho::resumo());
    Q_Nota_Saida.sql().setLines(espelho::notasSelecionadas());

    auto* layout = new QVBoxLayout(this);
    ui_->notas = new QTableWidget(0, 5, this);
    ui_->notas->setObjectName(QStringLiteral("GridNotas"));
    ui_->notas->setHorizontalHeaderLabels({QStringLiteral("Nota"), QStringLiteral("Emissão"),
                                           QStringLiteral("Cliente"), QStringLiteral("Origem"),
                                           QStringLiteral("Valor Total")});
    ui_->notas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui_->notas->verticalHeader()->setVisible(false);
    ui_->notas->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->notas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ui_->notas);

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Modelo:"), this));
    ui_->layout = new QComboBox(this);
    ui_->layout->setObjectName(QStringLiteral("CB_Modelo"));
    ui_->layout->addItems(layoutNames());
    linha->addWidget(ui_->layout);
    ui_->preview = new QCheckBox(QStringLiteral("Visualizar"), this);
    ui_->preview->setObjectName(QStringLiteral("CB_Visualizar"));
    ui_->preview->setChecked(true);
    linha->addWidget(ui_->preview);
    linha->addStretch();
    ui_->imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    ui_->imprimir->setObjectName(QStringLiteral("B_Imprimir"));
    linha->addWidget(ui_->imprimir);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    linha->addWidget(fechar);
    layout->addLayout(linha);
    ui_->situacao = new QLabel(this);
    layout->addWidget(ui_->situacao);
    resize(900, 520);

    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->imprimir, &QPushButton::clicked, this, [this] {
        QList<double> escolhidas;
        for (int row = 0; row < ui_->notas->rowCount(); ++row) {
            const QTableWidgetItem* item = ui_->notas->item(row, 0);
            if (item->checkState() == Qt::Checked) escolhidas << item->data(Qt::UserRole).toDouble();
        }
        const ExImpressaoNotaEspelhoFn exporta = ui_->exports.byLayout(ui_->layout->currentText());
        if (escolhidas.isEmpty()) {
            ui::message(ui::MessageKind::Warning, QStringLiteral("Marque ao menos uma nota para imprimir."));
            return;
        }
        if (!exporta) {
            ui::message(ui::MessageKind::Error, QStringLiteral("O módulo não oferece o modelo escolhido."));
            return;
        }
        try {
            db::Query limpa(ui_->database);
            limpa.sql().add(QStringLiteral("DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1"));
            limpa.execSQL();
            db::Query grava(ui_->database);
            grava.sql().add(
                QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)"));
            for (double sequencial : escolhidas) {
                grava.paramByName(QStringLiteral("NUMERO")).setAsFloat(sequencial);
                grava.execSQL();
            }
            preparaImpressao();
            RDprint.OpcoesPreview.Preview = ui_->preview->isChecked();
            exporta(this);
            ui_->situacao->setText(QStringLiteral("%1 nota(s) impressa(s) no modelo %2.")
                                       .arg(escolhidas.size())
                                       .arg(ui_->layout->currentText()));
        } catch (const std::exception& e) {
            ui::message(ui::MessageKind::Error, QString::fromUtf8(e.what()));
        }
    });
}

TF_Espelho_Nota_Saida::~TF_Espelho_Nota_Saida() = default;

void TF_Espelho_Nota_Saida::preparaImpressao() {
    db::Query empresa(ui_->database);
    empresa.sql().add(QStringLiteral("SELECT ZANTO.PKG_ZANTO.GET_EMPRESA EMPRESA FROM DUAL"));
    empresa.open();
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(empresa[QStringLiteral("EMPRESA")].asFloat());
    Q_Parametros.open();

    Q_Nota_Saida.close();
    Q_Nota_Saida.open();
    // The check queries stand on the load of the first chosen invoice.
    const db::Value romaneio =
        Q_Nota_Saida.eof() ? db::Value() : Q_Nota_Saida[QStringLiteral("SEQUENCIAL_ROMANEIO")].value();
    for (db::Query* verifica : {&Q_VerificaVarorivu, &Q_VerificaDistribuicao}) {
        verifica->close();
        verifica->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(romaneio);
        verifica->open();
    }
}

void TF_Espelho_Nota_Saida::setExports(const zanto::MirrorExports& exports) {
    ui_->exports = exports;
}

void TF_Espelho_Nota_Saida::carregaNotas() {
    db::Query notas(ui_->database);
    notas.sql().setLines({
        QStringLiteral(
            "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.DATA_EMISSAO, C.RAZAO_SOCIAL, N.ORIGEM,"),
        QStringLiteral("       N.VALOR_TOTAL"),
        QStringLiteral("  FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIN.CLIENTE C"),
        QStringLiteral(" WHERE N.CODIGO_EMPRESA = ZANTO.PKG_ZANTO.GET_EMPRESA"),
        QStringLiteral("   AND C.CODIGO_CLIENTE (+) = N.CODIGO_CLIENTE"),
        QStringLiteral(" ORDER BY N.NOTA_SAIDA"),
    });
    notas.open();
    ui_->notas->setRowCount(0);
    for (; !notas.eof(); notas.next()) {
        const int row = ui_->notas->rowCount();
        ui_->notas->insertRow(row);
        auto* numero = new QTableWidgetItem(notas[QStringLiteral("NOTA_SAIDA")].asString());
        numero->setFlags(numero->flags() | Qt::ItemIsUserCheckable);
        numero->setCheckState(Qt::Unchecked);
        numero->setData(Qt::UserRole, notas[QStringLiteral("SEQUENCIAL_NOTA_SAIDA")].asFloat());
        ui_->notas->setItem(row, 0, numero);
        ui_->notas->setItem(row, 1, new QTableWidgetItem(notas[QStringLiteral("DATA_EMISSAO")].asString()));
        ui_->notas->setItem(row, 2, new QTableWidgetItem(notas[QStringLiteral("RAZAO_SOCIAL")].asString()));
        ui_->notas->setItem(row, 3, new QTableWidgetItem(notas[QStringLiteral("ORIGEM")].asString()));
        auto* valor = new QTableWidgetItem(text::formatFloat(QStringLiteral("###,###,##0.00"),
                                                             notas[QStringLiteral("VALOR_TOTAL")].asFloat()));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui_->notas->setItem(row, 4, valor);
    }
    ui_->situacao->setText(QStringLiteral("%1 nota(s) da empresa atual.").arg(ui_->notas->rowCount()));
}

ExImpressaoNotaEspelhoFn zanto::MirrorExports::byLayout(const QString& layout) const {
    const QString name = layout.toLower();
    if (name == QLatin1String("morvane")) return morvane;
    if (name == QLatin1String("bremoza")) return bremoza;
    if (name == QLatin1String("quintavell")) return quintavell;
    if (name == QLatin1String("pelor")) return pelor;
    if (name == QLatin1String("dravolin")) return dravolin;
    return nullptr;
}
