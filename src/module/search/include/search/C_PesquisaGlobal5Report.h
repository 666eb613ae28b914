// The multi-select search of the report filters: generation 5 described by a
// parameter record, with ticks on several rows and the split of records into
// active and inactive ones.
#pragma once

#include "db/Query.h"
#include "search/PainelPesquisa.h"
#include "search/TiposPesquisa.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace ui {
class DataGrid;
}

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

class TF_PesquisaGlobal5Report : public QDialog {
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    db::Query Query;
    ui::DataGrid* cxGrid1DBTableView1;
    PainelPesquisa* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QMenu* PopupMenu1;
    QAction* Localizar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar2;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* B_SelecionaTodos;
    QToolButton* B_DesmarcaTodos;
    QToolButton* B_InverteSelecao;
    int Tag = 0;

    // The picked values for the current parameters, or nothing when the
    // dialog was cancelled or failed; the parameters are reset either way.
    std::optional<QStringList> Open();

    QString Predicado(const QString& operador, const QString& valor);

    void B_LocalizaClick();
    void Localizar2Click();
    void B_OKClick();
    void B_CancelaClick();
    void cxGrid1DBTableView1DblClick();
    // Sets every row's tick: 1 all, 0 none, -1 the opposite of each.
    void MarcaTodos(int como);

    void ResetaParametros();

    // Grid positions: the tick column, nine display columns, the active flag.
    static constexpr int kColunaSel = 0;
    static constexpr int kColunaAtivo = 10;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void montaSql();
    QStringList resultado();
    bool ativoEmUso_ = false;
    bool mostrando_ = false;
    int colunaAtivo_ = -1; // in the result
    int colunaSel_ = -1;   // in the result
    QString nomeAtivo_;    // as the result names it
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
