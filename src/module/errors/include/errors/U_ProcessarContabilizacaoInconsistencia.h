// The accounting inconsistencies the host recorded for a failed posting, as a
// list with its printout.
#pragma once

#include "db/Query.h"
#include "forms/C_Form5.h"

#include <QString>

class QToolButton;
namespace ui {
class DataGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    db::Query Q_Inconsistencia;
    ui::DataGrid* cxGrid1; // over Q_Inconsistencia (DS_Inconsistencia)
    QToolButton* B_Imprime;

    void FormCreate(QObject* Sender);
    void B_ImprimeClick();

    // What the window lists, as lines of text (the batch form writes them).
    QStringList linhas();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

// The printed list (RelacaoInconsistencias.h), built in code: always there to print.
void ImprimeRelacaoInconsistencias(TF_ProcessarContabilizacaoInconsistencia& form);
