// Database routines of the clients-per-agent window that need no window.
#include "reports/RClienteRepresentanteDados.h"

#include "db/Query.h"

// Runs the database side of the clients-per-agent report: it looks up the sales team, refreshes
// the last-purchase cache, and assembles and binds the report query. MontaSqlRelatorioAgente has
// to run before the two binding functions, because they find parameters by name in the statement
// it sets. A team code with no match gives 0 here.
double BuscarIdEquipeVenda(const QString& codigoEquipeVenda) {
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::IdEquipeVenda());
    q.paramByName(QStringLiteral("codigo_equipe_venda")).setAsString(codigoEquipeVenda);
    q.open();
    if (q.isEmpty()) return 0;
    return q.fieldByName(QStringLiteral("id_equipe_venda")).asFloat();
}

double IdEquipeDoFiltro(const QString& regiaoEquipe) {
    const QString codigo = regiaoEquipe.trimmed();
    if (codigo == QLatin1String("0")) return 0;
    const double id = BuscarIdEquipeVenda(codigo);
    // The report reads 0 as every team, so an unknown code becomes -1, which is meant to match no
    // team instead of opening the filter.
    return id != 0 ? id : -1;
}

void AtualizarCacheUltimaCompra() {
    db::Query q;
    q.sql().setLines(SqlRClienteRepresentante::CacheUltimaCompra());
    q.execSQL();
}

void MontaSqlRelatorioAgente(db::Query& relatorio, const QStringList& modelo, ModoAgrupamento modo,
                             int classificacao) {
    relatorio.close();
    relatorio.sql().clear();
    relatorio.sql().setLines(modelo);
    // The sort goes last because it refers to TMP, the alias that closes the template.
    relatorio.sql().add(SqlRClienteRepresentante::OrderByRelatorio(modo, classificacao));
}

void VinculaGrupoRelatorioAgente(db::Query& relatorio, ModoAgrupamento modo, const QString& regiaoEquipe) {
    if (modo == ModoAgrupamento::Equipe)
        relatorio.paramByName(QStringLiteral("id_equipe_venda")).setAsFloat(IdEquipeDoFiltro(regiaoEquipe));
    else
        relatorio.paramByName(QStringLiteral("regiao")).setAsString(regiaoEquipe);
}

void VinculaFiltrosRelatorioAgente(db::Query& relatorio, const FiltrosRelatorioAgente& filtros) {
    relatorio.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(filtros.cliente);
    relatorio.paramByName(QStringLiteral("representante")).setAsFloat(filtros.agente);
    relatorio.paramByName(QStringLiteral("codigo_tipo_cliente")).setAsFloat(filtros.tipoCliente);
}
