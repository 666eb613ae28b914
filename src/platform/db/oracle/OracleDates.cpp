// Date arithmetic and date format models as Oracle defines them.
#include "OracleDates.h"

#include "OracleText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace db::oracle {

namespace {

// The civil functions count from 1970 and the system's dates from 1899-12-30, so daysFromCivil
// adds this and splitDate takes it off again.
constexpr double kUnixEpochDays = 25569; // 1970-01-01 counted from 1899-12-30

// Howard Hinnant's civil calendar algorithms (proleptic Gregorian).
std::int64_t civilToSerial(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of a year, where it moves no other month.
    y -= m <= 2;
    // Floors to blocks of 400 years. Plain division would round a negative year toward zero;
    // taking off 399 first keeps yoe within 0 to 399, as its unsigned type needs.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * m + 2) / 5 gives the days before a month: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01. For
    // 2000-03-01 era is 5 and doe is 0, which gives 11017.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of civilToSerial, going from the block of 400 years to the year, the day within it
// and then the month, with years again starting in March.
void serialToCivil(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives a whole year from 0 to
    // 399. The last term keeps the final day of the block, doe 146096, in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the civil year that follows the one starting in March.
    year = static_cast<int>(y + (month <= 2));
}

// Month and day names of the date languages, upper case; names are padded
// to the longest one of their list.
struct LanguageNames {
    // formatDate looks names up by month - 1 and by dayOfWeek - 1, and parseDate turns the
    // position found back into a month, so the order of each list matters.
    std::array<const char*, 12> months, monthsShort;
    std::array<const char*, 7> days, daysShort; // from Sunday
    std::size_t monthWidth, dayWidth;
};

// The tables are built once and handed out by reference. Whatever is not English gets the
// Portuguese names.
const LanguageNames& namesOf(DateLanguage language) {
    static const LanguageNames portuguese = {
        {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO",
         "NOVEMBRO", "DEZEMBRO"},
        {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
        {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
        {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
        9,
        13};
    static const LanguageNames english = {
        {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
         "NOVEMBER", "DECEMBER"},
        {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
        {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
        {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
        9,
        9};
    return language == DateLanguage::English ? english : portuguese;
}

enum class Tok {
    Literal,
    YYYY,
    YYY,
    YY,
    Y,
    RRRR,
    RR,
    MM,
    MONTH,
    MON,
    DDD,
    DD,
    D,
    DAY,
    DY,
    HH24,
    HH12,
    MI,
    SSSSS,
    SS,
    AM,
    AMDots,
    Q,
    J,
    CC,   // century (SCC too)
    WW,   // week of the year, counted from 1 January
    W,    // week of the month, counted from its first day
    IW,   // ISO week
    IYYY, // ISO year, and its last three, two and one digits
    IYY,
    IY,
    I,
    FM,
    FX
};

// A quoted literal is held without its quotes. Besides names, the letters as written also tell AM
// from a.m. and SCC from CC when formatting.
struct Element {
    Tok tok;
    std::string text; // literal text, or the format letters as written (for the case of names)
};

// The word has to be given in upper case, since only letters of s are folded. The subtraction is
// unsigned, so at must not be beyond the end of s.
bool startsWithCi(std::string_view s, std::size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != word[i]) return false;
    }
    return true;
}

// Splits a format model into elements that formatDate and parseDate then walk: "DD/MM/YYYY" gives
// DD, a literal slash, MM, a literal slash and YYYY. Letters outside quotes that start no known
// element raise ORA-01821, as does a quote left open.
std::vector<Element> tokenize(std::string_view f) {
    // The first match wins, so a longer word has to come before any word it starts with: MONTH
    // before MON, DDD before DD before D, HH24 before HH. With D first, "DD" would become two
    // weekday numbers.
    static const std::vector<std::pair<std::string_view, Tok>> words = {
        {"YYYY", Tok::YYYY},   {"YYY", Tok::YYY},     {"YY", Tok::YY},       {"Y", Tok::Y},
        {"RRRR", Tok::RRRR},   {"RR", Tok::RR},       {"MONTH", Tok::MONTH}, {"MON", Tok::MON},
        {"MM", Tok::MM},       {"MI", Tok::MI},       {"DDD", Tok::DDD},     {"DAY", Tok::DAY},
        {"DD", Tok::DD},       {"DY", Tok::DY},       {"D", Tok::D},         {"HH24", Tok::HH24},
        {"HH12", Tok::HH12},   {"HH", Tok::HH12},     {"SSSSS", Tok::SSSSS}, {"SS", Tok::SS},
        {"A.M.", Tok::AMDots}, {"P.M.", Tok::AMDots}, {"AM", Tok::AM},       {"PM", Tok::AM},
        {"Q", Tok::Q},         {"J", Tok::J},         {"FM", Tok::FM},       {"FX", Tok::FX},
        {"SCC", Tok::CC},      {"CC", Tok::CC},       {"WW", Tok::WW},       {"W", Tok::W},
        {"IYYY", Tok::IYYY},   {"IYY", Tok::IYY},     {"IW", Tok::IW},       {"IY", Tok::IY},
        {"I", Tok::I}};
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '"') {
            auto end = f.find('"', i + 1);
            if (end == std::string_view::npos) throw OracleError(1821, "date format not recognized");
            out.push_back({Tok::Literal, std::string(f.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        // These separators need no quotes. The dots in A.M. do not get here, because the word is
        // matched whole from its first letter.
        if (c == '/' || c == '-' || c == ':' || c == '.' || c == ',' || c == ';' || c == ' ') {
            out.push_back({Tok::Literal, std::string(1, c)});
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [word, tok] : words) {
            if (startsWithCi(f, i, word)) {
                out.push_back({tok, std::string(f.substr(i, word.size()))});
                i += word.size();
                matched = true;
                break;
            }
        }
        if (!matched) throw OracleError(1821, "date format not recognized");
    }
    return out;
}

bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

// Names follow the case of the format letters: MONTH, Month, month (the
// first two letters decide); without FM they are padded with blanks to the
// longest name.
std::string casedName(const std::string& name, const std::string& pattern, bool fm, std::size_t width) {
    // A first letter in lower case settles it whatever follows: "Mon" gives "Mar", "MON" gives
    // "MAR" and "mON" gives "mar".
    bool firstUpper = !pattern.empty() && isUpperAscii(pattern[0]);
    bool allUpper = firstUpper && pattern.size() > 1 && isUpperAscii(pattern[1]);
    std::string out;
    if (allUpper) {
        out = name;
    } else {
        // Works on characters instead of bytes, since a letter such as the Ç of MARÇO takes two
        // bytes in UTF-8 and has to change case as one.
        auto chars = decodeUtf8(name);
        for (std::size_t i = 0; i < chars.size(); ++i)
            appendUtf8(out, i == 0 && firstUpper ? chars[i] : lowerChar(chars[i]));
    }
    if (!fm) {
        // The width counts characters too: MARÇO is five characters in six bytes and gets four
        // blanks to reach nine.
        for (std::size_t n = utf8Length(out); n < width; ++n)
            out += ' ';
    }
    return out;
}

// AM, A.M. and their lower case forms: each letter keeps the case it is
// written in (a.m. gives "p.m." in the afternoon).
std::string meridian(bool afternoon, const std::string& pattern) {
    // Starts from the pattern, so the M and any dots pass through and only the first letter is
    // replaced.
    std::string out = pattern;
    for (char& c : out) {
        if (c == 'A' || c == 'P') c = afternoon ? 'P' : 'A';
        if (c == 'a' || c == 'p') c = afternoon ? 'p' : 'a';
    }
    return out;
}

// The width is a minimum and cuts nothing off: 7 at width 2 gives "07", or "7" under FM. Callers
// wanting fewer digits of a year reduce it with a modulo first.
std::string padded(long long value, int width, bool fm) {
    char buf[32];
    if (fm)
        std::snprintf(buf, sizeof buf, "%lld", value);
    else
        std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

int dayOfWeek(double days) { // 1 = Sunday
    auto d = static_cast<std::int64_t>(std::floor(days));
    // Day 1 is 1899-12-31, a Sunday, and gives 1; day 0 gives 7, Saturday. Adding 7 after the
    // first modulo brings the negative remainders of earlier dates back into 0 to 6.
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

// The distance from 1 January plus one, so that day itself is 1 and 1 February is 32. Leap years
// come out right because both ends go through civilToSerial.
int dayOfYear(const DateParts& p) {
    return static_cast<int>(
               civilToSerial(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
               civilToSerial(p.year, 1, 1)) +
           1;
}

// The century of a year as CC counts it: 2000 is the last year of the 20th.
int centuryOf(int year) {
    // Adding 99 rounds up: 2000 gives 2099 / 100 = 20 and 2001 gives 21. Negative years mirror
    // this.
    return year > 0 ? (year + 99) / 100 : -((-year + 99) / 100);
}

// ISO 8601 weeks start on Monday; week 1 is the one holding the year's first
// Thursday, and the ISO year is the year of that week's Thursday.
struct IsoWeek {
    int year, week;
};

// Moves to the Thursday of the same week, takes its year, and counts whole weeks since 1 January
// of that year. Friday 2021-01-01 moves to 2020-12-31, which is 365 days after 2020-01-01: 365 / 7
// + 1 makes it week 53 of 2020.
IsoWeek isoWeekOf(double days) {
    double day = std::floor(days);
    // Turns the Sunday-first number into a Monday-first one: Sunday 1 becomes 7 and Monday 2
    // becomes 1.
    int weekday = (dayOfWeek(day) + 5) % 7 + 1; // Monday 1 .. Sunday 7
    double thursday = day + (4 - weekday);
    int year = splitDate(thursday).year;
    return {year, static_cast<int>((thursday - daysFromCivil(year, 1, 1)) / 7) + 1};
}

// 4 January lies in week 1 whatever weekday it falls on, so the Monday of its week starts the ISO
// year. For 2020 that day is a Saturday, and going back five days gives 2019-12-30.
double isoYearStart(int isoYear) {
    double jan4 = daysFromCivil(isoYear, 1, 4);
    int weekday = (dayOfWeek(jan4) + 5) % 7 + 1;
    return jan4 - (weekday - 1);
}

} // namespace

// Gives midnight of the day; 1970-01-01 is 25569. Nothing is checked here, so the month has to be
// 1 to 12 already.
double daysFromCivil(int year, int month, int day) {
    return static_cast<double>(
               civilToSerial(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) +
           kUnixEpochDays;
}

// The leap day needs the year, so callers pass the year the month falls in. The modulo turns month
// 0 into December and 13 into January instead of reading outside the table.
int daysInMonth(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return lengths[(month - 1 + 12) % 12];
}

// Every function here that needs the calendar fields of a day number gets them from this one, so
// the rounding to whole seconds applies to them all.
DateParts splitDate(double days) {
    // Checked before the conversion below, which has no defined result for NaN or infinity. The
    // limit is some 13,700 years either way, which keeps the seconds far inside 64 bits.
    if (!std::isfinite(days) || std::fabs(days) > 5e6)
        throw OracleError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // Rounds the whole value and not just the time of day, so that 23:59:59.7 carries into
    // midnight of the next day instead of giving second 60.
    auto total = static_cast<std::int64_t>(std::llround(days * 86400.0));
    // Floors the day, so that secs stays within 0 to 86399 before 1899-12-30 too. For -0.25 total
    // is -21600, the day is -1 and secs is 64800: 18:00 on 1899-12-29.
    std::int64_t dayNum = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    std::int64_t secs = total - dayNum * 86400;
    DateParts p;
    serialToCivil(dayNum - static_cast<std::int64_t>(kUnixEpochDays), p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

// The inverse of splitDate. The parts are taken as they are, so parseDate checks their ranges
// before it calls this.
double joinDate(const DateParts& p) {
    return daysFromCivil(p.year, p.month, p.day) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// Splits the format first, then walks the elements once, appending the text of each. The one state
// carried from element to element is fm; everything else comes from the date itself.
std::string formatDate(double days, std::string_view format, DateLanguage language) {
    auto elements = tokenize(format);
    const LanguageNames& names = namesOf(language);
    DateParts p = splitDate(days);
    bool fm = false;
    std::string out;
    for (const auto& e : elements) {
        switch (e.tok) {
        case Tok::Literal:
            out += e.text;
            break;
        case Tok::FM:
            // Acts on the elements after it until the next FM: "FMDD/FMMM" writes 5 March as
            // "5/03".
            fm = !fm;
            break;
        // FX governs only how text is read, so it writes nothing.
        case Tok::FX:
            break;
        case Tok::YYYY:
        case Tok::RRRR:
            out += padded(p.year, 4, fm);
            break;
        case Tok::YYY:
            out += padded(p.year % 1000, 3, fm);
            break;
        case Tok::YY:
        // RR and RRRR print like YY and YYYY; they differ only when parseDate reads them.
        case Tok::RR:
            out += padded(p.year % 100, 2, fm);
            break;
        case Tok::Y:
            out += padded(p.year % 10, 1, fm);
            break;
        case Tok::MM:
            out += padded(p.month, 2, fm);
            break;
        case Tok::MONTH:
            out +=
                casedName(names.months[static_cast<std::size_t>(p.month - 1)], e.text, fm, names.monthWidth);
            break;
        case Tok::MON:
            // Passing true for fm keeps the abbreviations free of padding, whatever FM says.
            out += casedName(names.monthsShort[static_cast<std::size_t>(p.month - 1)], e.text, true, 0);
            break;
        case Tok::DDD:
            out += padded(dayOfYear(p), 3, fm);
            break;
        case Tok::DD:
            out += padded(p.day, 2, fm);
            break;
        case Tok::D:
            out += padded(dayOfWeek(days), 1, fm);
            break;
        case Tok::DAY:
            out += casedName(names.days[static_cast<std::size_t>(dayOfWeek(days) - 1)], e.text, fm,
                             names.dayWidth);
            break;
        case Tok::DY:
            out += casedName(names.daysShort[static_cast<std::size_t>(dayOfWeek(days) - 1)], e.text, true, 0);
            break;
        case Tok::HH24:
            out += padded(p.hour, 2, fm);
            break;
        case Tok::HH12:
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += padded(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm);
            break;
        case Tok::MI:
            out += padded(p.minute, 2, fm);
            break;
        case Tok::SS:
            out += padded(p.second, 2, fm);
            break;
        case Tok::SSSSS:
            out += padded(p.hour * 3600 + p.minute * 60 + p.second, 5, fm);
            break;
        case Tok::AM:
        case Tok::AMDots:
            out += meridian(p.hour >= 12, e.text);
            break;
        case Tok::Q:
            out += padded((p.month - 1) / 3 + 1, 1, fm);
            break;
        case Tok::J:
            // 2415019 is the Julian day number of 1899-12-30, so 1970-01-01 gives 2440588.
            // parseDate takes off the same number.
            out += padded(static_cast<long long>(std::floor(days)) + 2415019, 7, fm);
            break;
        case Tok::CC:
            // SCC keeps a place for the sign, blank for the years a date holds.
            if ((e.text[0] == 'S' || e.text[0] == 's') && !fm) out += ' ';
            out += padded(centuryOf(p.year), 2, fm);
            break;
        case Tok::WW:
            // Days 1 to 7 of the year are week 1 and day 8 starts week 2; days 365 and 366 fall in
            // week 53.
            out += padded((dayOfYear(p) - 1) / 7 + 1, 2, fm);
            break;
        case Tok::W:
            out += padded((p.day - 1) / 7 + 1, 1, fm);
            break;
        case Tok::IW:
            out += padded(isoWeekOf(days).week, 2, fm);
            break;
        case Tok::IYYY:
            // Around New Year this may differ from YYYY: 2021-01-01 gives 2020. It has to be
            // paired with IW, not with WW.
            out += padded(isoWeekOf(days).year, 4, fm);
            break;
        case Tok::IYY:
            out += padded(isoWeekOf(days).year % 1000, 3, fm);
            break;
        case Tok::IY:
            out += padded(isoWeekOf(days).year % 100, 2, fm);
            break;
        case Tok::I:
            out += padded(isoWeekOf(days).year % 10, 1, fm);
            break;
        }
    }
    return out;
}

// A two-digit RR year: the century is the current one, the one before or
// the one after, whichever puts the year nearest (00-49 and 50-99 halves).
int rrYear(int twoDigits, int currentYear) {
    int century = currentYear / 100 * 100;
    // In 2024, 49 gives 2049 and 50 gives 1950. In 2060, 10 gives 2110 and 60 gives 2060.
    if (currentYear % 100 < 50) return twoDigits < 50 ? century + twoDigits : century - 100 + twoDigits;
    return twoDigits < 50 ? century + 100 + twoDigits : century + twoDigits;
}

// Walks the elements and the text side by side, with i as the place in the text, and fills parts
// that start from defaults. The ranges are checked only after the whole text is read, so the order
// of the elements does not change those checks. Under "MM/YYYY", "10/2024" gives midnight on 1
// October 2024.
double parseDate(std::string_view original, std::string_view format, double now, DateLanguage language) {
    auto elements = tokenize(format);
    for (const auto& e : elements)
        if (e.tok >= Tok::CC && e.tok <= Tok::I)
            throw OracleError(1820, "format code cannot appear in date input format");
    const LanguageNames& names = namesOf(language);
    const std::string upperText = toUpper(original); // same length: only Latin letters change case
    // Names and AM/PM are compared in upper case. The view may point into upperText, which
    // therefore has to live as long as the parse.
    std::string_view text = upperText.size() == original.size() ? std::string_view(upperText) : original;
    DateParts today = splitDate(now);
    DateParts p;
    p.year = today.year;
    p.month = today.month;
    // A format without a day means the first of the month, not today. The time stays at midnight
    // from DateParts unless an element sets it.
    p.day = 1;
    // -1 means that no HH12 was read. Hour and AM/PM are joined only after the loop, since either
    // may come first in the format.
    int hour12 = -1;
    bool pm = false;
    // FX: the text must match the mask exactly, each number at its full
    // width unless FM follows; both toggle.
    bool exact = false, fill = false;
    std::size_t i = 0;
    auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    auto isAlnum = [&](std::size_t at) {
        return at < text.size() &&
               (isDigit(at) || (text[at] >= 'A' && text[at] <= 'Z') || (text[at] >= 'a' && text[at] <= 'z'));
    };
    // Takes up to maxDigits digits and stops at the first other character, so "5/3/2024" fits
    // DD/MM/YYYY. Under FX without FM a shorter number raises ORA-01862, and blanks before it are
    // not skipped.
    auto readNumber = [&](int maxDigits) {
        while (!exact && i < text.size() && text[i] == ' ')
            ++i;
        if (!isDigit(i))
            throw OracleError(1858, "a non-numeric character was found where a numeric was expected");
        long value = 0;
        int n = 0;
        while (n < maxDigits && isDigit(i))
            value = value * 10 + (text[i++] - '0'), ++n;
        if (exact && !fill && n < maxDigits)
            throw OracleError(1862, "the numeric value does not match the length of the format item");
        return static_cast<int>(value);
    };
    // Tries the full names before the short ones; otherwise MAR would match inside MARÇO and leave
    // the rest to fail against the next element. MONTH and MON accept either form, and so do DAY
    // and DY. Returns the position from 0.
    auto readName = [&](const auto& names, const auto& shortNames, int error, const char* message) -> int {
        for (const auto* list : {&names, &shortNames}) {
            for (std::size_t k = 0; k < list->size(); ++k) {
                std::string_view name = (*list)[k];
                if (text.substr(i, name.size()) == name) {
                    i += name.size();
                    return static_cast<int>(k);
                }
            }
        }
        throw OracleError(error, message);
    };
    // An element followed by another with no separator between them reads
    // exactly its width (RRMMDD); before a separator a year may be longer.
    auto joinedToNext = [&](std::size_t at) {
        for (std::size_t k = at + 1; k < elements.size(); ++k) {
            // FM and FX take no text, so they do not separate two elements.
            if (elements[k].tok == Tok::FM || elements[k].tok == Tok::FX) continue;
            return elements[k].tok != Tok::Literal;
        }
        // Nothing follows, so a closing RR may take four digits: "15/03/2024" fits DD/MM/RR.
        return false;
    };
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const Element& e = elements[index];
        if (e.tok == Tok::FX) exact = !exact;
        if (e.tok == Tok::FM) fill = !fill;
        // The switches are handled before the end of the text is tested, so one closing the format
        // needs no text, even under FX.
        if (e.tok == Tok::FX || e.tok == Tok::FM) continue;
        // Elements left without text keep their defaults: "15/03" under DD/MM/YYYY takes the year
        // of now. Under FX that is an error instead.
        if (i >= text.size()) {
            if (exact) throw OracleError(1840, "input value not long enough for date format");
            break; // the text may end before the format does
        }
        switch (e.tok) {
        case Tok::Literal:
            for (std::size_t k = 0; k < e.text.size() && i < text.size(); ++k) {
                // Without FX any character other than an ASCII letter or digit will do for a
                // separator, so "15-03-2024" fits DD/MM/YYYY. Under FX it has to be the same
                // character.
                if (isAlnum(i) || (exact && text[i] != toUpper(e.text.substr(k, 1))[0]))
                    throw OracleError(1861, "literal does not match format string");
                ++i;
            }
            break;
        case Tok::YYYY:
            // The number is taken as written, with no century added: "24" is the year 24 here,
            // while RRRR would make it 2024 or the like.
            p.year = readNumber(4);
            break;
        case Tok::RRRR:
        case Tok::RR: {
            // In RRMMDD, "240315" has to split into 24, 03 and 15; reading up to four digits would
            // take 2403 as the year.
            int width = e.tok == Tok::RR && joinedToNext(index) ? 2 : 4;
            // Skipped before start is set, because the digits are counted from there and a blank
            // would count as one.
            while (i < text.size() && text[i] == ' ')
                ++i;
            std::size_t start = i;
            int y = readNumber(width);
            // The number of digits typed decides, not the value: in 2024, "24" gives 2024 but
            // "0024" gives the year 24.
            p.year = i - start <= 2 ? rrYear(y, today.year) : y;
            break;
        }
        case Tok::YYY:
            // YYY, YY and Y take the missing leading digits from now and never move to a nearer
            // century: in 2024, YY reads "99" as 2099 where RR gives 1999.
            p.year = today.year / 1000 * 1000 + readNumber(3);
            break;
        case Tok::YY:
            p.year = today.year / 100 * 100 + readNumber(2);
            break;
        case Tok::Y:
            p.year = today.year / 10 * 10 + readNumber(1);
            break;
        case Tok::MM:
            p.month = readNumber(2);
            break;
        case Tok::MONTH:
        case Tok::MON:
            p.month = readName(names.months, names.monthsShort, 1843, "not a valid month") + 1;
            break;
        case Tok::DD:
            p.day = readNumber(2);
            break;
        case Tok::DDD: {
            int doy = readNumber(3);
            // Counts from 1 January of the year held at this point, which is that of now until a
            // year element has been read. Day 60 is 29 February in 2024 and 1 March in 2023.
            DateParts d = splitDate(daysFromCivil(p.year, 1, 1) + doy - 1);
            p.month = d.month;
            p.day = d.day;
            break;
        }
        case Tok::D:
            // The weekday number is read only to get past it and sets no part of the date. DAY, DY
            // and Q are treated the same way.
            readNumber(1);
            break;
        case Tok::DAY:
        case Tok::DY:
            readName(names.days, names.daysShort, 1846, "not a valid day of the week");
            break;
        case Tok::HH24:
            p.hour = readNumber(2);
            break;
        case Tok::HH12:
            hour12 = readNumber(2);
            break;
        case Tok::MI:
            p.minute = readNumber(2);
            break;
        case Tok::SS:
            p.second = readNumber(2);
            break;
        case Tok::SSSSS: {
            int s = readNumber(5);
            // Checked here because only the three parts are kept: 45296 becomes 12:34:56, and
            // 86400 would become hour 24.
            if (s > 86399) throw OracleError(1853, "seconds in day must be between 0 and 86399");
            p.hour = s / 3600;
            p.minute = s / 60 % 60;
            p.second = s % 60;
            break;
        }
        case Tok::AM:
        case Tok::AMDots: {
            // Either spelling is accepted whichever the format has; the dotted one takes four
            // characters of the text and the plain one two.
            if (startsWithCi(text, i, "PM") || startsWithCi(text, i, "P.M."))
                pm = true;
            else if (!(startsWithCi(text, i, "AM") || startsWithCi(text, i, "A.M.")))
                throw OracleError(1855, "AM/A.M. or PM/P.M. required");
            i += startsWithCi(text, i, "A.M.") || startsWithCi(text, i, "P.M.") ? 4 : 2;
            break;
        }
        case Tok::Q:
            readNumber(1);
            break;
        case Tok::J: {
            // Replaces year, month and day together and leaves the time alone. A day number that
            // falls before the year 1 then fails the year check below.
            long j = 0;
            int n = 0;
            while (n < 7 && isDigit(i))
                j = j * 10 + (text[i++] - '0'), ++n;
            if (n == 0)
                throw OracleError(1858, "a non-numeric character was found where a numeric was expected");
            DateParts d = splitDate(static_cast<double>(j - 2415019));
            p.year = d.year;
            p.month = d.month;
            p.day = d.day;
            break;
        }
        default:
            break;
        }
    }
    // Blanks at the end are forgiven except under FX; anything else left over means the format was
    // too short for the text.
    while (!exact && i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size())
        throw OracleError(1830, "date format picture ends before converting entire input string");
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) throw OracleError(1849, "hour must be between 1 and 12");
        // 12 AM becomes hour 0 and 12 PM hour 12. This replaces an hour set by HH24 or SSSSS, and
        // without HH12 the AM/PM mark has no effect.
        p.hour = hour12 % 12 + (pm ? 12 : 0);
    }
    // The order decides which error is reported, and the month has to be known good before
    // daysInMonth is asked: day 32 gives ORA-01847, 31 April ORA-01839. The time needs no lower
    // limits, since readNumber takes no sign.
    if (p.year < 1 || p.year > 9999)
        throw OracleError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (p.month < 1 || p.month > 12) throw OracleError(1843, "not a valid month");
    if (p.day < 1 || p.day > 31)
        throw OracleError(1847, "day of month must be between 1 and last day of month");
    if (p.day > daysInMonth(p.year, p.month)) throw OracleError(1839, "date not valid for month specified");
    if (p.hour > 23) throw OracleError(1850, "hour must be between 0 and 23");
    if (p.minute > 59) throw OracleError(1851, "minutes must be between 0 and 59");
    if (p.second > 59) throw OracleError(1852, "seconds must be between 0 and 59");
    return joinDate(p);
}

namespace {

// Four kinds of week differ in where they start: Week on Sunday, IsoWeek on Monday, YearWeek on
// the weekday of 1 January, MonthWeek on that of the month's first day.
enum class Unit {
    Century,
    Year,
    IsoYear,
    Quarter,
    Month,
    Week,
    YearWeek,
    MonthWeek,
    IsoWeek,
    Day,
    Hour,
    Minute
};

// The whole format has to name one unit, in any case; it is not split by tokenize, and YEAR or RM
// are known only here. Note that D, DAY and DY mean the week, while DD, DDD and J mean the day.
Unit truncUnit(std::string_view format) {
    std::string f = toUpper(format);
    if (f == "CC" || f == "SCC") return Unit::Century;
    if (f == "IYYY" || f == "IYY" || f == "IY" || f == "I") return Unit::IsoYear;
    if (f == "WW") return Unit::YearWeek;
    if (f == "W") return Unit::MonthWeek;
    if (f == "IW") return Unit::IsoWeek;
    if (f == "YYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR" || f == "SYYYY" || f == "RRRR" ||
        f == "RR" || f == "SYEAR")
        return Unit::Year;
    if (f == "Q") return Unit::Quarter;
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") return Unit::Month;
    if (f == "DAY" || f == "DY" || f == "D") return Unit::Week;
    if (f == "DD" || f == "DDD" || f == "J") return Unit::Day;
    if (f == "HH" || f == "HH12" || f == "HH24") return Unit::Hour;
    if (f == "MI") return Unit::Minute;
    throw OracleError(1898, "too many precision specifiers");
}

} // namespace

// Finds the unit's start from the parts, so the result is midnight for all units but hour and
// minute.
double truncDate(double days, std::string_view format) {
    DateParts p = splitDate(days);
    double day = daysFromCivil(p.year, p.month, p.day);
    switch (truncUnit(format)) {
    case Unit::Century:
        // Centuries start in years ending in 01: 2024 gives 2001-01-01 and 2000 gives 1901-01-01.
        return daysFromCivil((centuryOf(p.year) - 1) * 100 + 1, 1, 1);
    case Unit::Year:
        return daysFromCivil(p.year, 1, 1);
    case Unit::IsoYear:
        return isoYearStart(isoWeekOf(day).year);
    case Unit::YearWeek: // weeks start on the weekday of 1 January
        // 10 January is day 10, and (10 - 1) % 7 = 2 takes it back to 8 January.
        return day - (dayOfYear(p) - 1) % 7;
    case Unit::MonthWeek: // weeks start on the weekday of the month's first day
        return day - (p.day - 1) % 7;
    case Unit::IsoWeek:
        return day - (dayOfWeek(day) + 5) % 7;
    case Unit::Quarter:
        // August is month 8: 7 / 3 * 3 + 1 gives 7, so the quarter starts in July.
        return daysFromCivil(p.year, (p.month - 1) / 3 * 3 + 1, 1);
    case Unit::Month:
        return daysFromCivil(p.year, p.month, 1);
    case Unit::Week:
        return day - (dayOfWeek(day) - 1);
    case Unit::Day:
        return day;
    case Unit::Hour:
        return daysFromCivil(p.year, p.month, p.day) + p.hour / 24.0;
    case Unit::Minute:
        return daysFromCivil(p.year, p.month, p.day) + (p.hour * 60 + p.minute) / 1440.0;
    }
    return days;
}

// Units of even length add half of it and truncate; months, quarters and years go by fixed
// calendar days; the odd weeks and the ISO year compare with the middle between two starts. A tie
// goes up.
double roundDate(double days, std::string_view format) {
    DateParts p = splitDate(days);
    // Weeks may be cut short at the end of a year or month: the nearer of
    // the week's start and the next one.
    auto nearerStart = [&](double next) {
        double start = truncDate(days, format);
        return days >= start + (next - start) / 2 ? next : start;
    };
    switch (truncUnit(format)) {
    case Unit::Century: {
        int first = (centuryOf(p.year) - 1) * 100 + 1;
        // Within the century that starts in 2001, years up to 2050 go down to 2001 and those from
        // 2051 go up to 2101.
        return daysFromCivil((p.year - first) >= 50 ? first + 100 : first, 1, 1);
    }
    case Unit::IsoYear:
        return nearerStart(isoYearStart(isoWeekOf(days).year + 1));
    case Unit::YearWeek:
    case Unit::MonthWeek:
        // The second truncation finds the next start when the week is cut short. The last week of
        // 2023 starts on 31 December; seven days on is 7 January, which truncates to 1 January
        // 2024, so the middle is noon on 31 December.
        return nearerStart(truncDate(truncDate(days, format) + 7, format));
    case Unit::IsoWeek:
        return nearerStart(truncDate(days, format) + 7);
    case Unit::Year:
        return daysFromCivil(p.month >= 7 ? p.year + 1 : p.year, 1, 1);
    case Unit::Quarter: {
        int first = (p.month - 1) / 3 * 3 + 1;
        // Goes up from the 16th of the quarter's second month: 15 February gives 1 January, 16
        // February gives 1 April. addMonths carries the last quarter into the next year.
        bool up = p.month > first + 1 || (p.month == first + 1 && p.day >= 16);
        return up ? addMonths(daysFromCivil(p.year, first, 1), 3) : daysFromCivil(p.year, first, 1);
    }
    case Unit::Month: {
        double first = daysFromCivil(p.year, p.month, 1);
        return p.day >= 16 ? addMonths(first, 1) : first;
    }
    case Unit::Week:
        // Half a week is added before cutting back to Sunday, so Wednesday noon is the first
        // moment that goes up.
        return truncDate(days + 3.5, "D");
    case Unit::Day:
        return std::floor(days + 0.5);
    case Unit::Hour:
        // 1/48 of a day is 30 minutes; the 1/2880 below is 30 seconds.
        return truncDate(days + 1.0 / 48, "HH24");
    case Unit::Minute:
        return truncDate(days + 1.0 / 2880, "MI");
    }
    return days;
}

// The last day of a month stays the last day, so 30 April plus one month is 31 May. Other days are
// kept, or cut to the length of the new month: 30 January 2024 plus one gives 29 February. The
// time of day is kept, and a fraction of a month is dropped toward zero.
double addMonths(double days, double monthsValue) {
    DateParts p = splitDate(days);
    double whole = std::trunc(monthsValue);
    // Tested before the conversion to int, so that a huge count cannot overflow it.
    if (std::fabs(whole) > 120000)
        throw OracleError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    int months = static_cast<int>(whole);
    bool lastOfMonth = p.day == daysInMonth(p.year, p.month);
    // Counts months from year 0, so carrying over years is one division: November 2024 plus 3 is
    // 24301, which gives year 2025 and month 2. The division floors for negative values, which
    // keeps the month within 1 to 12.
    int index = p.year * 12 + (p.month - 1) + months;
    int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    int month = index - year * 12 + 1;
    int day = lastOfMonth ? daysInMonth(year, month) : std::min(p.day, daysInMonth(year, month));
    return daysFromCivil(year, month, day) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

double lastDay(double days) {
    DateParts p = splitDate(days);
    return daysFromCivil(p.year, p.month, daysInMonth(p.year, p.month)) +
           (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

// The result is negative when later is in fact the earlier one.
double monthsBetween(double later, double earlier) {
    DateParts a = splitDate(later), b = splitDate(earlier);
    double months = (a.year - b.year) * 12.0 + (a.month - b.month);
    bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    // Equal days, or two month ends, count as whole months and the time of day is ignored: 31
    // March and 29 February 2024 are exactly 1 apart.
    if (a.day == b.day || bothLast) return months;
    double fa = a.day + (a.hour * 3600 + a.minute * 60 + a.second) / 86400.0;
    double fb = b.day + (b.hour * 3600 + b.minute * 60 + b.second) / 86400.0;
    // The rest counts in months of 31 days, time included, whatever the real length: 10 March and
    // 20 February, both at midnight, give 1 - 10 / 31.
    return months + (fa - fb) / 31.0;
}

double nextDay(double days, std::string_view dayName, DateLanguage language) {
    // The abbreviation is enough and whatever follows it is ignored, so both
    // "SEG" and "SEGUNDA" name Monday.
    const LanguageNames& names = namesOf(language);
    std::string name = toUpper(dayName);
    for (std::size_t k = 0; k < names.daysShort.size(); ++k) {
        // Matches only at the start of the name, so an empty name or one with a blank in front
        // ends in ORA-01846.
        if (name.rfind(names.daysShort[k], 0) != 0) continue;
        int wanted = static_cast<int>(k) + 1;
        // The distance forward within a week: from a Friday (6) to Monday (2) it is 3. The same
        // weekday gives 0, which becomes 7, since the result has to be later than the date given.
        int ahead = (wanted - dayOfWeek(days) + 7) % 7;
        return days + (ahead == 0 ? 7 : ahead);
    }
    throw OracleError(1846, "not a valid day of the week");
}

} // namespace db::oracle
