// A point in time as xs:dateTime carries it: calendar fields, a fraction of
// the second in 100 ns ticks and an optional zone offset. Converts to and from
// the day counts since 30 December 1899 that the rest of the system uses.
#pragma once

#include <QString>
#include <optional>

namespace soap {

class XsDateTime {
public:
    XsDateTime(); // 0001-01-01T00:00:00, the value a required member takes when unset

    static XsDateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                 int ticks = 0);
    // xs:dateTime lexical form; nullopt when malformed or out of range.
    static std::optional<XsDateTime> parse(QStringView text);
    static XsDateTime fromString(QStringView text); // throws SoapError
    // Day count since 1899-12-30 with the time of day as fraction; no zone.
    static XsDateTime fromDayCount(double days);
    double toDayCount() const;

    XsDateTime withZone(int offsetMinutes) const;
    QString toString() const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }
    int ticks() const { return ticks_; }
    bool hasZone() const { return zone_.has_value(); }
    int zoneMinutes() const { return zone_.value_or(0); }

    friend bool operator==(const XsDateTime&, const XsDateTime&) = default;

private:
    int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
    int ticks_ = 0; // 100 ns units, 0..9999999
    std::optional<int> zone_;
};

} // namespace soap
