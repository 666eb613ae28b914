// Day counts since 30 December 1899 (the system's date-times) to and from
// calendar dates and the texts the layer reads and prints.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace db::sqlite {

double daysFromDateTime(const QDateTime& dt);
QDateTime dateTimeFromDays(double days);
// "YYYY-MM-DD HH:MM:SS"
QString isoText(double days);
// "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD", "DD/MM/YYYY" or "DD/MM/YYYY HH:MM:SS"
std::optional<double> parseDateTime(const QString& text);
// A number as the database prints it: integral values without a point,
// others with no trailing zeros and never in exponent form.
QString numberText(double v);

} // namespace db::sqlite
