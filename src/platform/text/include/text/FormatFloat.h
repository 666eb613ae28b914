// Picture-mask number formatting (FormatFloat) with the regional separators.
#pragma once

#include "text/FormatSettings.h"

#include <QString>

namespace text {

// Mask characters: 0 digit or zero, # digit when significant, . decimal point,
// , thousands grouping (anywhere), E+ E- e+ e- exponent, '...' and "..."
// literal text, ; sections positive;negative;zero. Other characters are copied.
// Rounds half away from zero. An empty mask gives floatToStr.
QString formatFloat(const QString& mask, double value, const FormatSettings& fs = defaultFormat());

} // namespace text
