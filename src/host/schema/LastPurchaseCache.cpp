/*
 * Holds the latest purchase dates in memory, by client code and by firm root, and answers lookups
 * from them. A load runs clear, addClient, endClients, then clientBought and addToFirm for one
 * client after another, and finally endFirms; the lookups depend on the sorting done by the two
 * closing steps. endClients chooses between an array indexed by code and sorted pairs, and an
 * empty dense_ tells the other methods that the pairs are in use. clientBought hands its date to
 * addToFirm through found_.
 */
#include "LastPurchaseCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hostdb {

namespace {

// Marks an unused slot of dense_. NaN is unequal even to itself, so it has to be tested with
// isnan.
constexpr double kNoPurchase = std::numeric_limits<double>::quiet_NaN();

// Nine digits or fewer as (length, value): leading zeros stay distinct.
std::optional<std::uint64_t> digitKey(const QString& text) {
    // Nine digits stay below 2^32, so the value can't spill into the length bits. "0123" gives
    // length 4 and value 123, "123" gives length 3 and the same value.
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

template <typename Pair> bool keyBefore(const Pair& a, const Pair& b) {
    return a.first < b.first;
}

} // namespace

void LastPurchaseCache::clear() {
    // swaps, not clear(): clear() keeps the capacity of the last load
    std::vector<double>().swap(dense_);
    std::vector<ClientDate>().swap(sparse_);
    std::vector<FirmDate>().swap(digitFirms_);
    otherFirms_ = {};
    first_ = 0;
    next_ = 0;
}

void LastPurchaseCache::addClient(std::int64_t cliente, double date) {
    sparse_.emplace_back(cliente, date);
}

void LastPurchaseCache::endClients() {
    // The linear check spares the sort when codes arrived in order.
    if (!std::is_sorted(sparse_.cbegin(), sparse_.cend(), keyBefore<ClientDate>))
        std::sort(sparse_.begin(), sparse_.end(), keyBefore<ClientDate>);
    next_ = 0;
    if (sparse_.empty()) return;
    // Unsigned subtraction avoids signed overflow when the codes lie far apart.
    const std::uint64_t span = std::uint64_t(sparse_.back().first) - std::uint64_t(sparse_.front().first);
    // Codes 10, 11 and 14 span 4, below 2 * 3, so five slots are used. Codes 10 and 20 span 10,
    // not below 4, and stay as pairs.
    if (span < 2 * sparse_.size()) {
        first_ = sparse_.front().first;
        dense_.assign(std::size_t(span) + 1, kNoPurchase);
        for (const ClientDate& e : sparse_)
            dense_[std::size_t(e.first - first_)] = e.second;
        std::vector<ClientDate>().swap(sparse_);
    } else {
        sparse_.shrink_to_fit();
    }
    digitFirms_.reserve(dense_.empty() ? sparse_.size() : dense_.size() / 2);
}

// The index of cliente in sparse_, or of the first larger code. A reader
// walking codes in order finds the next one at hint, without a search.
std::size_t LastPurchaseCache::place(std::int64_t cliente, std::size_t hint) const {
    // The hint is right if its entry is not smaller than cliente and the one before it is.
    if (hint <= sparse_.size() && (hint == sparse_.size() || sparse_[hint].first >= cliente) &&
        (hint == 0 || sparse_[hint - 1].first < cliente))
        return hint;
    return std::size_t(
        std::lower_bound(sparse_.cbegin(), sparse_.cend(), ClientDate{cliente, 0}, keyBefore<ClientDate>) -
        sparse_.cbegin());
}

bool LastPurchaseCache::clientBought(std::int64_t cliente) {
    if (dense_.empty()) {
        // CLIENTE is read in storage order, mostly code order
        next_ = place(cliente, next_);
        // On a miss next_ stays at the next larger code, ready for the following client.
        if (next_ == sparse_.size() || sparse_[next_].first != cliente) return false;
        found_ = sparse_[next_++].second;
        return true;
    }
    const std::optional<double> date = client(cliente);
    if (date) found_ = *date;
    return date.has_value();
}

void LastPurchaseCache::addToFirm(const QString& base) {
    if (base.isEmpty()) return;
    // A new text root starts at 0.0 in the hash, and keepLatest then raises it.
    if (const auto key = digitKey(base))
        digitFirms_.emplace_back(*key, found_);
    else
        keepLatest(otherFirms_[base], found_);
}

void LastPurchaseCache::endFirms() {
    std::sort(digitFirms_.begin(), digitFirms_.end(), keyBefore<FirmDate>);
    // one entry per root, with the latest date of its clients
    auto out = digitFirms_.begin();
    // Compacts in place: out never overtakes in, so no unread entry is overwritten.
    for (auto in = digitFirms_.cbegin(); in != digitFirms_.cend(); ++in) {
        if (out != digitFirms_.begin() && (out - 1)->first == in->first)
            keepLatest((out - 1)->second, in->second);
        else
            *out++ = *in;
    }
    digitFirms_.erase(out, digitFirms_.end());
    digitFirms_.shrink_to_fit();
}

std::optional<double> LastPurchaseCache::client(std::int64_t cliente) const {
    if (!dense_.empty()) {
        // Testing the lower bound first keeps the unsigned difference from wrapping.
        if (cliente < first_ || std::uint64_t(cliente) - std::uint64_t(first_) >= dense_.size())
            return std::nullopt;
        const double date = dense_[std::size_t(cliente - first_)];
        if (std::isnan(date)) return std::nullopt;
        return date;
    }
    const std::size_t at = place(cliente, 0);
    if (at == sparse_.size() || sparse_[at].first != cliente) return std::nullopt;
    return sparse_[at].second;
}

std::optional<double> LastPurchaseCache::firm(const QString& base) const {
    if (base.isEmpty()) return std::nullopt;
    if (const auto key = digitKey(base)) {
        const auto at = std::lower_bound(digitFirms_.cbegin(), digitFirms_.cend(), FirmDate{*key, 0},
                                         keyBefore<FirmDate>);
        if (at != digitFirms_.cend() && at->first == *key) return at->second;
    } else if (const auto it = otherFirms_.constFind(base); it != otherFirms_.cend()) {
        return *it;
    }
    return std::nullopt;
}

} // namespace hostdb
