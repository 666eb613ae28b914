// The clients-per-agent report without a screen, for scripts and scheduled
// jobs: the same window, not shown, is given the filters one by one through
// their exit checks, runs the report and writes it to a PDF file and/or a
// workbook. Messages take the ui services' batch form (standard error).
#pragma once

#include <QString>
#include <optional>

struct PedidoRelatorioAgente {
    std::optional<QString> regiaoEquipe;
    std::optional<double> agente;
    std::optional<double> cliente;
    std::optional<double> tipoCliente;
    int classificacao = 0;
    QString pdf;  // empty: no PDF
    QString xlsx; // empty: no workbook

    // NAME=value lines: regiao-equipe, agente, cliente, tipo-cliente,
    // classificacao, pdf, xlsx. Throws std::invalid_argument on a bad line.
    static PedidoRelatorioAgente fromText(const QString& text);
};

class TF_RClienteRepresentante;

// Gives the window each given filter through its field's exit check, then the
// ordering. False, after a warning, when a code names nothing the user may
// see (the window has then reset it or kept it): the run stops there.
bool AplicaFiltros(TF_RClienteRepresentante& w, const PedidoRelatorioAgente& pedido);

// 0 when a file was written; 1 when a filter named nothing, there was no
// data, nothing to write, or an error (which the module's exception handler
// has shown).
int RelatorioAgenteEmLote(const PedidoRelatorioAgente& pedido);
