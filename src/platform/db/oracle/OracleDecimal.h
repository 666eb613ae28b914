// Oracle's NUMBER is decimal. Values live in SQLite as integers or doubles;
// a non-integer number the front end produces is always the double nearest
// to a decimal of at most kNumberDigits significant digits ("canonical"), so
// equality, ordering and indexes stay native. Arithmetic reads the decimal a
// double stands for, computes exactly and rounds the result to kNumberDigits
// digits, half away from zero. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace db::oracle {

// The digits a double keeps for any decimal: every decimal of at most 15
// significant digits comes back from its nearest double.
constexpr int kNumberDigits = 15;

// 128 bits: a 37-digit coefficient, and the product of two of 18 digits.
__extension__ typedef unsigned __int128 Coefficient;

// ±coefficient × 10^exponent; the coefficient stays below 10^37.
struct Decimal {
    bool negative = false;
    Coefficient coefficient = 0;
    int exponent = 0;

    bool isZero() const { return coefficient == 0; }
    static Decimal ofInteger(std::int64_t v);
};

// The decimal a double stands for: its shortest digits that read back as the
// same double, when there are at most kNumberDigits of them; nullopt for a
// double that is no such decimal (a date's time of day, binary noise) and
// for infinities and NaN.
std::optional<Decimal> exactDecimal(double v);

// The double rounded to kNumberDigits significant digits (a canonical double
// gives its own decimal); the value must be finite.
Decimal nearestDecimal(double v);

// The nearest double; at most kNumberDigits digits go in exactly.
double toDouble(const Decimal& d);

// The same value rounded to at most `digits` significant digits, half away
// from zero.
Decimal roundedToDigits(Decimal d, int digits = kNumberDigits);

// Exact results, except that sum keeps 37 digits: digits of the smaller term
// beyond 37 below the larger one's leading digit are rounded off first.
Decimal sum(Decimal a, Decimal b);
Decimal difference(Decimal a, Decimal b);
Decimal product(const Decimal& a, const Decimal& b); // both of at most 18 digits

// a / b rounded to `digits` significant digits, half away from zero; b is
// not zero and has at most 20 digits.
Decimal quotient(Decimal a, const Decimal& b, int digits = kNumberDigits);

// ROUND(d, scale) and TRUNC(d, scale): to a multiple of 10^-scale, half
// away from zero or toward zero.
Decimal roundedToScale(Decimal d, int scale);
Decimal truncatedToScale(Decimal d, int scale);

// MOD(a, b): a - b * TRUNC(a / b), the sign of a; nullopt when the two are
// too far apart in magnitude to line up in 37 digits. b is not zero.
std::optional<Decimal> remainderOf(const Decimal& a, const Decimal& b);

// Significant digits of the coefficient (0 for zero).
int digitCount(Coefficient coefficient);

// The value written out in positional notation, as TO_CHAR(n) writes it:
// no leading zero before the point, no trailing zeros ("-.05", "1200").
std::string positionalText(const Decimal& d);

// The digits of |d| with exactly `places` digits after the point (rounded
// half away from zero), as "%.*f" would write them for a decimal value.
std::string fixedText(Decimal d, int places);

} // namespace db::oracle
