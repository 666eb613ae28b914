// The session's snapshot of every client's and every firm's last purchase,
// as CACHE_DATA_ULTIMA_COMPRA loads it and GET_DATA_ULTIMA_COMPRA_CLIENTE
// reads it. Filled in two sequential passes: the ledger's maxima in client
// order, then every client's firm.
#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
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
    // order; any other order costs a sort in endClients.
    void addClient(std::int64_t cliente, double date);
    void endClients();

    // Second pass, client by client: clientBought tells whether the client
    // bought (so the caller reads its firm only then), and addToFirm counts
    // that client's date for its firm root.
    bool clientBought(std::int64_t cliente);
    void addToFirm(const QString& base);
    void endFirms();

    std::optional<double> client(std::int64_t cliente) const;
    std::optional<double> firm(const QString& base) const;

private:
    using ClientDate = std::pair<std::int64_t, double>;
    using FirmDate = std::pair<std::uint64_t, double>;
    std::size_t place(std::int64_t cliente, std::size_t hint) const;

    // Codes are usually dense: then a date per code from the first one
    // (NaN where the client never bought), no larger than the sorted pairs
    // kept otherwise, and found without a search.
    std::vector<double> dense_;
    std::int64_t first_ = 0;
    std::vector<ClientDate> sparse_; // ascending by code
    std::size_t next_ = 0;           // where the next code of an ascending scan is
    double found_ = 0;               // the date clientBought found last

    // A root of up to nine digits (every CNPJ and CPF root) is keyed by a
    // number, sorted once when the pass ends: no text kept per firm and no
    // hashing per client. Any other root is kept by its text.
    std::vector<FirmDate> digitFirms_;
    QHash<QString, double> otherFirms_;
};

} // namespace hostdb
