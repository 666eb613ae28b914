// TF_Print_Form5: the base window of the module's printable reports. A tool
// bar with view, print and close; a guard that lets one view or print run at a
// time; Enter to the next field; and the exports of a dataset to a workbook
// (through the spreadsheet object model or written directly).
#pragma once

#include "db/Query.h"
#include "forms/C_Form5.h"
#include "i18n/DialogTranslations.h"
#include "i18n/FormTranslations.h"

#include <functional>

class QToolButton;

namespace report {
class Report;
}

// It takes the family's tool-bar layout only (TF_Global_Form5), not the
// family's behaviour: its Enter rule and close button are its own.
class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QWidget* ToolButton1; // divider

    // A guarded view or print run is in progress.
    bool BotaoClicado = false;
    // The handlers the derived window attached to B_Visualiza and B_Imprime.
    std::function<void(QObject*)> EventoVisualizaFilho;
    std::function<void(QObject*)> EventoImprimeFilho;

    // Derived windows replace these; the base's are empty.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void FormShow();
    void B_SairClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);
    // Shows the printer dialog, for derived windows with a configure button.
    void B_ConfiguraClick(QObject* Sender);

    // Opens the report in a new TF_Preview, shown modally.
    void Preview(QObject* Sender, report::Report& Report);
    // Columns 0 = every field; otherwise the leading NumeroTotalColunas fields.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // Shows the export dialog (TF_RelatorioExportar) modally.
    void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);

    // The translations of this window (captions, hints, message dialogs).
    static const i18n::FormTranslations& translations();
    static const i18n::DialogTranslations& dialogTranslations();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ExecutarProtegido(QObject* Sender);
    void AbrirPlanilha(const QString& arquivo);
};
