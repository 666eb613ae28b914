// The demo generator's random stream: splitmix64, so the same seed gives the
// same rows on every platform and library version (no std distributions).
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace hostdb {

class DemoRandom {
public:
    explicit DemoRandom(quint64 seed)
        : state_(seed) {}

    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < bound (bound > 0).
    quint64 below(quint64 bound) { return next() % bound; }
    // lo <= result <= hi.
    qint64 between(qint64 lo, qint64 hi) { return lo + qint64(below(quint64(hi - lo + 1))); }
    // True in percent out of 100 calls, on average.
    bool chance(int percent) { return below(100) < quint64(percent); }
    // A fraction in [0, 1) with 53 random bits.
    double fraction() { return double(next() >> 11) / double(1ull << 53); }
    // An amount in [lo, hi] rounded to cents.
    double money(double lo, double hi) {
        return double(qint64((lo + fraction() * (hi - lo)) * 100.0 + 0.5)) / 100.0;
    }
    // A string of count decimal digits.
    QString digits(int count) {
        QString s;
        s.reserve(count);
        for (int i = 0; i < count; ++i)
            s.append(QChar(u'0' + char16_t(below(10))));
        return s;
    }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[below(items.size())]; }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    quint64 state_;
};

} // namespace hostdb
