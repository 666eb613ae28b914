// The Oracle built-ins as C functions of the PostgreSQL server, loaded from
// this library into the server process. Every SQL function points to one of
// three symbols: zanto_oracle_builtin finds the built-in by the function's
// own name, and the sum pair keeps SUM and AVG. The rules are the shared
// ones (oracle/OracleBuiltins); this file only converts values.
//
// PostgreSQL is C and reports errors by longjmp. So each call has three
// steps: PostgreSQL's values become plain SqlArgs (C calls only), the
// built-in runs in a noexcept function that catches every exception and
// leaves only plain data behind, then the result becomes a Datum or the
// error an ereport. No C++ object is alive while PostgreSQL may jump.
#include "oracle/OracleBuiltins.h"
#include "oracle/OracleDecimal.h"
#include "oracle/OracleText.h"

extern "C" {
#include "postgres.h"

#include "access/xact.h"
#include "catalog/pg_type.h"
#include "datatype/timestamp.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

#include "OracleServerFunctions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
PG_MODULE_MAGIC;
PG_FUNCTION_INFO_V1(zanto_oracle_builtin);
PG_FUNCTION_INFO_V1(zanto_oracle_sum_step);
PG_FUNCTION_INFO_V1(zanto_oracle_sum_final);
PG_FUNCTION_INFO_V1(zanto_oracle_avg_final);
}

namespace {

using db::oracle::SqlArg;
using db::oracle::SqlResult;
using db::oracle::SqlType;

// Day counts start on 30 December 1899, PostgreSQL's on 1 January 2000.
constexpr double kDaysTo2000 = 36526;

// An argument as PostgreSQL gave it; numeric arrives as its text and is read
// as a NUMBER in the C++ step.
struct RawArg {
    SqlArg arg;
    bool numericText = false;
};

// The session's values for the built-ins that read them, read before the
// C++ step (plain data, as PostgreSQL may jump while reading them).
struct SessionValues {
    double now = 0;
    const char* user = "";
};

class ServerSession final : public db::oracle::BuiltinSession {
public:
    explicit ServerSession(const SessionValues& values)
        : values_(values) {}
    double now() const override { return values_.now; }
    std::string user() const override { return values_.user; }

private:
    const SessionValues& values_;
};

constexpr int kMessageSize = 512;

// What the C++ step leaves behind: plain data only.
struct Outcome {
    SqlType type = SqlType::Null;
    std::int64_t integer = 0;
    double real = 0;
    char* bytes = nullptr; // palloc'd, in the call's memory context
    std::size_t size = 0;
    bool failed = false;
    int code = 0;
    char message[kMessageSize] = {};
};

void fail(Outcome& out, int code, const char* message) noexcept {
    out.failed = true;
    out.code = code;
    // PostgreSQL's port.h makes snprintf its own.
    snprintf(out.message, sizeof out.message, "%s", message);
}

// Copies bytes into PostgreSQL memory without letting PostgreSQL jump.
bool keepBytes(Outcome& out, const std::string& bytes) noexcept {
    out.size = bytes.size();
    out.bytes = static_cast<char*>(MemoryContextAllocExtended(CurrentMemoryContext, bytes.size() + 1,
                                                              MCXT_ALLOC_NO_OOM | MCXT_ALLOC_HUGE));
    if (!out.bytes) return false;
    std::memcpy(out.bytes, bytes.data(), bytes.size());
    out.bytes[bytes.size()] = '\0';
    return true;
}

// A NUMBER as numeric_in reads it: the decimal a double stands for (a
// binary one rounded to 15 digits).
std::string numericText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    auto exact = db::oracle::exactDecimal(v);
    return db::oracle::positionalText(exact ? *exact : db::oracle::nearestDecimal(v));
}

// numeric's text as a NUMBER: an integer that fits stays one, anything else
// is read as text converted to a number is.
SqlArg numberOfText(std::string_view text) {
    bool integral = !text.empty() && text.size() <= 18;
    for (std::size_t i = 0; integral && i < text.size(); ++i)
        integral = (text[i] >= '0' && text[i] <= '9') || (i == 0 && text[i] == '-' && text.size() > 1);
    if (integral) return SqlArg::ofInteger(std::strtoll(std::string(text).c_str(), nullptr, 10));
    if (text == "NaN") return SqlArg::ofReal(std::nan(""));
    double d = 0;
    if (!db::oracle::parseNumber(text, d)) throw db::oracle::OracleError(1722, "invalid number");
    return SqlArg::ofReal(d);
}

// The result in the form the function's declared type takes.
void settle(const SqlResult& r, db::oracle::ResultType declared, Outcome& out) {
    using RT = db::oracle::ResultType;
    out.type = r.type;
    out.integer = r.integer;
    out.real = r.real;
    if (r.type == SqlType::Null) return;
    std::string bytes;
    switch (declared) {
    case RT::Number: {
        if (r.type == SqlType::Integer) return;
        double v = r.real;
        if (r.type == SqlType::Text || r.type == SqlType::Blob) {
            // A NUMBER given back as text (ROUND of '5') is read as one.
            SqlArg n = numberOfText(r.bytes);
            if (n.type == SqlType::Integer) {
                out.type = SqlType::Integer;
                out.integer = n.integer;
                return;
            }
            v = n.real;
        }
        bytes = numericText(v);
        out.type = SqlType::Text;
        break;
    }
    case RT::Text:
        if (r.type == SqlType::Integer)
            bytes = db::oracle::integerToText(r.integer);
        else if (r.type == SqlType::Real || r.type == SqlType::Date)
            bytes = db::oracle::numberToText(r.real);
        else
            bytes = r.bytes;
        // PostgreSQL's text cannot hold the NUL character.
        if (bytes.find('\0') != std::string::npos)
            throw db::oracle::OracleError(1428, "argument '0' is out of range");
        out.type = SqlType::Text;
        break;
    case RT::Date:
        if (r.type == SqlType::Text || r.type == SqlType::Blob)
            throw db::oracle::OracleError(932, "inconsistent datatypes: expected DATE got CHAR");
        return;
    case RT::Boolean:
        return;
    case RT::Bytes:
        bytes = r.bytes;
        out.type = SqlType::Blob;
        break;
    }
    if (!keepBytes(out, bytes)) throw std::bad_alloc();
}

// The C++ step: nothing escapes it but plain data.
void evaluate(const db::oracle::Builtin& builtin, RawArg* raw, int count, const SessionValues& values,
              Outcome& out) noexcept {
    try {
        ServerSession session(values);
        SqlArg args[FUNC_MAX_ARGS];
        for (int i = 0; i < count; ++i)
            args[i] = raw[i].numericText ? numberOfText(raw[i].arg.bytes) : raw[i].arg;
        SqlResult r = builtin.call(std::span<const SqlArg>(args, static_cast<std::size_t>(count)), session);
        settle(r, builtin.result, out);
    } catch (const db::oracle::OracleError& e) {
        fail(out, e.code, e.what());
    } catch (const std::bad_alloc&) {
        fail(out, 4030, "ORA-04030: out of process memory");
    } catch (const std::exception& e) {
        fail(out, 6502, e.what());
    } catch (...) {
        fail(out, 6502, "ORA-06502: PL/SQL: numeric or value error");
    }
}

void raise(const Outcome& out) {
    char state[6];
    db::postgres::server::oracleSqlState(out.code, state);
    ereport(ERROR, (errcode(MAKE_SQLSTATE(state[0], state[1], state[2], state[3], state[4])),
                    errmsg("%s", out.message)));
}

void raiseOracle(int code, const char* message) {
    Outcome out;
    fail(out, code, message);
    raise(out);
}

double daysOfTimestamp(Timestamp t) {
    if (TIMESTAMP_NOT_FINITE(t))
        raiseOracle(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return static_cast<double>(t) / static_cast<double>(USECS_PER_DAY) + kDaysTo2000;
}

Timestamp timestampOfDays(double days) {
    // Oracle's dates hold whole seconds.
    double seconds = std::round((days - kDaysTo2000) * 86400.0);
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e12)
        raiseOracle(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    auto t = static_cast<Timestamp>(seconds) * USECS_PER_SEC;
    if (!IS_VALID_TIMESTAMP(t))
        raiseOracle(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return t;
}

SqlArg textOf(const char* p, std::size_t n) {
    return SqlArg::ofText(std::string_view(p, n));
}

// One argument, read by its type; C calls only.
RawArg rawArg(FunctionCallInfo fcinfo, int i) {
    RawArg raw;
    if (PG_ARGISNULL(i)) return raw;
    Datum d = PG_GETARG_DATUM(i);
    Oid type = get_fn_expr_argtype(fcinfo->flinfo, i);
    switch (type) {
    case INT2OID:
        raw.arg = SqlArg::ofInteger(DatumGetInt16(d));
        break;
    case INT4OID:
        raw.arg = SqlArg::ofInteger(DatumGetInt32(d));
        break;
    case INT8OID:
        raw.arg = SqlArg::ofInteger(DatumGetInt64(d));
        break;
    case FLOAT4OID:
        raw.arg = SqlArg::ofReal(DatumGetFloat4(d));
        break;
    case FLOAT8OID:
        raw.arg = SqlArg::ofReal(DatumGetFloat8(d));
        break;
    case BOOLOID:
        raw.arg = SqlArg::ofInteger(DatumGetBool(d) ? 1 : 0);
        break;
    case NUMERICOID: {
        char* s = DatumGetCString(DirectFunctionCall1(numeric_out, d));
        raw.arg = textOf(s, std::strlen(s));
        raw.numericText = true;
        break;
    }
    case TIMESTAMPOID:
        raw.arg = SqlArg::ofDate(daysOfTimestamp(DatumGetTimestamp(d)));
        break;
    case TIMESTAMPTZOID:
        raw.arg =
            SqlArg::ofDate(daysOfTimestamp(DatumGetTimestamp(DirectFunctionCall1(timestamptz_timestamp, d))));
        break;
    case DATEOID: {
        DateADT date = DatumGetDateADT(d);
        if (DATE_NOT_FINITE(date))
            raiseOracle(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
        raw.arg = SqlArg::ofDate(date + kDaysTo2000);
        break;
    }
    case UNKNOWNOID:
    case CSTRINGOID: {
        const char* s = DatumGetCString(d);
        raw.arg = textOf(s, std::strlen(s));
        break;
    }
    case NAMEOID: {
        const char* s = NameStr(*DatumGetName(d));
        raw.arg = textOf(s, std::strlen(s));
        break;
    }
    case TEXTOID:
    case VARCHAROID:
    case BPCHAROID: {
        text* t = DatumGetTextPP(d);
        raw.arg = textOf(VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
        break;
    }
    case BYTEAOID: {
        bytea* b = DatumGetByteaPP(d);
        raw.arg.type = SqlType::Blob;
        raw.arg.bytes = std::string_view(VARDATA_ANY(b), VARSIZE_ANY_EXHDR(b));
        break;
    }
    case InvalidOid:
        raiseOracle(6553, "ORA-06553: PLS-306: wrong number or types of arguments in call");
        break;
    default: {
        // Any other type as its text, as Oracle converts implicitly.
        Oid output = InvalidOid;
        bool varlena = false;
        getTypeOutputInfo(type, &output, &varlena);
        char* s = OidOutputFunctionCall(output, d);
        raw.arg = textOf(s, std::strlen(s));
    }
    }
    return raw;
}

// The built-in behind a call, found once per call site by the function's
// name.
struct CallSite {
    const db::oracle::Builtin* builtin;
};

const db::oracle::Builtin& builtinOf(FunctionCallInfo fcinfo) {
    auto* site = static_cast<CallSite*>(fcinfo->flinfo->fn_extra);
    if (!site) {
        char* name = get_func_name(fcinfo->flinfo->fn_oid);
        const db::oracle::Builtin* b = name ? db::oracle::findBuiltin(name) : nullptr;
        if (!b)
            raiseOracle(904, "ORA-00904: invalid identifier: no Oracle built-in of this name in the library");
        site = static_cast<CallSite*>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(CallSite)));
        site->builtin = b;
        fcinfo->flinfo->fn_extra = site;
    }
    return *site->builtin;
}

// SYSDATE: the setting zanto.sysdate (a day count, for tests and fixed
// clocks), else the statement's start in the session's time zone. USER:
// zanto.username, else the session user's name in upper case.
void readSession(SessionValues& session) {
    const char* clock = GetConfigOption("zanto.sysdate", true, false);
    char* end = nullptr;
    double fixed = clock && *clock ? std::strtod(clock, &end) : 0;
    if (clock && *clock && end && *end == '\0') {
        session.now = fixed;
    } else {
        Datum start = TimestampTzGetDatum(GetCurrentStatementStartTimestamp());
        session.now = daysOfTimestamp(DatumGetTimestamp(DirectFunctionCall1(timestamptz_timestamp, start)));
    }
    const char* user = GetConfigOption("zanto.username", true, false);
    if (user && *user) {
        session.user = user;
    } else {
        char* name = GetUserNameFromId(GetSessionUserId(), false);
        for (char* p = name; *p; ++p)
            if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        session.user = name;
    }
}

Datum resultDatum(FunctionCallInfo fcinfo, const Outcome& out, db::oracle::ResultType declared) {
    using RT = db::oracle::ResultType;
    if (out.failed) raise(out);
    if (out.type == SqlType::Null) PG_RETURN_NULL();
    switch (declared) {
    case RT::Number:
        if (out.type == SqlType::Integer) return NumericGetDatum(int64_to_numeric(out.integer));
        return DirectFunctionCall3(numeric_in, CStringGetDatum(out.bytes), ObjectIdGetDatum(InvalidOid),
                                   Int32GetDatum(-1));
    case RT::Text:
        PG_RETURN_TEXT_P(cstring_to_text_with_len(out.bytes, static_cast<int>(out.size)));
    case RT::Date:
        return TimestampGetDatum(
            timestampOfDays(out.type == SqlType::Integer ? static_cast<double>(out.integer) : out.real));
    case RT::Boolean:
        PG_RETURN_BOOL(out.type == SqlType::Integer ? out.integer != 0 : out.real != 0);
    case RT::Bytes: {
        auto* b = static_cast<bytea*>(palloc(VARHDRSZ + out.size));
        SET_VARSIZE(b, VARHDRSZ + out.size);
        std::memcpy(VARDATA(b), out.bytes, out.size);
        PG_RETURN_BYTEA_P(b);
    }
    }
    PG_RETURN_NULL();
}

} // namespace

extern "C" Datum zanto_oracle_builtin(PG_FUNCTION_ARGS) {
    const db::oracle::Builtin& builtin = builtinOf(fcinfo);
    if (get_fn_expr_variadic(fcinfo->flinfo))
        raiseOracle(6553, "ORA-06553: PLS-306: wrong number or types of arguments in call");
    int count = PG_NARGS();
    RawArg raw[FUNC_MAX_ARGS];
    for (int i = 0; i < count; ++i)
        raw[i] = rawArg(fcinfo, i);
    SessionValues session;
    if (builtin.readsSession) readSession(session);
    Outcome out;
    evaluate(builtin, raw, count, session, out);
    return resultDatum(fcinfo, out, builtin.result);
}

namespace {

void addToSum(db::oracle::DecimalSum& sum, RawArg raw, Outcome& out) noexcept {
    try {
        SqlArg arg = raw.numericText ? numberOfText(raw.arg.bytes) : raw.arg;
        db::oracle::addToSum(sum, arg);
    } catch (const db::oracle::OracleError& e) {
        fail(out, e.code, e.what());
    } catch (...) {
        fail(out, 6502, "ORA-06502: PL/SQL: numeric or value error");
    }
}

template <SqlResult (*Final)(const db::oracle::DecimalSum&)>
void finish(const db::oracle::DecimalSum& sum, Outcome& out) noexcept {
    try {
        settle(Final(sum), db::oracle::ResultType::Number, out);
    } catch (const db::oracle::OracleError& e) {
        fail(out, e.code, e.what());
    } catch (...) {
        fail(out, 6502, "ORA-06502: PL/SQL: numeric or value error");
    }
}

template <SqlResult (*Final)(const db::oracle::DecimalSum&)> Datum finalDatum(FunctionCallInfo fcinfo) {
    if (PG_ARGISNULL(0)) PG_RETURN_NULL();
    auto* sum = reinterpret_cast<db::oracle::DecimalSum*>(PG_GETARG_POINTER(0));
    Outcome out;
    finish<Final>(*sum, out);
    return resultDatum(fcinfo, out, db::oracle::ResultType::Number);
}

} // namespace

// ora_sum and ora_avg: the running DecimalSum lives in the aggregate's
// memory.
extern "C" Datum zanto_oracle_sum_step(PG_FUNCTION_ARGS) {
    MemoryContext aggregate = nullptr;
    if (!AggCheckCallContext(fcinfo, &aggregate)) elog(ERROR, "ora_sum called outside an aggregate");
    db::oracle::DecimalSum* sum = PG_ARGISNULL(0)
                                      ? static_cast<db::oracle::DecimalSum*>(
                                            MemoryContextAllocZero(aggregate, sizeof(db::oracle::DecimalSum)))
                                      : reinterpret_cast<db::oracle::DecimalSum*>(PG_GETARG_POINTER(0));
    if (!PG_ARGISNULL(1)) {
        RawArg raw = rawArg(fcinfo, 1);
        Outcome out;
        addToSum(*sum, raw, out);
        if (out.failed) raise(out);
    }
    PG_RETURN_POINTER(sum);
}

extern "C" Datum zanto_oracle_sum_final(PG_FUNCTION_ARGS) {
    return finalDatum<db::oracle::sumOf>(fcinfo);
}

extern "C" Datum zanto_oracle_avg_final(PG_FUNCTION_ARGS) {
    return finalDatum<db::oracle::averageOf>(fcinfo);
}
