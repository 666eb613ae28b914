// Number and text conversions with the regional separators.
#pragma once

#include "text/FormatSettings.h"

#include <QString>

namespace text {

// Shortest general form with 15 significant digits: "1234,5", "0,1", "1E20".
QString floatToStr(double value, const FormatSettings& fs = defaultFormat());

// Text to number: blanks around it are allowed, the decimal separator is the
// regional one, an exponent is accepted. False (and value untouched) otherwise.
bool tryStrToFloat(const QString& textValue, double& value, const FormatSettings& fs = defaultFormat());
double strToFloatDef(const QString& textValue, double fallback, const FormatSettings& fs = defaultFormat());

// Decimal integers (optional sign, leading blanks) and $-prefixed hexadecimal.
bool tryStrToInt(const QString& textValue, int& value);
int strToIntDef(const QString& textValue, int fallback);

} // namespace text
