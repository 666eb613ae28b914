/*
 * Builds and checks CNPJ and CPF numbers as bare digit strings. The validators test the length
 * first, which keeps empty input away from the helpers, then recompute both check digits from the
 * leading part and compare the whole string.
 */
#include "hostdb/BrazilianDocuments.h"

namespace hostdb {

namespace {

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool oneRepeatedDigit(const QString& s) {
    return s.count(s.front()) == s.size();
}

// Modulo-11 check digit over digits weighted from the right with weights
// cycling from 2 up to maxWeight.
QChar checkDigit(const QString& digits, int maxWeight) {
    int sum = 0;
    int weight = 2;
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - u'0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    // A sum of 102 leaves 3 and gives 8; remainders 0 and 1 both give 0, as 11 or 10 would not fit
    // one digit.
    return QChar(u'0' + (rest < 2 ? 0 : 11 - rest));
}

QString withCheckDigits(QString digits, int maxWeight) {
    digits.append(checkDigit(digits, maxWeight));
    // The second digit also covers the first one just appended.
    digits.append(checkDigit(digits, maxWeight));
    return digits;
}

} // namespace

QString makeCnpj(const QString& base8, int branch) {
    return withCheckDigits(base8 + QStringLiteral("%1").arg(branch, 4, 10, QLatin1Char('0')), 9);
}

QString makeCpf(const QString& base9) {
    return withCheckDigits(base9, 11);
}

bool isValidCnpj(const QString& d) {
    return d.size() == 14 && allDigits(d) && !oneRepeatedDigit(d) && withCheckDigits(d.left(12), 9) == d;
}

bool isValidCpf(const QString& d) {
    return d.size() == 11 && allDigits(d) && !oneRepeatedDigit(d) && withCheckDigits(d.left(9), 11) == d;
}

} // namespace hostdb
