// The demo data set. Every value comes from the seeded stream, in a fixed
// order, so a seed and scale always give the same rows. The first clients
// are fixed cases (branches of one firm, Suframa valid and expired, foreign
// clients, a client without region...) so that every branch the report and
// the invoice mirrors take is reached even at scale 1.
#include "hostdb/DemoData.h"

#include "DemoCatalog.h"
#include "DemoLogo.h"
#include "SessionSql.h"
#include "db/BulkWriter.h"
#include "hostdb/BrazilianDocuments.h"

#include "hostdb/InvoiceDemoData.h"

#include "db/DatabaseError.h"
#include "db/Session.h"
#include "text/Progress.h"

#include <QDate>
#include <algorithm>
#include <map>

namespace hostdb {

namespace {

using db::Value;

// Text that is already a QString comes here, while plain literals and catalogue strings pick the
// char overload below, so both kinds can stand side by side in one insert list.
Value txt(const QString& s) {
    return Value::text(s);
}
// Decodes as UTF-8, because the names in the tables below and in the catalogue carry accents such
// as "Indústria" or "Maringá".
Value txt(const char* s) {
    return Value::text(QString::fromUtf8(s));
}
Value num(std::int64_t v) {
    return Value::integer(v);
}
Value money(double v) {
    return Value::fromDouble(v);
}
// Takes a day number in the same unit as DemoWorld::referenceDate. The whole part is the date and
// the fraction the time of day, so adding 0.5 means noon and adding 1 means the next day.
Value day(double d) {
    return Value::dateTime(d);
}
// Within the generator 0 means "none": no region, no type, no entity, no municipality. Here it
// turns into a default Value, the same one an agent link still open gets as its DATA_EXCLUSAO,
// instead of a key 0 that no row has.
Value codeOrNull(int v) {
    return v ? Value::integer(v) : Value();
}

// Takes one draw from the stream per call. The count must be the real length of the array and
// above zero, since the drawn number is used directly as the index.
QString word(DemoRandom& r, const char* const* items, int count) {
    return QString::fromUtf8(items[r.below(quint64(count))]);
}

// The first clients are fixed cases, each reaching a branch of the report, the
// invoice mirrors or the online posting even at scale 1; every client after
// them is random. A case leaves to the random stream what it does not fix.
struct FixedClient {
    // Serves only to document the entry; clients() never reads it.
    const char* purpose;
    // Must name a catalogue city exactly, because cityNamed() quietly falls back to the first city
    // when nothing matches.
    const char* city = nullptr; // null: a random city and kind, as any client
    // Required whenever city is set. An entry with a city but no kind would be neither "J" nor "F"
    // and would end up in the foreign branch of clients(), where a Brazilian city has no firm to
    // choose from.
    const char* kind = nullptr; // "J" firm, "F" person, "E" foreign
    // Takes effect only with a fixed city, as the random path overwrites it. The entry before must
    // be a firm, whose CNPJ base and name this client then continues.
    bool branchOfPrevious = false;
    // Also skips the draws for both fields, so setting it moves the stream for everything
    // generated afterwards.
    bool noTypeOrSituation = false;
    // Counts only for a firm in AM, RR, AP, AC or RO. Elsewhere clients() gives no registration at
    // all, whatever stands here.
    enum class Suframa { Random, Valid, Expired } suframa = Suframa::Random;
    bool noRegion = false;        // so its sale cannot be posted
    bool firstTwoAgents = false;  // linked to the first two agents
    // Leaves DemoClient::agents empty, so this client's ledger sales carry no agent either.
    bool onlyRemovedLink = false; // its one agent link was removed
    // Replaces the random block history by exactly two rows with the same timestamp.
    bool blockAndReleaseAtOnce = false;
    // None and Some settle the question without a draw, while Random gives the client sales in 80
    // of 100 cases.
    enum class Sales { Random, None, Some } sales = Sales::Random;
    bool boughtThreeDaysAgo = false; // its first sale
    // DemoWorld::unpostableSale receives the key of this client's first sale, computed as the last
    // key plus one before that sale is written. The entry therefore needs Sales::Some: without a
    // sale the key would belong to the next client who buys.
    bool unpostableSale = false;     // its sales are never cancelled
};

using Suframa = FixedClient::Suframa;
using Sales = FixedClient::Sales;

// The position decides the client code: entry 0 becomes client 1, entry 1 client 2. A new entry in
// the middle renumbers the ones after it and can part a branch from its head office, so append new
// cases at the end.
const FixedClient kFixedClients[] = {
    {.purpose = "a firm's head office with two agents, a recent buyer",
     .city = "Londrina",
     .kind = "J",
     .firstTwoAgents = true,
     .sales = Sales::Some,
     .boughtThreeDaysAgo = true},
    {.purpose = "a branch of that firm, no ledger sale of its own",
     .city = "Maringá",
     .kind = "J",
     .branchOfPrevious = true,
     .sales = Sales::None},
    {.purpose = "a person without client type or situation, no ledger sale",
     .city = "Maringá",
     .kind = "F",
     .noTypeOrSituation = true,
     .sales = Sales::None},
    {.purpose = "a firm with a valid Suframa registration",
     .city = "Manaus",
     .kind = "J",
     .suframa = Suframa::Valid},
    {.purpose = "a firm whose Suframa registration expired",
     .city = "Manaus",
     .kind = "J",
     .suframa = Suframa::Expired},
    {.purpose = "a foreign client in Uruguay", .city = "Montevideo", .kind = "E"},
    {.purpose = "a foreign client in Paraguay", .city = "Asunción", .kind = "E"},
    {.purpose = "a client nobody assigned a region: no cost centre for its sale's posting",
     .noRegion = true,
     .sales = Sales::Some,
     .unpostableSale = true},
    {.purpose = "a block and its release at the same moment", .blockAndReleaseAtOnce = true},
    {.purpose = "only a removed agent link", .onlyRemovedLink = true},
};

// The generator's working state: the stream, the world being built and the
// running keys.
class Generator {
public:
    // Keeps a reference to the session, which must outlive the generator, and writes nothing yet:
    // the rows come from run().
    Generator(db::Session& session, quint64 seed, int scale, const QString& clientsUnit)
        : session_(session)
        , random_(seed)
        , clientsUnit_(clientsUnit) {
        world_.seed = seed;
        world_.scale = scale;
        // A fixed day instead of today's date. The generator counts its dates from it, so the rows
        // do not depend on the day the program runs.
        world_.referenceDate = daysOf(QDate(2026, 11, 30));
        // Builds running totals for anyCity(). Weights 3, 2 and 5 give 3, 5 and 10, and
        // totalWeight_ ends at 10.
        for (int i = 0; i < demo::cityCount; ++i) {
            totalWeight_ += demo::cities[i].weight;
            cumulative_.push_back(totalWeight_);
        }
    }

    // The order matters twice. Later steps read what earlier ones left in world_: agents need
    // regions and teams, clients need agents, types, situations and active companies, and users
    // need the first agent. Every step also draws from the one stream, so swapping two of them
    // changes the values of both and of all that follow.
    DemoWorld run() {
        configuration();
        municipalities();
        companies();
        regions();
        clientTypesAndSituations();
        teams();
        agents();
        clients();
        users();
        // Returns a copy. What the caller adds to its world later, such as invoice sales, does not
        // reach the generator's own.
        return world_;
    }

    // Handed out by reference so the invoice generator goes on where run() stopped. A copy would
    // leave this stream behind at its old position.
    DemoRandom& random() { return random_; }

private:
    // ---- helpers ----------------------------------------------------------
    const demo::City& anyCity() {
        // Draws a number from 0 up to the total weight less one and takes the first city whose
        // running total is greater. With totals 3, 5 and 10, the draws 0 to 2 give the first city,
        // 3 and 4 the second, 5 to 9 the third. A city of weight 0 is never drawn but can still be
        // found by name.
        const int target = int(random_.below(quint64(totalWeight_)));
        const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
        return demo::cities[it - cumulative_.begin()];
    }
    // Uses no random draw. The comparison is byte for byte, accents and case included.
    const demo::City& cityNamed(const char* nome) {
        for (int i = 0; i < demo::cityCount; ++i)
            if (qstrcmp(demo::cities[i].nome, nome) == 0) return demo::cities[i];
        // An unknown name gives the first catalogue city and no error, so a misspelt name shows up
        // only in the data.
        return demo::cities[0];
    }
    QString surname() { return word(random_, demo::surnames, demo::surnameCount); }
    QString place() { return word(random_, demo::places, demo::placeCount); }
    // Given name and two surnames, which may turn out the same. Agents rely on the given name
    // being the first word, as they use it as their trade name.
    QString personName() {
        const QString first = random_.chance(50)
                                  ? word(random_, demo::maleFirstNames, demo::maleFirstNameCount)
                                  : word(random_, demo::femaleFirstNames, demo::femaleFirstNameCount);
        return first + QLatin1Char(' ') + surname() + QLatin1Char(' ') + surname();
    }
    // Eight digits without a hyphen: the five of the city and three random ones. A city abroad has
    // no prefix, so the result is empty and nothing is drawn.
    QString cep(const demo::City& c) {
        if (!*c.cep5) return {};
        return QString::fromLatin1(c.cep5) + random_.digits(3);
    }
    QString phone(const demo::City& c, bool mobile = false) {
        // A leading plus sign marks a city abroad. Its number gets three and four digits after the
        // prefix, and the mobile flag has no effect.
        if (c.ddd[0] == '+')
            return QStringLiteral("%1 %2 %3").arg(QLatin1String(c.ddd), random_.digits(3), random_.digits(4));
        // A landline is 3 and three digits, then four: (43) 3123-4567. A mobile is 9 and four
        // digits, then four: (43) 91234-5678.
        return QStringLiteral("(%1) %2%3-%4")
            .arg(QLatin1String(c.ddd), mobile ? QStringLiteral("9") : QStringLiteral("3"),
                 random_.digits(mobile ? 4 : 3), random_.digits(4));
    }
    QString street() { return word(random_, demo::streets, demo::streetCount); }
    QString district() { return word(random_, demo::districts, demo::districtCount); }
    // Draws again as long as every digit equals the first, since a CPF such as 111.111.111-11 has
    // matching check digits and is still rejected as invalid. The count must be at least 2: a
    // single digit always equals itself, and the loop would not end.
    QString nonRepeatedDigits(int count) {
        QString d;
        do
            d = random_.digits(count);
        while (d.count(d.front()) == d.size());
        return d;
    }
    QString stateRegistration() { return random_.digits(int(random_.between(9, 12))); }
    // Adds 8 hours and a random part of 10 more to a whole day, so the time falls between 08:00
    // and 18:00. A fraction of 0.5 gives 13/24 of a day, 13:00. A day number that already holds a
    // time would be pushed too far.
    double businessMoment(double dayNumber) { return dayNumber + (8.0 + 10.0 * random_.fraction()) / 24.0; }

    // A firm's name and trade name.
    std::pair<QString, QString> firmName(const demo::City& c) {
        // Surname and place are both drawn before the switch, whichever the chosen form uses. Only
        // the first form (a second surname) and the sixth (a saint) draw once more.
        const QString s = surname();
        const QString p = place();
        switch (random_.below(14)) {
        case 0:
            return {QStringLiteral("%1 & %2 Comércio de Cereais Ltda.").arg(s, surname()),
                    QStringLiteral("Cereais %1").arg(s)};
        case 1:
            return {QStringLiteral("Supermercado %1 Ltda.").arg(s),
                    QStringLiteral("%1 Supermercados").arg(s)};
        case 2:
            return {QStringLiteral("Agropecuária %1 Ltda.").arg(p), QStringLiteral("Agro %1").arg(p)};
        case 3:
            return {QStringLiteral("Cerealista %1 S.A.").arg(s), QStringLiteral("Cerealista %1").arg(s)};
        case 4:
            return {QStringLiteral("Distribuidora de Alimentos %1 Ltda.").arg(s),
                    QStringLiteral("Distribuidora %1").arg(s)};
        case 5:
            // The legal name takes a saint and the trade name the surname, so here the two share
            // only the word Mercearia.
            return {
                QStringLiteral("Mercearia %1 Ltda. ME").arg(word(random_, demo::saints, demo::saintCount)),
                QStringLiteral("Mercearia %1").arg(s)};
        case 6:
            return {QStringLiteral("Laticínios %1 Ltda.").arg(p), QStringLiteral("Laticínios %1").arg(p)};
        case 7:
            return {QStringLiteral("Panificadora %1 & Filhos Ltda.").arg(s),
                    QStringLiteral("Padaria %1").arg(s)};
        case 8:
            return {QStringLiteral("Comercial %1 e Irmãos Ltda.").arg(s),
                    QStringLiteral("Comercial %1").arg(s)};
        case 9:
            // The only form that uses the city passed in.
            return {QStringLiteral("Atacadão %1 de %2 Ltda.").arg(p, QString::fromUtf8(c.nome)),
                    QStringLiteral("Atacadão %1").arg(p)};
        case 10:
            return {QStringLiteral("Cooperativa Agrícola %1").arg(p), QStringLiteral("Coop %1").arg(p)};
        case 11:
            return {QStringLiteral("Frigorífico %1 Ltda.").arg(s), QStringLiteral("Frigorífico %1").arg(s)};
        case 12:
            return {QStringLiteral("Restaurante Sabor %1 Ltda. EPP").arg(p),
                    QStringLiteral("Sabor %1").arg(p)};
        // Catches the last draw, 13. A new form needs its own case and a higher limit in the
        // switch, otherwise it is never chosen.
        default:
            return {QStringLiteral("Armazém %1 Eireli").arg(s), QStringLiteral("Armazém %1").arg(s)};
        }
    }

    // Writes one person row and returns its key, for the caller to store in its own agent, client
    // or employee row. The keys run on from 1001 across all three callers.
    int newEntity(const QString& nome, const QString& fantasia, const QString& tipoPessoa,
                  const QString& cpfCnpj, const QString& ie, const QString& endereco, const QString& numero,
                  const QString& bairro, const demo::City& c, const QString& cepText, const QString& fone,
                  double cadastro) {
        // Opened at the first call and kept as a member, because agents(), clients() and users()
        // all add to this table and a local writer would end with each of them.
        if (!entity_)
            entity_ = std::make_unique<db::BulkWriter>(
                session_, QStringLiteral("ZANTO_VEN.ENTIDADE"),
                QStringList{"ID_ENTIDADE", "NOME", "NOME_FANTASIA", "TIPO_PESSOA", "CPF_CNPJ",
                            "INSCRICAO_ESTADUAL", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP",
                            "CODIGO_MUNICIPIO", "PAIS", "FONE", "ATIVO", "DATA_CADASTRO"});
        const int id = nextEntity_++;
        // The municipality code is null for a city abroad, which has no row in MUNICIPIO to refer
        // to. Every entity is written as active.
        entity_->insert({num(id), txt(nome), txt(fantasia), txt(tipoPessoa), txt(cpfCnpj), txt(ie),
                         txt(endereco), txt(numero), txt(bairro), txt(c.nome), txt(c.uf), txt(cepText),
                         codeOrNull(c.codigoIbge), txt(c.pais), txt(fone), num(1), day(cadastro)});
        return id;
    }

    // ---- the data set -----------------------------------------------------
    void configuration() {
        // An UPDATE without a WHERE clause: it changes whatever rows the table holds and adds
        // none, so the configuration row must exist beforehand.
        session_.execute(
            QStringLiteral("UPDATE ZANTO.CONFIG_ZANTO SET NOME_INSTALACAO = :nome, "
                           "CALCULO_FATURAMENTO = :calculo, UTILIZA_CTB_ONLINE = 'S'"),
            {{QStringLiteral("nome"), txt("Grupo São João")}, {QStringLiteral("calculo"), txt("METODO_C")}});
    }

    void municipalities() {
        db::BulkWriter w(session_, QStringLiteral("ZANTO.MUNICIPIO"),
                         {"CODIGO_MUNICIPIO", "NOME", "UF", "CEP_INICIAL", "DDD"});
        for (int i = 0; i < demo::cityCount; ++i) {
            const demo::City& c = demo::cities[i];
            // Cities abroad have code 0 and are left out. For the others CEP_INICIAL is the
            // five-digit prefix filled up with 000, the lowest postcode under it.
            if (c.codigoIbge)
                w.insert({num(c.codigoIbge), txt(c.nome), txt(c.uf), txt(QString::fromLatin1(c.cep5) + "000"),
                          txt(c.ddd)});
        }
    }

    void companies() {
        // The colour r, g, b is read only when logo is true; ativa false keeps the company out of
        // the ledger sales.
        struct CompanyProfile {
            const char* razao;
            const char* fantasia;
            const char* city;
            const char* ramo;
            const char* filtro;
            bool logo;
            bool ativa;
            unsigned char r, g, b;
        };
        // The position gives the company code, from 1. Teams refer to companies 2 and 3 and users
        // to 1 and 2 by number, so reordering these entries silently reassigns them.
        static const CompanyProfile companyProfiles[] = {
            {"Indústria São João de Alimentos Ltda.", "São João Alimentos", "Londrina",
             "Indústria de Alimentos", "R", true, true, 0x1F, 0x5A, 0x2E},
            {"Cooperativa Agroindustrial Vale do Iguaçu", "Coopervale Iguaçu", "Cascavel",
             "Cooperativa Agroindustrial", "E", true, true, 0x0B, 0x3C, 0x8C},
            {"Comercial Açaí da Amazônia Ltda.", "Açaí da Amazônia", "Manaus", "Comércio Atacadista", "",
             false, true, 0, 0, 0},
            {"Laticínios Boa Esperança S.A.", "Boa Esperança", "Chapecó", "Laticínios", "R", false, false, 0,
             0, 0},
        };
        db::BulkWriter w(session_, QStringLiteral("ZANTO_FIS.EMPRESA"),
                         {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "INSCRICAO_ESTADUAL",
                          "INSCRICAO_MUNICIPAL", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP",
                          "CODIGO_MUNICIPIO", "FONE", "FAX", "EMAIL", "RAMO_ATIVIDADE", "LOGOTIPO", "ATIVA"});
        int codigo = 0;
        for (const CompanyProfile& s : companyProfiles) {
            ++codigo;
            const demo::City& c = cityNamed(s.city);
            // Eight base digits with establishment number 1, the head office. Branches of client
            // firms use the same base with 2 and higher.
            const QString cnpj = makeCnpj(nonRepeatedDigits(8), 1);
            // Makes no random draw, so switching a logo on or off leaves the rest of the data set
            // as it is.
            const Value logo = s.logo ? Value::blob(demo::makeLogoBitmap(160, 62, s.r, s.g, s.b)) : Value();
            // The elements of a braced list are evaluated from left to right, so the draws inside
            // it follow the column order. Moving a column moves its draw as well.
            w.insert({num(codigo), txt(s.razao), txt(s.fantasia), txt(cnpj), txt(stateRegistration()),
                      txt(random_.digits(7)), txt(street()), txt(QString::number(random_.between(10, 3999))),
                      txt("Distrito Industrial"), txt(c.nome), txt(c.uf), txt(cep(c)), num(c.codigoIbge),
                      txt(phone(c)), txt(phone(c)),
                      txt(QStringLiteral("contato@empresa%1.com.br").arg(codigo)), txt(s.ramo), logo,
                      num(s.ativa ? 1 : 0)});
            // Inactive companies are listed here too, with their flag. Only activeCompanies_
            // leaves them out, and clients() draws the company of each sale from that list.
            world_.companies.push_back({codigo, QString::fromUtf8(s.razao), QString::fromLatin1(c.uf),
                                        QString::fromUtf8(c.nome), QString::fromLatin1(s.filtro), s.logo,
                                        s.ativa});
            if (s.ativa) activeCompanies_.push_back(codigo);
        }
    }

    void regions() {
        db::BulkWriter w(session_, QStringLiteral("ZANTO_FIN.REGIAO_VENDA"),
                         {"SEQUENCIAL_REGIAO_VENDA", "NOME", "ATIVO"});
        for (int i = 0; i < demo::regionCount; ++i) {
            w.insert({num(demo::regions[i].sequencial), txt(demo::regions[i].nome), num(1)});
            // Keeps the catalogue order, on which agents() and users() rely when they pick regions
            // by position.
            world_.regions.push_back(demo::regions[i].sequencial);
        }
    }

    void clientTypesAndSituations() {
        static const char* const types[] = {"Varejo",     "Atacado",        "Distribuidor",
                                            "Indústria",  "Produtor Rural", "Consumidor Final",
                                            "Exportação", "Órgão Público"};
        db::BulkWriter t(session_, QStringLiteral("ZANTO_FIN.TIPO_CLIENTE"),
                         {"SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE", "DESCRICAO"});
        int seq = 0;
        for (const char* d : types) {
            ++seq;
            // Key and code differ on purpose of the data: the third type has key 103 and code 30.
            // Keys run from 101 to 108 and codes from 10 to 80, so a join on the wrong column
            // finds nothing.
            t.insert({num(100 + seq), num(seq * 10), txt(d)});
            world_.clientTypes.push_back(100 + seq);
        }
        struct Situation {
            const char* descricao;
            int bloqueia;
        };
        // "Normal" must stay first, because clients() gives the first situation to most clients.
        static const Situation situations[] = {{"Normal", 0},
                                               {"Inadimplente", 1},
                                               {"Em análise de crédito", 0},
                                               {"Bloqueado judicialmente", 1},
                                               {"Cadastro incompleto", 0}};
        db::BulkWriter s(session_, QStringLiteral("ZANTO_FIN.SITUACAO_CLIENTE"),
                         {"SEQUENCIAL_SITUACAO_CLIENTE", "DESCRICAO", "BLOQUEIA_VENDA"});
        seq = 0;
        for (const Situation& x : situations) {
            ++seq;
            s.insert({num(seq), txt(x.descricao), num(x.bloqueia)});
            world_.situations.push_back(seq);
        }
    }

    void teams() {
        struct Team {
            int id;
            const char* codigo;
            const char* descricao;
            int empresa;
        };
        // The ids are repeated as plain numbers in the user profiles of users(), so a change here
        // has to be made there too.
        static const Team teams[] = {{1, "101", "Equipe Sul", 2},
                                     {2, "102", "Equipe Sudeste e Centro-Oeste", 2},
                                     {3, "103", "Equipe Norte e Nordeste", 3},
                                     {4, "104", "Grandes Contas", 2}};
        db::BulkWriter w(session_, QStringLiteral("ZANTO_VEN.EQUIPE_VENDA"),
                         {"ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "DESCRICAO", "CODIGO_EMPRESA", "ATIVO"});
        for (const Team& t : teams) {
            w.insert({num(t.id), txt(t.codigo), txt(t.descricao), num(t.empresa), num(1)});
            world_.teams.push_back(t.id);
        }
    }

    void agents() {
        const int clientCount = world_.scale * demoClientsPerScale;
        // One agent per 150 clients, but at least 8: 3000 clients give 20 agents, 600 still give
        // 8. The minimum matters, as clients() and users() take the first two agents by position
        // and expect the first to have an entity.
        const int count = std::max(8, clientCount / 150);
        db::BulkWriter w(session_, QStringLiteral("ZANTO_FIN.REPRESENTANTE"),
                         {"CODIGO_REPRESENTANTE", "ID_ENTIDADE", "RAZAO_SOCIAL", "NOME_FANTASIA",
                          "TIPO_PESSOA", "CGC", "REGISTRO_CORE", "PERCENTUAL_COMISSAO", "FONE", "EMAIL",
                          "CIDADE", "UF", "ATIVO"});
        db::BulkWriter regionLinks(session_, QStringLiteral("ZANTO_FIN.REGIAO_REPRESENTANTE"),
                                   {"CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA"});
        db::BulkWriter members(session_, QStringLiteral("ZANTO_VEN.EQUIPE_VENDA_MEMBRO"),
                               {"ID_EQUIPE_VENDA", "CODIGO_REPRESENTANTE"});
        const int nRegions = int(world_.regions.size());
        const int nTeams = int(world_.teams.size());
        for (int i = 0; i < count; ++i) {
            const int codigo = i + 1;
            const demo::City& drawn = anyCity();
            // An agent always lives in Brazil. A city drawn abroad is replaced by Londrina, and
            // the draw is spent either way.
            const demo::City& c = drawn.codigoIbge ? drawn : cityNamed("Londrina");
            const bool firm = random_.chance(60);
            QString razao;
            QString fantasia;
            QString cgc;
            if (firm) {
                const QString s = surname();
                razao = QStringLiteral("%1 Representações Comerciais Ltda.").arg(s);
                fantasia = QStringLiteral("%1 Representações").arg(s);
                cgc = makeCnpj(nonRepeatedDigits(8), 1);
            } else {
                razao = personName();
                fantasia = razao.section(QLatin1Char(' '), 0, 0);
                cgc = makeCpf(nonRepeatedDigits(9));
            }
            // Drawn once and kept, so the agent row and its entity row show the same number. A
            // firm gets a landline, a person a mobile.
            const QString fone = phone(c, !firm);
            // The last agent has no person entity: the report filters never offer him.
            const bool withEntity = i != count - 1;
            // Without an entity the street, postcode and date are not drawn and no entity key is
            // used up. The 0 is stored as null in the agent row.
            const int entidade =
                withEntity ? newEntity(razao, fantasia, firm ? "J" : "F", cgc, QString(), street(),
                                       QString::number(random_.between(1, 2500)), district(), c, cep(c), fone,
                                       world_.referenceDate - double(random_.between(400, 5000)))
                           : 0;
            w.insert({num(codigo), codeOrNull(entidade), txt(razao), txt(fantasia), txt(firm ? "J" : "F"),
                      txt(cgc), txt(QStringLiteral("CORE-%1/%2").arg(QLatin1String(c.uf), random_.digits(5))),
                      money(double(random_.between(2, 8))), txt(fone),
                      txt(QStringLiteral("agente%1@representacoes.com.br").arg(codigo)), txt(c.nome),
                      txt(c.uf), num(1)});
            DemoAgent agent{codigo, entidade, {}, {}};
            // Regions are dealt out in turn, so the first agents cover one each. Every third agent
            // also gets the region five places on: agent 1 has positions 0 and 5. With 1 or 5
            // regions both would be the same and the link would be written twice.
            agent.regions.push_back(world_.regions[i % nRegions]);
            if (i % 3 == 0) agent.regions.push_back(world_.regions[(i + 5) % nRegions]);
            // Teams go round in the same way, and every fifth agent joins the next team too. With
            // four teams, agent 5 (i = 4) belongs to teams 1 and 2.
            agent.teams.push_back(world_.teams[i % nTeams]);
            if (i % 5 == 4) agent.teams.push_back(world_.teams[(i + 1) % nTeams]);
            for (int r : agent.regions)
                regionLinks.insert({num(codigo), num(r)});
            for (int t : agent.teams)
                members.insert({num(t), num(codigo)});
            world_.agents.push_back(agent);
        }
        // Turns the agents' region lists round for agentFor(). The map holds positions in
        // world_.agents, not agent codes, so the vector must not be reordered afterwards.
        for (std::size_t a = 0; a < world_.agents.size(); ++a)
            for (int r : world_.agents[a].regions)
                agentsByRegion_[r].push_back(int(a));
    }

    // Picks one of the region's agents at random, or any agent when the region has none. A client
    // without a region passes 0, which is no key of the map, and so gets any agent. Both ways cost
    // one draw.
    int agentFor(int regiao) {
        const auto it = agentsByRegion_.find(regiao);
        if (it != agentsByRegion_.end() && !it->second.empty())
            return world_.agents[it->second[random_.below(it->second.size())]].codigo;
        return world_.agents[random_.below(world_.agents.size())].codigo;
    }

    // The fixed cases first, then random clients.
    void clients() {
        // If the count were smaller than the table of fixed cases, the cases at the end would drop
        // out.
        const int count = world_.scale * demoClientsPerScale;
        db::BulkWriter w(session_, QStringLiteral("ZANTO_FIN.CLIENTE"),
                         {"CODIGO_CLIENTE",
                          "ID_ENTIDADE",
                          "TIPO_PESSOA",
                          "RAZAO_SOCIAL",
                          "NOME_FANTAZIA",
                          "CGC",
                          "CGC_BASE",
                          "INSCRICAO_ESTADUAL",
                          "ENDERECO",
                          "NUMERO",
                          "BAIRRO",
                          "CIDADE",
                          "UF",
                          "CEP",
                          "CODIGO_MUNICIPIO",
                          "PAIS",
                          "FONE",
                          "FAX",
                          "EMAIL",
                          "LIMITE_CREDITO",
                          "SEQUENCIAL_REGIAO_VENDA",
                          "SEQUENCIAL_TIPO_CLIENTE",
                          "SEQUENCIAL_SITUACAO_CLIENTE",
                          "SUFRAMA",
                          "DATA_VALIDADE_SUFRAMA",
                          "DATA_CADASTRO",
                          "ATIVO"});
        db::BulkWriter links(session_, QStringLiteral("ZANTO_FIN.CLIENTE_REPRESENTANTE"),
                             {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "DATA_INCLUSAO", "DATA_EXCLUSAO"});
        db::BulkWriter blocks(session_, QStringLiteral("ZANTO_FIN.HISTORICO_BLOQUEIO_CLIENTE"),
                              {"SEQUENCIAL_HISTORICO", "CODIGO_CLIENTE", "DATA", "TIPO", "MOTIVO",
                               "SEQUENCIAL_SITUACAO_ANTERIOR", "USUARIO"});
        db::BulkWriter sales(session_, QStringLiteral("ZANTO_VEN.HISTORICO_VENDA_CLIENTE"),
                             {"SEQUENCIAL_VENDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                              "DATA_VENDA", "ESPECIE", "NUMERO_DOCUMENTO", "VALOR_TOTAL", "CANCELADA"});
        // Registrations, links, blocks, sales and Suframa expiry dates are all placed in relation
        // to this day.
        const double ref = world_.referenceDate;
        // Base, name and highest establishment number of the last firm that was not a branch.
        // Later branches continue from these three, so they must be set together.
        QString lastFirmBase;
        QString lastFirmName;
        int lastFirmBranch = 1;
        // The last document number of each company. A company seen for the first time starts from
        // 0, so its first sale gets number 1; NF and VD share the numbering.
        std::map<int, int> documentNumber;
        int saleSeq = 0;
        int blockSeq = 0;

        text::Progress progress(QStringLiteral("init"), clientsUnit_, 1000);
        for (int i = 0; i < count; ++i, progress.step()) {
            const int codigo = i + 1;
            static const FixedClient randomClient{.purpose = "a random client"};
            // Clients past the table use an entry with nothing fixed, so one path through the loop
            // serves both kinds.
            const FixedClient& fixed = i < int(std::size(kFixedClients)) ? kFixedClients[i] : randomClient;
            const demo::City* city = nullptr;
            QString tipo;
            bool branchOfPrevious = fixed.branchOfPrevious;
            if (fixed.city) {
                city = &cityNamed(fixed.city);
                tipo = QLatin1String(fixed.kind);
            } else {
                city = &anyCity();
                // The state code EX marks a city abroad, and its client is always foreign.
                // Elsewhere 72 of 100 clients are firms and the others persons.
                if (QLatin1String(city->uf) == QLatin1String("EX"))
                    tipo = "E";
                else
                    tipo = random_.chance(72) ? "J" : "F";
                // One firm in ten becomes another branch of the last firm, wherever the new city
                // is. The draw happens only for a firm with an earlier firm to join.
                branchOfPrevious = tipo == "J" && !lastFirmBase.isEmpty() && random_.chance(10);
            }
            const demo::City& c = *city;

            QString razao, fantasia, cgc, cgcBase, ie;
            if (tipo == "J") {
                if (branchOfPrevious) {
                    cgcBase = lastFirmBase;
                    // The counter goes up before use: the head office is 1, the first branch 2,
                    // the next 3. The base stays the same, so CGC_BASE groups all of them under
                    // one firm.
                    cgc = makeCnpj(cgcBase, ++lastFirmBranch);
                    razao = lastFirmName;
                    // Takes the first two words of the firm's name: "Supermercado Silva Ltda."
                    // gives "Supermercado Silva - Filial 2".
                    fantasia = QStringLiteral("%1 - Filial %2")
                                   .arg(lastFirmName.section(QLatin1Char(' '), 0, 1))
                                   .arg(lastFirmBranch);
                } else {
                    const auto names = firmName(c);
                    razao = names.first;
                    fantasia = names.second;
                    cgcBase = nonRepeatedDigits(8);
                    cgc = makeCnpj(cgcBase, 1);
                    // From here on this firm is the one that later branches join; the branch path
                    // leaves base and name alone.
                    lastFirmBase = cgcBase;
                    lastFirmName = razao;
                    lastFirmBranch = 1;
                }
                // Each establishment draws its own state registration, branches included.
                ie = stateRegistration();
            } else if (tipo == "F") {
                razao = personName();
                fantasia =
                    random_.chance(40)
                        ? QStringLiteral("%1 %2").arg(random_.chance(50) ? "Sítio" : "Fazenda", place())
                        : QString();
                // For a person CGC_BASE holds the nine CPF digits without check digits, against
                // eight digits for a firm.
                const QString base9 = nonRepeatedDigits(9);
                cgc = makeCpf(base9);
                cgcBase = base9;
                ie = random_.chance(30) ? QStringLiteral("ISENTO") : QString();
            } else {
                struct Foreign {
                    const char* pais;
                    const char* razao;
                    const char* fantasia;
                };
                // The country must be spelt exactly as City::pais in the catalogue. Each country
                // with a city there needs at least one firm here, so a city in a new country calls
                // for an entry in this table too.
                static const Foreign foreign[] = {
                    {"Uruguai", "Agroexportadora del Sur S.A.", "Agroexport del Sur"},
                    {"Uruguai", "Molinos del Plata S.A.", "Molinos del Plata"},
                    {"Paraguai", "Comercial Guaraní S.R.L.", "Comercial Guaraní"},
                    {"Paraguai", "Cooperativa Colonias Unidas Ltda.", "Colonias Unidas"},
                    {"Argentina", "Distribuidora Rioplatense S.A.", "Rioplatense"},
                    {"Argentina", "Frigorífico Pampa Húmeda S.A.", "Pampa Húmeda"},
                    {"Bolívia", "Alimentos del Oriente Ltda.", "Oriente"},
                    {"Bolívia", "Importadora Andina S.R.L.", "Andina"},
                };
                // Foreign clients choose among the firms of their own city's country. Tax number,
                // its base and the state registration stay empty for them.
                std::vector<const Foreign*> ofCountry;
                for (const Foreign& f : foreign)
                    if (qstrcmp(f.pais, c.pais) == 0) ofCountry.push_back(&f);
                const Foreign& chosen = *ofCountry[random_.below(ofCountry.size())];
                razao = QString::fromUtf8(chosen.razao);
                fantasia = QString::fromUtf8(chosen.fantasia);
            }

            const int regiao = fixed.noRegion ? 0 : c.regiao;
            // Eight clients in 100 have no type. The fixed case is tested first and then spends no
            // draw.
            const int tipoCliente = (fixed.noTypeOrSituation || random_.chance(8))
                                        ? 0
                                        : world_.clientTypes[random_.below(world_.clientTypes.size())];
            int situacao = 0;
            // Twelve clients in 100 have no situation. Of the others, 75 in 100 are Normal at once
            // and the rest are spread over all five situations, Normal included, which brings
            // Normal to 80 in 100.
            if (!fixed.noTypeOrSituation && !random_.chance(12))
                situacao = random_.chance(75) ? world_.situations[0]
                                              : world_.situations[random_.below(world_.situations.size())];
            QString suframa;
            Value validadeSuframa;
            bool suframaValid = false;
            const QString uf = QString::fromLatin1(c.uf);
            // Only firms in these five northern states get a Suframa number. For everyone else the
            // number and date stay empty and suframaValid stays false.
            if (tipo == "J" && (uf == "AM" || uf == "RR" || uf == "AP" || uf == "AC" || uf == "RO")) {
                suframa = random_.digits(9);
                // A fixed case decides without a draw; other firms are valid in 60 of 100 cases.
                // The expiry date then lies after the reference date for a valid registration and
                // before it for an expired one.
                suframaValid = fixed.suframa == Suframa::Valid ||
                               (fixed.suframa != Suframa::Expired && random_.chance(60));
                validadeSuframa = day(suframaValid ? ref + double(random_.between(30, 700))
                                                   : ref - double(random_.between(1, 400)));
            }
            // Address, postcode, phone and registration date are drawn into variables first
            // because the entity row and the client row must show the same values.
            const QString endereco = street();
            const QString numero =
                random_.chance(5) ? QStringLiteral("S/N") : QString::number(random_.between(1, 4999));
            const QString bairro = tipo == "E" ? QString() : district();
            const QString cepText = cep(c);
            const QString fone = phone(c, tipo == "F");
            const double cadastro = ref - double(random_.between(30, 3650));
            const int entidade = newEntity(razao, fantasia, tipo, cgc, ie, endereco, numero, bairro, c,
                                           cepText, fone, cadastro);

            // Fax and e-mail are often empty: 20 clients in 100 have the one and 60 the other. The
            // credit limit is a multiple of 100, so a draw of 25 gives 2,500.
            w.insert(
                {num(codigo),
                 num(entidade),
                 txt(tipo),
                 txt(razao),
                 txt(fantasia),
                 txt(cgc),
                 txt(cgcBase),
                 txt(ie),
                 txt(endereco),
                 txt(numero),
                 txt(bairro),
                 txt(c.nome),
                 txt(c.uf),
                 txt(cepText),
                 codeOrNull(c.codigoIbge),
                 txt(c.pais),
                 txt(fone),
                 txt(random_.chance(20) ? phone(c) : QString()),
                 txt(random_.chance(60) ? QStringLiteral("compras%1@cliente.com.br").arg(codigo) : QString()),
                 money(double(random_.between(10, 2500)) * 100.0),
                 codeOrNull(regiao),
                 codeOrNull(tipoCliente),
                 codeOrNull(situacao),
                 txt(suframa),
                 validadeSuframa,
                 day(cadastro),
                 num(1)});

            // The empty list in the middle is for the agents, filled in below with current links
            // only. The two flags after it tell whether there is a Suframa number and whether it
            // is still valid.
            DemoClient client{
                codigo, entidade,           tipo,        uf, QString::fromUtf8(c.nome), c.codigoIbge, regiao,
                {},     !suframa.isEmpty(), suframaValid};

            // Agents: one, sometimes two; a removed link now and then.
            const double inclusao = cadastro + double(random_.between(0, 30));
            // The single link gets an end date and is not added to client.agents, so the client
            // counts as having no agent.
            if (fixed.onlyRemovedLink) {
                links.insert({num(codigo), num(agentFor(regiao)), day(inclusao),
                              day(ref - double(random_.between(1, 200)))});
            } else {
                const int first = fixed.firstTwoAgents ? world_.agents[0].codigo : agentFor(regiao);
                links.insert({num(codigo), num(first), day(inclusao), Value()});
                // The first agent in this list is the one named on the client's sales, both here
                // and in recordInvoicesInSalesLedger().
                client.agents.push_back(first);
                if (fixed.firstTwoAgents || random_.chance(12)) {
                    int second = fixed.firstTwoAgents ? world_.agents[1].codigo : agentFor(regiao);
                    // Agent codes are position plus one, so the code used as an index points to
                    // the next agent, and the remainder wraps the last round to the first. With 8
                    // agents, 3 gives agent 4 and 8 gives agent 1.
                    if (second == first)
                        second = world_.agents[(std::size_t(first)) % world_.agents.size()].codigo;
                    if (second != first) {
                        links.insert({num(codigo), num(second), day(inclusao + 10), Value()});
                        client.agents.push_back(second);
                    }
                }
                // A link that ended the day before the present one began. It is written only for
                // an agent the client does not have now, and stays out of client.agents.
                if (random_.chance(5)) {
                    const int old = world_.agents[random_.below(world_.agents.size())].codigo;
                    if (std::find(client.agents.begin(), client.agents.end(), old) == client.agents.end())
                        links.insert({num(codigo), num(old), day(inclusao - 400), day(inclusao - 1)});
                }
            }

            // Block history: alternating blocks and releases.
            if (fixed.blockAndReleaseAtOnce) {
                // Noon, twenty days before the reference date. Both rows carry this same moment,
                // so only the sequence number shows that the block came before the release.
                const double when = ref - 20 + 0.5;
                blocks.insert({num(++blockSeq), num(codigo), day(when), txt("B"), txt("Cheque devolvido"),
                               codeOrNull(situacao), txt("ZANTO")});
                blocks.insert({num(++blockSeq), num(codigo), day(when), txt("D"), txt("Cheque compensado"),
                               codeOrNull(situacao), txt("ZANTO")});
            } else if (random_.chance(15)) {
                // Even steps block and odd ones release, so one or three entries leave a block as
                // the last event and two leave a release.
                const int entries = int(random_.between(1, 3));
                // Starts at least 200 days back. Up to three entries at most 90 days apart put the
                // last one no later than about 20 days before the reference date.
                double when = ref - double(random_.between(200, 700));
                for (int e = 0; e < entries; ++e) {
                    const bool block = e % 2 == 0;
                    blocks.insert({num(++blockSeq), num(codigo), day(businessMoment(when)),
                                   txt(block ? "B" : "D"),
                                   block ? txt(word(random_, demo::blockReasons, demo::blockReasonCount))
                                         : txt("Regularizado"),
                                   codeOrNull(situacao), txt(random_.chance(50) ? "ZANTO" : "GERENTE")});
                    when += double(random_.between(5, 90));
                }
            }

            // Sales: about one client in five never buys at all (the demo
            // invoices may still add a sale).
            if (fixed.unpostableSale) world_.unpostableSale = saleSeq + 1;
            // The fixed cases are tested before the draw and spend none. A client who buys gets
            // one to six sales.
            if (fixed.sales != Sales::None && (fixed.sales == Sales::Some || random_.chance(80))) {
                const int n = int(random_.between(1, 6));
                for (int s = 0; s < n; ++s) {
                    // Only active companies sell, so the inactive one has no sales in these rows.
                    const int empresa = activeCompanies_[random_.below(activeCompanies_.size())];
                    // Only the first sale of the recent buyer is fixed at three days. Its other
                    // sales fall anywhere in the last 720 days and may be more recent still.
                    const double when =
                        fixed.boughtThreeDaysAgo && s == 0 ? ref - 3 : ref - double(random_.between(0, 720));
                    // The agent is the client's first current one, or null if it has none. Three
                    // sales in 100 are cancelled, except for the unpostable case, where the test
                    // comes first and nothing is drawn.
                    sales.insert({num(++saleSeq), num(empresa), num(codigo),
                                  client.agents.empty() ? Value() : num(client.agents.front()),
                                  day(businessMoment(when)), txt(random_.chance(85) ? "NF" : "VD"),
                                  num(++documentNumber[empresa]), money(random_.money(150, 85000)),
                                  num(!fixed.unpostableSale && random_.chance(3) ? 1 : 0)});
                }
            }
            // Moved at the very end, once the agent list is complete; client must not be used
            // after this.
            world_.clients.push_back(std::move(client));
        }
        // Sale keys run from 1 without gaps, so the number of rows is also the last key used. The
        // invoice sales continue from it.
        world_.salesRows = sales.rows();
        world_.blockHistoryRows = blocks.rows();
    }

    // One user per visibility case of the clients-per-agent report.
    void users() {
        db::BulkWriter usuario(session_, QStringLiteral("ZANTO.USUARIO"),
                               {"USERNAME", "NOME", "ATIVO", "ACESSA_TODAS_EMPRESAS", "CODIGO_EMPRESA_PADRAO",
                                "IDIOMA", "EMAIL"});
        db::BulkWriter usuarioEmpresa(session_, QStringLiteral("ZANTO.USUARIO_EMPRESA"),
                                      {"USERNAME", "CODIGO_EMPRESA"});
        db::BulkWriter funcionario(session_, QStringLiteral("ZANTO_RH.FUNCIONARIO"),
                                   {"MATRICULA", "CODIGO_FUNCIONARIO", "USERNAME", "NOME", "ID_ENTIDADE",
                                    "VISUALIZAR_REGIOES", "CARGO", "DATA_ADMISSAO", "CODIGO_EMPRESA"});
        db::BulkWriter regiaoUsuario(session_, QStringLiteral("ZANTO_FIN.REGIAO_USUARIO"),
                                     {"USUARIO", "SEQUENCIAL_REGIAO_VENDA"});
        db::BulkWriter equipeUsuario(session_, QStringLiteral("ZANTO_VEN.EQUIPE_VENDA_USUARIO"),
                                     {"ID_EQUIPE_VENDA", "USERNAME", "VISUALIZA_PEDIDO_EQUIPE"});
        // Has an entity, because only the last of at least eight agents lacks one. The reference
        // stays valid as this method adds no agents.
        const DemoAgent& salesman = world_.agents[0];
        struct UserProfile {
            const char* username;
            const char* nome;
            const char* cargo;
            int ativo;
            int todasEmpresas;
            std::vector<int> empresas;
            int idioma;
            bool funcionario;
            int visualizarRegioes;
            // Above 0 it is an existing entity, which is how VENDEDOR becomes the same person as
            // the first agent. It is not read when funcionario is false.
            int idEntidade; // -1: a new entity for the employee
            std::vector<int> regioes;
            std::vector<std::pair<int, int>> equipes; // team id, VISUALIZA_PEDIDO_EQUIPE
            const char* visibility;
        };
        // Built at run time rather than as a static table, since it takes regions, a team and an
        // entity from world_. At least three regions must exist.
        const std::vector<UserProfile> userProfiles = {
            {"ZANTO",
             "Administrador do Sistema",
             "Administrador",
             1,
             1,
             {},
             1,
             true,
             1,
             -1,
             {},
             {{1, 1}, {2, 1}, {3, 1}, {4, 1}},
             "every region and every team's agents, every company"},
            {"GERENTE",
             "Rogério Magalhães Falcão",
             "Gerente Comercial",
             1,
             0,
             {1, 2},
             1,
             true,
             0,
             -1,
             {world_.regions[0], world_.regions[1], world_.regions[2]},
             {{1, 1}},
             "granted regions only (REGIAO_USUARIO); the whole of one team; companies 1 and 2"},
            {"VENDEDOR",
             "Vendedor Agente 1",
             "Vendedor",
             1,
             0,
             {1},
             1,
             true,
             0,
             salesman.idEntidade,
             {world_.regions[0]},
             {{salesman.teams.front(), 0}},
             "one granted region; in team mode only himself (VISUALIZA_PEDIDO_EQUIPE 0); company 1"},
            {"SUPERVISOR",
             "Conceição Araújo Brandão",
             "Supervisora de Vendas",
             1,
             1,
             {},
             2,
             true,
             1,
             -1,
             {},
             {{2, 1}},
             "every region; one team; Spanish user interface"},
            {"SEMEQUIPE",
             "Túlio Nakamura Leão",
             "Analista Comercial",
             1,
             1,
             {},
             3,
             true,
             1,
             -1,
             {},
             {},
             "every region, but no team: sees nothing in team mode; English"},
            {"ESTAGIARIO",
             "Lívia Schmidt Paixão",
             "Estagiária",
             1,
             0,
             {1},
             1,
             true,
             2,
             -1,
             {},
             {},
             "VISUALIZAR_REGIOES 2 (neither 0 nor 1): the region report returns nothing"},
            {"CONSULTA",
             "Usuário de Consulta",
             "Consulta",
             1,
             0,
             {1},
             1,
             false,
             0,
             0,
             {},
             {},
             "no employee row: reads as restricted with no regions"},
            {"INATIVO",
             "Usuário Desligado",
             "Ex-funcionário",
             0,
             1,
             {},
             1,
             true,
             1,
             -1,
             {},
             {},
             "inactive ERP user: no company permission"},
        };
        // Counts employees, not users: CONSULTA has no employee row, so INATIVO, the eighth user,
        // gets number 7.
        int matricula = 0;
        for (const UserProfile& s : userProfiles) {
            // The default company is the first one granted. A user without a list, here always one
            // with access to all companies, gets company 1.
            usuario.insert({txt(s.username), txt(s.nome), num(s.ativo), num(s.todasEmpresas),
                            num(s.empresas.empty() ? 1 : s.empresas.front()), num(s.idioma),
                            txt(QStringLiteral("%1@gruposaojoao.com.br")
                                    .arg(QString::fromLatin1(s.username).toLower()))});
            // Users with access to all companies have an empty list and so no rows here; the flag
            // in USUARIO stands for them.
            for (int e : s.empresas)
                usuarioEmpresa.insert({txt(s.username), num(e)});
            if (s.funcionario) {
                const demo::City& c = cityNamed("Londrina");
                int entidade = s.idEntidade;
                // Only -1 creates a person row, with a valid CPF and a mobile number. The new key
                // then goes into the employee row below.
                if (entidade < 0)
                    entidade = newEntity(s.nome, QString(), "F", makeCpf(nonRepeatedDigits(9)), QString(),
                                         street(), QString::number(random_.between(1, 999)), district(), c,
                                         cep(c), phone(c, true), world_.referenceDate - 900);
                ++matricula;
                funcionario.insert({num(matricula), num(matricula), txt(s.username), txt(s.nome),
                                    codeOrNull(entidade), num(s.visualizarRegioes), txt(s.cargo),
                                    day(world_.referenceDate - double(random_.between(100, 4000))), num(1)});
            }
            for (int r : s.regioes)
                regiaoUsuario.insert({txt(s.username), num(r)});
            // The flag tells whether the user sees the whole team's agents (1) or, as VENDEDOR
            // does, only his own (0).
            for (const auto& [team, all] : s.equipes)
                equipeUsuario.insert({num(team), txt(s.username), num(all)});
            world_.users.push_back({QString::fromLatin1(s.username), QString::fromUtf8(s.visibility)});
        }
    }

    db::Session& session_;
    // The one stream behind all the values. One draw more or less anywhere shifts everything after
    // it, the invoices included.
    DemoRandom random_;
    QString clientsUnit_;
    DemoWorld world_;
    // Parallel to demo::cities: the entry at a position is the sum of the weights up to and
    // including that city. It never decreases, which the binary search in anyCity() needs.
    std::vector<int> cumulative_;
    int totalWeight_ = 0;
    std::vector<int> activeCompanies_;
    std::map<int, std::vector<int>> agentsByRegion_;
    std::unique_ptr<db::BulkWriter> entity_;
    int nextEntity_ = 1001;
};

// Every issued invoice is a sale of its client: the demo invoices join the
// sales ledger, so last sale and last purchase reflect them.
void recordInvoicesInSalesLedger(db::Session& session, DemoWorld& world) {
    // Clients without a current agent are left out of the map, and their invoice sales are written
    // with no agent, as in clients().
    std::map<int, int> firstAgent;
    for (const DemoClient& c : world.clients)
        if (!c.agents.empty()) firstAgent.emplace(c.codigo, c.agents.front());
    // The sort order fixes which invoice gets which sale key; without it the keys could differ
    // between runs with the same seed. The column order matters too, because the loop reads the
    // fields by position.
    SessionQuery invoices(session,
                          QStringLiteral("SELECT SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                                         "DATA_EMISSAO, NOTA_SAIDA, VALOR_TOTAL\n"
                                         "FROM ZANTO_MAT.NOTA_SAIDA ORDER BY SEQUENCIAL_NOTA_SAIDA"));
    invoices.open();
    db::BulkWriter sales(session, QStringLiteral("ZANTO_VEN.HISTORICO_VENDA_CLIENTE"),
                         {"SEQUENCIAL_VENDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                          "DATA_VENDA", "ESPECIE", "NUMERO_DOCUMENTO", "SEQUENCIAL_NOTA_SAIDA", "VALOR_TOTAL",
                          "CANCELADA"});
    // Goes on from the last key clients() used: after 500 sales the first invoice becomes sale
    // 501.
    int seq = world.salesRows;
    for (db::Query& q = invoices.query(); !q.eof(); q.next()) {
        const int cliente = int(q.field(2).asInteger());
        const auto agent = firstAgent.find(cliente);
        // Company, document number and invoice key are passed on as read. The link to the invoice
        // is set only for these rows, as clients() does not name that column. They are always NF
        // and not cancelled.
        sales.insert({num(++seq), q.field(1).value(), num(cliente),
                      agent == firstAgent.end() ? Value() : num(agent->second), day(q.field(3).asDateTime()),
                      txt("NF"), q.field(4).value(), q.field(0).value(), money(q.field(5).asFloat()),
                      num(0)});
    }
    // Keeps the count equal to the last key, so the caller's world covers both kinds of sale.
    world.salesRows = seq;
}

} // namespace

DemoWorld generateDemoData(db::Session& session, quint64 seed, int scale, const DemoProgressUnits& units) {
    // Checked before anything is written, so a scale out of range throws and leaves the database
    // as it was.
    if (scale < 1 || scale > demoMaxScale)
        throw db::DatabaseError(20901, QStringLiteral("demo scale must be 1 to %1").arg(demoMaxScale));
    // Must live until the invoices are done, because they draw from the stream it owns.
    Generator generator(session, seed, scale, units.clients);
    DemoWorld world = generator.run();
    generateInvoiceDemoData(session, generator.random(), world, scale, units.invoices);
    // Comes last because it reads the invoices that the step before has written.
    recordInvoicesInSalesLedger(session, world);
    return world;
}

} // namespace hostdb
