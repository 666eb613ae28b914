// Number <-> text conversions of the original platform.
#include "text/Convert.h"

#include "Decimal.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace text {

// Writes at most 15 significant digits. The digits are read as 0.digits times ten to the exponent:
// 1234.5 is "12345" with exponent 4, so the separator goes after the fourth digit.
QString floatToStr(double value, const FormatSettings& fs) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    detail::Decimal d = detail::toDecimal(value);
    detail::roundDigits(d, 15);
    if (d.isZero()) return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromStdString(d.digits);
    const int n = static_cast<int>(digits.size());
    if (d.exponent >= -4 && d.exponent <= 15) {
        if (d.exponent <= 0) {
            // Digit 5 with exponent -1 becomes a zero, the separator, one filling zero and the 5,
            // that is 0.05.
            out += QLatin1Char('0') + fs.decimalSeparator + QString(-d.exponent, QLatin1Char('0')) + digits;
        } else if (d.exponent >= n) {
            out += digits + QString(d.exponent - n, QLatin1Char('0'));
        } else {
            out += digits.left(d.exponent) + fs.decimalSeparator + digits.mid(d.exponent);
        }
        return out;
    }
    out += digits.left(1);
    if (n > 1) out += fs.decimalSeparator + digits.mid(1);
    // One digit already stands before the separator, hence the exponent less one: 0.15 times 10^21
    // is written 1.5E20.
    return out + QLatin1Char('E') + QString::number(d.exponent - 1);
}

// Rewrites the text into the form strtod reads, with '.' for the configured separator, and refuses
// other characters on the way, so inner blanks, hex and "inf" fail. value is written only on
// success.
bool tryStrToFloat(const QString& textValue, double& value, const FormatSettings& fs) {
    const QString t = textValue.trimmed();
    if (t.isEmpty()) return false;
    QByteArray ascii;
    bool digit = false, point = false, exponent = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digit = true;
            ascii += char(c.unicode());
        } else if (c == fs.decimalSeparator && !point && !exponent) {
            point = true;
            ascii += '.';
        } else if ((c == '+' || c == '-') && (i == 0 || t[i - 1] == 'e' || t[i - 1] == 'E')) {
            // A sign counts only at the start or right after the exponent letter, so "1-2" fails.
            ascii += char(c.unicode());
        } else if ((c == 'e' || c == 'E') && digit && !exponent && i + 1 < t.size()) {
            exponent = true;
            ascii += 'e';
        } else {
            return false;
        }
    }
    if (!digit || ascii.endsWith('e') || ascii.endsWith('+') || ascii.endsWith('-')) return false;
    char* end = nullptr;
    const double v = std::strtod(ascii.constData(), &end);
    // strtod must consume the whole text, and an overflowing number such as 1e999 is refused.
    if (end != ascii.constData() + ascii.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double strToFloatDef(const QString& textValue, double fallback, const FormatSettings& fs) {
    double v = fallback;
    return tryStrToFloat(textValue, v, fs) ? v : fallback;
}

// Accepts leading blanks, one sign, then decimal digits, or hex digits after '$' or "0x"; trailing
// blanks fail. "-$1F" gives -31. value keeps its content on failure.
bool tryStrToInt(const QString& textValue, int& value) {
    QString t = textValue;
    while (!t.isEmpty() && t.front() == ' ')
        t.remove(0, 1);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith('$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty()) return false;
    long long v = 0;
    for (QChar c : t) {
        const int digit = c.unicode() < 128 ? QString(c).toInt(nullptr, base) : -1;
        const bool ok =
            (c.isDigit() && c.unicode() < 128) || (base == 16 && QString("abcdefABCDEF").contains(c));
        if (!ok || digit < 0) return false;
        v = v * base + digit;
        // Checked at each digit so that long input cannot overflow v. One above INT_MAX must pass
        // here, because "-2147483648" is negated only after the loop.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

int strToIntDef(const QString& textValue, int fallback) {
    int v = fallback;
    return tryStrToInt(textValue, v) ? v : fallback;
}

} // namespace text
