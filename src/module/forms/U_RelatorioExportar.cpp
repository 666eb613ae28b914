// TF_RelatorioExportar: format and path, the save dialog, and the export.
#include "forms/U_RelatorioExportar.h"

#include "forms/C_Print_Form5.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <stdexcept>

// Turns the inherited consultation window into the export dialog: the search button becomes Save
// and the detail and print buttons are hidden. Q_Registro and ppRelatorio are still null here, so
// nothing may read them before the caller has filled them in.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    auto* grid = new QGridLayout;
    lbFormato = new QLabel(QStringLiteral("Formato"), clientArea());
    lbFormato->setObjectName(QStringLiteral("lbFormato"));
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    lbFormato->setBuddy(cxComboFormaExportar);
    lbCaminho = new QLabel(QStringLiteral("Caminho"), clientArea());
    lbCaminho->setObjectName(QStringLiteral("lbCaminho"));
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(360);
    lbCaminho->setBuddy(caminho);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(lbFormato, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1);
    grid->addWidget(lbCaminho, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    clientLayout()->addLayout(grid);
    clientLayout()->addStretch(1);

    connect(b_arquivo, &QToolButton::clicked, this, ui::guarded([this] { b_arquivoClick(b_arquivo); }));

    // Parented to the dialog, so Qt deletes it along with the dialog and the destructor has
    // nothing to release.
    F_Print_Form5 = new TF_Print_Form5(this);
    F_Print_Form5->hide();
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::showEvent(QShowEvent* event) {
    TF_Consult_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not undo the user's choice. A show requested by the program starts again
    // at Excel, while the path keeps its last text.
    if (!event->spontaneous()) cxComboFormaExportar->setCurrentText(QStringLiteral("Excel"));
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    // SaveDialog1: the default extension is xlsx, for either format.
    QString arquivo = ui::getSaveFileName(this, QStringLiteral("Salvar"), caminho->text());
    // A cancelled dialog returns an empty name, and the path already typed stays.
    if (arquivo.isEmpty()) return;
    // Only a name without a suffix is completed: "vendas" becomes "vendas.xlsx", while
    // "vendas.pdf" stays as it is.
    if (QFileInfo(arquivo).suffix().isEmpty()) arquivo += QStringLiteral(".xlsx");
    caminho->setText(arquivo);
}

// Runs the inherited handler first, then refuses an empty path and hands the work to the hidden
// print window. The format decides which source is used: the report for PDF, the dataset for
// Excel.
void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        ui::messageDlg(
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            ui::MessageKind::Information, ui::Ok);
        caminho->setFocus();
        return;
    }
    // Compares with the text put in the list by the constructor, so the two must change together;
    // any other entry exports a workbook.
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        // Only the source of the chosen format is checked, so a caller may leave the other one
        // null as long as the user does not pick its format.
        if (!ppRelatorio) throw std::logic_error("TF_RelatorioExportar: nenhum relatório para exportar");
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw std::logic_error("TF_RelatorioExportar: nenhum conjunto de dados para exportar");
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}
