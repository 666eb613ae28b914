// The Oracle built-ins that translated statements call (ora_substr,
// ora_to_char, ...), written once over engine-neutral values. Each engine
// only converts its own values to SqlArg and the SqlResult back: SQLite
// registers them on every connection (sqlite/OracleFunctions.cpp), the
// PostgreSQL server loads them as C functions (postgres/server/). Plain C++,
// no Qt.
#pragma once

#include "ListAgg.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db::oracle {

// NUMBER lives as an integer or a double; DATE as a day count (a double).
// Date is the type of a value the engine knows to be a date (SQLite cannot
// tell, and hands dates over as Real).
enum class SqlType { Null, Integer, Real, Date, Text, Blob };

// One argument; bytes points into the engine's memory for the call.
struct SqlArg {
    SqlType type = SqlType::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;

    static SqlArg null() { return {}; }
    static SqlArg ofInteger(std::int64_t v) { return {SqlType::Integer, v, static_cast<double>(v), {}}; }
    static SqlArg ofReal(double v) { return {SqlType::Real, 0, v, {}}; }
    static SqlArg ofDate(double days) { return {SqlType::Date, 0, days, {}}; }
    static SqlArg ofText(std::string_view v) { return {SqlType::Text, 0, 0, v}; }
};

struct SqlResult {
    SqlType type = SqlType::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

// What a built-in reads from the session it runs in.
class BuiltinSession {
public:
    virtual ~BuiltinSession() = default;
    virtual double now() const = 0;       // SYSDATE, as a day count
    virtual std::string user() const = 0; // USER
};

// The type a built-in answers, for engines that declare it.
enum class ResultType { Number, Text, Date, Boolean, Bytes };

using BuiltinFunction = SqlResult (*)(std::span<const SqlArg> args, BuiltinSession& session);

struct Builtin {
    const char* name;
    // Bit n set: the function takes n arguments. 0 means any number.
    unsigned arities;
    ResultType result;
    // Reads the session (SYSDATE, USER, or the current date for a date
    // format without year or month): not fixed for given arguments.
    bool readsSession;
    BuiltinFunction call;
};

// A value as text, as Oracle converts it: numbers as TO_CHAR(n) writes them,
// a known date in the session's date format; nullopt for NULL and ''.
std::optional<std::string> textOf(const SqlArg& value);

// Every scalar built-in. Errors are thrown as OracleError.
std::span<const Builtin> builtins();
const Builtin* findBuiltin(std::string_view name);

// LIKE as Oracle has it: case-sensitive, counting characters, with no escape
// character unless one is given. Registered as ora_like(pattern, text
// [, escape]), the argument order of SQLite's like().
inline constexpr std::string_view kLikeName = "ora_like";

// SUM and AVG of NUMBER (ora_sum, ora_avg): integers add in int64, anything
// else (and what overflows) as an exact decimal of up to 37 digits. Plain
// members, all zero to start: an engine may keep it in zero-filled memory.
struct DecimalSum {
    std::int64_t count;
    std::int64_t integers;
    std::uint64_t high, low; // the decimal's coefficient
    int exponent;
    bool negative;
};
void addToSum(DecimalSum& sum, const SqlArg& value);
// A row leaving an analytic SUM's or AVG's window: its value taken back out.
void removeFromSum(DecimalSum& sum, const SqlArg& value);
SqlResult sumOf(const DecimalSum& sum);
SqlResult averageOf(const DecimalSum& sum);

// LISTAGG (ora_listagg(value, separator, spec, keys...)): the rows of a
// group gathered, then sorted and joined by listAgg.
struct ListAggGroup {
    bool started = false; // separator and spec come with the first row
    std::string separator, spec;
    std::vector<ListAggRow> rows;
};
void addToListAgg(ListAggGroup& group, std::span<const SqlArg> args);
std::optional<std::string> listAggOf(ListAggGroup& group);

} // namespace db::oracle
