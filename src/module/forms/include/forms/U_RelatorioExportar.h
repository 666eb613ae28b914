// TF_RelatorioExportar: the export dialog. The user picks Excel or PDF and a
// path; "&Salvar" exports the dataset to a workbook or the report to a PDF
// through a hidden TF_Print_Form5 of its own. The dialog stays open after an
// export.
#pragma once

#include "forms/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace db {
class Query;
}
namespace report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* lbFormato;
    QComboBox* cxComboFormaExportar;
    QLabel* lbCaminho;
    QLineEdit* caminho;
    QToolButton* b_arquivo;

    // Filled by the caller before the dialog is shown.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // kept for callers; the exports do not use it

    void B_LocalizaClick(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TF_Print_Form5* F_Print_Form5; // carries out the exports; hidden
};
