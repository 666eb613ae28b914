// ppReportAgente: the clients-per-agent report, A4 landscape, grouped by
// region or team and then by agent, in millimetres as the report was
// designed. The window owns it, feeds it Q_RelatorioAgente and fills its
// captions in its before-print events.
#pragma once

#include "report/Report.h"
#include "reports/RClienteRepresentanteSql.h"

class TRelatorioAgente {
public:
    TRelatorioAgente();
    TRelatorioAgente(const TRelatorioAgente&) = delete;
    TRelatorioAgente& operator=(const TRelatorioAgente&) = delete;

    report::Report ppReportAgente;
    report::Band& ppHeaderBand1;
    report::Image* ppImageLogo;
    report::Label* ppLabelClientes; // the title
    report::Label* ppLbl_RegiaoVenda;
    report::Label* ppLbl_Agente;
    report::Label* ppLbl_Cliente;
    report::Label* ppLbl_TipoCliente;
    report::Label* ppLbl_Classificacao;
    report::Label* ppNomeUsuario;
    // The outer group (region or team) and the inner one (agent).
    report::Group* ppGroupRegiao;
    report::Group* ppGroupAgente;
    report::Label* ppLabelRegiaoVenda;
    report::DBText* ppDBText12; // group code
    report::DBText* ppDBText13; // group name

    // The outer group's caption, fields and break column for the mode.
    void AgrupaPor(ModoAgrupamento modo);

private:
    void buildPageHeader();
    void buildGroups();
    void buildDetailAndFooter();
};

// The report's title for an ordering.
QString TituloRelatorioAgente(int classificacao);
