// Dates as day counts since 30 December 1899, the time of day as fraction, and
// their text forms (dd, mm, yyyy, hh, nn, ss patterns).
#pragma once

#include "text/FormatSettings.h"

#include <QDateTime>
#include <QString>

namespace text {

// Throws std::invalid_argument for a date that does not exist.
double encodeDate(int year, int month, int day);
double encodeTime(int hour, int minute, int second, int msec = 0);
void decodeDate(double days, int& year, int& month, int& day);
void decodeTime(double days, int& hour, int& minute, int& second, int& msec);

double fromQDate(const QDate& date);
double fromQDateTime(const QDateTime& dateTime);
QDate toQDate(double days);
QDateTime toQDateTime(double days);

double nowDays();
double dateDays(); // today, no time

// Patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm,
// "/" and ":" are the regional separators, '...' and "..." literal; m right
// after h or hh means minutes. c is the short date and long time.
QString formatDateTime(const QString& format, double days, const FormatSettings& fs = defaultFormat());
QString dateToStr(double days, const FormatSettings& fs = defaultFormat());
QString timeToStr(double days, const FormatSettings& fs = defaultFormat());
QString dateTimeToStr(double days, const FormatSettings& fs = defaultFormat());

// Reads a date in the order of the short date format (day, month, year).
bool tryStrToDate(const QString& textValue, double& days, const FormatSettings& fs = defaultFormat());

} // namespace text
