// The demo database: a deterministic, realistic Brazilian data set (companies,
// regions, teams, agents, clients, users with every visibility setting, block
// history, sales) and, when the invoice side is built, its invoices. The same
// seed and scale always give the same rows.
#pragma once

#include "hostdb/DemoRandom.h"

#include <QString>
#include <vector>

namespace db {
class Session;
}

namespace hostdb {

struct DemoCompany {
    int codigo = 0;
    QString razaoSocial;
    QString uf;
    QString cidade;
    // The grouping mode the company's sales parameters should carry: "R"
    // (regions) or anything else (teams). Written by the invoice side, which
    // owns ZANTO_VEN.PARAMETROS.
    QString filtroDigitacaoPedido;
    bool hasLogo = false;
    bool ativa = true; // an inactive company takes no new documents
};

struct DemoClient {
    int codigo = 0;
    int idEntidade = 0;
    QString tipoPessoa; // "J", "F" or "E" (foreign, UF "EX")
    QString uf;
    QString cidade;
    int codigoMunicipio = 0;
    int regiao = 0;
    std::vector<int> agents; // active links
    bool suframa = false;
    bool suframaValid = false;
};

struct DemoAgent {
    int codigo = 0;
    int idEntidade = 0; // 0: no person entity
    std::vector<int> regions;
    std::vector<int> teams; // ID_EQUIPE_VENDA
};

struct DemoUser {
    QString username;
    // The case of the visibility rules the user stands for, in words.
    QString visibility;
};

struct DemoWorld {
    quint64 seed = 0;
    int scale = 1;
    // The "today" of the data set: sales, blocks and validity dates lie
    // around it (a fixed day, so the data does not depend on the clock).
    double referenceDate = 0;
    std::vector<DemoCompany> companies;
    std::vector<int> regions;     // SEQUENCIAL_REGIAO_VENDA
    std::vector<int> teams;       // ID_EQUIPE_VENDA
    std::vector<int> clientTypes; // SEQUENCIAL_TIPO_CLIENTE
    std::vector<int> situations;  // SEQUENCIAL_SITUACAO_CLIENTE
    std::vector<DemoAgent> agents;
    std::vector<DemoClient> clients;
    std::vector<DemoUser> users;
    int salesRows = 0;
    int blockHistoryRows = 0;
    // A sale of the ledger whose online posting fails with inconsistencies
    // (its client has no sales region): for ZANTO_FIS.PKG_CTB_ONLINE.VALIDA_VENDA.
    int unpostableSale = 0;
};

// Clients per unit of scale: scale 1000 gives 100,000 clients.
constexpr int demoClientsPerScale = 100;
// The largest scale: about 100,000 clients and a database of some hundred
// megabytes, well inside the row counts and disk of a workstation.
constexpr int demoMaxScale = 1000;

// The units of the counts a terminal shows while the data is made, in the
// caller's language.
struct DemoProgressUnits {
    QString clients = QStringLiteral("clients");
    QString invoices = QStringLiteral("invoices");
};

// Fills an empty host schema (scale 1 to demoMaxScale); the caller commits.
DemoWorld generateDemoData(db::Session& session, quint64 seed, int scale,
                           const DemoProgressUnits& units = {});

} // namespace hostdb
