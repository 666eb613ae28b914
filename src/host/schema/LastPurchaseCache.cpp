#include "LastPurchaseCache.h"

#include <algorithm>
#include <iterator>

namespace hostdb {

namespace {

// Nine digits or fewer as (length, value): leading zeros stay distinct.
std::optional<std::uint64_t> digitKey(const QString& text) {
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return (std::uint64_t(text.size()) << 32) | value;
}

void keepLatest(double& slot, double date) {
    if (date > slot) slot = date;
}

} // namespace

void LastPurchaseCache::clear() {
    // swap, not clear(): clear() keeps the capacity of the last load
    std::vector<Entry>().swap(clients_);
    next_ = clients_.cbegin();
    digitFirms_ = {};
    otherFirms_ = {};
}

void LastPurchaseCache::addClient(std::int64_t cliente, double date) {
    clients_.emplace_back(cliente, date);
}

void LastPurchaseCache::endClients() {
    const auto byCode = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (!std::is_sorted(clients_.cbegin(), clients_.cend(), byCode))
        std::sort(clients_.begin(), clients_.end(), byCode);
    clients_.shrink_to_fit();
    next_ = clients_.cbegin();
    // at most one firm per client that bought
    digitFirms_.reserve(qsizetype(clients_.size()));
}

std::vector<LastPurchaseCache::Entry>::const_iterator
LastPurchaseCache::find(std::int64_t cliente, std::vector<Entry>::const_iterator hint) const {
    const bool hintIsPlace = (hint == clients_.cend() || hint->first >= cliente) &&
                             (hint == clients_.cbegin() || std::prev(hint)->first < cliente);
    if (hintIsPlace) return hint;
    return std::lower_bound(clients_.cbegin(), clients_.cend(), cliente,
                            [](const Entry& e, std::int64_t c) { return e.first < c; });
}

bool LastPurchaseCache::clientBought(std::int64_t cliente) {
    // CLIENTE is read in storage order, which is mostly code order: the next
    // client is usually where the last one left off.
    const auto at = find(cliente, next_);
    next_ = at;
    if (at == clients_.cend() || at->first != cliente) return false;
    found_ = at->second;
    ++next_;
    return true;
}

void LastPurchaseCache::addToFirm(const QString& base) {
    if (base.isEmpty()) return;
    if (const auto key = digitKey(base))
        keepLatest(digitFirms_[*key], found_);
    else
        keepLatest(otherFirms_[base], found_);
}

std::optional<double> LastPurchaseCache::client(std::int64_t cliente) const {
    const auto at = find(cliente, clients_.cbegin());
    if (at == clients_.cend() || at->first != cliente) return std::nullopt;
    return at->second;
}

std::optional<double> LastPurchaseCache::firm(const QString& base) const {
    if (base.isEmpty()) return std::nullopt;
    if (const auto key = digitKey(base)) {
        if (const auto it = digitFirms_.constFind(*key); it != digitFirms_.cend()) return *it;
    } else if (const auto it = otherFirms_.constFind(base); it != otherFirms_.cend()) {
        return *it;
    }
    return std::nullopt;
}

} // namespace hostdb
