// Day-count dates and their patterns.
#include "text/DateTime.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace text {

namespace {
// Day 0 of the count; 1 January 1900 is therefore day 2.
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

// Whole days and milliseconds of the day; the time fraction counts from
// midnight also before the epoch (-1.25 is 29/12/1899 06:00).
void split(double days, qint64& whole, qint64& ms) {
    // Truncating toward zero, not flooring, keeps -1.25 on day -1 with 0.25 left as its time.
    whole = static_cast<qint64>(std::trunc(days));
    ms = std::llround(std::fabs(days - static_cast<double>(whole)) * kMsPerDay);
    // Rounding can reach a full day: 0.999999999 gives 86400000 ms. Capping it at 23:59:59.999
    // keeps the date unchanged and the milliseconds within QTime's range.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
}
} // namespace

double encodeDate(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1 || year > 9999)
        throw std::invalid_argument("Invalid argument to date encode");
    return static_cast<double>(kEpoch.daysTo(d));
}

// Returns a fraction from 0 to just under 1, so 06:00 is 0.25; 24:00 and second 60 are refused.
// Add it to an encodeDate result only from the epoch on; for negative days it has to be
// subtracted, as fromQDateTime does.
double encodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        throw std::invalid_argument("Invalid argument to time encode");
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
}

void decodeDate(double days, int& year, int& month, int& day) {
    qint64 whole, ms;
    split(days, whole, ms);
    kEpoch.addDays(whole).getDate(&year, &month, &day);
}

void decodeTime(double days, int& hour, int& minute, int& second, int& msec) {
    qint64 whole, ms;
    split(days, whole, ms);
    hour = static_cast<int>(ms / 3600000);
    // 23400000 ms is 390 minutes, of which modulo 60 leaves 30, giving 06:30.
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

double fromQDate(const QDate& date) {
    return static_cast<double>(kEpoch.daysTo(date));
}

double fromQDateTime(const QDateTime& dt) {
    const double date = fromQDate(dt.date());
    const double time = dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
    // Before the epoch the time moves the count away from zero: 29/12/1899 06:00 is -1 - 0.25 =
    // -1.25. Adding would give -0.75, which split reads as 30/12/1899 18:00.
    return date < 0 ? date - time : date + time;
}

QDate toQDate(double days) {
    qint64 whole, ms;
    split(days, whole, ms);
    return kEpoch.addDays(whole);
}

QDateTime toQDateTime(double days) {
    qint64 whole, ms;
    split(days, whole, ms);
    return QDateTime(kEpoch.addDays(whole), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double nowDays() {
    return fromQDateTime(QDateTime::currentDateTime());
}
double dateDays() {
    return fromQDate(QDate::currentDate());
}

namespace {

QString pad(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Counts equal characters from i on regardless of case, so "dD" is a run of two; i must lie inside
// f.
int runLength(const QString& f, qsizetype i) {
    const QChar c = f[i].toLower();
    qsizetype j = i;
    while (j < f.size() && f[j].toLower() == c)
        ++j;
    return static_cast<int>(j - i);
}

// Writes one moment through a pattern. The constructor decodes the day count once, and write only
// reads those fields, also when it calls itself for the formats held in fs_. That member is a
// reference, so the settings must outlive the writer.
class DateWriter {
public:
    DateWriter(double days, const FormatSettings& fs)
        : fs_(fs) {
        decodeDate(days, y_, m_, d_);
        decodeTime(days, h_, n_, s_, z_);
        // Qt numbers Monday 1 to Sunday 7; modulo 7 turns Sunday into 0, the index the day name
        // lists start with.
        dow_ = toQDate(days).dayOfWeek() % 7; // Sunday = 0
    }

    // Walks the pattern in runs of one letter. depth is 1 inside a format taken from fs_, where c,
    // t and runs of five or more d no longer expand, so a setting that contains them cannot
    // recurse without end.
    QString write(const QString& f, int depth = 0) {
        QString out;
        bool lastWasHour = false;
        for (qsizetype i = 0; i < f.size();) {
            const QChar c = f[i];
            const QChar lc = c.toLower();
            if (c == '\'' || c == '"') {
                qsizetype end = f.indexOf(c, i + 1);
                // An unclosed quote takes the rest of the pattern as literal text.
                if (end < 0) end = f.size();
                out += f.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            // Tested before the single letters, since the m would otherwise be read as a month or
            // minute.
            if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                out += h_ < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                i += 5;
                continue;
            }
            int run = runLength(f, i);
            bool hour = false;
            if (lc == 'd') {
                if (run == 1)
                    out += QString::number(d_);
                else if (run == 2)
                    out += pad(d_, 2);
                else if (run == 3)
                    out += fs_.shortDayNames.value(dow_);
                else if (run == 4)
                    out += fs_.longDayNames.value(dow_);
                else if (run == 5 && depth == 0)
                    out += write(fs_.shortDateFormat, 1);
                else if (depth == 0) {
                    out += write(fs_.longDateFormat, 1);
                    // Six is the longest d code; a seventh d begins a new run and writes the plain
                    // day.
                    run = std::min(run, 6);
                }
            } else if (lc == 'm') {
                run = std::min(run, 4);
                // At 06:05 on 1 March "hh:mm" gives 06:05, while "dd/mm" gives 01/03. Three or
                // more m stay a month name even after an hour.
                if (lastWasHour && run <= 2)
                    out += run == 1 ? QString::number(n_) : pad(n_, 2);
                else if (run == 1)
                    out += QString::number(m_);
                else if (run == 2)
                    out += pad(m_, 2);
                else if (run == 3)
                    out += fs_.shortMonthNames.value(m_ - 1);
                else
                    out += fs_.longMonthNames.value(m_ - 1);
            } else if (lc == 'y') {
                out += run <= 2 ? pad(y_ % 100, 2) : pad(y_, 4);
            } else if (lc == 'h') {
                run = std::min(run, 2);
                out += run == 1 ? QString::number(h_) : pad(h_, 2);
                hour = true;
            } else if (lc == 'n') {
                run = std::min(run, 2);
                out += run == 1 ? QString::number(n_) : pad(n_, 2);
            } else if (lc == 's') {
                run = std::min(run, 2);
                out += run == 1 ? QString::number(s_) : pad(s_, 2);
            } else if (lc == 'z') {
                run = std::min(run, 3);
                out += run == 1 ? QString::number(z_) : pad(z_, 3);
            } else if (lc == 'c' && depth == 0) {
                run = 1;
                out += write(fs_.shortDateFormat, 1) + QLatin1Char(' ') + write(fs_.longTimeFormat, 1);
            } else if (lc == 't' && depth == 0) {
                run = std::min(run, 2);
                out += write(run == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat, 1);
            } else if (c == '/') {
                run = 1;
                out += fs_.dateSeparator;
            } else if (c == ':') {
                run = 1;
                out += fs_.timeSeparator;
            } else {
                run = 1;
                out += c;
            }
            // separators between h and m keep m meaning minutes (hh:mm)
            if (lc.isLetter()) lastWasHour = hour;
            // run holds the capped length, so surplus letters are handled as a new run on the next
            // pass.
            i += run;
        }
        return out;
    }

private:
    const FormatSettings& fs_;
    int y_, m_, d_, h_, n_, s_, z_, dow_;
};

} // namespace

QString formatDateTime(const QString& format, double days, const FormatSettings& fs) {
    // An empty format means c, which writes the time even at midnight, unlike dateTimeToStr.
    return DateWriter(days, fs).write(format.isEmpty() ? QStringLiteral("c") : format);
}

QString dateToStr(double days, const FormatSettings& fs) {
    return formatDateTime(fs.shortDateFormat, days, fs);
}
QString timeToStr(double days, const FormatSettings& fs) {
    return formatDateTime(fs.longTimeFormat, days, fs);
}

QString dateTimeToStr(double days, const FormatSettings& fs) {
    // like the original: the time is left out at midnight
    int h, n, s, z;
    decodeTime(days, h, n, s, z);
    // Compared after rounding to milliseconds, so a leftover fraction below half a millisecond
    // still counts as midnight.
    if (h == 0 && n == 0 && s == 0 && z == 0) return dateToStr(days, fs);
    return dateToStr(days, fs) + QLatin1Char(' ') + timeToStr(days, fs);
}

// Needs exactly three numeric parts between date separators; days is set only when they form a
// real date.
bool tryStrToDate(const QString& textValue, double& days, const FormatSettings& fs) {
    const QStringList parts = textValue.trimmed().split(fs.dateSeparator);
    if (parts.size() != 3) return false;
    // field order as the short format has it
    const QString order = fs.shortDateFormat.toLower();
    const qsizetype dPos = order.indexOf('d'), mPos = order.indexOf('m'), yPos = order.indexOf('y');
    if (dPos < 0 || mPos < 0 || yPos < 0) return false;
    QList<qsizetype> positions{dPos, mPos, yPos};
    std::sort(positions.begin(), positions.end());
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty()) return false;
        const qsizetype pos = positions[i];
        // Sorted positions tell which field the part at i is. With "yyyy-mm-dd" they are 0, 5 and
        // 8; 0 is yPos, so the first part goes to values[2].
        values[pos == dPos ? 0 : pos == mPos ? 1 : 2] = v;
    }
    int year = values[2];
    // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    const QDate d(year, values[1], values[0]);
    if (!d.isValid()) return false;
    days = fromQDate(d);
    return true;
}

} // namespace text
