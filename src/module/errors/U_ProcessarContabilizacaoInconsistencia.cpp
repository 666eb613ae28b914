// The list of accounting inconsistencies of a failed posting.
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include "datamodule/SharedLookups.h"
#include "forms/EnterKey.h"
#include "forms/FieldText.h"
#include "text/DateTime.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"

#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

struct Coluna {
    const char* titulo;
    const char* campo;
};

// One table for both the grid and linhas(), so the window and the batch text show the same columns
// in the same order. The titles are UTF-8 and are decoded with fromUtf8; DESCRICAO is the alias
// made by the query below.
const Coluna kColunas[] = {
    {"Empresa", "CODIGO_EMPRESA"}, {"Data", "DATA"},           {"Chave", "CHAVE"},
    {"Espécie", "ESPECIE"},        {"Documento", "DOCUMENTO"}, {"Descrição", "DESCRICAO"}};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);

    // Only the text is set here; TF_Erro::caminhoContabil opens the query once the host has
    // recorded the rows. i.* also brings the full DESCRICAO_ERRO, which the printed report needs
    // beside the shortened alias.
    Q_Inconsistencia.sql().add(QStringLiteral("select i.*,"));
    Q_Inconsistencia.sql().add(QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"));
    Q_Inconsistencia.sql().add(QStringLiteral("  from zanto_fis.inconsistencia_contabilizacao i"));
    Q_Inconsistencia.sql().add(QStringLiteral(" order by i.data,"));
    Q_Inconsistencia.sql().add(QStringLiteral("          i.especie"));

    B_Imprime =
        addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprimir o relatório"), style()->standardIcon(QStyle::SP_FileIcon));

    cxGrid1 = new ui::DataGrid(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    MarkGridView(cxGrid1);
    QList<ui::GridColumn> colunas;
    for (const Coluna& c : kColunas) {
        // Bound by field name, so the order of the columns in the select does not matter.
        ui::GridColumn coluna = ui::GridColumn::byName(QLatin1String(c.campo));
        coluna.title = QString::fromUtf8(c.titulo);
        colunas << coluna;
    }
    cxGrid1->setColumns(colunas);
    cxGrid1->setQuery(&Q_Inconsistencia);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    clientLayout()->addWidget(cxGrid1);

    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { B_ImprimeClick(); }));
    FormCreate(this);
}

// The family's own creation handler has already run, in its constructor.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject*) {
    // Set once at creation. The report copies both texts when it prints, so they must be filled
    // before B_ImprimeClick can run.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().asFloat());
    sPeriodoContabil =
        text::dateToStr(DataHoraServidor()) + QStringLiteral(" a ") + text::dateToStr(DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    ImprimeRelacaoInconsistencias(*this);
}

// Gives a heading line and then one line per row, cells parted by tabs: 3 rows make 4 lines. The
// query must already be open. It walks the same cursor the grid uses, so it goes back to the first
// row before returning.
QStringList TF_ProcessarContabilizacaoInconsistencia::linhas() {
    QStringList linhas;
    QStringList titulos;
    for (const Coluna& c : kColunas)
        titulos << QString::fromUtf8(c.titulo);
    linhas << titulos.join(QLatin1Char('\t'));
    for (Q_Inconsistencia.first(); !Q_Inconsistencia.eof(); Q_Inconsistencia.next()) {
        QStringList celulas;
        for (const Coluna& c : kColunas)
            celulas << FieldText(Q_Inconsistencia.fieldByName(QLatin1String(c.campo)));
        linhas << celulas.join(QLatin1Char('\t'));
    }
    Q_Inconsistencia.first();
    return linhas;
}
