// Decimal digits of a double (see Decimal.h).
#include "Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace text::detail {

namespace {
// Turns a finite double into decimal digits with a power of ten, then rounds those digits as text;
// trailing zeros are stripped after both steps, which leaves zero as an empty string with exponent
// 0.
void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}
} // namespace

Decimal toDecimal(double value) {
    Decimal d;
    if (value == 0) return d;
    d.negative = value < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value)); // d.ddddddddddddddddde+XX
    d.digits.push_back(buf[0]);
    const char* p = buf + 2;
    while (*p != 'e')
        d.digits.push_back(*p++);
    // printf puts one digit before the point and Decimal none, hence the + 1: 1234.5 gives e+03
    // and becomes 0.12345 x 10^4.
    d.exponent = std::atoi(p + 1) + 1;
    stripTrailingZeros(d);
    return d;
}

void roundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Reached when every kept digit was 9 or none was kept: 999 cut to 2 digits goes from
            // 00 to 100, stripped to 1 with the exponent raised.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    stripTrailingZeros(d);
}

} // namespace text::detail
