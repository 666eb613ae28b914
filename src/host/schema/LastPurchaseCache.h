// The session's snapshot of every client's and every firm's last purchase,
// as CACHE_DATA_ULTIMA_COMPRA loads it and GET_DATA_ULTIMA_COMPRA_CLIENTE
// reads it. Built in two sequential passes: the ledger's maxima in client
// order, then every client's firm.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hostdb {

class LastPurchaseCache {
public:
    // Forgets everything, memory included, before a new load.
    void clear();

    // First pass: one client's latest date. Codes normally come in ascending
    // order; any other order costs a sort at the end of the pass.
    void addClient(std::int64_t cliente, double date);
    void endClients();

    // Second pass: a client of the firm base; counts only when the client
    // bought. Returns false when it did not, so the caller need not read the
    // firm at all: clientBought comes first.
    bool clientBought(std::int64_t cliente);
    void addToFirm(const QString& base); // of the client clientBought last found

    std::optional<double> client(std::int64_t cliente) const;
    std::optional<double> firm(const QString& base) const;

private:
    using Entry = std::pair<std::int64_t, double>;
    std::vector<Entry>::const_iterator find(std::int64_t cliente,
                                            std::vector<Entry>::const_iterator hint) const;

    // Ascending by code: a third of a hash's memory, no hashing per client.
    std::vector<Entry> clients_;
    // Where the next client of an ascending scan is, and the last one found.
    std::vector<Entry>::const_iterator next_;
    double found_ = 0;
    // A firm root of up to nine digits (every CNPJ and CPF root) is keyed by
    // a number: no text kept per firm and cheap hashing; any other root by
    // its text.
    QHash<std::uint64_t, double> digitFirms_;
    QHash<QString, double> otherFirms_;
};

} // namespace hostdb
