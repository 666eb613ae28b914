// An exact decimal number (xs:decimal): sign, digits and scale, no rounding.
// Amounts travel as decimals, so a value read from a reply is written back
// digit for digit.
#pragma once

#include <QString>
#include <optional>

namespace soap {

class XsDecimal {
public:
    XsDecimal(); // zero
    // units * 10^-scale, e.g. fromUnits(12345, 2) is 123.45.
    static XsDecimal fromUnits(qint64 units, int scale = 0);
    // xs:decimal lexical form ("-12.50", "+.5", "7"); nullopt when malformed.
    static std::optional<XsDecimal> parse(QStringView text);
    // As parse, but throws SoapError.
    static XsDecimal fromString(QStringView text);

    QString toString() const; // canonical: no leading zeros, no trailing fraction zeros
    double toDouble() const;
    bool isNegative() const { return negative_; }
    int scale() const { return int(fraction_.size()); }

    friend bool operator==(const XsDecimal& a, const XsDecimal& b) {
        return a.negative_ == b.negative_ && a.integer_ == b.integer_ && a.fraction_ == b.fraction_;
    }

private:
    void normalize();
    bool negative_ = false;
    QString integer_ = QStringLiteral("0"); // digits, no leading zeros
    QString fraction_;                      // digits, no trailing zeros
};

} // namespace soap
