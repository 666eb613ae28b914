// Trim and case helpers.
#include "text/Trim.h"

namespace text {

namespace {
// Trims and changes case without touching the input string; blank counts the space and all control
// characters below it, so tabs and line breaks are trimmed too, but a no-break space is not.
bool blank(QChar c) {
    return c.unicode() <= ' ';
}
} // namespace

QString trimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && blank(s[n - 1]))
        --n;
    return s.left(n);
}

QString trim(const QString& s) {
    return trimLeft(trimRight(s));
}

QString upperCase(const QString& s) {
    QString out = s;
    // Only a to z change, 32 being their distance to the capitals; accented letters need
    // ansiUpperCase.
    for (QChar& c : out)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 32);
    return out;
}

QString lowerCase(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
    return out;
}

QString ansiUpperCase(const QString& s) {
    return s.toUpper();
}
QString ansiLowerCase(const QString& s) {
    return s.toLower();
}

} // namespace text
