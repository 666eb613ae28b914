// FormatFloat: picture masks in sections, placeholders walked in mask order so
// literals land where the mask puts them.
#include "text/FormatFloat.h"

#include "Decimal.h"
#include "text/Convert.h"

#include <cmath>

namespace text {

using detail::Decimal;

namespace {

// Formats a number by a picture mask. The mask is split at its unquoted semicolons, and
// formatFloat picks a section by the sign of the value, rounds the digits to that section's
// decimal places and picks again if nothing is left. formatSection then measures the section,
// splits the digits into an integer and a decimal string, and has a Writer walk the section once
// more to merge digits and literals. Scientific sections are rounded in formatSection instead,
// because their digit count does not depend on the size of the value.
QStringList splitSections(const QString& mask) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections << current;
            current.clear();
            continue;
        }
        // Quote marks stay in the section, because analyse and Writer::write need them to tell
        // literal text from placeholders.
        current += c;
    }
    // Added even when empty, so the list has at least one entry and formatFloat may read
    // sections[0].
    sections << current;
    return sections;
}

bool isExponentAt(const QString& s, qsizetype i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

struct Layout {
    int intPlaces = 0;
    int decPlaces = 0;
    int minInt = 0;
    int minDec = 0;
    bool grouping = false;
    bool scientific = false;
};

// Counts the places of one section without producing text. Quoted text is skipped the same way as
// in Writer::write; the two must agree on what is a placeholder, or digits land in the wrong
// places.
Layout analyse(const QString& section) {
    Layout l;
    bool point = false;
    int firstZeroInt = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == '#' || c == '0') {
            if (!point) {
                if (c == '0' && firstZeroInt < 0) firstZeroInt = l.intPlaces;
                ++l.intPlaces;
            } else {
                ++l.decPlaces;
                // The last 0 decides, so "0.0#" forces one decimal and "0.#0" forces two.
                if (c == '0') l.minDec = l.decPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            l.grouping = true;
        } else if (isExponentAt(section, i)) {
            l.scientific = true;
            break; // the zeros after E+ are exponent digits
        }
    }
    // The first 0 forces all integer places from there to the point: "#,##0" has 4 places with its
    // first 0 at index 3, so minInt is 1, while "0##" gives 3.
    l.minInt = firstZeroInt < 0 ? 0 : l.intPlaces - firstZeroInt;
    return l;
}

// The digits a section prints, decided before walking the mask.
struct Digits {
    QString integer;  // already padded to the forced places
    QString decimals; // trailing zeros beyond the forced places removed
    int exponent = 0; // scientific only
};

// Cuts the digits at the decimal point: 12345 with exponent 3 gives "123" and "45". An exponent
// beyond the digits fills the integer with zeros, and a negative one puts zeros in front of the
// decimals, so 5 with exponent -1 gives "05".
Digits fixedDigits(const Decimal& d) {
    Digits out;
    const auto& s = d.digits;
    const int n = static_cast<int>(s.size());
    if (!d.isZero() && d.exponent > 0) {
        for (int i = 0; i < d.exponent; ++i)
            out.integer += QLatin1Char(i < n ? s[i] : '0');
    }
    if (!d.isZero()) {
        for (int i = d.exponent; i < n; ++i)
            out.decimals += QLatin1Char(i < 0 ? '0' : s[i]);
    }
    return out;
}

// Fills all integer places of the mask with leading digits and lowers the exponent to match. For
// 1234.5 and "0.00E+00" the digits arrive rounded to 123 with exponent 4, giving "1", "23" and
// exponent 3.
Digits scientificDigits(const Decimal& d, const Layout& l) {
    Digits out;
    const auto& s = d.digits;
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < l.intPlaces; ++i)
        out.integer += QLatin1Char(i < n ? s[i] : '0');
    for (int i = l.intPlaces; i < n; ++i)
        out.decimals += QLatin1Char(s[i]);
    out.exponent = d.isZero() ? 0 : d.exponent - l.intPlaces;
    if (d.isZero()) out.integer.clear();
    return out;
}

class Writer {
public:
    Writer(const Layout& l, Digits digits, const FormatSettings& fs)
        : l_(l)
        , d_(std::move(digits))
        , fs_(fs) {
        while (d_.integer.size() > 1 && d_.integer.front() == '0')
            d_.integer.remove(0, 1);
        if (d_.integer == QLatin1String("0")) d_.integer.clear();
        // Zero padding happens here, before the walk: 0.5 has no integer digits, so "0.00" prints
        // 0,50 and "#.00" prints ,50 with the default separators.
        while (d_.integer.size() < l_.minInt)
            d_.integer.prepend(QLatin1Char('0'));
        while (d_.decimals.endsWith(QLatin1Char('0')) && d_.decimals.size() > l_.minDec)
            d_.decimals.chop(1);
        while (d_.decimals.size() < l_.minDec)
            d_.decimals += QLatin1Char('0');
    }

    QString write(const QString& section) {
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == '\'' || c == '"') {
                qsizetype end = section.indexOf(c, i + 1);
                if (end < 0) end = section.size();
                out_ += section.mid(i + 1, end - i - 1);
                // Moves to the closing quote, which the loop step then passes; with no closing
                // quote the rest of the section is literal and the loop ends.
                i = end;
            } else if (c == '#' || c == '0') {
                placeholder();
            } else if (c == '.') {
                if (!point_) {
                    point_ = true;
                    flushInteger();
                    // The separator depends on the digits left, so 5 in "0.##" prints without one.
                    if (!d_.decimals.isEmpty()) out_ += fs_.decimalSeparator;
                }
            } else if (c == ',') {
                // only switches grouping on
            } else if (l_.scientific && isExponentAt(section, i)) {
                // The returned index is the last character used, since the loop step adds one.
                i = exponent(section, i);
            } else {
                out_ += c;
            }
        }
        // Catches a section with neither placeholder nor point: 12 in "abc" prints abc12.
        flushInteger();
        return out_;
    }

private:
    // A position beyond the number prints nothing, which is how an unused # disappears. Grouping
    // counts digits and not the commas of the mask: in 1234567 the separator follows the digits at
    // positions 7 and 4.
    void putIntegerDigit(int position) // 1-based from the right
    {
        const int len = static_cast<int>(d_.integer.size());
        if (position > len) return;
        out_ += d_.integer[len - position];
        if (l_.grouping && position > 1 && (position - 1) % 3 == 0) out_ += fs_.thousandSeparator;
    }

    // Prints the integer digits that have no placeholder, at most once per Writer; integerStarted_
    // is shared with placeholder() so they are not repeated.
    void flushInteger() {
        if (integerStarted_) return;
        integerStarted_ = true;
        // a mask without integer places still prints the integer digits
        for (int p = static_cast<int>(d_.integer.size()); p > l_.intPlaces; --p)
            putIntegerDigit(p);
    }

    void placeholder() {
        if (!point_) {
            if (!integerStarted_) {
                // digits beyond the mask's places come before its first placeholder
                integerStarted_ = true;
                const int len = static_cast<int>(d_.integer.size());
                for (int p = len; p > l_.intPlaces; --p)
                    putIntegerDigit(p);
            }
            // The first placeholder takes the leftmost place. With 12345 in "00-00" the surplus 1
            // is printed first, then places 4 to 1 around the dash, giving 123-45.
            putIntegerDigit(l_.intPlaces - intSeen_);
            ++intSeen_;
        } else {
            if (decSeen_ < d_.decimals.size()) out_ += d_.decimals[decSeen_];
            ++decSeen_;
        }
    }

    qsizetype exponent(const QString& section, qsizetype i) {
        flushInteger();
        out_ += section[i];
        const bool always = section[i + 1] == '+';
        const int e = d_.exponent;
        if (e < 0)
            out_ += QLatin1Char('-');
        else if (always)
            out_ += QLatin1Char('+');
        qsizetype j = i + 2;
        int width = 0;
        // Up to four zeros set the minimum width, so exponent 3 prints as 03 for "E+00"; a longer
        // exponent is not cut.
        while (j < section.size() && section[j] == '0' && width < 4) {
            ++width;
            ++j;
        }
        QString digits = QString::number(std::abs(e));
        while (digits.size() < width)
            digits.prepend(QLatin1Char('0'));
        out_ += digits;
        return j - 1;
    }

    Layout l_;
    Digits d_;
    // Held by reference, so the settings must outlive the Writer; formatSection uses it as a
    // temporary.
    const FormatSettings& fs_;
    QString out_;
    bool point_ = false;
    bool integerStarted_ = false;
    int intSeen_ = 0;
    qsizetype decSeen_ = 0;
};

// Takes its own copy of the digits, as the scientific branch rounds them. The sign goes before the
// whole section, literals included: -5 in "R$ 0" prints -R$ 5.
QString formatSection(const QString& section, Decimal d, bool minus, const FormatSettings& fs) {
    const Layout l = analyse(section);
    const QString sign = minus ? QStringLiteral("-") : QString();
    if (l.scientific) {
        detail::roundDigits(d, l.intPlaces + l.decPlaces);
        return sign + Writer(l, scientificDigits(d, l), fs).write(section);
    }
    return sign + Writer(l, fixedDigits(d), fs).write(section);
}

} // namespace

QString formatFloat(const QString& mask, double value, const FormatSettings& fs) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const QStringList sections = splitSections(mask);
    // Below 1e18 a value has at most 18 integer digits, which is as many as toDecimal delivers.
    if (sections[0].isEmpty() || std::fabs(value) >= 1e18) return floatToStr(value, fs);

    auto usable = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };
    int index = 0;
    if (value < 0 && usable(1))
        index = 1;
    else if (value == 0 && usable(2))
        index = 2;

    Decimal d = detail::toDecimal(value);
    const Layout l = analyse(sections[index]);
    // The exponent counts the digits before the point, so this keeps those plus the decimal
    // places. With two decimals, 0.004 has exponent -2 and keeps 0 digits; its 4 rounds down and
    // the value becomes zero.
    if (!l.scientific) detail::roundDigits(d, d.exponent + l.decPlaces);
    // a value that rounds to zero is written as zero: zero section, else the
    // positive one, never with a sign
    if (d.isZero()) index = usable(2) ? 2 : 0;
    // the negative section carries its own sign; a value rounded to zero has none
    const bool minus = value < 0 && index == 0 && !d.isZero();
    return formatSection(sections[index], d, minus, fs);
}

} // namespace text
