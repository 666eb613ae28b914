// Trim and case helpers of the original platform.
#pragma once

#include <QString>

namespace text {

// Remove characters up to and including the blank (control characters too).
QString trim(const QString& s);
QString trimLeft(const QString& s);
QString trimRight(const QString& s);

// ASCII letters only, as UpperCase/LowerCase did; the Ansi forms change every letter.
QString upperCase(const QString& s);
QString lowerCase(const QString& s);
QString ansiUpperCase(const QString& s);
QString ansiLowerCase(const QString& s);

} // namespace text
