// Statement lines of the clients-per-agent window and report.
#include "reports/RClienteRepresentanteSql.h"

#include "db/Query.h"

// Builds the Oracle statements that search, validate and report on clients and their sales agents,
// grouped either by region or by team. The grouping mode and the user's region permission select a
// shape for the agent set, and that shape picks matching FROM and WHERE fragments, reused by the
// agent and client statements. The two report templates are put together from shared column lists,
// an outer select over a grouped inner one. User values enter as bound parameters, and in the
// optional filters 0 means no restriction.
ModoAgrupamento ModoDoFiltro(const QString& filtroDigitacaoPedido) {
    return filtroDigitacaoPedido == QLatin1String("R") ? ModoAgrupamento::Regiao : ModoAgrupamento::Equipe;
}

// The region permission matters only in region mode; team mode ignores it. Only the value 1 opens
// all regions, and any other value falls back to the user's own.
FormaConjuntoAgentes FormaDoConjunto(ModoAgrupamento modo, int visualizarRegioes) {
    if (modo == ModoAgrupamento::Equipe) return FormaConjuntoAgentes::Equipes;
    return visualizarRegioes == 1 ? FormaConjuntoAgentes::TodasRegioes
                                  : FormaConjuntoAgentes::RegioesDoUsuario;
}

namespace SqlRClienteRepresentante {

namespace {

// Tables and conditions of the agent set. Only agents with a person entity
// qualify; the region or team condition is always a bound value.
QStringList tabelasConjunto(FormaConjuntoAgentes forma) {
    switch (forma) {
    case FormaConjuntoAgentes::TodasRegioes:
        return {QStringLiteral("FROM ZANTO_VEN.V_ENTIDADE E, ZANTO_FIN.REPRESENTANTE R,"),
                QStringLiteral("     ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.REGIAO_REPRESENTANTE RR")};
    case FormaConjuntoAgentes::RegioesDoUsuario:
        return {QStringLiteral("FROM ZANTO_VEN.V_ENTIDADE E, ZANTO_FIN.REPRESENTANTE R,"),
                QStringLiteral("     ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.REGIAO_REPRESENTANTE RR,"),
                QStringLiteral("     ZANTO_FIN.REGIAO_USUARIO RU")};
    case FormaConjuntoAgentes::Equipes:
        // Leaves the switch for the team tables below, so a value outside the enumeration would
        // also get them and the function returns on each path.
        break;
    }
    // EU holds the session user's teams together with the user's own entity, which the conditions
    // need to recognise the user as an agent. DISTINCT keeps repeated membership rows from
    // multiplying the result.
    return {QStringLiteral("FROM ZANTO_VEN.V_ENTIDADE E, ZANTO_FIN.REPRESENTANTE R,"),
            QStringLiteral("     ZANTO_VEN.EQUIPE_VENDA_MEMBRO EVM, ZANTO_VEN.EQUIPE_VENDA EV,"),
            QStringLiteral(
                "     (SELECT DISTINCT EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, "
                "F.ID_ENTIDADE"),
            QStringLiteral("        FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO EVU, ZANTO_RH.FUNCIONARIO F"),
            QStringLiteral("       WHERE F.USERNAME = EVU.USERNAME"),
            QStringLiteral("         AND F.USERNAME = TRIM(USER)) EU")};
}

QStringList condicoesConjunto(FormaConjuntoAgentes forma) {
    // The aliases used here come from tabelasConjunto, so both functions must be called with the
    // same shape. The list starts with WHERE, and callers can add further conditions only with
    // AND.
    QStringList l{QStringLiteral("WHERE E.ID_ENTIDADE = R.ID_ENTIDADE")};
    if (forma == FormaConjuntoAgentes::Equipes) {
        // A member whose VISUALIZA_PEDIDO_EQUIPE is 1 sees the agents of the whole team; with 0
        // only the agent sharing the user's own entity remains. The DECODE compares the team with
        // itself when the bound value is 0, so 0 keeps each team, 12 keeps only team 12, and -1
        // keeps none unless a team has that id.
        l << QStringLiteral("  AND R.CODIGO_REPRESENTANTE = EVM.CODIGO_REPRESENTANTE")
          << QStringLiteral("  AND EVM.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA")
          << QStringLiteral("  AND EV.ID_EQUIPE_VENDA = EU.ID_EQUIPE_VENDA")
          << QStringLiteral("  AND ((EU.VISUALIZA_PEDIDO_EQUIPE = 1) OR (EU.VISUALIZA_PEDIDO_EQUIPE = 0 AND "
                            "R.ID_ENTIDADE = EU.ID_ENTIDADE))")
          << QStringLiteral("  AND EV.ID_EQUIPE_VENDA = DECODE(:ID_EQUIPE_VENDA, 0, EV.ID_EQUIPE_VENDA, "
                            ":ID_EQUIPE_VENDA)");
        return l;
    }
    l << QStringLiteral("  AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE")
      << QStringLiteral("  AND RR.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA");
    // RU is in the FROM list only for this shape. Adding these lines for all regions would name an
    // unknown alias and Oracle would reject the statement.
    if (forma == FormaConjuntoAgentes::RegioesDoUsuario)
        l << QStringLiteral("  AND RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA")
          << QStringLiteral("  AND RU.USUARIO = USER");
    // Same wildcard as for teams: with 0 the column is compared with itself and each joined region
    // passes, with 5 only region 5 does.
    l << QStringLiteral("  AND RV.SEQUENCIAL_REGIAO_VENDA = DECODE(:SEQUENCIAL_REGIAO_VENDA, 0, "
                        "RV.SEQUENCIAL_REGIAO_VENDA, :SEQUENCIAL_REGIAO_VENDA)");
    return l;
}

// The clients linked to the agents of the set, restricted to one agent
// unless its code is 0.
QStringList clientesDoConjunto(FormaConjuntoAgentes forma, const QString& colunas) {
    // DISTINCT is needed because a client linked to several agents of the set has several CR rows.
    // Links with a DATA_EXCLUSAO are left out. The last line opens the IN subquery, which the rest
    // of the function fills and closes.
    QStringList l{QStringLiteral("SELECT DISTINCT ") + colunas,
                  QStringLiteral("FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.CLIENTE_REPRESENTANTE CR"),
                  QStringLiteral("WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE"),
                  QStringLiteral("AND CR.DATA_EXCLUSAO IS NULL"),
                  QStringLiteral("AND CR.CODIGO_REPRESENTANTE IN (SELECT DISTINCT R.CODIGO_REPRESENTANTE")};
    l << tabelasConjunto(forma) << condicoesConjunto(forma);
    // The first closing parenthesis ends the DECODE and the second ends the IN subquery. Whatever
    // a caller appends afterwards therefore belongs to the outer client query, where C and CR are
    // visible but R is not.
    l << QStringLiteral(
        "  AND R.CODIGO_REPRESENTANTE = DECODE(:CODIGO_REPRESENTANTE, 0, R.CODIGO_REPRESENTANTE, "
        ":CODIGO_REPRESENTANTE))");
    return l;
}

// The columns both report templates share, inner and outer, up to the credit limit.
const char* const colunasCliente[] = {"R.CODIGO_REPRESENTANTE",
                                      "R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE",
                                      "C.CODIGO_CLIENTE",
                                      "C.CGC",
                                      "C.INSCRICAO_ESTADUAL",
                                      "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE",
                                      "C.NOME_FANTAZIA",
                                      "C.ENDERECO ||' '|| C.NUMERO ENDERECO",
                                      "C.BAIRRO",
                                      "C.FONE",
                                      "C.FAX",
                                      "C.CIDADE",
                                      "C.UF",
                                      "C.CEP",
                                      "C.LIMITE_CREDITO"};
// Each name must be what the inner select exposes: the alias if there is one, otherwise the bare
// column name. "R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE" is read here as
// RAZAO_SOCIAL_REPRESENTANTE. A column added to one list needs its partner in the other.
const char* const colunasSaida[] = {"CODIGO_REPRESENTANTE",
                                    "RAZAO_SOCIAL_REPRESENTANTE",
                                    "CODIGO_CLIENTE",
                                    "CGC",
                                    "INSCRICAO_ESTADUAL",
                                    "RAZAO_SOCIAL_CLIENTE",
                                    "NOME_FANTAZIA",
                                    "ENDERECO",
                                    "BAIRRO",
                                    "FONE",
                                    "FAX",
                                    "CIDADE",
                                    "UF",
                                    "CEP",
                                    "LIMITE_CREDITO"};

// An inner select column without its alias: what GROUP BY repeats.
QString semAlias(const QString& coluna) {
    // This column is an expression with blanks of its own. Cutting at the first blank would leave
    // only C.ENDERECO, and Oracle would refuse the ungrouped C.NUMERO. Another expression
    // containing blanks would need a case like this one.
    if (coluna.startsWith(QLatin1String("C.ENDERECO"))) return QStringLiteral("C.ENDERECO ||' '|| C.NUMERO");
    const int blank = coluna.indexOf(QLatin1Char(' '));
    // "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE" becomes "C.RAZAO_SOCIAL", while "C.CGC" has no blank
    // and stays whole.
    return blank < 0 ? coluna : coluna.left(blank);
}

// Inner columns: the shared ones, then the group's, then CGC_BASE and the situation.
QStringList colunasInternas(const QStringList& doGrupo) {
    QStringList c;
    for (const char* x : colunasCliente)
        c << QString::fromUtf8(x);
    // CGC_BASE has to be selected inside although it is no report column, since the outer select
    // passes TMP.CGC_BASE to the last-purchase function.
    c << doGrupo << QStringLiteral("C.CGC_BASE") << QStringLiteral("SC.DESCRICAO DESC_SITUACAO_CLIENTE");
    return c;
}

// The outer select over TMP: every inner column but CGC_BASE, in the order of
// the report row, and the three per-client columns.
QStringList selectExterno(const QStringList& doGrupo, bool situacaoAnterior) {
    QStringList l{QStringLiteral("SELECT")};
    QStringList cols;
    for (const char* x : colunasSaida)
        cols << QStringLiteral("TMP.") + QString::fromUtf8(x);
    for (const QString& g : doGrupo)
        cols << QStringLiteral("TMP.") + g;
    cols << QStringLiteral("TMP.DESC_SITUACAO_CLIENTE");
    // Each of these columns can carry a trailing comma because the computed columns always follow.
    for (const QString& c : cols)
        l << QStringLiteral("  ") + c + QLatin1Char(',');
    l << QStringLiteral("  SUBSTR(ZANTO_VEN.ULTIMA_VENDA(TMP.CODIGO_CLIENTE), 1,30) ULTIMA_VENDA,")
      << QStringLiteral("  NVL((SELECT DECODE(H.TIPO, 'B', 'Bloqueado - ' || H.MOTIVO, 'Desbloqueado')");
    // Both variants read the client's block history. The outer join on S keeps history rows that
    // have no previous situation.
    if (situacaoAnterior) {
        l << QStringLiteral(
                 "          FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H, ZANTO_FIN.SITUACAO_CLIENTE S")
          << QStringLiteral(
                 "         WHERE S.SEQUENCIAL_SITUACAO_CLIENTE(+) = H.SEQUENCIAL_SITUACAO_ANTERIOR")
          << QStringLiteral("           AND H.CODIGO_CLIENTE = TMP.CODIGO_CLIENTE");
    } else {
        l << QStringLiteral("          FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H")
          << QStringLiteral("         WHERE H.CODIGO_CLIENTE = TMP.CODIGO_CLIENTE");
    }
    // Only the newest history entry counts, and ROWNUM = 1 keeps the scalar subquery to one row
    // when two entries share that date; otherwise Oracle would raise an error. A client without
    // history gets 'ATIVO'. DIAS_SEM_COMPRA drops the fraction, so 10.4 days give 10, and a client
    // with no purchase date gets 0 because SYSDATE is subtracted from itself.
    l << QStringLiteral("           AND H.DATA = (SELECT MAX(H2.DATA)")
      << QStringLiteral("                           FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2")
      << QStringLiteral("                          WHERE H2.CODIGO_CLIENTE = TMP.CODIGO_CLIENTE)")
      << QStringLiteral("           AND ROWNUM = 1), 'ATIVO') TIPO,")
      << QStringLiteral(
             "  TRUNC(SYSDATE - NVL(ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE("
             "TMP.CODIGO_CLIENTE,TMP.CGC_BASE),SYSDATE))DIAS_SEM_COMPRA")
      << QStringLiteral("FROM (");
    // The parenthesis after FROM is still open here. The caller must add the inner select and then
    // close it with ") TMP", the alias the columns above depend on.
    return l;
}

void adicionaSelect(QStringList& l, const QStringList& colunas) {
    l << QStringLiteral("  SELECT");
    // The last column gets no comma, since FROM follows directly. The list must not be empty, or a
    // bare SELECT would remain.
    for (int i = 0; i < colunas.size(); ++i)
        l << QStringLiteral("    ") + colunas[i] + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
}

void adicionaGroupBy(QStringList& l, const QStringList& colunas) {
    l << QStringLiteral("  GROUP BY");
    // Takes the same list as adicionaSelect, so each selected expression is also grouped. As the
    // inner select has no aggregates, the grouping only merges identical rows.
    for (int i = 0; i < colunas.size(); ++i)
        l << QStringLiteral("    ") + semAlias(colunas[i]) +
                 (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
}

// The agent, client and client type conditions both templates end with.
const char* const condicoesFiltro[] = {
    "  AND R.CODIGO_REPRESENTANTE = DECODE(:REPRESENTANTE, 0, R.CODIGO_REPRESENTANTE, :REPRESENTANTE)",
    "  AND C.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, C.CODIGO_CLIENTE, :CODIGO_CLIENTE)",
    "  AND NVL(TC.CODIGO_TIPO_CLIENTE ,0)= DECODE(:CODIGO_TIPO_CLIENTE, 0, NVL(TC.CODIGO_TIPO_CLIENTE,0) , "
    ":CODIGO_TIPO_CLIENTE)"};

} // namespace

QStringList FiltroDigitacaoPedido() {
    // Each line starts without a leading blank, so the statement relies on the line breaks between
    // entries to keep the words apart.
    return {QStringLiteral("select /*PRG #5179*/ p.filtro_digitacao_pedido"),
            QStringLiteral("from zanto_ven.parametros p"),
            QStringLiteral("where p.codigo_empresa = :codigo_empresa")};
}

QStringList PermissaoUsuario() {
    // USER is the Oracle session user, so the row depends on the login and nothing has to be
    // bound. A login without an employee row gives an empty result.
    return {QStringLiteral("SELECT VISUALIZAR_REGIOES FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = USER")};
}

QStringList IdEquipeVenda() {
    return {QStringLiteral("select e.id_equipe_venda"), QStringLiteral("from zanto_ven.equipe_venda e"),
            QStringLiteral("where e.codigo_equipe_venda = :codigo_equipe_venda")};
}

// The team branch is tested first, so visualizarRegioes has no effect there. Teams, and regions
// for a value other than 1, are limited to those linked to the session user; with 1 the region
// table is listed unfiltered.
QString PesquisaRegiaoEquipe(ModoAgrupamento modo, int visualizarRegioes) {
    QStringList l;
    if (modo == ModoAgrupamento::Equipe)
        l << QStringLiteral("select /*PRG #347*/ e.codigo_equipe_venda \"Código\", e.Descricao \"Descricao\"")
          << QStringLiteral("from zanto_ven.equipe_venda e, zanto_ven.equipe_venda_usuario eu")
          << QStringLiteral("where e.id_equipe_venda = eu.id_equipe_venda")
          << QStringLiteral("and eu.username = user");
    else if (visualizarRegioes != 1)
        l << QStringLiteral("select rv.sequencial_regiao_venda \"Código\", rv.nome \"Descricao\"")
          << QStringLiteral("from zanto_fin.regiao_venda rv, zanto_fin.regiao_usuario ru")
          << QStringLiteral("where rv.sequencial_regiao_venda = ru.sequencial_regiao_venda")
          << QStringLiteral("and ru.usuario = user");
    else
        l << QStringLiteral("SELECT SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Nome\"")
          << QStringLiteral("FROM ZANTO_FIN.REGIAO_VENDA");
    // This search is returned as one string, unlike the line lists of the other statements. The
    // line feed also separates the words, as the pieces have no blanks at their ends.
    return l.join(QLatin1Char('\n'));
}

QStringList ConfereEquipe() {
    // Applies the same membership join as the team search, so a typed code that exists but is not
    // among the user's teams gives no row.
    return {QStringLiteral("select /*PRG #312*/ e.id_equipe_venda, e.Descricao"),
            QStringLiteral("from zanto_ven.equipe_venda e, zanto_ven.equipe_venda_usuario eu"),
            QStringLiteral("where e.id_equipe_venda = eu.id_equipe_venda"),
            QStringLiteral("and e.codigo_equipe_venda = :codigo_equipe_venda"),
            QStringLiteral("and eu.username = user")};
}

QStringList ConfereRegiaoRestrita() {
    // The join with REGIAO_USUARIO makes a region not assigned to the user come back empty, just
    // like one that does not exist.
    return {QStringLiteral("SELECT /*PRG #312*/ DISTINCT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME"),
            QStringLiteral("FROM ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.REGIAO_USUARIO RU"),
            QStringLiteral("WHERE RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA"),
            QStringLiteral("AND RU.USUARIO = USER"),
            QStringLiteral("AND RV.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA")};
}

QStringList PesquisaAgente(FormaConjuntoAgentes forma) {
    QStringList l{QStringLiteral("SELECT DISTINCT R.CODIGO_REPRESENTANTE \"Código\", R.NOME_FANTASIA \"Nome "
                                 "Fantasia\", R.RAZAO_SOCIAL \"Razão Social\"")};
    // The conditions bring the region or team parameter with them, so it must be bound before
    // opening; VinculaConjuntoAgentes does that for each shape.
    l << tabelasConjunto(forma) << condicoesConjunto(forma);
    return l;
}

QStringList ConfereAgente(FormaConjuntoAgentes forma) {
    QStringList l{QStringLiteral("SELECT DISTINCT R.CODIGO_REPRESENTANTE, R.NOME_FANTASIA, R.RAZAO_SOCIAL")};
    l << tabelasConjunto(forma) << condicoesConjunto(forma);
    // This is a plain comparison with no wildcard: a bound 0 looks for agent 0 and does not mean
    // every agent.
    l << QStringLiteral("AND R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    return l;
}

QStringList PesquisaCliente(FormaConjuntoAgentes forma) {
    QStringList l = clientesDoConjunto(
        forma, QStringLiteral("C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\""));
    // The sort can follow directly because clientesDoConjunto has already closed its subquery.
    l << QStringLiteral("ORDER BY C.CODIGO_CLIENTE ASC");
    return l;
}

QStringList ConfereCliente(FormaConjuntoAgentes forma) {
    QStringList l = clientesDoConjunto(forma, QStringLiteral("C.CODIGO_CLIENTE, C.RAZAO_SOCIAL"));
    // Narrows the outer query to one client while the agent filter inside still applies. A client
    // is thus found only if linked to an agent the user may see, and to the chosen agent when that
    // code is not 0.
    l << QStringLiteral("AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE")
      << QStringLiteral("ORDER BY C.CODIGO_CLIENTE ASC");
    return l;
}

QStringList PesquisaTipoCliente() {
    return {QStringLiteral("select descricao \"Descrição\", codigo_tipo_cliente \"Código\""),
            QStringLiteral("from zanto_fin.tipo_cliente")};
}

QStringList RelatorioRegiao() {
    const QStringList doGrupo{QStringLiteral("C.SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("RV.NOME")};
    const QStringList colunas = colunasInternas(doGrupo);
    // These are the group's inner columns without their table prefix, the names under which TMP
    // exposes them. They must be changed together with doGrupo.
    QStringList l = selectExterno({QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("NOME")}, true);
    adicionaSelect(l, colunas);
    // FU brings the user's region permission into each row. It has no join condition, so a session
    // user without an employee row empties the whole report.
    l << QStringLiteral("  FROM ZANTO_FIN.REPRESENTANTE R,")
      << QStringLiteral("       ZANTO_FIN.TIPO_CLIENTE TC,")
      << QStringLiteral("       ZANTO_FIN.SITUACAO_CLIENTE SC,")
      << QStringLiteral("       ZANTO_FIN.REGIAO_VENDA RV,")
      << QStringLiteral("       ZANTO_FIN.CLIENTE_REPRESENTANTE CR,")
      << QStringLiteral("       ZANTO_FIN.CLIENTE C,")
      << QStringLiteral(
             "       (SELECT VISUALIZAR_REGIOES FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = USER) FU")
      << QStringLiteral("  WHERE C.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA")
      << QStringLiteral("  AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE")
      << QStringLiteral("  AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE")
      << QStringLiteral("  AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)")
      << QStringLiteral("  AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE (+)")
      << QStringLiteral(
             "  AND RV.SEQUENCIAL_REGIAO_VENDA = DECODE(:REGIAO, 0, RV.SEQUENCIAL_REGIAO_VENDA, :REGIAO)");
    // With type 0, NVL on both sides turns a missing client type into 0 = 0 and keeps the client;
    // with type 3 such a client is dropped. The type and situation tables are outer joined so that
    // clients lacking them get this far.
    for (const char* c : condicoesFiltro)
        l << QString::fromUtf8(c);
    // The permission is checked inside the statement: 1 passes each region, 0 only those assigned
    // to the user. A null or other value fails both branches and gives no rows, whereas
    // FormaDoConjunto treats it as restricted.
    l << QStringLiteral("  AND CR.DATA_EXCLUSAO IS NULL")
      << QStringLiteral("  AND ((FU.VISUALIZAR_REGIOES = 1)")
      << QStringLiteral("       OR (FU.VISUALIZAR_REGIOES = 0")
      << QStringLiteral("           AND EXISTS (SELECT RU.SEQUENCIAL_REGIAO_VENDA")
      << QStringLiteral("                         FROM ZANTO_FIN.REGIAO_USUARIO RU")
      << QStringLiteral(
             "                        WHERE RU.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA")
      << QStringLiteral("                        AND RU.USUARIO = USER)))");
    // Uses the very list given to adicionaSelect. It must come after the last WHERE condition and
    // before the parenthesis that ends the inner select.
    adicionaGroupBy(l, colunas);
    l << QStringLiteral(") TMP");
    return l;
}

QStringList RelatorioEquipe() {
    // The team columns are part of the grouping, so a client whose agent belongs to two visible
    // teams appears once under each of them.
    const QStringList doGrupo{QStringLiteral("EV.CODIGO_EQUIPE_VENDA"), QStringLiteral("EV.ID_EQUIPE_VENDA"),
                              QStringLiteral("EV.DESCRICAO")};
    const QStringList colunas = colunasInternas(doGrupo);
    QStringList l = selectExterno({QStringLiteral("CODIGO_EQUIPE_VENDA"), QStringLiteral("ID_EQUIPE_VENDA"),
                                   QStringLiteral("DESCRICAO")},
                                  false);
    adicionaSelect(l, colunas);
    // EU limits the teams to those of the session user, its GROUP BY merging repeated rows. As in
    // the agent set, the flag VISUALIZA_PEDIDO_EQUIPE decides between the whole team and the
    // user's own agent entity, and a bound team of 0 keeps each of the user's teams.
    l << QStringLiteral("  FROM ZANTO_FIN.CLIENTE C,") << QStringLiteral("       ZANTO_FIN.REPRESENTANTE R,")
      << QStringLiteral("       ZANTO_FIN.CLIENTE_REPRESENTANTE CR,")
      << QStringLiteral("       ZANTO_VEN.EQUIPE_VENDA_MEMBRO EVM,")
      << QStringLiteral("       ZANTO_VEN.EQUIPE_VENDA EV,")
      << QStringLiteral("       ZANTO_FIN.TIPO_CLIENTE TC,")
      << QStringLiteral("       ZANTO_FIN.SITUACAO_CLIENTE SC,")
      << QStringLiteral(
             "       (SELECT EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, F.ID_ENTIDADE")
      << QStringLiteral("          FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO EVU, ZANTO_RH.FUNCIONARIO F")
      << QStringLiteral("         WHERE F.USERNAME = EVU.USERNAME")
      << QStringLiteral("         AND F.USERNAME = TRIM(USER)")
      << QStringLiteral("         GROUP BY EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, "
                        "F.ID_ENTIDADE) EU")
      << QStringLiteral("  WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE")
      << QStringLiteral("  AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE(+)")
      << QStringLiteral("  AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE")
      << QStringLiteral("  AND EVM.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE")
      << QStringLiteral("  AND EVM.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA")
      << QStringLiteral("  AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)")
      << QStringLiteral("  AND CR.DATA_EXCLUSAO IS NULL")
      << QStringLiteral(
             "  AND ((EU.VISUALIZA_PEDIDO_EQUIPE = 1) OR (EU.VISUALIZA_PEDIDO_EQUIPE = 0 AND R.ID_ENTIDADE = "
             "EU.ID_ENTIDADE))")
      << QStringLiteral("  AND EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA")
      << QStringLiteral(
             "  AND EV.ID_EQUIPE_VENDA = DECODE(:ID_EQUIPE_VENDA, 0, EV.ID_EQUIPE_VENDA, :ID_EQUIPE_VENDA)");
    for (const char* c : condicoesFiltro)
        l << QString::fromUtf8(c);
    adicionaGroupBy(l, colunas);
    l << QStringLiteral(") TMP");
    return l;
}

QString OrderByRelatorio(ModoAgrupamento modo, int classificacao) {
    // The group has to match the template: RelatorioRegiao exposes only the region column and
    // RelatorioEquipe only the team column, so a mixed pair would name an unknown column.
    const QString grupo = modo == ModoAgrupamento::Regiao ? QStringLiteral("TMP.SEQUENCIAL_REGIAO_VENDA")
                                                          : QStringLiteral("TMP.ID_EQUIPE_VENDA");
    QString resto;
    switch (classificacao) {
    case ClassificaCodigo:
        resto = QStringLiteral("TMP.CODIGO_CLIENTE");
        break;
    case ClassificaMunicipio:
        resto = modo == ModoAgrupamento::Regiao
                    ? QStringLiteral("TMP.CIDADE, TMP.RAZAO_SOCIAL_CLIENTE")
                    : QStringLiteral("TMP.CIDADE, TMP.RAZAO_SOCIAL_REPRESENTANTE");
        break;
    // Any classification other than code or municipality sorts by client name, so an unexpected
    // value still gives a valid statement.
    default:
        resto = QStringLiteral("TMP.RAZAO_SOCIAL_CLIENTE");
        break;
    }
    // The group and agent always lead, which keeps the rows of one agent together within a group.
    // Region mode by code gives "ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE,
    // TMP.CODIGO_CLIENTE".
    return QStringLiteral("ORDER BY ") + grupo + QStringLiteral(", TMP.CODIGO_REPRESENTANTE, ") + resto;
}

QStringList CacheUltimaCompra() {
    // This is a PL/SQL block and not a query, so it returns no rows and has to be executed instead
    // of opened. The semicolon after END is part of the block.
    return {QStringLiteral("BEGIN"),
            QStringLiteral("ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CACHE_DATA_ULTIMA_COMPRA;"),
            QStringLiteral("END;")};
}

} // namespace SqlRClienteRepresentante

void VinculaConjuntoAgentes(db::Query& q, const QString& regiao, double idEquipeVenda) {
    // A statement has either the region or the team parameter, depending on its shape, so each is
    // looked up and skipped when absent. Agent and client codes are not bound here and remain for
    // the caller to set.
    if (db::Param* p = q.findParam(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"))) p->setAsString(regiao);
    if (db::Param* p = q.findParam(QStringLiteral("ID_EQUIPE_VENDA"))) p->setAsFloat(idEquipeVenda);
}
