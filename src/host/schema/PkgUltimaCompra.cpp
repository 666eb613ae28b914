// ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO (last purchase, accumulated over the
// branches of one firm: clients sharing CGC_BASE count as one buyer) and
// ZANTO_VEN.ULTIMA_VENDA (the client's own last sale, as text). Both read the
// sales ledger; cancelled documents do not count.
//
// CACHE_DATA_ULTIMA_COMPRA loads every client's and every firm's last
// purchase into session memory, so the report that calls
// GET_DATA_ULTIMA_COMPRA_CLIENTE once per row does not query per row. The
// cache holds until the next CACHE call; without one, GET asks the ledger.
#include "HostRoutines.h"
#include "LastPurchaseCache.h"
#include "SessionSql.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace hostdb {

namespace {

struct Cache {
    bool loaded = false;
    LastPurchaseCache dates;
};

db::Value cacheDataUltimaCompra(db::Session& session, Cache& cache, const std::vector<db::Value>& args) {
    requireArguments("CACHE_DATA_ULTIMA_COMPRA", args, 0);
    // The old contents go before the new load, not after it, and both reads
    // are forward only: a reload holds one copy of the cache at a time.
    // Until the load ends the cache counts as not loaded, so GET asks the ledger.
    cache.loaded = false;
    LastPurchaseCache& c = cache.dates;
    c.clear();
    // Two sequential reads merged here rather than one join: joining each
    // grouped client to CLIENTE by key descends an index and the table per
    // client, several times the cost of reading both tables through.
    // The ledger's index gives each client's latest date in client order
    // (NULLS FIRST is that order, so nothing is sorted).
    {
        SessionQuery q(session, QStringLiteral("SELECT CODIGO_CLIENTE, MAX(DATA_VENDA) ULTIMA\n"
                                               "FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE\n"
                                               "WHERE CANCELADA = 0\n"
                                               "GROUP BY CODIGO_CLIENTE\n"
                                               "ORDER BY CODIGO_CLIENTE NULLS FIRST"));
        q->setUniDirectional(true);
        q.open();
        db::Field& cliente = q->field(0);
        db::Field& ultima = q->field(1);
        for (; !q->eof(); q->next())
            c.addClient(cliente.asInteger(), ultima.asDateTime());
    }
    c.endClients();
    // Then every client's firm; the firm's text is read only for clients
    // that bought.
    SessionQuery q(session, QStringLiteral("SELECT CODIGO_CLIENTE, CGC_BASE FROM ZANTO_FIN.CLIENTE"));
    q->setUniDirectional(true);
    q.open();
    db::Field& cliente = q->field(0);
    db::Field& base = q->field(1);
    for (; !q->eof(); q->next())
        if (c.clientBought(cliente.asInteger())) c.addToFirm(base.asString());
    c.endFirms();
    cache.loaded = true;
    return {};
}

db::Value getDataUltimaCompraCliente(db::Session& session, const Cache& cache,
                                     const std::vector<db::Value>& args) {
    requireArguments("GET_DATA_ULTIMA_COMPRA_CLIENTE", args, 2);
    if (args[0].isNull()) return {};
    const std::int64_t cliente = args[0].asInteger();
    const QString base = args[1].asString();
    if (cache.loaded) {
        const std::optional<double> own = cache.dates.client(cliente);
        const std::optional<double> firm = cache.dates.firm(base);
        if (own && firm) return db::Value::dateTime(std::max(*own, *firm));
        if (own || firm) return db::Value::dateTime(own ? *own : *firm);
        return {};
    }
    SessionQuery q(session,
                   QStringLiteral("SELECT MAX(H.DATA_VENDA) ULTIMA\n"
                                  "FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE H, ZANTO_FIN.CLIENTE C\n"
                                  "WHERE C.CODIGO_CLIENTE (+) = H.CODIGO_CLIENTE AND H.CANCELADA = 0\n"
                                  "AND (H.CODIGO_CLIENTE = :cliente OR C.CGC_BASE = :base)"));
    q.bind(QStringLiteral("cliente"), db::Value::integer(cliente))
        .bind(QStringLiteral("base"), db::Value::text(base))
        .open();
    const db::Value v = q->field(0).value();
    return v.isNull() ? db::Value() : db::Value::dateTime(v.asDateTime());
}

const QString kUltimaVenda = QStringLiteral("SELECT DATA_VENDA, ESPECIE, NUMERO_DOCUMENTO\n"
                                            "FROM ZANTO_VEN.HISTORICO_VENDA_CLIENTE\n"
                                            "WHERE CODIGO_CLIENTE = :cliente AND CANCELADA = 0\n"
                                            "ORDER BY DATA_VENDA DESC, SEQUENCIAL_VENDA DESC");

// The session's last-sale statement, made on the first call and run again
// for every later one: a report calls the function once per row.
struct LastSaleStatement {
    std::unique_ptr<SessionQuery> query;
};

// "dd/mm/yyyy - NF 123": the date, kind and number of the client's latest
// sale; null when the client never bought.
db::Value ultimaVenda(db::Session& session, LastSaleStatement& kept, const std::vector<db::Value>& args) {
    requireArguments("ULTIMA_VENDA", args, 1);
    if (args[0].isNull()) return {};
    // A call made while the kept statement is being read gets one of its own.
    std::unique_ptr<SessionQuery> own;
    if (!kept.query) kept.query = std::make_unique<SessionQuery>(session, kUltimaVenda);
    SessionQuery* q = kept.query.get();
    if (q->query().isOpen()) {
        own = std::make_unique<SessionQuery>(session, kUltimaVenda);
        q = own.get();
    }
    db::Query& r = q->query();
    struct CloseAfter {
        db::Query& query;
        ~CloseAfter() { query.close(); }
    } closeAfter{r};
    q->bind(QStringLiteral("cliente"), db::Value::integer(args[0].asInteger())).open();
    if (r.eof()) return {};
    return db::Value::text(
        QStringLiteral("%1 - %2 %3")
            .arg(brazilianDate(r.field(0).asDateTime()), r.field(1).asString(), r.field(2).asString()));
}

} // namespace

void installPkgUltimaCompra(db::Session& session) {
    const auto cache = std::make_shared<Cache>();
    const QString pkg = QStringLiteral("ZANTO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.");
    session.registerRoutine(pkg + QStringLiteral("CACHE_DATA_ULTIMA_COMPRA"), db::RoutineKind::Procedure,
                            [cache](db::Session& s, const std::vector<db::Value>& a) {
                                return cacheDataUltimaCompra(s, *cache, a);
                            });
    session.registerRoutine(pkg + QStringLiteral("GET_DATA_ULTIMA_COMPRA_CLIENTE"), db::RoutineKind::Function,
                            [cache](db::Session& s, const std::vector<db::Value>& a) {
                                return getDataUltimaCompraCliente(s, *cache, a);
                            });
    const auto lastSale = std::make_shared<LastSaleStatement>();
    session.registerRoutine(
        QStringLiteral("ZANTO_VEN.ULTIMA_VENDA"), db::RoutineKind::Function,
        [lastSale](db::Session& s, const std::vector<db::Value>& a) { return ultimaVenda(s, *lastSale, a); });
}

} // namespace hostdb
