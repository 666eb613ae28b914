/*
 * Does decimal arithmetic on values held as a sign, an integer coefficient and a power of ten.
 * Doubles come in through their decimal text, are added, multiplied, divided or rounded in that
 * form, and leave as text or as a double again. Sums and quotients work with up to 37 digits and
 * products with 18 from each side, so that the coefficient does not overflow. Rounding to digits
 * or to a scale goes through dropDigits, which also clears the sign of a result that became zero.
 */
#include "OracleDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace db::oracle {

namespace {

using u128 = Coefficient;

constexpr int kWideDigits = 37; // what a sum keeps; 10^37 + 10^37 still fits

constexpr std::array<u128, 39> powersOfTen = [] {
    std::array<u128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The table ends at 10^38 and n is not checked, so callers keep it within 0 to 38.
u128 pow10(int n) {
    return powersOfTen[static_cast<std::size_t>(n)];
}

// Drops the lowest `drop` digits, rounding half away from zero or toward it.
Decimal dropDigits(Decimal d, int drop, bool roundHalf) {
    // Callers pass the difference they worked out without testing it; zero or less means there is
    // nothing to drop.
    if (drop <= 0) return d;
    // Raising the exponent makes up for the digits removed: 12345 with exponent -2, less three
    // digits, is 12 with exponent 1.
    d.exponent += drop;
    if (drop > 38) {
        d.coefficient = 0; // every coefficient is below half of 10^38
    } else {
        u128 p = pow10(drop);
        u128 rest = d.coefficient % p;
        d.coefficient /= p;
        // The coefficient has no sign, so going up here moves away from zero for negative values
        // too.
        if (roundHalf && rest >= p / 2) ++d.coefficient;
    }
    if (d.coefficient == 0) d.negative = false;
    return d;
}

// "1.25e-05", as std::to_chars writes in scientific form.
Decimal parseScientific(const char* begin, const char* end) {
    Decimal d;
    const char* p = begin;
    if (p < end && *p == '-') d.negative = true, ++p;
    int digits = 0;
    // The point is skipped and made up for in the exponent: "1.25e-05" gives 125 from three
    // digits, and -5 - 2 = -7.
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') continue;
        d.coefficient = d.coefficient * 10 + static_cast<unsigned>(*p - '0');
        ++digits;
    }
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus, so a plus has to be stepped over.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    d.exponent = exponent - (digits - 1);
    // Zeros at the end go into the exponent, so text written with a fixed number of digits gives
    // as short a coefficient as the shortest form does.
    while (d.coefficient != 0 && d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    if (d.coefficient == 0) d = Decimal{};
    return d;
}

std::string digitsOf(u128 c) {
    if (c == 0) return "0";
    std::string s;
    while (c != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(c % 10)));
        c /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

Decimal negated(Decimal d) {
    if (!d.isZero()) d.negative = !d.negative;
    return d;
}

} // namespace

Decimal Decimal::ofInteger(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // -(v + 1) + 1: the magnitude of INT64_MIN too.
    d.coefficient =
        d.negative ? u128(static_cast<std::uint64_t>(-(v + 1))) + 1 : u128(static_cast<std::uint64_t>(v));
    return d;
}

int digitCount(Coefficient coefficient) {
    // Zero counts as no digits, so it passes any limit on the number of digits.
    if (coefficient == 0) return 0;
    int n = 1;
    // Stops at 39 because the table of powers has no entry beyond 10^38.
    while (n < 39 && coefficient >= pow10(n))
        ++n;
    return n;
}

// Without a precision std::to_chars writes the shortest text that reads back as the same double,
// so 0.1 becomes 1 with exponent -1 and not its long binary expansion. Empty when that text needs
// more than kNumberDigits digits, or when v is not finite.
std::optional<Decimal> exactDecimal(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) return Decimal{};
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    Decimal d = parseScientific(buf, r.ptr);
    if (digitCount(d.coefficient) > kNumberDigits) return std::nullopt;
    return d;
}

// The precision counts the digits after the point, hence one less than kNumberDigits. v has to be
// finite, as the text is read as digits.
Decimal nearestDecimal(double v) {
    if (auto d = exactDecimal(v)) return *d;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kNumberDigits - 1);
    return parseScientific(buf, r.ptr);
}

double toDouble(const Decimal& d) {
    static constexpr std::array<double, 23> exactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double v = 0;
    // 10^22 is the highest power of ten a double holds exactly, which sets the limits for the
    // exponent.
    if (d.coefficient < pow10(kNumberDigits) && d.exponent >= -22 && d.exponent <= 22) {
        // The coefficient and the power of ten are exact: one rounding.
        auto c = static_cast<double>(static_cast<std::uint64_t>(d.coefficient));
        double scale = exactPowers[static_cast<std::size_t>(std::abs(d.exponent))];
        v = d.exponent >= 0 ? c * scale : c / scale;
    } else {
        // The text has no decimal point, so the locale's choice of one cannot affect std::strtod.
        std::string text = digitsOf(d.coefficient);
        text.append("e").append(std::to_string(d.exponent));
        v = std::strtod(text.c_str(), nullptr);
    }
    return d.negative ? -v : v;
}

Decimal roundedToDigits(Decimal d, int digits) {
    int n = digitCount(d.coefficient);
    if (n <= digits) return d;
    d = dropDigits(d, n - digits, true);
    if (d.coefficient == pow10(digits)) d = dropDigits(d, 1, false); // 999.5 became 1000
    return d;
}

// Brings both to the lower exponent by adding zeros to the one with the higher: 1 with exponent 3
// plus 5 becomes 1000 + 5. The operand with the higher exponent may have at most 37 digits, or
// room would be negative.
Decimal sum(Decimal a, Decimal b) {
    if (b.isZero()) return a;
    if (a.isZero()) return b;
    if (a.exponent < b.exponent) std::swap(a, b);
    int shift = a.exponent - b.exponent;
    int room = kWideDigits - digitCount(a.coefficient);
    // a cannot take that many zeros, so b gives up its lowest digits, rounded, until the two meet.
    // If nothing is left of b, a is the sum.
    if (shift > room) {
        b = dropDigits(b, shift - room, true);
        shift = room;
        if (b.isZero()) return a;
    }
    a.coefficient *= pow10(shift);
    a.exponent -= shift;
    Decimal r;
    r.exponent = a.exponent;
    if (a.negative == b.negative) {
        r.coefficient = a.coefficient + b.coefficient;
        // The coefficient is unsigned, so the smaller is taken from the larger, whose sign the
        // result gets.
        r.negative = a.negative;
    } else if (a.coefficient >= b.coefficient) {
        r.coefficient = a.coefficient - b.coefficient;
        r.negative = a.negative;
    } else {
        r.coefficient = b.coefficient - a.coefficient;
        r.negative = b.negative;
    }
    if (r.coefficient == 0) r.negative = false;
    return roundedToDigits(r, kWideDigits);
}

Decimal difference(Decimal a, Decimal b) {
    return sum(a, negated(b));
}

Decimal product(const Decimal& a, const Decimal& b) {
    // Two factors of 18 digits give at most 36, which the coefficient holds. Longer factors are
    // rounded before the multiplication.
    Decimal x = roundedToDigits(a, 18), y = roundedToDigits(b, 18);
    Decimal r;
    r.coefficient = x.coefficient * y.coefficient;
    r.exponent = x.exponent + y.exponent;
    r.negative = r.coefficient != 0 && x.negative != y.negative;
    return r;
}

// b must not be zero. For 1 / 3 the dividend becomes 10^36, and the quotient is 36 threes with
// exponent -36 before it is rounded to digits.
Decimal quotient(Decimal a, const Decimal& b, int digits) {
    if (a.isZero()) return a;
    // 37 digits over at most 20: a quotient of 17 digits or more, whose
    // truncated digits decide half-up rounding exactly.
    int grow = kWideDigits - digitCount(a.coefficient);
    a.coefficient *= pow10(grow);
    a.exponent -= grow;
    Decimal r;
    r.coefficient = a.coefficient / b.coefficient;
    r.exponent = a.exponent - b.exponent;
    r.negative = a.negative != b.negative;
    return roundedToDigits(r, digits);
}

Decimal roundedToScale(Decimal d, int scale) {
    // The limit keeps the negation and subtraction below from overflowing on extreme scales. A
    // negative scale rounds left of the point: 1250 at -2 gives 1300.
    scale = std::clamp(scale, -1000, 1000);
    return dropDigits(d, -scale - d.exponent, true);
}

Decimal truncatedToScale(Decimal d, int scale) {
    scale = std::clamp(scale, -1000, 1000);
    return dropDigits(d, -scale - d.exponent, false);
}

std::optional<Decimal> remainderOf(const Decimal& a, const Decimal& b) {
    if (a.isZero()) return a;
    int e = std::min(a.exponent, b.exponent);
    int aGrow = a.exponent - e, bGrow = b.exponent - e;
    if (digitCount(b.coefficient) + bGrow > kWideDigits) {
        // b lines up only beyond 37 digits: it is far larger than a.
        if (digitCount(a.coefficient) + aGrow <= kWideDigits) return a;
        return std::nullopt;
    }
    if (digitCount(a.coefficient) + aGrow > kWideDigits) return std::nullopt;
    Decimal r;
    r.coefficient = (a.coefficient * pow10(aGrow)) % (b.coefficient * pow10(bGrow));
    r.exponent = e;
    r.negative = r.coefficient != 0 && a.negative;
    return r;
}

std::string positionalText(const Decimal& d) {
    if (d.isZero()) return "0";
    std::string s = digitsOf(d.coefficient);
    if (d.exponent >= 0) {
        s.append(static_cast<std::size_t>(d.exponent), '0');
    } else {
        // How many digits stand before the point. With 125 and exponent -1 it is 2, giving "12.5";
        // with 5 and exponent -3 it is -2, so three zeros go in front and the first becomes the
        // point: ".005", with no zero before it.
        long point = static_cast<long>(s.size()) + d.exponent;
        if (point > 0)
            s.insert(static_cast<std::size_t>(point), 1, '.');
        else
            s.insert(0, static_cast<std::size_t>(1 - point), '0').front() = '.';
        // Only digits after the point can go here, since the loop stops at the point at the
        // latest: "2.000" becomes "2." and then "2".
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (d.negative) s.insert(0, 1, '-');
    return s;
}

// Writes the magnitude only; the sign of d is not part of the text.
std::string fixedText(Decimal d, int places) {
    d = roundedToScale(d, places);
    // The value times 10^places, as an integer.
    std::string s = digitsOf(d.coefficient);
    // After the rounding the exponent is at least -places, so the count of zeros is not negative:
    // 1.5 at two places is 15 and one zero, "150".
    if (d.coefficient != 0) s.append(static_cast<std::size_t>(d.exponent + places), '0');
    if (places <= 0) return s;
    auto width = static_cast<std::size_t>(places) + 1;
    // Leaves at least one digit before the point: 0.05 at two places goes from "5" to "005" and
    // then "0.05".
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    s.insert(s.size() - static_cast<std::size_t>(places), 1, '.');
    return s;
}

} // namespace db::oracle
