// Exact decimals kept as digit strings: parsing and the canonical form.
#include "soap/XsDecimal.h"

#include "soap/SoapError.h"

namespace soap {

XsDecimal::XsDecimal() = default;

// The value is units divided by 10 to the power of scale: 12345 with scale 2 is 123.45.
XsDecimal XsDecimal::fromUnits(qint64 units, int scale) {
    if (scale < 0) throw SoapError(QStringLiteral("decimal scale must not be negative"));
    XsDecimal d;
    d.negative_ = units < 0;
    // Through unsigned so the most negative value keeps its digits.
    quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    // Pads so that at least one digit is left for the integer part: 5 with scale 3 becomes "0005",
    // split into "0" and "005".
    if (digits.size() <= scale) digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
    d.integer_ = digits.left(digits.size() - scale);
    d.fraction_ = digits.right(scale);
    d.normalize();
    return d;
}

std::optional<XsDecimal> XsDecimal::parse(QStringView text) {
    text = text.trimmed();
    XsDecimal d;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        d.negative_ = text[i] == QLatin1Char('-');
        ++i;
    }
    QString integer, fraction;
    bool point = false;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        // A second point fails this test and ends in the nullopt branch, as do exponents and group
        // separators.
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (point ? fraction : integer).append(c);
        } else {
            return std::nullopt;
        }
    }
    // One side of the point may be empty, so ".5" and "5." are accepted, but a lone sign or point
    // is not.
    if (integer.isEmpty() && fraction.isEmpty()) return std::nullopt;
    d.integer_ = integer;
    d.fraction_ = fraction;
    d.normalize();
    return d;
}

XsDecimal XsDecimal::fromString(QStringView text) {
    auto d = parse(text);
    if (!d) throw SoapError(QStringLiteral("invalid decimal: \"%1\"").arg(text));
    return *d;
}

// Gives equal values equal digit strings, which toString relies on; both fromUnits and parse end
// with it.
void XsDecimal::normalize() {
    qsizetype lead = 0;
    // Keeps the last digit, so "007" becomes "7" and "000" becomes "0". An empty integer part
    // skips the loop and is set to "0" below.
    while (lead < integer_.size() - 1 && integer_[lead] == QLatin1Char('0'))
        ++lead;
    integer_ = integer_.mid(lead);
    if (integer_.isEmpty()) integer_ = QStringLiteral("0");
    while (!fraction_.isEmpty() && fraction_.back() == QLatin1Char('0'))
        fraction_.chop(1);
    // Must come after both trims, since only then does "-0.00" show as "0" with no fraction.
    if (integer_ == QLatin1String("0") && fraction_.isEmpty()) negative_ = false; // no negative zero
}

QString XsDecimal::toString() const {
    QString s = negative_ ? QStringLiteral("-") : QString();
    s += integer_;
    if (!fraction_.isEmpty()) s += QLatin1Char('.') + fraction_;
    return s;
}

// Goes through the text form, so the result is a binary approximation and long digit strings lose
// precision.
double XsDecimal::toDouble() const {
    return toString().toDouble();
}

} // namespace soap
