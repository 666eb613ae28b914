// The host's invoice-mirror window ("Impressão do Espelho das Notas de Saída")
// as the module sees it: the members the print exports read and drive, and
// nothing else. The host builds the window around this view (its statements,
// its printer, its selection) and hands the view to the export; the module
// never creates or destroys it and knows nothing of the host's own object.
#pragma once

#include "db/Query.h"
#include "textprint/TextPrinter.h"

#include <QString>
#include <functional>

// The window's print dialog over its own printer.
struct TEspelhoPrintDialog {
    // Shows the dialog; false when the user cancelled.
    std::function<bool()> Execute;
};

struct TF_Espelho_Nota_Saida {
    TEspelhoPrintDialog PrintDialog1;
    textprint::TextPrinter RDprint;

    db::Query Q_Imprime_Nota;
    db::Query Q_Item_Nota;
    db::Query Q_Item_Nota_MetodoC;
    db::Query Q_Item_Nota_Servico;
    db::Query Q_Observacao;
    db::Query Q_VerificaVarorivu;
    db::Query Q_VerificaDistribuicao;
    db::Query Q_ObservacaoVarorivu;
    db::Query Q_Observacao_MetodoC;
    db::Query Q_Parametros;
    db::Query Q_Frete;
    db::Query Q_PesoNota;
    db::Query Q_PesquisaEmpresa;
    db::Query Q_Resumo;
    // The chosen invoices as the invoice table holds them, with the raw
    // freight-type letter in TIPO_FRETE ("C" or "F"); keyed by
    // SEQUENCIAL_NOTA_SAIDA.
    db::Query Q_Nota_Saida;

    QString SQL_Imprime_Nota;
    double NumeroControle = 0;
};
