// The SQL functions behind translated Oracle statements. Each follows the
// Oracle function of the same name: '' is NULL, text that is no number is
// ORA-01722, dates are day counts. Errors carry the full "ORA-nnnnn: text".
#include "sqlite/OracleFunctions.h"

#include "db/DatabaseError.h"
#include "oracle/ListAgg.h"
#include "oracle/OracleDates.h"
#include "oracle/OracleDecimal.h"
#include "oracle/OracleNls.h"
#include "oracle/OracleRegex.h"
#include "oracle/OracleSequences.h"
#include "oracle/OracleText.h"
#include "sqlite/SqlNames.h"
#include "sqlite/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace db::sqlite {

namespace {

using oracle::OracleError;

std::optional<std::string> textArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return oracle::integerToText(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracle::numberToText(sqlite3_value_double(v));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        int n = sqlite3_value_bytes(v);
        if (!p || n == 0) return std::nullopt;
        return std::string(p, static_cast<std::size_t>(n));
    }
    }
}

std::optional<double> numberArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        auto text = textArg(v);
        if (!text) return std::nullopt;
        double d = 0;
        if (!oracle::parseNumber(*text, d)) throw OracleError(1722, "invalid number");
        return d;
    }
    }
}

// Decimal rounding as Oracle's NUMBER does it: first drop the binary noise
// beyond 15 significant digits (2.675 * 100 is 267.4999...).
double decimalClean(double v) {
    if (!std::isfinite(v)) return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

void resultNumber(sqlite3_context* ctx, double v) {
    if (std::isnan(v)) {
        sqlite3_result_null(ctx);
    } else if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    } else {
        sqlite3_result_double(ctx, v);
    }
}

// A number computed in binary (POWER, SQRT): the nearest decimal of 15
// digits, as every number the front end produces.
void resultCanonical(sqlite3_context* ctx, double v) {
    resultNumber(ctx, std::isfinite(v) ? oracle::toDouble(oracle::nearestDecimal(v)) : v);
}

// A NUMBER between the steps of a chain of + - * /: null, an int64, or a
// double.
struct Number {
    bool null = true;
    bool integer = false;
    sqlite3_int64 whole = 0;
    double real = 0;
};

Number integerNumber(sqlite3_int64 v) {
    return {false, true, v, static_cast<double>(v)};
}

Number realNumber(double v) {
    if (std::isnan(v)) return {};
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return integerNumber(static_cast<sqlite3_int64>(v));
    return {false, false, 0, v};
}

// An exact decimal result: an integer of up to 18 digits as it is, any
// other value rounded to 15 significant digits.
Number decimalNumber(oracle::Decimal d) {
    while (d.coefficient != 0 && d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    if (d.exponent >= 0 && oracle::digitCount(d.coefficient) + d.exponent <= 18) {
        auto v = static_cast<sqlite3_int64>(d.coefficient);
        for (int i = 0; i < d.exponent; ++i)
            v *= 10;
        return integerNumber(d.negative ? -v : v);
    }
    return realNumber(oracle::toDouble(oracle::roundedToDigits(d)));
}

void resultOf(sqlite3_context* ctx, const Number& n) {
    if (n.null)
        sqlite3_result_null(ctx);
    else if (n.integer)
        sqlite3_result_int64(ctx, n.whole);
    else
        sqlite3_result_double(ctx, n.real);
}

void resultDecimal(sqlite3_context* ctx, const oracle::Decimal& d) {
    resultOf(ctx, decimalNumber(d));
}

void resultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

FunctionHost& hostOf(sqlite3_context* ctx) {
    return *static_cast<FunctionHost*>(sqlite3_user_data(ctx));
}

template <typename Body> void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        // Nothing may unwind through SQLite's C frames.
        sqlite3_result_error(ctx, "ORA-06502: PL/SQL: numeric or value error", -1);
    }
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// ---- session values ----

void oraSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    // Oracle's dates hold whole seconds.
    guarded(ctx, [&] { sqlite3_result_double(ctx, std::round(hostOf(ctx).now() * 86400.0) / 86400.0); });
}

void oraUser(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] { resultText(ctx, hostOf(ctx).user().toStdString()); });
}

void oraCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (argc < 1) throw OracleError(6550, "missing routine name");
        auto name = textArg(argv[0]);
        if (!name) throw OracleError(6550, "missing routine name");
        std::vector<Value> args;
        for (int i = 1; i < argc; ++i) {
            sqlite3_value* v = argv[i];
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                args.emplace_back();
                break;
            case SQLITE_INTEGER:
                args.push_back(Value::integer(sqlite3_value_int64(v)));
                break;
            case SQLITE_FLOAT:
                args.push_back(Value::fromDouble(sqlite3_value_double(v)));
                break;
            case SQLITE_BLOB:
                args.push_back(Value::blob(
                    QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))));
                break;
            default:
                args.push_back(Value::text(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v))));
            }
        }
        Value r = hostOf(ctx).callRoutine(QString::fromStdString(*name), args);
        switch (r.type()) {
        case FieldType::Unknown:
            sqlite3_result_null(ctx);
            break;
        case FieldType::Integer:
            sqlite3_result_int64(ctx, r.asInteger());
            break;
        case FieldType::Float:
            sqlite3_result_double(ctx, r.asFloat());
            break;
        case FieldType::DateTime:
            sqlite3_result_double(ctx, r.asDateTime());
            break;
        case FieldType::Text:
            resultText(ctx, r.asString().toStdString());
            break;
        case FieldType::Blob: {
            QByteArray b = r.asBlob();
            sqlite3_result_blob(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    });
}

// ---- text ----

void oraConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        std::string out;
        for (int i = 0; i < argc; ++i)
            if (auto t = textArg(argv[i])) out += *t;
        resultText(ctx, out);
    });
}

void oraSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        auto p = numberArg(argv[1]);
        std::optional<double> l;
        if (argc > 2) {
            l = numberArg(argv[2]);
            if (!l) return sqlite3_result_null(ctx);
        }
        if (!s || !p) return sqlite3_result_null(ctx);
        auto chars = oracle::decodeUtf8(*s);
        auto n = static_cast<double>(chars.size());
        double pos = std::trunc(*p);
        double start = pos > 0 ? pos - 1 : pos == 0 ? 0 : n + pos;
        if (start < 0 || start >= n) return sqlite3_result_null(ctx);
        double count = n - start;
        if (l) {
            double len = std::trunc(*l);
            if (len < 1) return sqlite3_result_null(ctx);
            count = std::min(count, len);
        }
        auto b = static_cast<std::size_t>(start), c = static_cast<std::size_t>(count);
        resultText(ctx, oracle::encodeUtf8(std::u32string_view(chars.data() + b, c)));
    });
}

void oraInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        auto s = textArg(argv[0]);
        auto sub = textArg(argv[1]);
        double pos = argc > 2 ? std::trunc(*numberArg(argv[2])) : 1;
        double occurrence = argc > 3 ? std::trunc(*numberArg(argv[3])) : 1;
        if (!s || !sub) return sqlite3_result_null(ctx);
        if (occurrence < 1)
            throw OracleError(1428, "argument '" + oracle::numberToText(occurrence) + "' is out of range");
        if (pos == 0) return sqlite3_result_int(ctx, 0);
        auto hay = oracle::decodeUtf8(*s), needle = oracle::decodeUtf8(*sub);
        auto n = static_cast<long long>(hay.size()), m = static_cast<long long>(needle.size());
        auto matchesAt = [&](long long i) {
            if (i < 0 || i + m > n) return false;
            for (long long k = 0; k < m; ++k)
                if (hay[static_cast<std::size_t>(i + k)] != needle[static_cast<std::size_t>(k)]) return false;
            return true;
        };
        long long found = 0;
        if (pos > 0) {
            for (long long i = static_cast<long long>(pos) - 1; i + m <= n; ++i)
                if (matchesAt(i) && ++found == occurrence) return sqlite3_result_int64(ctx, i + 1);
        } else {
            for (long long i = n + static_cast<long long>(pos); i >= 0; --i)
                if (matchesAt(i) && ++found == occurrence) return sqlite3_result_int64(ctx, i + 1);
        }
        sqlite3_result_int(ctx, 0);
    });
}

void oraLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        if (!s) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(oracle::utf8Length(*s)));
    });
}

std::u32string trimmed(const std::vector<char32_t>& chars, const std::vector<char32_t>& set, bool left,
                       bool right) {
    auto inSet = [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); };
    std::size_t b = 0, e = chars.size();
    if (left)
        while (b < e && inSet(chars[b]))
            ++b;
    if (right)
        while (e > b && inSet(chars[e - 1]))
            --e;
    return std::u32string(chars.begin() + static_cast<std::ptrdiff_t>(b),
                          chars.begin() + static_cast<std::ptrdiff_t>(e));
}

void oraTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        std::vector<char32_t> set = {U' '};
        bool left = true, right = true;
        if (argc > 2) {
            auto mode = textArg(argv[1]);
            auto chars = textArg(argv[2]);
            if (!chars) return sqlite3_result_null(ctx);
            set = oracle::decodeUtf8(*chars);
            if (set.size() != 1) throw OracleError(30001, "trim set should have only one character");
            left = mode && *mode != "TRAILING";
            right = mode && *mode != "LEADING";
        }
        if (!s) return sqlite3_result_null(ctx);
        resultText(ctx, oracle::encodeUtf8(trimmed(oracle::decodeUtf8(*s), set, left, right)));
    });
}

void sideTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        std::vector<char32_t> set = {U' '};
        if (argc > 1) {
            auto chars = textArg(argv[1]);
            if (!chars) return sqlite3_result_null(ctx);
            set = oracle::decodeUtf8(*chars);
        }
        if (!s) return sqlite3_result_null(ctx);
        resultText(ctx, oracle::encodeUtf8(trimmed(oracle::decodeUtf8(*s), set, left, !left)));
    });
}
void oraLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sideTrim(ctx, argc, argv, true);
}
void oraRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sideTrim(ctx, argc, argv, false);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        auto s = textArg(argv[0]);
        double width = std::trunc(*numberArg(argv[1]));
        auto padText = argc > 2 ? textArg(argv[2]) : std::optional<std::string>(" ");
        if (!s || !padText || width < 1) return sqlite3_result_null(ctx);
        if (width > 1e6) throw OracleError(1489, "result of string concatenation is too long");
        auto chars = oracle::decodeUtf8(*s);
        auto fill = oracle::decodeUtf8(*padText);
        auto w = static_cast<std::size_t>(width);
        std::u32string out;
        if (chars.size() >= w) {
            out.assign(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(w));
        } else {
            std::u32string filler;
            for (std::size_t i = 0; filler.size() < w - chars.size(); ++i)
                filler += fill[i % fill.size()];
            std::u32string body(chars.begin(), chars.end());
            out = left ? filler + body : body + filler;
        }
        resultText(ctx, oracle::encodeUtf8(out));
    });
}
void oraLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}
void oraRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}

void oraReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        auto from = textArg(argv[1]);
        auto to = argc > 2 ? textArg(argv[2]) : std::nullopt;
        if (!s) return sqlite3_result_null(ctx);
        if (!from) return resultText(ctx, *s);
        std::string out;
        std::size_t i = 0;
        while (true) {
            auto at = s->find(*from, i);
            if (at == std::string::npos) break;
            out.append(*s, i, at - i);
            if (to) out += *to;
            i = at + from->size();
        }
        out.append(*s, i, std::string::npos);
        resultText(ctx, out);
    });
}

void oraTranslate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]), from = textArg(argv[1]), to = textArg(argv[2]);
        if (!s || !from || !to) return sqlite3_result_null(ctx);
        resultText(ctx, oracle::translateChars(*s, *from, *to));
    });
}

// CAST(x AS CHAR(n)) and CAST(x AS VARCHAR2(n)): cut to n characters, and
// blank-padded to n for CHAR.
void oraCastText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        auto width = numberArg(argv[1]);
        if (!s || !width) return sqlite3_result_null(ctx);
        auto chars = oracle::decodeUtf8(*s);
        auto n = static_cast<std::size_t>(std::clamp(*width, 1.0, 32767.0));
        std::u32string out(chars.begin(),
                           chars.begin() + static_cast<std::ptrdiff_t>(std::min(n, chars.size())));
        if (sqlite3_value_int(argv[2]) != 0) out.resize(n, U' ');
        resultText(ctx, oracle::encodeUtf8(out));
    });
}

// A value stored into a CHAR(n) column: blank-padded to n, ORA-12899 when
// longer.
void oraCharColumn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        auto width = numberArg(argv[1]);
        auto column = textArg(argv[2]);
        if (!s || !width) return sqlite3_result_null(ctx);
        auto chars = oracle::decodeUtf8(*s);
        auto n = static_cast<std::size_t>(std::clamp(*width, 1.0, 32767.0));
        if (chars.size() > n)
            throw OracleError(12899, "value too large for column " + column.value_or("") +
                                         " (actual: " + std::to_string(chars.size()) +
                                         ", maximum: " + std::to_string(n) + ")");
        std::u32string out(chars.begin(), chars.end());
        out.resize(n, U' ');
        resultText(ctx, oracle::encodeUtf8(out));
    });
}

template <std::string (*Map)(std::string_view)>
void caseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        if (!s) return sqlite3_result_null(ctx);
        resultText(ctx, Map(*s));
    });
}

void oraChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto n = numberArg(argv[0]);
        if (!n) return sqlite3_result_null(ctx);
        double c = std::trunc(*n);
        if (c < 0 || c > 0x10FFFF)
            throw OracleError(1428, "argument '" + oracle::numberToText(c) + "' is out of range");
        std::string out;
        oracle::appendUtf8(out, static_cast<char32_t>(c));
        if (c == 0) out = std::string(1, '\0');
        sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
    });
}

void oraAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto s = textArg(argv[0]);
        if (!s) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, oracle::decodeUtf8(*s).front());
    });
}

// ---- numbers ----

void oraNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
        if (type == SQLITE_BLOB) throw OracleError(932, "inconsistent datatypes: expected NUMBER got BLOB");
        auto n = numberArg(argv[0]);
        if (!n) return sqlite3_result_null(ctx);
        resultNumber(ctx, *n);
    });
}

// The NLS argument of a conversion, when given.
oracle::NlsSettings nlsArg(int argc, sqlite3_value** argv, int index) {
    if (argc <= index) return {};
    auto text = textArg(argv[index]);
    if (!text) throw OracleError(12702, "invalid NLS parameter string used in SQL function");
    return oracle::parseNls(*text);
}

// TO_NUMBER(text [, mask [, nls]]); mask and nls start at argv[0] + first.
std::optional<double> toNumber(sqlite3_value* value, int argc, sqlite3_value** argv, int first) {
    int type = sqlite3_value_type(value);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(value);
    auto s = textArg(value);
    if (!s) return std::nullopt;
    if (argc > first) {
        // A mask with group separators allows them in the text; its D reads
        // the decimal character.
        auto mask = textArg(argv[first]);
        oracle::NlsSettings nls = nlsArg(argc, argv, first + 1);
        std::string m = mask ? oracle::toUpper(*mask) : std::string();
        auto without = [&](const std::string& text, const std::string& part) {
            std::string out;
            for (std::size_t i = 0; i < text.size();) {
                if (text.compare(i, part.size(), part) == 0) {
                    i += part.size();
                } else {
                    out += text[i++];
                }
            }
            return out;
        };
        if (m.find(',') != std::string::npos) *s = without(*s, ",");
        if (m.find('G') != std::string::npos) *s = without(*s, nls.group);
        if (m.find('D') != std::string::npos && nls.decimal != ".") {
            auto at = s->find(nls.decimal);
            if (at != std::string::npos) s->replace(at, nls.decimal.size(), ".");
        }
    }
    double d = 0;
    if (!oracle::parseNumber(*s, d)) throw OracleError(1722, "invalid number");
    return d;
}

// Errors of the format or NLS argument are not conversion errors: DEFAULT
// ... ON CONVERSION ERROR does not hide them.
bool isConversionError(const OracleError& e) {
    return e.code != 1481 && e.code != 1821 && e.code != 1820 && e.code != 12702;
}

void oraToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
        auto d = toNumber(argv[0], argc, argv, 1);
        if (!d) return sqlite3_result_null(ctx);
        resultNumber(ctx, *d);
    });
}

// TO_NUMBER(value DEFAULT other ON CONVERSION ERROR [, mask [, nls]]).
void oraToNumberDefault(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        std::optional<double> d;
        try {
            d = toNumber(argv[0], argc, argv, 2);
        } catch (const OracleError& e) {
            if (!isConversionError(e)) throw;
            d = toNumber(argv[1], argc, argv, 2);
        }
        if (!d) return sqlite3_result_null(ctx);
        resultNumber(ctx, *d);
    });
}

// An operand of decimal arithmetic: the exact value of an integer, or the
// decimal a double stands for; `decimal` is empty for a double that is no
// decimal of 15 digits (a date's time of day, binary noise).
struct Operand {
    std::optional<oracle::Decimal> decimal;
    double binary = 0;
    bool integer = false;
};

Operand operandOf(const Number& n) {
    if (n.integer) return {oracle::Decimal::ofInteger(n.whole), n.real, true};
    return {oracle::exactDecimal(n.real), n.real, false};
}

Number numberOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return integerNumber(sqlite3_value_int64(v));
    auto d = numberArg(v);
    return d ? realNumber(*d) : Number{};
}

std::optional<Operand> operandArg(sqlite3_value* v) {
    Number n = numberOf(v);
    if (n.null) return std::nullopt;
    return operandOf(n);
}

// The operand's decimal, its binary value rounded to 15 digits when it is no
// exact one.
oracle::Decimal decimalOf(const Operand& o) {
    return o.decimal ? *o.decimal : oracle::nearestDecimal(o.binary);
}

// a op b on NUMBER: integers in int64 while they fit, anything else as
// exact decimals rounded to 15 digits. A + or - with a double that is no
// such decimal (a date with its time of day) stays binary.
Number calculate(char op, const Number& a, const Number& b) {
    if (a.null || b.null) return {};
    if (op != '/' && a.integer && b.integer) {
        sqlite3_int64 r = 0;
        bool overflow = op == '+'   ? __builtin_add_overflow(a.whole, b.whole, &r)
                        : op == '-' ? __builtin_sub_overflow(a.whole, b.whole, &r)
                                    : __builtin_mul_overflow(a.whole, b.whole, &r);
        if (!overflow) return integerNumber(r);
    }
    if (op == '/' && b.real == 0) throw OracleError(1476, "divisor is equal to zero");
    Operand x = operandOf(a), y = operandOf(b);
    if (!std::isfinite(a.real) || !std::isfinite(b.real) ||
        ((op == '+' || op == '-') && (!x.decimal || !y.decimal))) {
        return realNumber(op == '+'   ? a.real + b.real
                          : op == '-' ? a.real - b.real
                          : op == '*' ? a.real * b.real
                                      : a.real / b.real);
    }
    oracle::Decimal p = decimalOf(x), q = decimalOf(y);
    switch (op) {
    case '+':
        return decimalNumber(oracle::sum(p, q));
    case '-':
        return decimalNumber(oracle::difference(p, q));
    case '*':
        return decimalNumber(oracle::product(p, q));
    default:
        // An integer quotient of integers keeps up to 18 digits.
        if (a.integer && b.integer) {
            oracle::Decimal wide = oracle::quotient(p, q, 18);
            if (wide.exponent >= 0) return decimalNumber(wide);
        }
        return decimalNumber(oracle::quotient(p, q));
    }
}

// ora_calc(ops, x1, x2, ...): x1 ops[0] x2 ops[1] x3 ..., left to right, as
// a chain of + and - (or of * and /) is written.
void oraCalc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const auto* ops = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        if (!ops || argc < 2 || sqlite3_value_bytes(argv[0]) != argc - 2)
            throw OracleError(909, "invalid number of arguments");
        Number acc = numberOf(argv[1]);
        for (int i = 2; i < argc; ++i)
            acc = calculate(ops[i - 2], acc, numberOf(argv[i]));
        resultOf(ctx, acc);
    });
}

// SUM and AVG: integers in int64, everything else (and what overflows) as
// an exact decimal of up to 37 digits. Plain 8-byte members: SQLite hands
// the state over zero-filled and aligned to 8 bytes only.
struct SumState {
    sqlite3_int64 count;
    sqlite3_int64 integers;
    std::uint64_t high, low; // the decimal's coefficient
    int exponent;
    bool negative;

    oracle::Decimal decimal() const { return {negative, (oracle::Coefficient(high) << 64) | low, exponent}; }
    void setDecimal(const oracle::Decimal& d) {
        negative = d.negative;
        high = static_cast<std::uint64_t>(d.coefficient >> 64);
        low = static_cast<std::uint64_t>(d.coefficient);
        exponent = d.exponent;
    }
    oracle::Decimal total() const { return oracle::sum(decimal(), oracle::Decimal::ofInteger(integers)); }
};

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
        if (!s) throw OracleError(4030, "out of process memory");
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_value_int64(argv[0]), total = 0;
            if (__builtin_add_overflow(s->integers, v, &total)) {
                s->setDecimal(oracle::sum(s->decimal(), oracle::Decimal::ofInteger(s->integers)));
                total = v;
            }
            s->integers = total;
            ++s->count;
            return;
        }
        auto o = operandArg(argv[0]);
        if (!o) return;
        ++s->count;
        if (!std::isfinite(o->binary)) throw OracleError(1426, "numeric overflow");
        s->setDecimal(oracle::sum(s->decimal(), decimalOf(*o)));
    });
}

// A row leaving an analytic SUM's or AVG's window: its value taken back out.
void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
        if (!s) throw OracleError(4030, "out of process memory");
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_value_int64(argv[0]), total = 0;
            if (__builtin_sub_overflow(s->integers, v, &total)) {
                s->setDecimal(oracle::sum(s->decimal(), oracle::Decimal::ofInteger(s->integers)));
                total = -v;
            }
            s->integers = total;
            --s->count;
            return;
        }
        auto o = operandArg(argv[0]);
        if (!o) return;
        --s->count;
        oracle::Decimal negated = decimalOf(*o);
        negated.negative = !negated.negative;
        s->setDecimal(oracle::sum(s->decimal(), negated));
    });
}

void sumValue(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
        if (!s || s->count == 0) return sqlite3_result_null(ctx);
        if (s->high == 0 && s->low == 0) return sqlite3_result_int64(ctx, s->integers);
        resultDecimal(ctx, s->total());
    });
}

void avgValue(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
        if (!s || s->count == 0) return sqlite3_result_null(ctx);
        resultDecimal(ctx, oracle::quotient(s->total(), oracle::Decimal::ofInteger(s->count)));
    });
}

// LISTAGG(value, separator, spec, keys...): the rows gathered, then sorted
// and joined by oracle::listAgg. The state holds a pointer to them.
struct ListAggRows {
    std::string separator, spec;
    std::vector<oracle::ListAggRow> rows;
};
struct ListAggState {
    ListAggRows* gathered;
};

oracle::SortValue sortValueOf(sqlite3_value* v) {
    oracle::SortValue key;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        key.type = oracle::SortValue::Type::Number;
        key.number = sqlite3_value_double(v);
        break;
    default:
        if (auto text = textArg(v)) {
            key.type = oracle::SortValue::Type::Text;
            key.text = std::move(*text);
        }
    }
    return key;
}

void listAggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto* s = static_cast<ListAggState*>(sqlite3_aggregate_context(ctx, sizeof(ListAggState)));
        if (!s) throw OracleError(4030, "out of process memory");
        if (!s->gathered) {
            s->gathered = new ListAggRows{
                textArg(argv[1]).value_or(std::string()), textArg(argv[2]).value_or(std::string()), {}};
        }
        auto value = textArg(argv[0]);
        if (!value) return;
        oracle::ListAggRow row{std::move(*value), {}};
        for (int i = 3; i < argc; ++i)
            row.keys.push_back(sortValueOf(argv[i]));
        s->gathered->rows.push_back(std::move(row));
    });
}

void listAggFinal(sqlite3_context* ctx) {
    auto* s = static_cast<ListAggState*>(sqlite3_aggregate_context(ctx, 0));
    std::unique_ptr<ListAggRows> gathered(s ? s->gathered : nullptr);
    guarded(ctx, [&] {
        if (!gathered) return sqlite3_result_null(ctx);
        auto out = oracle::listAgg(std::move(gathered->rows), gathered->separator, gathered->spec);
        if (!out) return sqlite3_result_null(ctx);
        resultText(ctx, *out);
    });
}

double scaleOf(int argc, sqlite3_value** argv, bool& isNull) {
    isNull = false;
    if (argc < 2) return 0;
    auto n = numberArg(argv[1]);
    if (!n) {
        isNull = true;
        return 0;
    }
    return std::trunc(*n);
}

// ROUND(n, s) and TRUNC(n, s) on the decimal value.
template <bool Round> void roundOrTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto x = operandArg(argv[0]);
        bool nullScale = false;
        double places = scaleOf(argc, argv, nullScale);
        if (!x || nullScale) return sqlite3_result_null(ctx);
        if (x->integer && places >= 0) return sqlite3_result_value(ctx, argv[0]);
        if (!std::isfinite(x->binary)) return resultNumber(ctx, x->binary);
        int scale = static_cast<int>(std::clamp(places, -1000.0, 1000.0));
        oracle::Decimal d = decimalOf(*x);
        resultDecimal(ctx, Round ? oracle::roundedToScale(d, scale) : oracle::truncatedToScale(d, scale));
    });
}

// CAST(n AS NUMBER(p, s)): rounded to scale s, ORA-01438 when it then needs
// more than p digits.
void oraNumberCast(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto x = operandArg(argv[0]);
        if (!x) return sqlite3_result_null(ctx);
        int precision = sqlite3_value_int(argv[1]), scale = sqlite3_value_int(argv[2]);
        if (!std::isfinite(x->binary)) throw OracleError(1426, "numeric overflow");
        oracle::Decimal d = oracle::roundedToScale(decimalOf(*x), scale);
        if (!d.isZero() && oracle::digitCount(d.coefficient) + d.exponent > precision - scale)
            throw OracleError(1438, "value larger than specified precision allowed for this column");
        resultDecimal(ctx, d);
    });
}

template <double (*Op)(double)> void unaryMath(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto x = numberArg(argv[0]);
        if (!x) return sqlite3_result_null(ctx);
        resultCanonical(ctx, Op(*x));
    });
}
double ceilOf(double x) {
    return std::ceil(decimalClean(x));
}
double floorOf(double x) {
    return std::floor(decimalClean(x));
}
double signOf(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}
double sqrtOf(double x) {
    if (x < 0) throw OracleError(1428, "argument '" + oracle::numberToText(x) + "' is out of range");
    return std::sqrt(x);
}

void oraMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            if (b == 0 || b == -1) return sqlite3_result_int64(ctx, b == 0 ? a : 0);
            return sqlite3_result_int64(ctx, a % b);
        }
        auto a = operandArg(argv[0]);
        auto b = operandArg(argv[1]);
        if (!a || !b) return sqlite3_result_null(ctx);
        if (b->binary == 0) return resultNumber(ctx, a->binary);
        if (std::isfinite(a->binary) && std::isfinite(b->binary)) {
            if (auto r = oracle::remainderOf(decimalOf(*a), decimalOf(*b))) return resultDecimal(ctx, *r);
        }
        // Magnitudes more than 37 digits apart.
        resultCanonical(ctx, std::fmod(a->binary, b->binary));
    });
}

void oraPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto a = numberArg(argv[0]);
        auto b = numberArg(argv[1]);
        if (!a || !b) return sqlite3_result_null(ctx);
        if (*a < 0 && *b != std::floor(*b))
            throw OracleError(1428, "argument '" + oracle::numberToText(*a) + "' is out of range");
        resultCanonical(ctx, std::pow(*a, *b));
    });
}

// ---- dates ----

std::optional<double> dateArg(sqlite3_value* v, double now) {
    int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return std::nullopt;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(v);
    auto text = textArg(v);
    if (!text) return std::nullopt;
    return oracle::parseDate(*text, oracle::kDefaultDateFormat, now);
}

std::string formatArg(int argc, sqlite3_value** argv, int index, bool& isNull) {
    isNull = false;
    if (argc <= index) return std::string(oracle::kDefaultDateFormat);
    auto f = textArg(argv[index]);
    if (!f) isNull = true;
    return f ? *f : std::string();
}

// TO_DATE(value [, format [, nls]]); format and nls start at argv[first].
std::optional<double> toDate(sqlite3_context* ctx, sqlite3_value* value, int argc, sqlite3_value** argv,
                             int first) {
    int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return std::nullopt;
    bool nullFormat = false;
    std::string format = formatArg(argc, argv, first, nullFormat);
    if (nullFormat) return std::nullopt;
    oracle::NlsSettings nls = nlsArg(argc, argv, first + 1);
    // A value that already is a date passes unchanged.
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && argc <= first) return sqlite3_value_double(value);
    auto text = textArg(value);
    if (!text) return std::nullopt;
    return oracle::parseDate(*text, format, hostOf(ctx).now(), nls.dateLanguage);
}

void oraToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = toDate(ctx, argv[0], argc, argv, 1);
        if (!d) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, *d);
    });
}

// TO_DATE(value DEFAULT other ON CONVERSION ERROR [, format [, nls]]).
void oraToDateDefault(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        std::optional<double> d;
        try {
            d = toDate(ctx, argv[0], argc, argv, 2);
        } catch (const OracleError& e) {
            if (!isConversionError(e)) throw;
            d = toDate(ctx, argv[1], argc, argv, 2);
        }
        if (!d) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, *d);
    });
}

void oraToCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = dateArg(argv[0], hostOf(ctx).now());
        bool nullFormat = false;
        std::string format = formatArg(argc, argv, 1, nullFormat);
        oracle::NlsSettings nls = nlsArg(argc, argv, 2);
        if (!d || nullFormat) return sqlite3_result_null(ctx);
        resultText(ctx, oracle::formatDate(*d, format, nls.dateLanguage));
    });
}

void oraToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
        if (argc < 2) return resultText(ctx, textArg(argv[0]).value_or(""));
        auto mask = textArg(argv[1]);
        auto n = numberArg(argv[0]);
        oracle::NlsSettings nls = nlsArg(argc, argv, 2);
        if (!mask || !n) return sqlite3_result_null(ctx);
        try {
            resultText(ctx, oracle::formatNumber(*n, *mask, nls.decimal, nls.group));
        } catch (const OracleError& e) {
            // A mask known only when the statement runs may be a date format.
            if (e.code != 1481) throw;
            resultText(ctx, oracle::formatDate(*n, *mask, nls.dateLanguage));
        }
    });
}

template <double (*Op)(double, std::string_view)>
void dateWithFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = dateArg(argv[0], hostOf(ctx).now());
        std::string format = "DD";
        if (argc > 1) {
            auto f = textArg(argv[1]);
            if (!f) return sqlite3_result_null(ctx);
            format = *f;
        }
        if (!d) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, Op(*d, format));
    });
}

void oraAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = dateArg(argv[0], hostOf(ctx).now());
        auto n = numberArg(argv[1]);
        if (!d || !n) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, oracle::addMonths(*d, *n));
    });
}

void oraLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = dateArg(argv[0], hostOf(ctx).now());
        if (!d) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, oracle::lastDay(*d));
    });
}

void oraNextDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto d = dateArg(argv[0], hostOf(ctx).now());
        auto name = textArg(argv[1]);
        if (!d || !name) return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, oracle::nextDay(*d, *name));
    });
}

void oraMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto a = dateArg(argv[0], hostOf(ctx).now());
        auto b = dateArg(argv[1], hostOf(ctx).now());
        if (!a || !b) return sqlite3_result_null(ctx);
        resultNumber(ctx, oracle::monthsBetween(*a, *b));
    });
}

// ---- LIKE ----

// Oracle's LIKE is case-sensitive and counts characters, not bytes.
struct PatternItem {
    enum { Char, One, Any } kind;
    char32_t c;
};

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto pattern = textArg(argv[0]);
        auto text = textArg(argv[1]);
        std::optional<char32_t> escape;
        if (argc > 2) {
            auto e = textArg(argv[2]);
            if (!e) return sqlite3_result_null(ctx);
            auto chars = oracle::decodeUtf8(*e);
            if (chars.size() != 1)
                throw OracleError(1425, "escape character must be character string of length 1");
            escape = chars[0];
        }
        if (!pattern || !text) return sqlite3_result_null(ctx);
        std::vector<PatternItem> items;
        auto p = oracle::decodeUtf8(*pattern);
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (escape && p[i] == *escape) {
                if (i + 1 >= p.size() || (p[i + 1] != U'%' && p[i + 1] != U'_' && p[i + 1] != *escape))
                    throw OracleError(1424, "missing or illegal character following the escape character");
                items.push_back({PatternItem::Char, p[++i]});
            } else if (p[i] == U'%') {
                items.push_back({PatternItem::Any, 0});
            } else if (p[i] == U'_') {
                items.push_back({PatternItem::One, 0});
            } else {
                items.push_back({PatternItem::Char, p[i]});
            }
        }
        auto s = oracle::decodeUtf8(*text);
        std::size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
        while (si < s.size()) {
            if (pi < items.size() && items[pi].kind == PatternItem::Any) {
                starP = pi++;
                starS = si;
            } else if (pi < items.size() && (items[pi].kind == PatternItem::One || items[pi].c == s[si])) {
                ++pi;
                ++si;
            } else if (starP != std::string::npos) {
                pi = starP + 1;
                si = ++starS;
            } else {
                return sqlite3_result_int(ctx, 0);
            }
        }
        while (pi < items.size() && items[pi].kind == PatternItem::Any)
            ++pi;
        sqlite3_result_int(ctx, pi == items.size() ? 1 : 0);
    });
}

// ---- regular expressions, SOUNDEX, REMAINDER ----

// The regexp functions' arguments: text, pattern, then numbers and the match
// parameter where each function has them. A NULL text, pattern or number
// makes the result NULL (REGEXP_REPLACE keeps its text without a pattern).
struct RegexpArgs {
    std::optional<std::string> text, pattern;
    bool nullNumber = false;
    std::int64_t number(sqlite3_value* v) {
        auto n = numberArg(v);
        if (!n) nullNumber = true;
        return n ? static_cast<std::int64_t>(std::trunc(*n)) : 0;
    }
    RegexpArgs(sqlite3_value** argv)
        : text(textArg(argv[0]))
        , pattern(textArg(argv[1])) {}
};

std::string matchArg(int argc, sqlite3_value** argv, int at) {
    return at < argc ? textArg(argv[at]).value_or(std::string()) : std::string();
}

void oraRegexpLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        RegexpArgs a(argv);
        if (!a.text || !a.pattern) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, oracle::regexpLike(*a.text, *a.pattern, matchArg(argc, argv, 2)) ? 1 : 0);
    });
}

void oraRegexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        RegexpArgs a(argv);
        const std::int64_t position = argc > 2 ? a.number(argv[2]) : 1;
        const std::int64_t occurrence = argc > 3 ? a.number(argv[3]) : 1;
        const std::int64_t sub = argc > 5 ? a.number(argv[5]) : 0;
        if (!a.text || !a.pattern || a.nullNumber) return sqlite3_result_null(ctx);
        auto out =
            oracle::regexpSubstr(*a.text, *a.pattern, position, occurrence, matchArg(argc, argv, 4), sub);
        if (!out) return sqlite3_result_null(ctx);
        resultText(ctx, *out);
    });
}

void oraRegexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        RegexpArgs a(argv);
        const std::int64_t position = argc > 2 ? a.number(argv[2]) : 1;
        const std::int64_t occurrence = argc > 3 ? a.number(argv[3]) : 1;
        const std::int64_t option = argc > 4 ? a.number(argv[4]) : 0;
        const std::int64_t sub = argc > 6 ? a.number(argv[6]) : 0;
        if (!a.text || !a.pattern || a.nullNumber) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, oracle::regexpInstr(*a.text, *a.pattern, position, occurrence, option,
                                                      matchArg(argc, argv, 5), sub));
    });
}

void oraRegexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        RegexpArgs a(argv);
        const std::string with = argc > 2 ? textArg(argv[2]).value_or(std::string()) : std::string();
        const std::int64_t position = argc > 3 ? a.number(argv[3]) : 1;
        const std::int64_t occurrence = argc > 4 ? a.number(argv[4]) : 0;
        if (!a.text || a.nullNumber) return sqlite3_result_null(ctx);
        auto out = oracle::regexpReplace(*a.text, a.pattern.value_or(std::string()), with, position,
                                         occurrence, matchArg(argc, argv, 5));
        if (!out) return sqlite3_result_null(ctx);
        resultText(ctx, *out);
    });
}

void oraRegexpCount(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        RegexpArgs a(argv);
        const std::int64_t position = argc > 2 ? a.number(argv[2]) : 1;
        if (!a.text || !a.pattern || a.nullNumber) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx,
                             oracle::regexpCount(*a.text, *a.pattern, position, matchArg(argc, argv, 3)));
    });
}

void oraSoundex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto text = textArg(argv[0]);
        auto out = text ? oracle::soundex(*text) : std::nullopt;
        if (!out) return sqlite3_result_null(ctx);
        resultText(ctx, *out);
    });
}

// REMAINDER(n2, n1): n2 - n1 * N, N the integer nearest n2 / n1 (the even
// one at a half), where MOD truncates instead.
void oraRemainder(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto n2 = numberArg(argv[0]), n1 = numberArg(argv[1]);
        if (!n2 || !n1) return sqlite3_result_null(ctx);
        if (*n1 == 0) throw OracleError(1476, "divisor is equal to zero");
        resultCanonical(ctx, *n2 - *n1 * std::nearbyint(decimalClean(*n2 / *n1)));
    });
}

// ---- sequences ----

// What NEXTVAL last gave on this connection, by "SCHEMA.NAME": CURRVAL's value.
struct SequenceValues {
    std::map<std::string, std::int64_t> current;
};

std::string sequencesTable(const std::string& schema) {
    return (schema.empty() ? std::string() : quotedName(schema) + ".") + "\"ORA_SEQUENCES\"";
}

// ora_nextval(schema, name, slot): the first NEXTVAL of a sequence in a
// statement (slot 1) steps it, once per row; the others read that value.
void oraNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto& values = *static_cast<SequenceValues*>(sqlite3_user_data(ctx));
        const std::string schema = textArg(argv[0]).value_or(std::string());
        const std::string name = textArg(argv[1]).value_or(std::string());
        const std::string key = schema + "." + name;
        if (sqlite3_value_int(argv[2]) > 1) {
            if (auto it = values.current.find(key); it != values.current.end())
                return sqlite3_result_int64(ctx, it->second);
        }
        sqlite3* db = sqlite3_context_db_handle(ctx);
        Statement read(db, "SELECT \"START_WITH\", \"INCREMENT_BY\", \"MIN_VALUE\", \"MAX_VALUE\", "
                           "\"CYCLE_FLAG\", \"LAST_NUMBER\" FROM " +
                               sequencesTable(schema) + " WHERE \"NAME\" = ?1");
        bindValue(read.get(), 1, Value::text(QString::fromStdString(name)));
        if (!read.step()) throw OracleError(2289, "sequence does not exist");
        oracle::SequenceDefinition d;
        d.start = sqlite3_column_int64(read.get(), 0);
        d.increment = sqlite3_column_int64(read.get(), 1);
        d.minValue = sqlite3_column_int64(read.get(), 2);
        d.maxValue = sqlite3_column_int64(read.get(), 3);
        d.cycle = sqlite3_column_int(read.get(), 4) != 0;
        std::optional<std::int64_t> last;
        if (sqlite3_column_type(read.get(), 5) != SQLITE_NULL) last = sqlite3_column_int64(read.get(), 5);
        const std::int64_t next = oracle::nextSequenceValue(d, last, name);
        Statement write(db,
                        "UPDATE " + sequencesTable(schema) + " SET \"LAST_NUMBER\" = ?1 WHERE \"NAME\" = ?2");
        sqlite3_bind_int64(write.get(), 1, next);
        bindValue(write.get(), 2, Value::text(QString::fromStdString(name)));
        write.runToEnd();
        values.current[key] = next;
        sqlite3_result_int64(ctx, next);
    });
}

// ora_currval(schema, name): ORA-08002 before this session's first NEXTVAL.
void oraCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        auto& values = *static_cast<SequenceValues*>(sqlite3_user_data(ctx));
        const std::string name = textArg(argv[1]).value_or(std::string());
        auto it = values.current.find(textArg(argv[0]).value_or(std::string()) + "." + name);
        if (it == values.current.end())
            throw OracleError(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
        sqlite3_result_int64(ctx, it->second);
    });
}

int westEuropean(void*, int n1, const void* s1, int n2, const void* s2) {
    return oracle::compareWestEuropean(
        std::string_view(static_cast<const char*>(s1), static_cast<std::size_t>(n1)),
        std::string_view(static_cast<const char*>(s2), static_cast<std::size_t>(n2)));
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, const char* name, int args, Fn fn, FunctionHost& host, bool deterministic = true) {
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, name, args, flags, &host, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(0, QStringLiteral("cannot register SQL function %1: %2")
                                   .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

void addAggregate(sqlite3* db, const char* name, int args, Fn step, void (*final)(sqlite3_context*),
                  FunctionHost& host) {
    int rc = sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &host, nullptr,
                                        step, final, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(0, QStringLiteral("cannot register SQL function %1: %2")
                                   .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

// An aggregate that also serves as an analytic function over a moving window.
void addWindow(sqlite3* db, const char* name, Fn step, Fn inverse, void (*value)(sqlite3_context*),
               FunctionHost& host) {
    int rc = sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &host, step,
                                            value, value, inverse, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(0, QStringLiteral("cannot register SQL function %1: %2")
                                   .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace

void registerOracleFunctions(sqlite3* db, FunctionHost& host) {
    // A double-quoted name is always a name: an unknown column must fail,
    // not turn into a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    // SYSDATE and USER stay the same within a statement, as in Oracle, so
    // SQLite may compute them once; host routines may have effects and run
    // every time.
    add(db, "ora_sysdate", 0, oraSysdate, host);
    add(db, "ora_user", 0, oraUser, host);
    add(db, "ora_call", -1, oraCall, host, false);
    add(db, "ora_concat", -1, oraConcat, host);
    add(db, "ora_num", 1, oraNum, host);
    add(db, "ora_calc", -1, oraCalc, host);
    add(db, "ora_number_cast", 3, oraNumberCast, host);
    addWindow(db, "ora_sum", sumStep, sumInverse, sumValue, host);
    addWindow(db, "ora_avg", sumStep, sumInverse, avgValue, host);
    addAggregate(db, "ora_listagg", -1, listAggStep, listAggFinal, host);
    for (int n : {2, 3})
        add(db, "ora_substr", n, oraSubstr, host);
    for (int n : {2, 3, 4})
        add(db, "ora_instr", n, oraInstr, host);
    add(db, "ora_length", 1, oraLength, host);
    for (int n : {1, 3})
        add(db, "ora_trim", n, oraTrim, host);
    for (int n : {1, 2}) {
        add(db, "ora_ltrim", n, oraLtrim, host);
        add(db, "ora_rtrim", n, oraRtrim, host);
    }
    for (int n : {2, 3}) {
        add(db, "ora_lpad", n, oraLpad, host);
        add(db, "ora_rpad", n, oraRpad, host);
        add(db, "ora_replace", n, oraReplace, host);
    }
    add(db, "ora_translate", 3, oraTranslate, host);
    add(db, "ora_cast_text", 3, oraCastText, host);
    add(db, "ora_char_column", 3, oraCharColumn, host);
    add(db, "ora_upper", 1, caseFunction<oracle::toUpper>, host);
    add(db, "ora_lower", 1, caseFunction<oracle::toLower>, host);
    add(db, "ora_initcap", 1, caseFunction<oracle::initCap>, host);
    add(db, "ora_chr", 1, oraChr, host);
    add(db, "ora_ascii", 1, oraAscii, host);
    for (int n : {1, 2}) {
        add(db, "ora_trunc", n, roundOrTrunc<false>, host);
        add(db, "ora_round", n, roundOrTrunc<true>, host);
        add(db, "ora_trunc_date", n, dateWithFormat<oracle::truncDate>, host);
        add(db, "ora_round_date", n, dateWithFormat<oracle::roundDate>, host);
    }
    for (int n : {1, 2, 3}) {
        add(db, "ora_to_number", n, oraToNumber, host);
        add(db, "ora_to_date", n, oraToDate, host);
        add(db, "ora_to_char", n, oraToChar, host);
        add(db, "ora_to_char_date", n, oraToCharDate, host);
    }
    for (int n : {2, 3, 4}) {
        add(db, "ora_to_number_default", n, oraToNumberDefault, host);
        add(db, "ora_to_date_default", n, oraToDateDefault, host);
    }
    add(db, "ora_next_day", 2, oraNextDay, host);
    add(db, "ora_ceil", 1, unaryMath<ceilOf>, host);
    add(db, "ora_floor", 1, unaryMath<floorOf>, host);
    add(db, "ora_sign", 1, unaryMath<signOf>, host);
    add(db, "ora_sqrt", 1, unaryMath<sqrtOf>, host);
    add(db, "ora_mod", 2, oraMod, host);
    add(db, "ora_power", 2, oraPower, host);
    add(db, "ora_add_months", 2, oraAddMonths, host);
    add(db, "ora_last_day", 1, oraLastDay, host);
    add(db, "ora_months_between", 2, oraMonthsBetween, host);
    for (int n : {2, 3})
        add(db, "ora_regexp_like", n, oraRegexpLike, host);
    for (int n = 2; n <= 6; ++n) {
        add(db, "ora_regexp_substr", n, oraRegexpSubstr, host);
        add(db, "ora_regexp_replace", n, oraRegexpReplace, host);
    }
    for (int n = 2; n <= 7; ++n)
        add(db, "ora_regexp_instr", n, oraRegexpInstr, host);
    for (int n = 2; n <= 4; ++n)
        add(db, "ora_regexp_count", n, oraRegexpCount, host);
    add(db, "ora_soundex", 1, oraSoundex, host);
    add(db, "ora_remainder", 2, oraRemainder, host);
    // Sequences step on every call; CURRVAL reads this connection's values.
    auto* sequenceValues = new SequenceValues;
    sqlite3_create_function_v2(db, "ora_currval", 2, SQLITE_UTF8, sequenceValues, oraCurrval, nullptr,
                               nullptr, nullptr);
    int rc =
        sqlite3_create_function_v2(db, "ora_nextval", 3, SQLITE_UTF8, sequenceValues, oraNextval, nullptr,
                                   nullptr, [](void* p) { delete static_cast<SequenceValues*>(p); });
    if (rc != SQLITE_OK) throw DatabaseError(0, QStringLiteral("cannot register SQL function ora_nextval"));
    // ORDER BY on text: the session's linguistic sort.
    sqlite3_create_collation_v2(db, "ORA_NLS_SORT", SQLITE_UTF8, nullptr, westEuropean, nullptr);
    // LIKE is case-sensitive, as in Oracle.
    add(db, "like", 2, like, host);
    add(db, "like", 3, like, host);
}

} // namespace db::sqlite
