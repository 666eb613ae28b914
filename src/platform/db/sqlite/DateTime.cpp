// Day-count date-times: the epoch is 30 December 1899, the fraction is the
// time of day; everything is rounded to the second.
#include "sqlite/DateTime.h"

#include <cmath>

namespace db::sqlite {

namespace {
// Day 0 of the count: 31 December 1899 is day 1 and 1 January 1900 is day 2.
const QDate epoch(1899, 12, 30);
constexpr qint64 secondsPerDay = 86400;
} // namespace

// Milliseconds are cut off, not rounded. 1 January 1900 06:00 gives 2 + 21600/86400 = 2.25.
double daysFromDateTime(const QDateTime& dt) {
    const qint64 day = epoch.daysTo(dt.date());
    const int secs = dt.time().msecsSinceStartOfDay() / 1000;
    return double(day) + double(secs) / double(secondsPerDay);
}

QDateTime dateTimeFromDays(double days) {
    // Rounds to whole seconds before splitting, so a fraction stored slightly too low does not
    // lose a second.
    const qint64 total = std::llround(days * double(secondsPerDay));
    qint64 day = total / secondsPerDay;
    qint64 secs = total % secondsPerDay;
    // Division truncates toward zero, so counts before the epoch need a borrow: -0.25 is -21600
    // seconds, which becomes day -1 and 64800 seconds, 29 December 1899 18:00.
    if (secs < 0) {
        secs += secondsPerDay;
        --day;
    }
    return QDateTime(epoch.addDays(day), QTime(0, 0).addSecs(int(secs)));
}

QString isoText(double days) {
    return dateTimeFromDays(days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<double> parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                                          "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return daysFromDateTime(dt);
    }
    return std::nullopt;
}

QString numberText(double v) {
    if (std::isnan(v) || std::isinf(v)) return QString::number(v);
    // The bound keeps the cast within 64 bits.
    if (v == std::trunc(v) && std::fabs(v) < 9.2e18) return QString::number(static_cast<qint64>(v));
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // Rewrites exponent form with the same 15 significant digits: 1.5e-07 has exponent -7, so
        // it gets 21 decimals and is trimmed to 0.00000015.
        const int exponent = int(std::floor(std::log10(std::fabs(v))));
        s = QString::number(v, 'f', std::max(0, 14 - exponent));
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
    }
    return s;
}

} // namespace db::sqlite
