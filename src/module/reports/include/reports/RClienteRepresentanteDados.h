// The database work of the clients-per-agent window that needs no window:
// the company's grouping mode, the team code lookup, the last-purchase cache
// and the report dataset's statement with its bound filters. Every routine
// runs on "Data_Base", so inside the host's session.
#pragma once

#include "reports/RClienteRepresentanteSql.h"

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The id of the team with that code, or 0 when there is none.
double BuscarIdEquipeVenda(const QString& codigoEquipeVenda);

// The team id a filter text stands for: 0 (all teams) for "0", the team's id
// for a known code, and -1, which no team has, for an unknown code, so that an
// unknown team limits the result to nothing instead of widening it to all.
double IdEquipeDoFiltro(const QString& regiaoEquipe);

// Runs the host's CACHE_DATA_ULTIMA_COMPRA; the report query reads it next.
void AtualizarCacheUltimaCompra();

// The filters of one report run, as the window holds them.
struct FiltrosRelatorioAgente {
    QString regiaoEquipe; // region number or team code, as typed; "0" is all
    double agente = 0;
    double cliente = 0;
    double tipoCliente = 0;
    int classificacao = ClassificaRazaoSocial;
};

// Replaces the report dataset's statement by the mode's template and the
// ordering's ORDER BY line. The dataset is closed.
void MontaSqlRelatorioAgente(db::Query& relatorio, const QStringList& modelo, ModoAgrupamento modo,
                             int classificacao);
// Region mode binds the typed region as text; team mode the team id of the
// trimmed code as a number.
void VinculaGrupoRelatorioAgente(db::Query& relatorio, ModoAgrupamento modo, const QString& regiaoEquipe);
// Agent, client and client type, as numbers (the dataset's before-open step).
void VinculaFiltrosRelatorioAgente(db::Query& relatorio, const FiltrosRelatorioAgente& filtros);
