// Conversions of a field or parameter value, following the database's rules.
#include "db/Value.h"

#include "db/DatabaseError.h"
#include "sqlite/DateTime.h"

#include <cmath>

namespace db {

namespace {

double textToNumber(const QString& text) {
    bool ok = false;
    // Parsing follows the C locale: " 12.5 " gives 12.5, while "12,5" and blank text raise the
    // error.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) throw DatabaseError(1722, QStringLiteral("invalid number"));
    return v;
}

QString dateTimeText(double days) {
    const QDateTime dt = sqlite::dateTimeFromDays(days);
    // A time of exactly midnight is left out, so day count 5.0 shows a date alone and 5.5 adds
    // 12:00:00.
    if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

FieldType Value::type() const {
    // The case numbers are positions in the storage variant, so reordering its alternatives means
    // renumbering them here.
    switch (storage_.index()) {
    case 1:
        return FieldType::Integer;
    case 2:
        return FieldType::Float;
    case 3:
        return FieldType::Text;
    case 4:
        return FieldType::DateTime;
    case 5:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

QString Value::asString() const {
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return QString::number(*i);
    if (auto* d = std::get_if<double>(&storage_)) return sqlite::numberText(*d);
    if (auto* s = std::get_if<QString>(&storage_)) return *s;
    if (auto* t = std::get_if<DateTimeValue>(&storage_)) return dateTimeText(t->days);
    if (auto* b = std::get_if<QByteArray>(&storage_)) return QString::fromUtf8(*b);
    return QString();
}

// Text is parsed and may throw, a date gives its day count, a blob is refused and null reads as 0.
double Value::convertedToFloat() const {
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return double(*i);
    if (auto* d = std::get_if<double>(&storage_)) return *d;
    if (auto* s = std::get_if<QString>(&storage_)) return textToNumber(*s);
    if (auto* t = std::get_if<DateTimeValue>(&storage_)) return t->days;
    if (std::holds_alternative<QByteArray>(storage_))
        throw DatabaseError(932, QStringLiteral("inconsistent datatypes: expected NUMBER got BLOB"));
    return 0;
}

std::int64_t Value::convertedToInteger() const {
    // Integers return directly because a double cannot hold every value beyond 2^53.
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
    if (isNull()) return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(asFloat());
}

// Text must parse as a date, so "5" is not tried as a day count; other kinds go through their
// numeric value.
double Value::convertedToDateTime() const {
    if (auto* s = std::get_if<QString>(&storage_)) {
        if (auto days = sqlite::parseDateTime(*s)) return *days;
        throw DatabaseError(1861, QStringLiteral("literal does not match format string"));
    }
    return asFloat();
}

// Kinds other than blob give the UTF-8 bytes of their text, so null yields an empty array.
QByteArray Value::asBlob() const {
    if (auto* b = std::get_if<QByteArray>(&storage_)) return *b;
    return asString().toUtf8();
}

} // namespace db
