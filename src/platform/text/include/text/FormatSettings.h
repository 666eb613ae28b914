// Regional settings used by every number and date format of the process.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace text {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList shortMonthNames;
    QStringList longMonthNames;
    QStringList shortDayNames; // Sunday first
    QStringList longDayNames;

    // Brazilian regional settings.
    FormatSettings();
};

// The process-wide settings (Brazilian until changed).
const FormatSettings& defaultFormat();
void setDefaultFormat(const FormatSettings& settings);
void setShortDateFormat(const QString& format);
void setDecimalSeparator(QChar separator);
void setThousandSeparator(QChar separator);

} // namespace text
