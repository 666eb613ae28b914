// The host's invoice-mirror window as a person uses it: the list of the
// current company's invoices over the window the module prints from.
#include "hostmirror/MirrorWindow.h"

#include "db/Database.h"
#include "db/Query.h"
#include "text/FormatFloat.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Shows the invoices with tick boxes and prints the ticked ones in the chosen layout. carregaNotas
// fills the grid and hides each invoice's key in the first column, where the print button's
// handler reads it back. The handler writes those keys to ZANTO.CLAUSULA_IN, calls
// preparaImpressao and passes view() to the export found by byLayout. The layout names offered
// here must match those byLayout compares, or the choice finds no export.
const QStringList& layoutNames() {
    static const QStringList names{QStringLiteral("morvane"), QStringLiteral("bremoza"),
                                   QStringLiteral("quintavell"), QStringLiteral("pelor"),
                                   QStringLiteral("dravolin")};
    return names;
}

} // namespace

// The widget pointers are plain because the dialog owns the widgets as their Qt parent; exports is
// a copy that lives as long as the window.
struct MirrorWindow::Ui {
    zanto::MirrorExports exports;
    QTableWidget* notas = nullptr;
    QComboBox* layout = nullptr;
    QCheckBox* preview = nullptr;
    QPushButton* imprimir = nullptr;
    QLabel* situacao = nullptr;
};

MirrorWindow::MirrorWindow(db::Database& database, zanto::MirrorExports exports, QWidget* parent)
    : InvoiceMirrorForm(database, parent)
    , ui_(std::make_unique<Ui>()) {
    ui_->exports = std::move(exports);
    auto* layout = new QVBoxLayout(this);
    // Column 0 carries the tick box and the invoice key as well as the number, so moving it means
    // changing the print handler too.
    ui_->notas = new QTableWidget(0, 5, this);
    ui_->notas->setObjectName(QStringLiteral("GridNotas"));
    ui_->notas->setHorizontalHeaderLabels({QStringLiteral("Nota"), QStringLiteral("Emissão"),
                                           QStringLiteral("Cliente"), QStringLiteral("Origem"),
                                           QStringLiteral("Valor Total")});
    // The client column takes the width the other columns leave.
    ui_->notas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui_->notas->verticalHeader()->setVisible(false);
    ui_->notas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Blocks editing of the text only; the tick boxes still work, as they depend on the item's
    // checkable flag.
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
    // The window starts with preview on, unlike the form's own default of off; the box is read
    // again at each print.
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
            // carregaNotas sets an item in column 0 of each row it inserts, so the pointer is not
            // tested here.
            const QTableWidgetItem* item = ui_->notas->item(row, 0);
            if (item->checkState() == Qt::Checked) escolhidas << item->data(Qt::UserRole).toDouble();
        }
        const ExImpressaoNotaEspelhoFn exporta = ui_->exports.byLayout(ui_->layout->currentText());
        // Both refusals come before any statement runs, so a refused click leaves the stored
        // selection as it was.
        if (escolhidas.isEmpty()) {
            ui::message(ui::MessageKind::Warning, QStringLiteral("Marque ao menos uma nota para imprimir."));
            return;
        }
        if (!exporta) {
            ui::message(ui::MessageKind::Error, QStringLiteral("O módulo não oferece o modelo escolhido."));
            return;
        }
        try {
            // Written with this-> because the constructor's parameter named database hides the
            // inherited method of that name.
            db::Query limpa(this->database());
            limpa.sql().add(QStringLiteral("DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1"));
            // Earlier rows under key 1 are removed first, otherwise invoices ticked for the last
            // print would be printed again.
            limpa.execSQL();
            db::Query grava(this->database());
            grava.sql().add(
                QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)"));
            for (double sequencial : escolhidas) {
                grava.paramByName(QStringLiteral("NUMERO")).setAsFloat(sequencial);
                grava.execSQL();
            }
            // Must follow the inserts, since it opens the queries that read the selection, and
            // must precede the export, which prints from them.
            preparaImpressao();
            RDprint.OpcoesPreview.Preview = ui_->preview->isChecked();
            exporta(view());
            // With three rows ticked and "pelor" chosen the label reads "3 nota(s) impressa(s) no
            // modelo pelor."
            ui_->situacao->setText(QStringLiteral("%1 nota(s) impressa(s) no modelo %2.")
                                       .arg(escolhidas.size())
                                       .arg(ui_->layout->currentText()));
        } catch (const std::exception& e) {
            // Caught here because an exception must not leave a slot and pass through Qt's event
            // loop; the label keeps its former text.
            ui::message(ui::MessageKind::Error, QString::fromUtf8(e.what()));
        }
    });
}

// Defined where Ui is complete, as the unique_ptr needs the full type to delete it.
MirrorWindow::~MirrorWindow() = default;

void MirrorWindow::carregaNotas() {
    db::Query notas(database());
    // The (+) makes an outer join: an invoice whose client has no row in CLIENTE is still listed,
    // with RAZAO_SOCIAL null.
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
    // Emptying the grid first lets the method be called again without doubling the rows; ticks set
    // before are lost.
    ui_->notas->setRowCount(0);
    for (; !notas.eof(); notas.next()) {
        const int row = ui_->notas->rowCount();
        ui_->notas->insertRow(row);
        auto* numero = new QTableWidgetItem(notas[QStringLiteral("NOTA_SAIDA")].asString());
        numero->setFlags(numero->flags() | Qt::ItemIsUserCheckable);
        numero->setCheckState(Qt::Unchecked);
        // The key differs from the number shown: NOTA_SAIDA is what the person reads,
        // SEQUENCIAL_NOTA_SAIDA is what the selection stores.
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

// Compares in lower case, so "Pelor" finds pelor. A known layout the module did not supply gives
// its null default, and callers treat that like an unknown name.
ExImpressaoNotaEspelhoFn zanto::MirrorExports::byLayout(const QString& layout) const {
    const QString name = layout.toLower();
    if (name == QLatin1String("morvane")) return morvane;
    if (name == QLatin1String("bremoza")) return bremoza;
    if (name == QLatin1String("quintavell")) return quintavell;
    if (name == QLatin1String("pelor")) return pelor;
    if (name == QLatin1String("dravolin")) return dravolin;
    return nullptr;
}
