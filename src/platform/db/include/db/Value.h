// The value of a field or a parameter: null, integer, float, text, date-time or
// blob. Date-times are day counts since 30 December 1899 with the time of day as
// fraction, as everywhere in the system.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace db {

enum class FieldType { Unknown, Integer, Float, Text, DateTime, Blob };

struct DateTimeValue {
    double days = 0;
    bool operator==(const DateTimeValue&) const = default;
};

class Value {
public:
    Value() = default; // null
    static Value integer(std::int64_t v) { return Value(Storage(v)); }
    static Value fromDouble(double v) { return Value(Storage(v)); }
    // Oracle has no empty text: an empty string is null.
    static Value text(const QString& v) { return v.isEmpty() ? Value() : Value(Storage(v)); }
    static Value dateTime(double days) { return Value(Storage(DateTimeValue{days})); }
    static Value blob(const QByteArray& v) { return Value(Storage(v)); }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    FieldType type() const;

    // Conversions follow the database: text that is not a number raises
    // ORA-01722 when read as a number; null reads as 0 or the empty text.
    QString asString() const;
    double asFloat() const {
        if (const auto* d = std::get_if<double>(&storage_)) return *d;
        return convertedToFloat();
    }
    std::int64_t asInteger() const {
        if (const auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
        return convertedToInteger();
    }
    double asDateTime() const {
        if (const auto* t = std::get_if<DateTimeValue>(&storage_)) return t->days;
        return convertedToDateTime();
    }
    QByteArray asBlob() const;

    bool operator==(const Value&) const = default;

private:
    // The conversions; the stored type itself is read inline, as a scan
    // reads every cell.
    double convertedToFloat() const;
    std::int64_t convertedToInteger() const;
    double convertedToDateTime() const;
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, DateTimeValue, QByteArray>;
    explicit Value(Storage s)
        : storage_(std::move(s)) {}
    Storage storage_;
};

} // namespace db
