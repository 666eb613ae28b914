// The statements of the invoice-mirror window, in the host's Oracle SQL.
#pragma once

#include <QString>
#include <QStringList>

namespace espelho {

// Base text of the header query: it ends in its conditions, so the print run
// can append further conditions and the ORDER BY.
QString imprimeNota();
QStringList itemNotaMetodoC();
QStringList itemNotaServico();
QStringList observacaoVarorivu();
QStringList observacaoMetodoC();
QStringList verificaVarorivu();
QStringList verificaDistribuicao();
QStringList parametros();
QStringList frete();
QStringList pesoNota();
QStringList pesquisaEmpresa();
QStringList resumo();
// The chosen invoices as the invoice table holds them.
QStringList notasSelecionadas();

} // namespace espelho
