// xs:dateTime parsing and formatting, and the day-count conversion.
#include "soap/XsDateTime.h"

#include "soap/SoapError.h"

#include <QDate>
#include <cmath>

namespace soap {

namespace {

// QDate also accepts years before 1 and after 9999, so the year is bounded here to what toString
// can write in four digits. QDate::isValid settles month lengths and leap years: 2024-02-29
// passes, 2023-02-29 does not.
bool validDate(int y, int m, int d) {
    return y >= 1 && y <= 9999 && QDate::isValid(y, m, d);
}

// Reads exactly n digits at pos; -1 when they are not there.
int digits(QStringView s, qsizetype& pos, int n) {
    // Checked before any character is read, so a short input ends in -1 and not in an index past
    // the end. pos moves only on success.
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        QChar c = s[pos + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    pos += n;
    return v;
}

bool expect(QStringView s, qsizetype& pos, char c) {
    if (pos >= s.size() || s[pos] != QLatin1Char(c)) return false;
    ++pos;
    return true;
}

} // namespace

XsDateTime::XsDateTime() = default;

// One tick is 100 ns, so ticks run from 0 to 9999999 and fill seven decimals. The zone is not a
// parameter here; withZone sets it on a copy.
XsDateTime XsDateTime::fromFields(int year, int month, int day, int hour, int minute, int second, int ticks) {
    if (!validDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || ticks < 0 || ticks > 9999999)
        throw SoapError(QStringLiteral("invalid date and time %1-%2-%3 %4:%5:%6")
                            .arg(year)
                            .arg(month)
                            .arg(day)
                            .arg(hour)
                            .arg(minute)
                            .arg(second));
    XsDateTime t;
    t.year_ = year;
    t.month_ = month;
    t.day_ = day;
    t.hour_ = hour;
    t.minute_ = minute;
    t.second_ = second;
    t.ticks_ = ticks;
    return t;
}

// Works left to right with p as the shared cursor, each step leaving p just after what it
// consumed. Syntax is checked on the way and field ranges at the end, so "2024-13-01T00:00:00" is
// read in full before it is refused. Bad text gives nullopt; fromString is the throwing variant.
std::optional<XsDateTime> XsDateTime::parse(QStringView s) {
    s = s.trimmed();
    qsizetype p = 0;
    XsDateTime t;
    t.year_ = digits(s, p, 4);
    if (t.year_ < 0 || !expect(s, p, '-')) return std::nullopt;
    t.month_ = digits(s, p, 2);
    if (t.month_ < 0 || !expect(s, p, '-')) return std::nullopt;
    t.day_ = digits(s, p, 2);
    if (t.day_ < 0 || !expect(s, p, 'T')) return std::nullopt;
    t.hour_ = digits(s, p, 2);
    if (t.hour_ < 0 || !expect(s, p, ':')) return std::nullopt;
    t.minute_ = digits(s, p, 2);
    if (t.minute_ < 0 || !expect(s, p, ':')) return std::nullopt;
    t.second_ = digits(s, p, 2);
    if (t.second_ < 0) return std::nullopt;
    if (p < s.size() && s[p] == QLatin1Char('.')) {
        ++p;
        int n = 0;
        int ticks = 0;
        while (p < s.size() && s[p].isDigit()) {
            // Digits after the seventh are consumed but dropped, not rounded: ".123456789" gives
            // 1234567 ticks.
            if (n < 7) ticks = ticks * 10 + (s[p].unicode() - '0');
            ++n;
            ++p;
        }
        if (n == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" is read as 5 with n = 1, and six
        // multiplications make it 5000000.
        for (int i = n; i < 7; ++i)
            ticks *= 10;
        t.ticks_ = ticks;
    }
    if (p < s.size()) {
        if (s[p] == QLatin1Char('Z')) {
            t.zone_ = 0;
            ++p;
        } else if (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-')) {
            int sign = s[p] == QLatin1Char('-') ? -1 : 1;
            ++p;
            int h = digits(s, p, 2);
            if (h < 0 || !expect(s, p, ':')) return std::nullopt;
            int m = digits(s, p, 2);
            // The limit applies to the total, so 14:00 is accepted and 14:01 is not. The sign is
            // applied afterwards: "-03:30" becomes -210 minutes.
            if (m < 0 || m > 59 || h * 60 + m > 14 * 60) return std::nullopt;
            t.zone_ = sign * (h * 60 + m);
        }
    }
    // Anything left over, such as text after the zone, makes the whole value invalid.
    if (p != s.size()) return std::nullopt;
    if (!validDate(t.year_, t.month_, t.day_) || t.hour_ > 23 || t.minute_ > 59 || t.second_ > 59)
        return std::nullopt;
    return t;
}

XsDateTime XsDateTime::fromString(QStringView text) {
    auto t = parse(text);
    if (!t) throw SoapError(QStringLiteral("invalid dateTime: \"%1\"").arg(text));
    return *t;
}

XsDateTime XsDateTime::fromDayCount(double days) {
    if (!std::isfinite(days)) throw SoapError(QStringLiteral("invalid day count"));
    // Round to whole milliseconds first so 0.5 days is exactly noon.
    const qint64 msPerDay = 86400000;
    qint64 totalMs = qint64(std::llround(days * double(msPerDay)));
    // Rounds down to the earlier day, as plain division would round towards zero and leave a
    // negative time of day. For -0.25 days, totalMs is -21600000, dayPart is -1 and ms is
    // 64800000, which gives 1899-12-29 18:00.
    qint64 dayPart = totalMs >= 0 ? totalMs / msPerDay : -((-totalMs + msPerDay - 1) / msPerDay);
    qint64 ms = totalMs - dayPart * msPerDay;
    QDate date = QDate(1899, 12, 30).addDays(dayPart);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw SoapError(QStringLiteral("day count out of range: %1").arg(days));
    // ms lies between 0 and 86399999 here, so the hour stays below 24. A millisecond is 10000
    // ticks.
    return fromFields(date.year(), date.month(), date.day(), int(ms / 3600000), int(ms / 60000 % 60),
                      int(ms / 1000 % 60), int(ms % 1000) * 10000);
}

// Inverse of fromDayCount, counting from the same day zero, 1899-12-30. The time is added even
// before that day: 1899-12-29 18:00 is -1 + 0.75 = -0.25. The zone plays no part in the result.
double XsDateTime::toDayCount() const {
    qint64 d = QDate(1899, 12, 30).daysTo(QDate(year_, month_, day_));
    double time = (hour_ * 3600.0 + minute_ * 60.0 + second_ + ticks_ / 1e7) / 86400.0;
    return double(d) + time;
}

// Only labels the value: the date and time fields stay as they are and are not shifted to the new
// offset.
XsDateTime XsDateTime::withZone(int offsetMinutes) const {
    if (offsetMinutes < -14 * 60 || offsetMinutes > 14 * 60)
        throw SoapError(QStringLiteral("invalid zone offset"));
    XsDateTime t = *this;
    t.zone_ = offsetMinutes;
    return t;
}

QString XsDateTime::toString() const {
    QString s = QStringLiteral("%1-%2-%3T%4:%5:%6")
                    .arg(year_, 4, 10, QLatin1Char('0'))
                    .arg(month_, 2, 10, QLatin1Char('0'))
                    .arg(day_, 2, 10, QLatin1Char('0'))
                    .arg(hour_, 2, 10, QLatin1Char('0'))
                    .arg(minute_, 2, 10, QLatin1Char('0'))
                    .arg(second_, 2, 10, QLatin1Char('0'));
    if (ticks_ != 0) {
        QString f = QStringLiteral("%1").arg(ticks_, 7, 10, QLatin1Char('0'));
        // Stops at a non-zero digit because ticks_ is not 0. The padding to seven digits keeps the
        // leading zeros: 500 ticks become "0000500" and then "00005".
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    // No zone writes nothing, which differs from a zone of 0, written as Z; "+00:00" therefore
    // comes back as "Z".
    if (zone_) {
        if (*zone_ == 0) {
            s += QLatin1Char('Z');
        } else {
            // Split without the sign, so that it appears once, in front: -210 gives 3 and 30,
            // written "-03:30".
            int z = std::abs(*zone_);
            s += QStringLiteral("%1%2:%3")
                     .arg(*zone_ < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(z / 60, 2, 10, QLatin1Char('0'))
                     .arg(z % 60, 2, 10, QLatin1Char('0'));
        }
    }
    return s;
}

} // namespace soap
