// The multi-select search of the report filters: generation 5 described by a
// parameter record, with ticks on several rows and the split of records into
// active and inactive ones.
#pragma once

#include "search/PesquisaMarcadores.h"

#include <QStringList>
#include <optional>

class QCheckBox;

struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1; // multi-select: the returned column, counting from 0 (SEL is 0)
    int DefaultField = 2;
    int DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; // kept for callers: the panel is always offered
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaMarcadores {
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The shared window's parts under this dialog's own names.
    ui::DataGrid* cxGrid1DBTableView1;
    QToolButton* B_Localiza;
    QAction* Localizar1;

    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* B_SelecionaTodos;
    QToolButton* B_DesmarcaTodos;
    QToolButton* B_InverteSelecao;

    // The picked values for the current parameters, or nothing when the
    // dialog was cancelled or failed; the parameters are reset either way.
    std::optional<QStringList> Open();

    void B_LocalizaClick() { BuscaClick(); }
    void cxGrid1DBTableView1DblClick();
    // Sets every row's tick: 1 all, 0 none, -1 the opposite of each.
    void MarcaTodos(int como);

    void ResetaParametros();

    // Grid positions: the tick column, nine display columns, the active flag.
    static constexpr int kColunaSel = 0;
    static constexpr int kColunaAtivo = 10;

protected:
    // Every search starts again from the caller's statement and adds the
    // active/inactive line; one of the two must be ticked.
    bool podeBuscar() override;
    void escreveFiltro() override;
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }
    void showEvent(QShowEvent* event) override;

private:
    static Geracao geracao();
    void montaSql();
    QStringList resultado();
    bool ativoEmUso_ = false;
    int colunaAtivo_ = -1; // in the result
    int colunaSel_ = -1;   // in the result
    QString nomeAtivo_;    // as the result names it
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
