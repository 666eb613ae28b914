// The process-wide regional settings.
#include "text/FormatSettings.h"

namespace text {

// Holds one settings object for the process, built with Brazilian names on first use, which the
// setters change in place and the formatting functions take as their default argument.
FormatSettings::FormatSettings()
    : shortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"}
    , longMonthNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                     "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"}
    , shortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"}
    , longDayNames{"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                   "quinta-feira", "sexta-feira",   "sábado"} {}

namespace {
FormatSettings& settings() {
    static FormatSettings instance;
    return instance;
}
} // namespace

// The reference stays bound to the one shared object, so a caller that keeps it sees later
// changes; copy it to keep a snapshot.
const FormatSettings& defaultFormat() {
    return settings();
}
void setDefaultFormat(const FormatSettings& s) {
    settings() = s;
}
void setShortDateFormat(const QString& format) {
    settings().shortDateFormat = format;
}
void setDecimalSeparator(QChar separator) {
    settings().decimalSeparator = separator;
}
void setThousandSeparator(QChar separator) {
    settings().thousandSeparator = separator;
}

} // namespace text
