// Oracle date arithmetic and the TO_CHAR / TO_DATE date format models, over
// the system's date representation: days since 30 December 1899 with the time
// of day as fraction. Plain C++, no Qt.
#pragma once

#include <string>
#include <string_view>

namespace db::oracle {

// The session's date format when a statement gives none (TO_CHAR(date),
// date || text, TO_DATE(text)).
inline constexpr std::string_view kDefaultDateFormat = "DD/MM/YYYY";

// The languages of month and day names (NLS_DATE_LANGUAGE). The session's is
// Brazilian Portuguese, set by the host on connecting.
enum class DateLanguage { Portuguese, English };

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

double daysFromCivil(int year, int month, int day);
DateParts splitDate(double days); // rounded to the second
double joinDate(const DateParts& parts);
int daysInMonth(int year, int month);

// Both throw OracleError with Oracle's codes (ORA-01821, ORA-01843, ...).
std::string formatDate(double days, std::string_view format,
                       DateLanguage language = DateLanguage::Portuguese);
// now supplies the year and month a format without them defaults to, and
// the current century for RR.
double parseDate(std::string_view text, std::string_view format, double now,
                 DateLanguage language = DateLanguage::Portuguese);

double truncDate(double days, std::string_view format);
double roundDate(double days, std::string_view format);
double addMonths(double days, double months);
double lastDay(double days);
double monthsBetween(double later, double earlier);
// NEXT_DAY: the first later date falling on the named day (ORA-01846 when
// it names none), time of day kept.
double nextDay(double days, std::string_view dayName, DateLanguage language = DateLanguage::Portuguese);

} // namespace db::oracle
