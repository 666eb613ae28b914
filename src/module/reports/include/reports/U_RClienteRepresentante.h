// TF_RClienteRepresentante: the "Clientes por Agente de Vendas" window. Its
// filters follow the company's grouping mode (sales regions or sales teams)
// and what the database user may see; view and print build and run
// ppReportAgente over Q_RelatorioAgente.
#pragma once

#include "db/Query.h"
#include "forms/C_Print_Form5.h"
#include "reports/RClienteRepresentanteDados.h"
#include "reports/RelatorioAgente.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui {
class TNumEdit;
}

class TF_RClienteRepresentante : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RClienteRepresentante(QWidget* parent = nullptr);
    ~TF_RClienteRepresentante() override;

    // The largest accepted difference between the server's clock and this
    // computer's before the window is shown modally: 3 hours.
    static constexpr double ModalClockTolerance = 0.125;

    QString Filtro_Digitacao_Pedido;

    QLabel* Label3;
    QLineEdit* edtRegiaoEquipe;
    QToolButton* SpeedButton3;
    QLabel* txtRegiaoEquipe;
    QLabel* Label2;
    ui::TNumEdit* edtAgente;
    QToolButton* b_Representante;
    QLabel* txtAgente;
    QLabel* Label1;
    ui::TNumEdit* edtCliente;
    QToolButton* SpeedButton1;
    QLabel* txtCliente;
    QLabel* Label5;
    ui::TNumEdit* edtTipoCliente;
    QToolButton* SpeedButton2;
    QLabel* txtTipoCliente;
    QGroupBox* Classificacao;

    db::Query Q_PermissaoUsuario;
    db::Query Q_RelatorioRegiao;
    db::Query Q_RelatorioEquipe;
    db::Query Q_RelatorioAgente;
    TRelatorioAgente Relatorio;

    ModoAgrupamento modo() const;
    // The chosen ordering (0 "Razao Social", 1 "Código", 2 "Municipio").
    int ClassificacaoIndex() const;
    void setClassificacaoIndex(int index);
    // VISUALIZAR_REGIOES of the user's employee row; 0 without one.
    int VisualizarRegioes() const;

    void FormShow() override;
    void CarregarFiltroDigitacaoPedido(double codigo_empresa);

    void edtRegiaoEquipeExit();
    void edtAgenteExit();
    void edtClienteExit();
    void edtTipoClienteExit();

    void SpeedButton3Click();
    void b_RepresentanteClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;
    void Q_RelatorioAgenteBeforeOpen();
    void ppReportAgenteBeforePrint();
    void ppHeaderBand1BeforePrint();

    // Steps of the report run shared by view, print and the batch command:
    // statement, parameters, cache, open. False, after the no-data message,
    // when there is nothing to print.
    bool PreparaRelatorio();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters();
    void connectHandlers();
    void prepareStatements();
    // The filters as they travel into the agent-set statements.
    void vinculaConjunto(db::Query& q) const;
    FormaConjuntoAgentes forma() const;
    QButtonGroup* classificacoes_;
};

extern TF_RClienteRepresentante* F_RClienteRepresentante;

// This computer's clock as a day count; tests replace it.
extern std::function<double()> RelogioLocal;

// Shows the window: non-modally at once, or modally when this computer's
// clock is within ModalClockTolerance of the server's (both limits
// included). A modal window is destroyed afterwards, shown or not.
void ShowForm(TF_RClienteRepresentante* form, bool modal);
