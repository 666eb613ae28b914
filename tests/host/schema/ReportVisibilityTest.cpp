// The demo users stand for the visibility cases of the clients-per-agent
// report. Running the report's selection on the demo data, each user must see
// exactly what his case allows; the expected counts come from plain SQLite
// over the same rows.
#include "RawSqlite.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"

#include <gtest/gtest.h>

namespace {

using testsupport::rawNumber;

// The inner select finds the visible agent and client pairs, and the outer one adds the purchase
// columns to each. FU is joined without a condition, so a user with no FUNCIONARIO row gets
// nothing; flag 1 shows all regions, 0 only those granted in REGIAO_USUARIO. A filter of 0 makes
// DECODE compare the column with itself and so lets each value pass. The (+) joins keep clients
// without a type or situation, while a client without a region drops out.
const QString regionReport = QStringLiteral(
    "SELECT TMP.CODIGO_REPRESENTANTE, TMP.CODIGO_CLIENTE, TMP.SEQUENCIAL_REGIAO_VENDA,\n"
    "  SUBSTR(ZANTO_VEN.ULTIMA_VENDA(TMP.CODIGO_CLIENTE), 1,30) ULTIMA_VENDA,\n"
    "  TRUNC(SYSDATE - "
    "NVL(ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE(TMP.CODIGO_CLIENTE,TMP.CGC_BASE)"
    ",SYSDATE))DIAS_SEM_COMPRA\n"
    "FROM (SELECT R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, C.SEQUENCIAL_REGIAO_VENDA, RV.NOME, C.CGC_BASE,\n"
    "             SC.DESCRICAO DESC_SITUACAO_CLIENTE\n"
    "        FROM ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.TIPO_CLIENTE TC, ZANTO_FIN.SITUACAO_CLIENTE SC,\n"
    "             ZANTO_FIN.REGIAO_VENDA RV, ZANTO_FIN.CLIENTE_REPRESENTANTE CR, ZANTO_FIN.CLIENTE C,\n"
    "             (SELECT VISUALIZAR_REGIOES FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = USER) FU\n"
    "       WHERE C.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
    "         AND CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    "         AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
    "         AND C.SEQUENCIAL_SITUACAO_CLIENTE = SC.SEQUENCIAL_SITUACAO_CLIENTE (+)\n"
    "         AND C.SEQUENCIAL_TIPO_CLIENTE = TC.SEQUENCIAL_TIPO_CLIENTE (+)\n"
    "         AND RV.SEQUENCIAL_REGIAO_VENDA = DECODE(:REGIAO, 0, RV.SEQUENCIAL_REGIAO_VENDA, :REGIAO)\n"
    "         AND R.CODIGO_REPRESENTANTE = DECODE(:REPRESENTANTE, 0, R.CODIGO_REPRESENTANTE, "
    ":REPRESENTANTE)\n"
    "         AND C.CODIGO_CLIENTE = DECODE(:CODIGO_CLIENTE, 0, C.CODIGO_CLIENTE, :CODIGO_CLIENTE)\n"
    "         AND NVL(TC.CODIGO_TIPO_CLIENTE ,0)= DECODE(:CODIGO_TIPO_CLIENTE, 0, "
    "NVL(TC.CODIGO_TIPO_CLIENTE,0) , :CODIGO_TIPO_CLIENTE)\n"
    "         AND CR.DATA_EXCLUSAO IS NULL\n"
    "         AND (FU.VISUALIZAR_REGIOES = 1 OR (FU.VISUALIZAR_REGIOES = 0 AND EXISTS (SELECT 1 FROM "
    "ZANTO_FIN.REGIAO_USUARIO RU\n"
    "              WHERE RU.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER)))\n"
    "       GROUP BY R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, C.SEQUENCIAL_REGIAO_VENDA, RV.NOME, "
    "C.CGC_BASE, SC.DESCRICAO) TMP\n"
    "ORDER BY TMP.SEQUENCIAL_REGIAO_VENDA, TMP.CODIGO_REPRESENTANTE, TMP.CODIGO_CLIENTE");

// Counts one row per agent, client and team, so a pair seen through two teams counts twice. EU
// holds the user's own teams: with VISUALIZA_PEDIDO_EQUIPE 1 all agents of the team are visible,
// with 0 only the agent whose ID_ENTIDADE is that of the employee.
const QString teamReport = QStringLiteral(
    "SELECT COUNT(*) FROM (SELECT R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, EV.ID_EQUIPE_VENDA\n"
    "  FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.CLIENTE_REPRESENTANTE CR,\n"
    "       ZANTO_VEN.EQUIPE_VENDA_MEMBRO EVM, ZANTO_VEN.EQUIPE_VENDA EV,\n"
    "       (SELECT EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, F.ID_ENTIDADE\n"
    "          FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO EVU, ZANTO_RH.FUNCIONARIO F\n"
    "         WHERE F.USERNAME = EVU.USERNAME AND F.USERNAME = TRIM(USER)\n"
    "         GROUP BY EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, F.ID_ENTIDADE) EU\n"
    " WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
    "   AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
    "   AND EVM.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    "   AND EVM.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
    "   AND CR.DATA_EXCLUSAO IS NULL\n"
    "   AND ((EU.VISUALIZA_PEDIDO_EQUIPE = 1) OR (EU.VISUALIZA_PEDIDO_EQUIPE = 0 AND R.ID_ENTIDADE = "
    "EU.ID_ENTIDADE))\n"
    "   AND EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
    " GROUP BY R.CODIGO_REPRESENTANTE, C.CODIGO_CLIENTE, EV.ID_EQUIPE_VENDA)");

// Holds one in-memory database with demo data for the whole suite, since the tests only read it.
// The session's user does carry over from one test to the next, so each report run sets its user
// first.
class ReportVisibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("ZANTO_ROLE_PASSWORD", "visibility-test-secret");
        // The static member is a plain pointer, so ownership is released to it here and
        // TearDownTestSuite has to delete it.
        session = db::Session::openMemory().release();
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        world = hostdb::generateDemoData(*session, 11, 3);
        // Fixes SYSDATE at noon of the demo data's reference date, so the days without purchase do
        // not depend on the day the tests run.
        session->setClock(world.referenceDate + 0.5);
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }

    // Runs the region report as the given user and returns how many rows it shows. The user must
    // be set before open, because the SQL reads USER while it runs.
    std::int64_t regionRows(const QString& user) {
        session->setUser(user);
        db::Database d(QStringLiteral("HOSTDB_VISIBILITY"));
        d.attach(session->handle());
        db::Query q(d);
        q.sql().setText(regionReport);
        // Zero switches each of the four filters off, which leaves the user's permission as the
        // only thing that limits the rows. Each name occurs twice in the SQL but is set once, by
        // name.
        for (const char* p : {"REGIAO", "REPRESENTANTE", "CODIGO_CLIENTE", "CODIGO_TIPO_CLIENTE"})
            q.paramByName(QLatin1String(p)).setAsFloat(0);
        q.open();
        return q.recordCount();
    }

    std::int64_t teamRows(const QString& user) {
        session->setUser(user);
        db::Database d(QStringLiteral("HOSTDB_VISIBILITY"));
        d.attach(session->handle());
        db::Query q(d);
        q.sql().setText(teamReport);
        q.open();
        return q.field(0).asInteger();
    }

    static db::Session* session;
    static hostdb::DemoWorld world;
};
db::Session* ReportVisibility::session = nullptr;
hostdb::DemoWorld ReportVisibility::world;

// Counts live links of clients that have a region, the same rows the report can reach. It ends
// inside the WHERE clause so that a test can append a further AND. The report groups by agent and
// client, so the two counts agree only while a pair has no more than one live link.
const QString linkedPairs =
    QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE_REPRESENTANTE CR JOIN ZANTO_FIN.CLIENTE C ON "
                   "C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE "
                   "WHERE CR.DATA_EXCLUSAO IS NULL AND C.SEQUENCIAL_REGIAO_VENDA IS NOT NULL");

} // namespace

TEST_F(ReportVisibility, RegionModeFollowsEachUsersRegionPermission) {
    const std::int64_t all = rawNumber(*session, linkedPairs);
    const std::int64_t granted = rawNumber(
        *session,
        linkedPairs + QStringLiteral(" AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT SEQUENCIAL_REGIAO_VENDA FROM "
                                     "ZANTO_FIN.REGIAO_USUARIO WHERE USUARIO = 'GERENTE')"));
    // These guards keep the comparison meaningful: if GERENTE were granted no region or all of
    // them, a report that ignored REGIAO_USUARIO could still produce the expected number.
    ASSERT_GT(granted, 0);
    ASSERT_LT(granted, all);
    EXPECT_EQ(regionRows(QStringLiteral("ZANTO")), all);
    EXPECT_EQ(regionRows(QStringLiteral("GERENTE")), granted);
    EXPECT_EQ(regionRows(QStringLiteral("ESTAGIARIO")), 0) << "VISUALIZAR_REGIOES other than 0 and 1";
    EXPECT_EQ(regionRows(QStringLiteral("CONSULTA")), 0) << "no employee row";
}

TEST_F(ReportVisibility, TeamModeFollowsEachUsersTeams) {
    // The first placeholder takes the user and the second an optional extra condition. DISTINCT
    // over agent, client and team mirrors the grouping of the team report.
    const QString pairsOfTeams = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT CR.CODIGO_REPRESENTANTE, CR.CODIGO_CLIENTE, M.ID_EQUIPE_VENDA "
        "FROM ZANTO_FIN.CLIENTE_REPRESENTANTE CR JOIN ZANTO_VEN.EQUIPE_VENDA_MEMBRO M ON "
        "M.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
        "WHERE CR.DATA_EXCLUSAO IS NULL AND M.ID_EQUIPE_VENDA IN (SELECT ID_EQUIPE_VENDA FROM "
        "ZANTO_VEN.EQUIPE_VENDA_USUARIO WHERE USERNAME = '%1') %2)");
    const std::int64_t everyTeam = rawNumber(*session, pairsOfTeams.arg(QStringLiteral("ZANTO"), QString()));
    const std::int64_t oneTeam =
        rawNumber(*session, pairsOfTeams.arg(QStringLiteral("SUPERVISOR"), QString()));
    // VENDEDOR may see only his own clients, so the expected count is narrowed to the first demo
    // agent, the one that shares his person entity. The inner arg fills in the agent's code before
    // the text is inserted as the extra condition.
    const std::int64_t himself = rawNumber(
        *session,
        pairsOfTeams.arg(QStringLiteral("VENDEDOR"),
                         QStringLiteral("AND CR.CODIGO_REPRESENTANTE = %1").arg(world.agents[0].codigo)));
    ASSERT_GT(oneTeam, 0);
    ASSERT_GT(himself, 0);
    // His team must have more pairs than he has himself, or a report that ignored the flag would
    // give the same count.
    ASSERT_LT(himself, rawNumber(*session, pairsOfTeams.arg(QStringLiteral("VENDEDOR"), QString())));
    EXPECT_EQ(teamRows(QStringLiteral("ZANTO")), everyTeam);
    EXPECT_EQ(teamRows(QStringLiteral("SUPERVISOR")), oneTeam);
    EXPECT_EQ(teamRows(QStringLiteral("VENDEDOR")), himself)
        << "VISUALIZA_PEDIDO_EQUIPE 0: only his own clients";
    EXPECT_EQ(teamRows(QStringLiteral("SEMEQUIPE")), 0);
}

TEST_F(ReportVisibility, AgentSearchOffersAgentsWithAPersonEntityInTheUsersRegions) {
    // An agent may serve several of the user's regions and would then come back once for each,
    // hence COUNT(DISTINCT). A null ID_ENTIDADE equals nothing, so the join to V_ENTIDADE drops
    // such agents.
    const QString agentSet = QStringLiteral(
        "SELECT COUNT(DISTINCT R.CODIGO_REPRESENTANTE)\n"
        "  FROM ZANTO_VEN.V_ENTIDADE E, ZANTO_FIN.REPRESENTANTE R, ZANTO_FIN.REGIAO_VENDA RV,\n"
        "       ZANTO_FIN.REGIAO_REPRESENTANTE RR, ZANTO_FIN.REGIAO_USUARIO RU\n"
        " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE\n"
        "   AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
        "   AND RR.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA\n"
        "   AND RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA\n"
        "   AND RU.USUARIO = USER");
    session->setUser(QStringLiteral("GERENTE"));
    db::Database d(QStringLiteral("HOSTDB_AGENTS"));
    d.attach(session->handle());
    db::Query q(d);
    q.sql().setText(agentSet);
    q.open();
    // The same set without the view: the entity only has to be present, and the user is written
    // out because this query does not go through USER.
    const std::int64_t expected = rawNumber(
        *session,
        QStringLiteral(
            "SELECT COUNT(DISTINCT RR.CODIGO_REPRESENTANTE) FROM ZANTO_FIN.REGIAO_REPRESENTANTE RR "
            "JOIN ZANTO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE "
            "WHERE R.ID_ENTIDADE IS NOT NULL AND RR.SEQUENCIAL_REGIAO_VENDA IN "
            "(SELECT SEQUENCIAL_REGIAO_VENDA FROM ZANTO_FIN.REGIAO_USUARIO WHERE USUARIO = 'GERENTE')"));
    ASSERT_GT(expected, 0);
    EXPECT_EQ(q.field(0).asInteger(), expected);

    // The agent without a person entity serves regions but is never offered.
    db::Query all(d);
    // Leaves regions and users out, so the missing entity is the only reason for an agent to drop
    // out. Exactly one demo agent must do so.
    all.sql().setText(QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIN.REPRESENTANTE R, ZANTO_VEN.V_ENTIDADE E "
                                     "WHERE E.ID_ENTIDADE = R.ID_ENTIDADE"));
    all.open();
    EXPECT_EQ(all.field(0).asInteger(), std::int64_t(world.agents.size()) - 1);
}
