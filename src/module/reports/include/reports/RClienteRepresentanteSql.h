// The statements of the clients-per-agent window and of its report run, as
// the lines each query is given. Values typed by the user never enter the
// text: every statement names them as parameters, and the Vincula* routines
// bind them with the type each one travels as.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// How the company groups its sales force.
enum class ModoAgrupamento { Regiao, Equipe };

// "R" is region mode; every other value, the empty text included, team mode.
ModoAgrupamento ModoDoFiltro(const QString& filtroDigitacaoPedido);

// The three forms of the agent set, by mode and the user's region permission.
enum class FormaConjuntoAgentes { TodasRegioes, RegioesDoUsuario, Equipes };

// Region mode treats every VISUALIZAR_REGIOES other than 1 as restricted.
FormaConjuntoAgentes FormaDoConjunto(ModoAgrupamento modo, int visualizarRegioes);

// The report's orderings, as the radio group numbers them.
enum ClassificacaoRelatorio { ClassificaRazaoSocial = 0, ClassificaCodigo = 1, ClassificaMunicipio = 2 };

namespace SqlRClienteRepresentante {

// The company's grouping mode; :codigo_empresa.
QStringList FiltroDigitacaoPedido();
// Q_PermissaoUsuario.
QStringList PermissaoUsuario();
// Team code to team id; :codigo_equipe_venda (text).
QStringList IdEquipeVenda();

// The region/team search, handed to the search dialog as one statement.
QString PesquisaRegiaoEquipe(ModoAgrupamento modo, int visualizarRegioes);
// The team check; :codigo_equipe_venda (text).
QStringList ConfereEquipe();
// The region check of a restricted user; :SEQUENCIAL_REGIAO_VENDA (text).
QStringList ConfereRegiaoRestrita();

// Agent search and check over the agent set: :SEQUENCIAL_REGIAO_VENDA
// (region forms) or :ID_EQUIPE_VENDA (team form); the check adds
// :CODIGO_REPRESENTANTE.
QStringList PesquisaAgente(FormaConjuntoAgentes forma);
QStringList ConfereAgente(FormaConjuntoAgentes forma);
// Client search and check: the clients linked to the agents of the set,
// restricted to :CODIGO_REPRESENTANTE unless it is 0; the check adds
// :CODIGO_CLIENTE.
QStringList PesquisaCliente(FormaConjuntoAgentes forma);
QStringList ConfereCliente(FormaConjuntoAgentes forma);
// The client type search of the generation-1 dialog.
QStringList PesquisaTipoCliente();

// The report templates: :REGIAO (text) or :ID_EQUIPE_VENDA (number), then
// :REPRESENTANTE, :CODIGO_CLIENTE and :CODIGO_TIPO_CLIENTE (numbers).
QStringList RelatorioRegiao();
QStringList RelatorioEquipe();
// The one ORDER BY line of an ordering in a mode.
QString OrderByRelatorio(ModoAgrupamento modo, int classificacao);
// Primes the host's last-purchase cache for the report query.
QStringList CacheUltimaCompra();

} // namespace SqlRClienteRepresentante

// Binds the region text (as text) or the team id (as a number) of an agent-set
// statement, whichever the statement names.
void VinculaConjuntoAgentes(db::Query& q, const QString& regiao, double idEquipeVenda);
