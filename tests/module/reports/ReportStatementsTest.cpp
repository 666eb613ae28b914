// The statements of the clients-per-agent window and report, run on a real
// session over a small host database: who sees what in each mode, the row
// content, each ordering, and the filters' checks and searches.
#include "ReportFixture.h"

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "reports/RClienteRepresentanteDados.h"
#include "reports/U_RClienteRepresentante.h"

#include <QLabel>
#include <tuple>
#include <vector>

namespace {

using Linhas = std::vector<QString>;

// The given columns of every row, joined by '|'.
Linhas colunas(db::Query& q, const QStringList& nomes) {
    Linhas out;
    // first() puts the cursor at the start whatever was read before, and the loop leaves it at the
    // end. A result without rows gives an empty list, which the tests compare with Linhas{}.
    for (q.first(); !q.eof(); q.next()) {
        QStringList v;
        for (const QString& n : nomes)
            v << q.fieldByName(n).asString();
        // An empty field still keeps its place, as in "Norte|||Desbloqueado". Bars inside a value
        // are not escaped.
        out.push_back(v.join(QLatin1Char('|')));
    }
    return out;
}

class ReportStatements : public ReportFixture {
protected:
    // One report run as the window makes it.
    Linhas relatorio(ModoAgrupamento modo, const FiltrosRelatorioAgente& f, const QStringList& nomes) {
        // A new query for each run, so no parameter value or open cursor carries over from the run
        // before.
        db::Query q;
        // The statement text comes first because the binding calls below need its parameters. The
        // inner select depends on the mode and the ORDER BY on both mode and ordering.
        MontaSqlRelatorioAgente(q,
                                modo == ModoAgrupamento::Regiao ? SqlRClienteRepresentante::RelatorioRegiao()
                                                                : SqlRClienteRepresentante::RelatorioEquipe(),
                                modo, f.classificacao);
        VinculaGrupoRelatorioAgente(q, modo, f.regiaoEquipe);
        // Must run before the query is opened: the rows take the last purchase from this cache,
        // and a sale recorded since the previous run would otherwise be missed.
        AtualizarCacheUltimaCompra();
        VinculaFiltrosRelatorioAgente(q, f);
        q.open();
        return colunas(q, nomes);
    }

    // The short form for tests that care about which rows appear and in what order. The default
    // filter is "0", meaning every region or team, with the remaining fields at their defaults.
    Linhas pares(ModoAgrupamento modo, const FiltrosRelatorioAgente& f = {QStringLiteral("0")}) {
        // Each mode has its own group column. The region report has no ID_EQUIPE_VENDA field, so
        // asking for the wrong one would not work.
        const QString grupo = modo == ModoAgrupamento::Regiao ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA")
                                                              : QStringLiteral("ID_EQUIPE_VENDA");
        return relatorio(modo, f,
                         {grupo, QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("CODIGO_CLIENTE")});
    }

    // Runs an agent-set statement with the region text or team id bound.
    Linhas conjunto(const QStringList& sql, const QString& regiao, double equipe,
                    const std::map<QString, double>& numeros = {}) {
        db::Query q;
        q.sql().setLines(sql);
        // Both values are passed whichever form the statement has. Callers give an empty text for
        // the region in the team form and 0 for the team in the region forms.
        VinculaConjuntoAgentes(q, regiao, equipe);
        for (const auto& [nome, valor] : numeros)
            q.paramByName(nome).setAsFloat(valor);
        q.open();
        // Takes the first and last columns, which in these statements are the code and the name,
        // so one helper serves agents and clients whatever lies between.
        return colunas(q, {q.field(0).fieldName(), q.field(q.fieldCount() - 1).fieldName()});
    }
};

TEST_F(ReportStatements, GroupingModeAndPermissionRow) {
    // The company's mode as the window reads it; company 3 has no sales
    // parameters: region mode.
    TF_RClienteRepresentante janela;
    // Only the first entry spells out std::tuple; the other braces take its type. One window goes
    // through all three companies, so company 3 comes right after the team mode of company 2 and
    // shows that "R" is set again and not left over.
    for (const auto& [empresa, filtro, legenda] :
         {std::tuple{1, "R", "Região Venda"}, {2, "E", "Equipe Venda"}, {3, "R", "Região Venda"}}) {
        janela.CarregarFiltroDigitacaoPedido(empresa);
        EXPECT_EQ(janela.Filtro_Digitacao_Pedido, QLatin1String(filtro)) << empresa;
        EXPECT_EQ(janela.Label3->text(), QString::fromUtf8(legenda)) << empresa;
    }
    EXPECT_EQ(ModoDoFiltro(QStringLiteral("R")), ModoAgrupamento::Regiao);
    // Only an exact capital R means regions. Empty, lower case or unknown text gives teams, so the
    // default for a company without parameters has to come from the window, not from this
    // function.
    for (const char* outro : {"", "E", "r", "X"})
        EXPECT_EQ(ModoDoFiltro(QString::fromLatin1(outro)), ModoAgrupamento::Equipe) << outro;

    EXPECT_EQ(BuscarIdEquipeVenda(QStringLiteral("102")), 20);
    // Here 0 means not found, but as a filter 0 means all teams. IdEquipeDoFiltro therefore turns
    // an unknown code into -1, which matches no team, and keeps 0 for a typed "0". It also ignores
    // blanks around the code.
    EXPECT_EQ(BuscarIdEquipeVenda(QStringLiteral("999")), 0);
    EXPECT_EQ(IdEquipeDoFiltro(QStringLiteral(" 0 ")), 0) << "all teams";
    EXPECT_EQ(IdEquipeDoFiltro(QStringLiteral(" 102")), 20);
    EXPECT_EQ(IdEquipeDoFiltro(QStringLiteral("999")), -1) << "an unknown team is no team";

    const struct {
        const char* user;
        const char* visualizar; // empty: no row
    } casos[] = {{"TODOS", "1"}, {"RESTRITO", "0"}, {"OUTRO", "2"}, {"SEMFUNC", ""}};
    for (const auto& c : casos) {
        as(c.user);
        db::Query q;
        q.sql().setLines(SqlRClienteRepresentante::PermissaoUsuario());
        q.open();
        const Linhas l = colunas(q, {QStringLiteral("visualizar_regioes")});
        // No employee row and a row with a value are different results, so the empty marker in the
        // table is compared with an empty list and not with an empty string.
        EXPECT_EQ(l, *c.visualizar ? Linhas{QString::fromLatin1(c.visualizar)} : Linhas{}) << c.user;
    }
    EXPECT_EQ(FormaDoConjunto(ModoAgrupamento::Regiao, 1), FormaConjuntoAgentes::TodasRegioes);
    // Only 1 opens all regions. Each other value tried here falls back to the user's own regions,
    // which is why OUTRO, with 2 and no region of his own, sees nothing in region mode.
    for (int v : {0, 2, -1})
        EXPECT_EQ(FormaDoConjunto(ModoAgrupamento::Regiao, v), FormaConjuntoAgentes::RegioesDoUsuario);
    EXPECT_EQ(FormaDoConjunto(ModoAgrupamento::Equipe, 1), FormaConjuntoAgentes::Equipes);
}

TEST_F(ReportStatements, EachUserSeesWhatHisCaseAllows) {
    // Rows follow group, agent and then client name, so Alfa (101) precedes Beta (100). In team
    // mode the client's region plays no part: team 10 has agents 1 and 2, and agent 2 brings Beta
    // and Gama although they lie in different regions. RESTRITO sees only himself in team 10, and
    // his employee row shares entity 502 with agent 2, which leaves 10|2|100 and 10|2|102.
    const struct {
        ModoAgrupamento modo;
        const char* user;
        Linhas esperado; // group|agent|client in report order
    } casos[] = {
        // Region 1: agent 1 (Alfa, Beta), agent 2 (Beta); region 2: agent 2 (Gama), agent 3 (Delta).
        // The removed link of Gama to agent 1 never shows.
        {ModoAgrupamento::Regiao, "TODOS", {"1|1|101", "1|1|100", "1|2|100", "2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao, "SEMEQUIPE", {"1|1|101", "1|1|100", "1|2|100", "2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao, "RESTRITO", {"2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao, "OUTRO", {}},
        {ModoAgrupamento::Regiao, "SEMFUNC", {}},
        // A client linked to two agents of one team is listed under both.
        {ModoAgrupamento::Equipe,
         "TODOS",
         {"10|1|101", "10|1|100", "10|2|100", "10|2|102", "20|2|100", "20|2|102", "20|3|103"}},
        {ModoAgrupamento::Equipe, "RESTRITO", {"10|2|100", "10|2|102"}},
        {ModoAgrupamento::Equipe, "SEMEQUIPE", {}},
        {ModoAgrupamento::Equipe, "SEMFUNC", {}},
    };
    for (const auto& c : casos) {
        // The user is set before pares() because the statement reads it from the session when it
        // runs.
        as(c.user);
        EXPECT_EQ(pares(c.modo), c.esperado)
            << c.user << (c.modo == ModoAgrupamento::Regiao ? " region" : " team");
    }
}

TEST_F(ReportStatements, RowContent) {
    const QStringList nomes{"CODIGO_CLIENTE",        "ENDERECO",     "LIMITE_CREDITO", "NOME",
                            "DESC_SITUACAO_CLIENTE", "ULTIMA_VENDA", "TIPO",           "DIAS_SEM_COMPRA"};
    // The second value is the agent, so only agent 1's clients remain. Alfa has no credit limit,
    // situation or sale and gives 0, empty, empty and 0 days. Beta's newer entry is the block, so
    // TIPO carries its reason, and 10.1 days since the sale count as 10.
    FiltrosRelatorioAgente f{QStringLiteral("0"), 1};
    EXPECT_EQ(
        relatorio(ModoAgrupamento::Regiao, f, nomes),
        (Linhas{"101|Rua B 20|0|Norte|||Desbloqueado|0",
                "100|Rua A 10|1500.5|Norte|Normal|20/11/2026 - NF 77|Bloqueado - Cheque devolvido|10"}));
    // Team code 102 is id 20. Agent 2 is in both teams, but the filter leaves only the rows of
    // team 20. Gama has no block entry and shows ATIVO, with 100 days since the sale.
    f.agente = 2;
    f.regiaoEquipe = QStringLiteral("102");
    EXPECT_EQ(
        relatorio(ModoAgrupamento::Equipe, f,
                  {"CODIGO_EQUIPE_VENDA", "ID_EQUIPE_VENDA", "DESCRICAO", "CODIGO_CLIENTE", "TIPO",
                   "DIAS_SEM_COMPRA"}),
        (Linhas{"102|20|Equipe B|100|Bloqueado - Cheque devolvido|10", "102|20|Equipe B|102|ATIVO|100"}));

    // The report row: every inner column but CGC_BASE, then the three computed ones.
    db::Query q;
    MontaSqlRelatorioAgente(q, SqlRClienteRepresentante::RelatorioRegiao(), ModoAgrupamento::Regiao, 0);
    VinculaGrupoRelatorioAgente(q, ModoAgrupamento::Regiao, QStringLiteral("0"));
    VinculaFiltrosRelatorioAgente(q, {});
    q.open();
    QStringList campos;
    for (int i = 0; i < q.fieldCount(); ++i)
        campos << q.field(i).fieldName();
    // Comparing the names as one string also catches a column that moved, not only one added or
    // lost.
    EXPECT_EQ(campos.join(QLatin1Char(',')),
              QStringLiteral(
                  "CODIGO_REPRESENTANTE,RAZAO_SOCIAL_REPRESENTANTE,CODIGO_CLIENTE,CGC,INSCRICAO_ESTADUAL,"
                  "RAZAO_SOCIAL_CLIENTE,NOME_FANTAZIA,ENDERECO,BAIRRO,FONE,FAX,CIDADE,UF,CEP,"
                  "LIMITE_CREDITO,SEQUENCIAL_REGIAO_VENDA,NOME,DESC_SITUACAO_CLIENTE,ULTIMA_VENDA,TIPO,"
                  "DIAS_SEM_COMPRA"));
}

TEST_F(ReportStatements, OrderByEachOrderingAndMode) {
    // Within agent 1 of region 1 and team 10: Alfa (101, Maringá) and Beta (100, Londrina).
    const struct {
        // In region mode orderings 1 and 2 give the same rows, since Londrina comes before Maringá
        // just as 100 comes before 101; there only the ORDER BY text tells them apart. In team
        // mode agent 2 has Beta in Londrina and Gama in Cascavel, so ordering by city puts 102
        // before 100.
        ModoAgrupamento modo;
        int classificacao;
        const char* orderBy;
        Linhas esperado;
    } casos[] = {
        {ModoAgrupamento::Regiao,
         0,
         "ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_CLIENTE",
         {"1|1|101", "1|1|100", "1|2|100", "2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao,
         1,
         "ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.CODIGO_CLIENTE",
         {"1|1|100", "1|1|101", "1|2|100", "2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao,
         2,
         "ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.CIDADE, "
         "TMP.RAZAO_SOCIAL_CLIENTE",
         {"1|1|100", "1|1|101", "1|2|100", "2|2|102", "2|3|103"}},
        {ModoAgrupamento::Equipe,
         0,
         "ORDER BY TMP.ID_EQUIPE_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.RAZAO_SOCIAL_CLIENTE",
         {"10|1|101", "10|1|100", "10|2|100", "10|2|102", "20|2|100", "20|2|102", "20|3|103"}},
        {ModoAgrupamento::Equipe,
         1,
         "ORDER BY TMP.ID_EQUIPE_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.CODIGO_CLIENTE",
         {"10|1|100", "10|1|101", "10|2|100", "10|2|102", "20|2|100", "20|2|102", "20|3|103"}},
        // Team mode sorts by city and then by the agent's name, constant inside an agent.
        {ModoAgrupamento::Equipe,
         2,
         "ORDER BY TMP.ID_EQUIPE_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.CIDADE, TMP.RAZAO_SOCIAL_REPRESENTANTE",
         {"10|1|100", "10|1|101", "10|2|102", "10|2|100", "20|2|102", "20|2|100", "20|3|103"}},
    };
    for (const auto& c : casos) {
        // Checks the clause by itself first and then the rows it produces through the whole
        // statement.
        EXPECT_EQ(SqlRClienteRepresentante::OrderByRelatorio(c.modo, c.classificacao),
                  QString::fromLatin1(c.orderBy));
        FiltrosRelatorioAgente f{QStringLiteral("0")};
        f.classificacao = c.classificacao;
        EXPECT_EQ(pares(c.modo, f), c.esperado) << c.orderBy;
    }
}

TEST_F(ReportStatements, FiltersTravelAsBoundValues) {
    // The filter values are the region or team, agent, client and client type, in that order, with
    // 0 for no limit. The type is compared by its code, 10 or 20, and not by its sequence number:
    // type 20 within team 101 leaves only Gama, through agent 2.
    const struct {
        ModoAgrupamento modo;
        FiltrosRelatorioAgente filtros;
        Linhas esperado;
    } casos[] = {
        {ModoAgrupamento::Regiao, {QStringLiteral("2")}, {"2|2|102", "2|3|103"}},
        {ModoAgrupamento::Regiao, {QStringLiteral("0"), 2}, {"1|2|100", "2|2|102"}},
        {ModoAgrupamento::Regiao, {QStringLiteral("0"), 0, 100}, {"1|1|100", "1|2|100"}},
        // Clients without a type match only the type filter 0.
        {ModoAgrupamento::Regiao, {QStringLiteral("0"), 0, 0, 10}, {"1|1|100", "1|2|100", "2|3|103"}},
        {ModoAgrupamento::Equipe, {QStringLiteral(" 102 ")}, {"20|2|100", "20|2|102", "20|3|103"}},
        // An unknown team code limits the report to nothing rather than to all teams.
        {ModoAgrupamento::Equipe, {QStringLiteral("999")}, {}},
        {ModoAgrupamento::Equipe, {QStringLiteral("101"), 0, 0, 20}, {"10|2|102"}},
        // A quote typed into the team code is a value, not statement text.
        {ModoAgrupamento::Equipe, {QStringLiteral("1' OR '1'='1")}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(pares(c.modo, c.filtros), c.esperado) << qPrintable(c.filtros.regiaoEquipe);

    // A region that is not a number fails in the database, as the host's would.
    try {
        // The text is bound without a check, so the error comes from running the statement.
        // ADD_FAILURE is reached only if nothing was thrown, and an exception of another type
        // leaves the try block and fails the test.
        pares(ModoAgrupamento::Regiao, {QStringLiteral("abc")});
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01722"))) << qPrintable(e.message());
    }
}

TEST_F(ReportStatements, AgentSetSearchesAndChecks) {
    using namespace SqlRClienteRepresentante;
    const auto regioes = FormaConjuntoAgentes::TodasRegioes;
    const auto doUsuario = FormaConjuntoAgentes::RegioesDoUsuario;
    const auto equipes = FormaConjuntoAgentes::Equipes;
    // Agent 3 has no person entity and is never offered.
    EXPECT_EQ(conjunto(PesquisaAgente(regioes), QStringLiteral("0"), 0),
              (Linhas{"1|Zeta Representações", "2|Bruno Agente"}));
    // Agents are picked by their own region here, not by that of their clients. Agent 3 is in
    // region 1 too but drops out for want of a person entity.
    EXPECT_EQ(conjunto(PesquisaAgente(regioes), QStringLiteral("1"), 0), (Linhas{"1|Zeta Representações"}));
    // Team 20 has agents 2 and 3, and again only agent 2 has an entity.
    EXPECT_EQ(conjunto(PesquisaAgente(equipes), QString(), 20), (Linhas{"2|Bruno Agente"}));
    as("RESTRITO");
    EXPECT_EQ(conjunto(PesquisaAgente(doUsuario), QStringLiteral("0"), 0), (Linhas{"2|Bruno Agente"}));
    // Team 0 stands for all the teams the user is in. RESTRITO is in team 10 with the flag 0, so
    // agent 1 of the same team stays hidden.
    EXPECT_EQ(conjunto(PesquisaAgente(equipes), QString(), 0), (Linhas{"2|Bruno Agente"})) << "only himself";
    EXPECT_EQ(conjunto(ConfereAgente(doUsuario), QStringLiteral("0"), 0, {{"CODIGO_REPRESENTANTE", 1}}),
              Linhas{})
        << "an agent outside the user's regions is not found";
    // The same check with agent 2, who is in region 2, shows that the empty result above comes
    // from the region and not from the statement.
    EXPECT_EQ(conjunto(ConfereAgente(doUsuario), QStringLiteral("0"), 0, {{"CODIGO_REPRESENTANTE", 2}}),
              (Linhas{"2|Bruno Agente"}));
    as("SEMEQUIPE");
    EXPECT_EQ(conjunto(PesquisaAgente(equipes), QString(), 0), Linhas{}) << "in no team";
    as("SEMFUNC");
    // Without an employee row or a region of his own, this user gets an empty set and not an
    // error.
    EXPECT_EQ(conjunto(PesquisaAgente(doUsuario), QStringLiteral("0"), 0), Linhas{});

    // Clients of the set's agents through active links, restricted to one agent unless 0.
    as("TODOS");
    // Beta is linked to agents 1 and 2 but is listed once. Delta is missing because its only agent
    // has no entity, although the report itself does list it under agent 3.
    EXPECT_EQ(conjunto(PesquisaCliente(regioes), QStringLiteral("0"), 0, {{"CODIGO_REPRESENTANTE", 0}}),
              (Linhas{"100|Beta Comércio", "101|Alfa Silva", "102|Gama Ltda"}));
    EXPECT_EQ(conjunto(PesquisaCliente(regioes), QStringLiteral("0"), 0, {{"CODIGO_REPRESENTANTE", 2}}),
              (Linhas{"100|Beta Comércio", "102|Gama Ltda"}));
    // Gama exists and is in the full list above, but its link to agent 1 carries a removal date.
    EXPECT_EQ(conjunto(ConfereCliente(regioes), QStringLiteral("0"), 0,
                       {{"CODIGO_REPRESENTANTE", 1}, {"CODIGO_CLIENTE", 102}}),
              Linhas{})
        << "the removed link does not count";
    // Team 10 includes agent 1, who has Alfa. The agent value 0 leaves the choice to the whole
    // team.
    EXPECT_EQ(conjunto(ConfereCliente(equipes), QString(), 10,
                       {{"CODIGO_REPRESENTANTE", 0}, {"CODIGO_CLIENTE", 101}}),
              (Linhas{"101|Alfa Silva"}));
    EXPECT_EQ(conjunto(ConfereCliente(equipes), QString(), 20,
                       {{"CODIGO_REPRESENTANTE", 0}, {"CODIGO_CLIENTE", 103}}),
              Linhas{})
        << "client of an agent without a person entity";
}

TEST_F(ReportStatements, RegionTeamAndClientTypeLookups) {
    using namespace SqlRClienteRepresentante;
    // Runs one lookup statement and returns its column names as the first line, followed by the
    // rows. The search window's headings are thus checked as well, and a lookup that finds nothing
    // still gives one line.
    const auto run = [this](const QString& sql, const std::map<QString, QString>& textos = {}) {
        db::Query q;
        q.sql().setText(sql);
        for (const auto& [nome, valor] : textos)
            q.paramByName(nome).setAsString(valor);
        q.open();
        QStringList nomes;
        for (int i = 0; i < q.fieldCount(); ++i)
            nomes << q.field(i).fieldName();
        Linhas l{nomes.join(QLatin1Char('|'))};
        for (const QString& r : colunas(q, nomes))
            l.push_back(r);
        return l;
    };
    // The heading is part of what is compared: the list of all regions calls its second column
    // Nome, while the list limited to a user's regions calls it Descricao.
    EXPECT_EQ(run(PesquisaRegiaoEquipe(ModoAgrupamento::Regiao, 1)),
              (Linhas{"Código|Nome", "1|Norte", "2|Sul"}));
    // The list offers the team's code, 101, and not its id, 10. ConfereEquipe below turns the code
    // back into the id.
    EXPECT_EQ(run(PesquisaRegiaoEquipe(ModoAgrupamento::Equipe, 1)),
              (Linhas{"Código|Descricao", "101|Equipe A", "102|Equipe B"}));
    EXPECT_EQ(run(ConfereEquipe().join(QLatin1Char('\n')), {{"codigo_equipe_venda", "102"}}),
              (Linhas{"ID_EQUIPE_VENDA|DESCRICAO", "20|Equipe B"}));
    // The description comes first here and the code second, the reverse of the other lists.
    EXPECT_EQ(run(PesquisaTipoCliente().join(QLatin1Char('\n'))),
              (Linhas{"Descrição|Código", "Varejo|10", "Atacado|20"}));
    as("RESTRITO");
    // 0 and 2 give the same list, in line with FormaDoConjunto, which treats both as the user's
    // own regions.
    for (int visualizar : {0, 2})
        EXPECT_EQ(run(PesquisaRegiaoEquipe(ModoAgrupamento::Regiao, visualizar)),
                  (Linhas{"Código|Descricao", "2|Sul"}));
    EXPECT_EQ(run(PesquisaRegiaoEquipe(ModoAgrupamento::Equipe, 0)),
              (Linhas{"Código|Descricao", "101|Equipe A"}));
    EXPECT_EQ(run(ConfereEquipe().join(QLatin1Char('\n')), {{"codigo_equipe_venda", "102"}}),
              (Linhas{"ID_EQUIPE_VENDA|DESCRICAO"}))
        << "a team the user is not in";
    // Region 1 exists but is not assigned to RESTRITO, so only the headings come back. Region 2 in
    // the next check is his and is found.
    EXPECT_EQ(run(ConfereRegiaoRestrita().join(QLatin1Char('\n')), {{"SEQUENCIAL_REGIAO_VENDA", "1"}}),
              (Linhas{"SEQUENCIAL_REGIAO_VENDA|NOME"}));
    EXPECT_EQ(run(ConfereRegiaoRestrita().join(QLatin1Char('\n')), {{"SEQUENCIAL_REGIAO_VENDA", "2"}}),
              (Linhas{"SEQUENCIAL_REGIAO_VENDA|NOME", "2|Sul"}));
}

TEST_F(ReportStatements, EachRunRefreshesTheLastPurchaseCacheOfItsSession) {
    // Narrowed to agent 1 and client 101, who has no sale in the fixture, so there is a single row
    // and its day count starts at 0.
    const FiltrosRelatorioAgente f{QStringLiteral("0"), 1, 101};
    const QStringList nomes{"CODIGO_CLIENTE", "DIAS_SEM_COMPRA"};
    EXPECT_EQ(relatorio(ModoAgrupamento::Regiao, f, nomes), Linhas{"101|0"});
    // A sale recorded after the first run: the cache of that run would not know it.
    session->execute(QStringLiteral(
        "insert into ZANTO_VEN.HISTORICO_VENDA_CLIENTE (SEQUENCIAL_VENDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO, VALOR_TOTAL) values (9, 1, 101, TO_DATE('2026-11-27 "
        "04:48:00', 'YYYY-MM-DD HH24:MI:SS'), 'NF', 80, 10)"));
    // Both runs share one session. The new sale lies 3.3 days before the fixture's noon and counts
    // as 3; a result of 0 would mean that the second run still read the cache of the first.
    EXPECT_EQ(relatorio(ModoAgrupamento::Regiao, f, nomes), Linhas{"101|3"});
}

} // namespace
