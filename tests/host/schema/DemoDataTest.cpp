/*
 * Checks that the demo data generator is repeatable, covers the cases the reports need, and agrees
 * with the host packages that read its rows. demoSession builds schema, objects and rows in
 * memory; the fixture does this once and shares the session and its DemoWorld among its tests, so
 * a test that writes has to clean up. The checks read SQL results through helpers that return a
 * number, a blob, or rows as text joined by '|' with NULL shown as <null>. Where a package routine
 * is called, a db::Database is attached to the session's handle and so sees the same rows.
 */
#include "hostdb/DemoData.h"
#include "RawSqlite.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/BrazilianDocuments.h"
#include "hostdb/HostSchema.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Builds a filled in-memory session that the caller owns. The order matters: the environment
// variable is set before any step that could read it, and the tables must exist before rows go in.
// With world left null the generator's description of the data is dropped; otherwise it is written
// to the caller's object.
std::unique_ptr<db::Session> demoSession(quint64 seed, int scale, hostdb::DemoWorld* world = nullptr) {
    qputenv("ZANTO_ROLE_PASSWORD", "demo-test-secret");
    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    hostdb::installHostObjects(*s);
    hostdb::DemoWorld w = hostdb::generateDemoData(*s, seed, scale);
    if (world) *world = w;
    return s;
}

using testsupport::rawNumber;
using testsupport::rawRows;

// A digest of every row of every table of every host schema.
QByteArray digest(db::Session& s) {
    // One running hash takes the tables and their rows in a fixed order, so the same content gives
    // the same digest. Both ORDER BY clauses are needed for that, because SQLite promises no row
    // order without them. The table name goes in before its rows, so an empty table still counts.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& schema : db::Session::schemaNames()) {
        const QByteArray list =
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name")
                .arg(schema)
                .toUtf8();
        for (const QString& table : rawRows(s, list.constData())) {
            hash.addData(table.toUtf8());
            // Ordering by rowid needs ordinary tables; on one declared WITHOUT ROWID this query
            // would fail. The double quotes keep a table usable whose name is an SQL keyword.
            const QByteArray all =
                QStringLiteral("SELECT * FROM %1.\"%2\" ORDER BY rowid").arg(schema, table).toUtf8();
            for (const QString& row : rawRows(s, all.constData()))
                hash.addData(row.toUtf8());
        }
    }
    return hash.result().toHex();
}

} // namespace

TEST(DemoData, SameSeedSameRowsOtherSeedOtherRows) {
    auto a = demoSession(42, 2);
    auto b = demoSession(42, 2);
    // The third session shows that the seed reaches the rows. A generator that ignored its seed
    // would still pass the comparison of a with b.
    auto c = demoSession(43, 2);
    const QByteArray da = digest(*a);
    EXPECT_EQ(da, digest(*b));
    EXPECT_NE(da, digest(*c));
    // The scale multiplies the number of clients, so scale 2 must give exactly twice
    // demoClientsPerScale.
    EXPECT_EQ(rawNumber(*a, "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE"), 2 * hostdb::demoClientsPerScale);
}

// GoogleTest creates a new fixture object for each test, so the data set lives in static members,
// which SetUpTestSuite fills once before the first test. Tests may run in any order and must leave
// the rows as they found them.
class DemoWorldAtScaleOne : public ::testing::Test {
protected:
    // release gives up the unique_ptr's ownership, so TearDownTestSuite has to delete the session.
    // The same call fills world, which keeps the two in step.
    static void SetUpTestSuite() { session = demoSession(1, 1, &world).release(); }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    static db::Session* session;
    static hostdb::DemoWorld world;
};
db::Session* DemoWorldAtScaleOne::session = nullptr;
hostdb::DemoWorld DemoWorldAtScaleOne::world;

TEST_F(DemoWorldAtScaleOne, TaxNumbersCarryValidCheckDigitsAndTheirBase) {
    // Counts the rows looked at. A query that returned nothing would skip the loop and pass, so
    // the total is compared with demoClientsPerScale afterwards.
    int checked = 0;
    for (const QString& row :
         rawRows(*session, "SELECT TIPO_PESSOA, CGC, CGC_BASE, UF FROM ZANTO_FIN.CLIENTE")) {
        // The fields follow the SELECT: person type, number, base, state. The base is the number
        // without the part that varies or is computed: 8 of the 14 digits of a CNPJ, so
        // 11222333000181 gives 11222333, and 9 of the 11 digits of a CPF. Foreign clients have no
        // number, only the state EX.
        const QStringList f = row.split(QLatin1Char('|'));
        if (f[0] == QLatin1String("J")) {
            EXPECT_TRUE(hostdb::isValidCnpj(f[1])) << qPrintable(row);
            EXPECT_EQ(f[2], f[1].left(8)) << qPrintable(row);
        } else if (f[0] == QLatin1String("F")) {
            EXPECT_TRUE(hostdb::isValidCpf(f[1])) << qPrintable(row);
            EXPECT_EQ(f[2], f[1].left(9)) << qPrintable(row);
        } else {
            EXPECT_EQ(f[0], QLatin1String("E"));
            EXPECT_EQ(f[1], QLatin1String("<null>"));
            EXPECT_EQ(f[3], QLatin1String("EX"));
        }
        ++checked;
    }
    EXPECT_EQ(checked, hostdb::demoClientsPerScale);
    // The constant 'J' gives companies the same two columns as agents, so one loop serves both.
    // Any type other than J is checked as a CPF, so an agent of type E without a number would fail
    // here.
    for (const QString& row :
         rawRows(*session, "SELECT TIPO_PESSOA, CGC FROM ZANTO_FIN.REPRESENTANTE UNION ALL "
                           "SELECT 'J', CNPJ FROM ZANTO_FIS.EMPRESA")) {
        const QStringList f = row.split(QLatin1Char('|'));
        EXPECT_TRUE(f[0] == QLatin1String("J") ? hostdb::isValidCnpj(f[1]) : hostdb::isValidCpf(f[1]))
            << qPrintable(row);
    }
}

TEST_F(DemoWorldAtScaleOne, EveryVisibilityCaseOfTheReportIsPresent) {
    // Employee region visibility 1, 0 (with granted regions) and another value.
    EXPECT_GT(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_RH.FUNCIONARIO WHERE VISUALIZAR_REGIOES = 1"),
              0);
    EXPECT_GT(rawNumber(*session,
                        "SELECT COUNT(*) FROM ZANTO_RH.FUNCIONARIO F WHERE VISUALIZAR_REGIOES = 0 AND EXISTS "
                        "(SELECT 1 FROM ZANTO_FIN.REGIAO_USUARIO R WHERE R.USUARIO = F.USERNAME)"),
              0);
    // A NULL does not satisfy NOT IN, so this asks for a stored value other than 0 and 1, not for
    // a missing one.
    EXPECT_GT(rawNumber(*session,
                        "SELECT COUNT(*) FROM ZANTO_RH.FUNCIONARIO WHERE VISUALIZAR_REGIOES NOT IN (0, 1)"),
              0);
    // An ERP user with no employee row.
    EXPECT_GT(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO.USUARIO U WHERE NOT EXISTS "
                                  "(SELECT 1 FROM ZANTO_RH.FUNCIONARIO F WHERE F.USERNAME = U.USERNAME)"),
              0);
    // Team members who see the whole team, one who sees only himself (and is an agent), and an employee in no
    // team.
    EXPECT_GT(
        rawNumber(*session,
                  "SELECT COUNT(*) FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO WHERE VISUALIZA_PEDIDO_EQUIPE = 1"),
        0);
    // Follows one person through four tables: team user to employee by user name, employee to
    // agent by ID_ENTIDADE, agent to team member by agent code, and back to the same team. An
    // agent whose ID_ENTIDADE is NULL never joins. The count must be exactly 1, so adding a second
    // such person to the demo data breaks this test.
    EXPECT_EQ(
        rawNumber(*session,
                  "SELECT COUNT(*) FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO EU, ZANTO_RH.FUNCIONARIO F, "
                  "ZANTO_FIN.REPRESENTANTE R, ZANTO_VEN.EQUIPE_VENDA_MEMBRO M "
                  "WHERE EU.VISUALIZA_PEDIDO_EQUIPE = 0 AND F.USERNAME = EU.USERNAME "
                  "AND R.ID_ENTIDADE = F.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE "
                  "AND M.ID_EQUIPE_VENDA = EU.ID_EQUIPE_VENDA"),
        1);
    EXPECT_GT(rawNumber(*session,
                        "SELECT COUNT(*) FROM ZANTO_RH.FUNCIONARIO F WHERE NOT EXISTS "
                        "(SELECT 1 FROM ZANTO_VEN.EQUIPE_VENDA_USUARIO E WHERE E.USERNAME = F.USERNAME)"),
              0);
    // Company permissions: everything, a list of companies, an inactive user.
    EXPECT_GT(rawNumber(*session,
                        "SELECT COUNT(*) FROM ZANTO.USUARIO WHERE ACESSA_TODAS_EMPRESAS = 1 AND ATIVO = 1"),
              0);
    EXPECT_GT(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO.USUARIO_EMPRESA"), 0);
    EXPECT_GT(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO.USUARIO WHERE ATIVO = 0"), 0);
    // An agent without a person entity.
    EXPECT_GT(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_FIN.REPRESENTANTE WHERE ID_ENTIDADE IS NULL"),
              0);
    // The DemoWorld handed to callers has to list as many users as were inserted; otherwise code
    // that walks world.users would miss some.
    EXPECT_EQ(world.users.size(), std::size_t(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO.USUARIO")));
}

TEST_F(DemoWorldAtScaleOne, ClientBranchesTheReportAndMirrorsTake) {
    // Each query counts the rows of one case and has to find at least one. The two Suframa limits
    // stand around the reference day 46356: valid means later than 46356, expired means earlier
    // than 46355, so a date on either of those two days counts as neither. GLOB is used for the
    // accented names because LIKE has no character sets.
    const struct {
        const char* what;
        const char* sql;
    } present[] = {
        {"Suframa valid", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE SUFRAMA IS NOT NULL AND "
                          "DATA_VALIDADE_SUFRAMA > 46000 + 356"},
        {"Suframa expired", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE SUFRAMA IS NOT NULL AND "
                            "DATA_VALIDADE_SUFRAMA < 46000 + 355"},
        {"foreign", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE TIPO_PESSOA = 'E' AND UF = 'EX'"},
        {"person", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE TIPO_PESSOA = 'F'"},
        {"no client type", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE SEQUENCIAL_TIPO_CLIENTE IS NULL"},
        {"no situation", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE SEQUENCIAL_SITUACAO_CLIENTE IS NULL"},
        {"no region", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE SEQUENCIAL_REGIAO_VENDA IS NULL"},
        {"two active agents",
         "SELECT COUNT(*) FROM (SELECT CODIGO_CLIENTE FROM ZANTO_FIN.CLIENTE_REPRESENTANTE "
         "WHERE DATA_EXCLUSAO IS NULL GROUP BY CODIGO_CLIENTE HAVING COUNT(*) > 1)"},
        {"removed link",
         "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE_REPRESENTANTE WHERE DATA_EXCLUSAO IS NOT NULL"},
        {"branches of one firm",
         "SELECT COUNT(*) FROM (SELECT CGC_BASE FROM ZANTO_FIN.CLIENTE WHERE TIPO_PESSOA = 'J' "
         "GROUP BY CGC_BASE HAVING COUNT(*) > 1)"},
        {"blocked", "SELECT COUNT(*) FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE TIPO = 'B'"},
        {"unblocked", "SELECT COUNT(*) FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE TIPO = 'D'"},
        {"two entries at one moment",
         "SELECT COUNT(*) FROM (SELECT CODIGO_CLIENTE FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
         "GROUP BY CODIGO_CLIENTE, DATA HAVING COUNT(*) > 1)"},
        {"never bought", "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE C WHERE NOT EXISTS (SELECT 1 FROM "
                         "ZANTO_VEN.HISTORICO_VENDA_CLIENTE H WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE)"},
        {"cancelled sale", "SELECT COUNT(*) FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE WHERE CANCELADA = 1"},
        {"accented names",
         "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE WHERE RAZAO_SOCIAL GLOB '*[áâãçéêíóôõúüÁÉÍÓÚÇ]*'"},
        {"company with logo", "SELECT COUNT(*) FROM ZANTO_FIS.EMPRESA WHERE LOGOTIPO IS NOT NULL"},
        {"company without logo", "SELECT COUNT(*) FROM ZANTO_FIS.EMPRESA WHERE LOGOTIPO IS NULL"},
        {"inactive company", "SELECT COUNT(*) FROM ZANTO_FIS.EMPRESA WHERE ATIVA = 0"},
    };
    // The reference day of the data set is 30 November 2026 (day 46356).
    EXPECT_DOUBLE_EQ(world.referenceDate, 46356.0);
    // The label is printed on failure, since the bare count of 0 would not tell which case is
    // missing.
    for (const auto& p : present)
        EXPECT_GT(rawNumber(*session, p.sql), 0) << p.what;

    // A set keeps one entry per mode, and anything but "R" is folded into "team". It can therefore
    // hold at most two entries, and a size of 2 proves that companies of both kinds exist.
    std::set<QString> modes;
    for (const auto& c : world.companies)
        modes.insert(c.filtroDigitacaoPedido == QLatin1String("R") ? QStringLiteral("R")
                                                                   : QStringLiteral("team"));
    EXPECT_EQ(modes.size(), 2u);
    EXPECT_TRUE(world.companies.front().razaoSocial.contains(QStringLiteral("São João")));
}

// The clients-per-agent report lists only clients with an active agent link:
// the blocking states and the never-bought case must be among those.
TEST_F(DemoWorldAtScaleOne, ReportedClientsReachEveryBlockingStateAndNeverBought) {
    // This condition refers to the alias C, so it can only be put into a query that names
    // ZANTO_FIN.CLIENTE that way.
    const char* const linked = "EXISTS (SELECT 1 FROM ZANTO_FIN.CLIENTE_REPRESENTANTE CR WHERE "
                               "CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.DATA_EXCLUSAO IS NULL)";
    // An entry is the latest when its date equals the client's maximum. If a client has two
    // entries at that same moment, both match, and with types B and D the client counts for both
    // states.
    const QString latestIs =
        QStringLiteral("SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE C, ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE H "
                       "WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND H.TIPO = '%1' AND %2 AND H.DATA = "
                       "(SELECT MAX(X.DATA) FROM ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE X WHERE "
                       "X.CODIGO_CLIENTE = C.CODIGO_CLIENTE)");
    for (const char* tipo : {"B", "D"})
        EXPECT_GT(rawNumber(*session,
                            latestIs.arg(QLatin1String(tipo), QLatin1String(linked)).toUtf8().constData()),
                  0)
            << "latest entry " << tipo;
    // Stricter than the never-bought case above: no client sharing the CGC_BASE may have a sale
    // that was not cancelled, while cancelled sales are ignored. The client must also have a sales
    // region and an active agent. A NULL base equals nothing, so a client without one would pass
    // the NOT EXISTS whatever it had bought.
    const QString neverBought =
        QStringLiteral(
            "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE C WHERE C.SEQUENCIAL_REGIAO_VENDA IS NOT NULL "
            "AND %1 AND NOT EXISTS (SELECT 1 FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE H, "
            "ZANTO_FIN.CLIENTE B WHERE H.CODIGO_CLIENTE = B.CODIGO_CLIENTE AND B.CGC_BASE = C.CGC_BASE "
            "AND H.CANCELADA = 0)")
            .arg(QLatin1String(linked));
    EXPECT_GT(rawNumber(*session, neverBought.toUtf8().constData()), 0)
        << "no purchase by the client or its firm";
    // An active company without a logo.
    EXPECT_GT(
        rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_FIS.EMPRESA WHERE ATIVA = 1 AND LOGOTIPO IS NULL"),
        0);
}

TEST_F(DemoWorldAtScaleOne, LogoIsAWindowsBitmap) {
    const QByteArray bmp =
        testsupport::rawBlob(*session, "SELECT LOGOTIPO FROM ZANTO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    // The headers take 14 + 40 = 54 bytes, and the reads below go up to offset 25. The test stops
    // here on a shorter blob rather than index past its end.
    ASSERT_GT(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Reads a little-endian 32-bit number, lowest byte first. The cast to quint8 comes first
    // because char may be signed: a byte 0xF0 would otherwise widen to 0xFFFFFFF0 and spoil the
    // upper bytes.
    const auto le32 = [&bmp](int at) {
        return quint32(quint8(bmp[at])) | quint32(quint8(bmp[at + 1])) << 8 |
               quint32(quint8(bmp[at + 2])) << 16 | quint32(quint8(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(le32(2), quint32(bmp.size()));
    const quint32 width = le32(18);
    const quint32 height = le32(22);
    // A 24-bit row takes three bytes per pixel, rounded up to a multiple of four. For a width of
    // 10 that is 30 bytes, and (30 + 3) & ~3 gives 32. The sum must match the blob exactly, so a
    // palette, missing padding or trailing bytes would show.
    EXPECT_EQ(54 + ((width * 3 + 3) & ~3u) * height, quint32(bmp.size()));
    EXPECT_GT(width, height);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bmp, "BMP"));
    EXPECT_EQ(image.width(), int(width));
    EXPECT_EQ(image.height(), int(height));
    // Half the height serves as x and y, which gives a point at mid height towards the left; for
    // 120 by 40 it is (20, 20). It lies inside the image because the width was found to exceed the
    // height. The corner stands for the background.
    EXPECT_NE(image.pixel(0, 0), image.pixel(int(height) / 2, int(height) / 2)) << "the emblem stands out";
}

TEST_F(DemoWorldAtScaleOne, BranchesOfOneFirmShareTheLastPurchase) {
    // Clients 1 and 2 are the head office and a branch of one firm.
    const auto r = rawRows(
        *session,
        "SELECT CGC_BASE FROM ZANTO_FIN.CLIENTE WHERE CODIGO_CLIENTE IN (1, 2) ORDER BY CODIGO_CLIENTE");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], r[1]);
    // Takes the firm's newest sale that was not cancelled, whichever of its clients made it. MAX
    // over no rows still returns one row holding NULL, so the size check alone is not enough and
    // the text is compared with <null> too.
    const auto latest =
        rawRows(*session, "SELECT MAX(H.DATA_VENDA) FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE H "
                          "JOIN ZANTO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = H.CODIGO_CLIENTE "
                          "WHERE H.CANCELADA = 0 AND C.CGC_BASE = (SELECT CGC_BASE FROM ZANTO_FIN.CLIENTE "
                          "WHERE CODIGO_CLIENTE = 1)");
    ASSERT_EQ(latest.size(), 1u);
    ASSERT_NE(latest[0], QLatin1String("<null>"));
    db::Database d(QStringLiteral("HOSTDB_DEMO_BRANCH"));
    d.attach(session->handle());
    for (int cliente : {1, 2}) {
        db::Query q(d);
        // Calls the package function with each client's own code and base. Both clients must get
        // the date of the whole firm, even though at least one of them may have bought last on
        // another day.
        q.sql().setText(QStringLiteral(
            "SELECT ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.GET_DATA_ULTIMA_COMPRA_CLIENTE("
            "C.CODIGO_CLIENTE, C.CGC_BASE) FROM ZANTO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :c"));
        q.paramByName(QStringLiteral("c")).setAsInteger(cliente);
        q.open();
        // Dates are day numbers and the expected one has passed through text, so a small tolerance
        // is allowed: 1e-6 of a day is about 0.09 seconds.
        EXPECT_NEAR(q.field(0).asDateTime(), latest[0].toDouble(), 1e-6) << "client " << cliente;
    }
}

TEST(DemoData, RowsJoinTheSessionsTransaction) {
    // Declared before the sessions so that it is destroyed after them, and the folder is removed
    // only once its databases are closed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("ZANTO_ROLE_PASSWORD", "demo-test-secret");
    const QString folder = dir.path() + QStringLiteral("/db");
    {
        auto s = db::Session::openFolder(folder, true);
        hostdb::createHostSchema(*s);
        // Commits the tables on their own. Otherwise the rollback below would take them away
        // together with the rows, and the count would fail instead of returning 0.
        s->commit();
        hostdb::installHostObjects(*s);
        hostdb::generateDemoData(*s, 5, 1);
        // The generator must leave the transaction open: a commit inside it would end the
        // transaction and make the rollback useless. The second run, with the same seed, is then
        // committed by the caller.
        EXPECT_TRUE(s->inTransaction());
        s->rollback();
        EXPECT_EQ(rawNumber(*s, "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE"), 0)
            << "a rollback takes the demo rows back";
        hostdb::generateDemoData(*s, 5, 1);
        s->commit();
    }
    // The block above has ended, so the first session is gone and these counts come from what was
    // stored in the folder.
    auto reopened = db::Session::openFolder(folder);
    EXPECT_EQ(rawNumber(*reopened, "SELECT COUNT(*) FROM ZANTO_FIN.CLIENTE"), hostdb::demoClientsPerScale);
    EXPECT_GT(rawNumber(*reopened, "SELECT COUNT(*) FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE"), 0);
}

TEST_F(DemoWorldAtScaleOne, EveryDemoInvoiceIsASaleOfTheLedger) {
    const std::int64_t invoices = rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA");
    ASSERT_GT(invoices, 0);
    // The join demands the same key, client, document number and total on both sides. An invoice
    // without a matching sale lowers the count below invoices, and one matched twice raises it.
    // Sales without an invoice are allowed.
    EXPECT_EQ(
        rawNumber(
            *session,
            "SELECT COUNT(*) FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE H JOIN ZANTO_MAT.NOTA_SAIDA N "
            "ON N.SEQUENCIAL_NOTA_SAIDA = H.SEQUENCIAL_NOTA_SAIDA AND N.CODIGO_CLIENTE = H.CODIGO_CLIENTE "
            "AND N.NOTA_SAIDA = H.NUMERO_DOCUMENTO AND N.VALOR_TOTAL = H.VALOR_TOTAL"),
        invoices);
    EXPECT_EQ(std::int64_t(world.salesRows),
              rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE"));
}

TEST_F(DemoWorldAtScaleOne, OneSaleFailsItsPostingWithInconsistencies) {
    // Zero would mean that the generator recorded no such sale, and the posting below would then
    // test nothing useful.
    ASSERT_GT(world.unpostableSale, 0);
    db::Database d(QStringLiteral("HOSTDB_DEMO_POSTING"));
    d.attach(session->handle());
    db::Query post(d);
    post.sql().setText(QStringLiteral("BEGIN ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA(:venda); END;"));
    post.paramByName(QStringLiteral("venda")).setAsInteger(world.unpostableSale);
    // Stays empty if the call raises nothing, so the check for CTB_ONLINE fails both on a missing
    // error and on a different one.
    QString raw;
    try {
        post.execSQL();
    } catch (const db::DatabaseError& e) {
        raw = e.message();
    }
    EXPECT_TRUE(raw.contains(QLatin1String("CTB_ONLINE"))) << qPrintable(raw);
    // This block takes no parameter, so what it writes comes from what the failed validation left
    // behind. It therefore has to run after that call and through the same connection.
    db::Query grava(d);
    grava.sql().setText(
        QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    grava.execSQL();
    EXPECT_EQ(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                  "WHERE DESCRICAO_ERRO LIKE '%sem região de venda%'"),
              1);
    // Empties the table again because the session is shared with the other tests of the fixture.
    // The DELETE without FROM is the Oracle form.
    db::Query clear(d);
    clear.sql().setText(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                       "DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    clear.execSQL();
    EXPECT_EQ(rawNumber(*session, "SELECT COUNT(*) FROM ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}
