// A double as decimal digits, the way the original platform converted numbers
// before formatting them: 18 significant digits, then rounded half away from
// zero at the place the format asks for.
#pragma once

#include <string>

namespace text::detail {

struct Decimal {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty means zero
    int exponent = 0;   // value = 0.<digits> x 10^exponent

    bool isZero() const { return digits.empty(); }
};

// Finite values only.
Decimal toDecimal(double value);

// Keeps at most `keep` leading digits, rounding half away from zero; a negative
// count rounds to zero.
void roundDigits(Decimal& d, int keep);

} // namespace text::detail
