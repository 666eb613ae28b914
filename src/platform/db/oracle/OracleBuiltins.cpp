// The Oracle built-ins behind translated statements. Each follows the Oracle
// function of the same name: '' is NULL, text that is no number is
// ORA-01722, dates are day counts. Errors carry the full "ORA-nnnnn: text".
#include "OracleBuiltins.h"

#include "OracleDates.h"
#include "OracleDecimal.h"
#include "OracleNls.h"
#include "OracleRegex.h"
#include "OracleText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace db::oracle {

namespace {

using Args = std::span<const SqlArg>;

// For these types callers read v.real, so an Integer argument has to carry its value in real as
// well as in integer.
bool isNumeric(const SqlArg& v) {
    return v.type == SqlType::Integer || v.type == SqlType::Real || v.type == SqlType::Date;
}

} // namespace

// Empty bytes come back as nullopt, and this is where '' turns into NULL for the functions below:
// they test the optional and need no test for an empty string. The default branch also takes a
// Blob, whose bytes are read as text.
std::optional<std::string> textOf(const SqlArg& v) {
    switch (v.type) {
    case SqlType::Null:
        return std::nullopt;
    case SqlType::Integer:
        return integerToText(v.integer);
    case SqlType::Real:
        return numberToText(v.real);
    case SqlType::Date:
        // A date read as text takes the session's date format.
        return formatDate(v.real, kDefaultDateFormat);
    default:
        if (v.bytes.empty()) return std::nullopt;
        return std::string(v.bytes);
    }
}

namespace {

std::optional<std::string> textArg(const SqlArg& v) {
    return textOf(v);
}

// NULL and '' give nullopt, and text that does not parse raises ORA-01722. An integer comes back
// as a double, which can lose digits of a large int64; arithmetic that must keep them goes through
// numberOf instead.
std::optional<double> numberArg(const SqlArg& v) {
    if (v.type == SqlType::Null) return std::nullopt;
    if (isNumeric(v)) return v.real;
    auto text = textArg(v);
    if (!text) return std::nullopt;
    double d = 0;
    if (!parseNumber(*text, d)) throw OracleError(1722, "invalid number");
    return d;
}

// A flag or size the translator writes as an integer literal.
int intArg(const SqlArg& v) {
    // Nothing is raised here: NULL counts as 0, and so does text without leading digits, since
    // atoi returns 0 for it.
    if (v.type == SqlType::Integer) return static_cast<int>(v.integer);
    if (isNumeric(v)) return static_cast<int>(v.real);
    if (v.type == SqlType::Null) return 0;
    return std::atoi(std::string(v.bytes).c_str());
}

// Looks at the type only, so an empty text gets through. oraInstr and pad therefore test their
// text arguments again after textArg.
bool anyNull(Args args) {
    return std::any_of(args.begin(), args.end(), [](const SqlArg& a) { return a.type == SqlType::Null; });
}

SqlResult null() {
    return {};
}
SqlResult integerResult(std::int64_t v) {
    return {SqlType::Integer, v, static_cast<double>(v), {}};
}
SqlResult realResult(double v) {
    return {SqlType::Real, 0, v, {}};
}
SqlResult dateResult(double days) {
    return {SqlType::Date, 0, days, {}};
}
// The counterpart of textOf on the way out: a function that ends with no characters left returns
// NULL without a test of its own.
SqlResult textResult(std::string s) {
    if (s.empty()) return null();
    return {SqlType::Text, 0, 0, std::move(s)};
}
// Copies type and value fields alike, so a date stays a date and an int64 keeps all its digits.
SqlResult sameValue(const SqlArg& v) {
    return {v.type, v.integer, v.real, std::string(v.bytes)};
}

// Decimal rounding as Oracle's NUMBER does it: first drop the binary noise
// beyond 15 significant digits (2.675 * 100 is 267.4999...).
double decimalClean(double v) {
    // Infinity and NaN have no digits to round and pass unchanged.
    if (!std::isfinite(v)) return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

// Whole values leave as integers, so 4.0 is returned as 4. Below the limit a double holds every
// integer exactly and the cast loses nothing; larger values stay doubles. NaN becomes NULL.
SqlResult numberResult(double v) {
    if (std::isnan(v)) return null();
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return integerResult(static_cast<std::int64_t>(v));
    return realResult(v);
}

// A number computed in binary (POWER, SQRT): the nearest decimal of 15
// digits, as every number the front end produces.
SqlResult canonicalResult(double v) {
    // nearestDecimal gets finite values only. Infinity and NaN go straight to numberResult, which
    // makes NULL of the NaN.
    return numberResult(std::isfinite(v) ? toDouble(nearestDecimal(v)) : v);
}

// A NUMBER between the steps of a chain of + - * /: null, an int64, or a
// double.
struct Number {
    // A default Number is NULL, which is what the bare {} returns below rely on. whole counts only
    // when integer is set, while real is filled for every value that is not NULL, so calculate can
    // read it without asking for the kind.
    bool null = true;
    bool integer = false;
    std::int64_t whole = 0;
    double real = 0;
};

Number integerNumber(std::int64_t v) {
    return {false, true, v, static_cast<double>(v)};
}

// A whole double turns into an integer here, so the next step of a chain can use int64 arithmetic
// again.
Number realNumber(double v) {
    if (std::isnan(v)) return {};
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return integerNumber(static_cast<std::int64_t>(v));
    return {false, false, 0, v};
}

// An exact decimal result: an integer of up to 18 digits as it is, any
// other value rounded to 15 significant digits.
Number decimalNumber(Decimal d) {
    // Trailing zeros move into the exponent, so the test below sees whole numbers as such: 1200
    // with exponent -2 becomes 12 with exponent 0. Zero is kept out of the loop because it divides
    // by 10 without end.
    while (d.coefficient != 0 && d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    // 12 with exponent 3 has 2 + 3 = 5 digits and is built up to 12000. Any number of 18 digits
    // fits an int64, so the multiplication cannot overflow.
    if (d.exponent >= 0 && digitCount(d.coefficient) + d.exponent <= 18) {
        auto v = static_cast<std::int64_t>(d.coefficient);
        for (int i = 0; i < d.exponent; ++i)
            v *= 10;
        return integerNumber(d.negative ? -v : v);
    }
    return realNumber(toDouble(roundedToDigits(d)));
}

SqlResult resultOf(const Number& n) {
    if (n.null) return null();
    return n.integer ? integerResult(n.whole) : realResult(n.real);
}

SqlResult decimalResult(const Decimal& d) {
    return resultOf(decimalNumber(d));
}

// ---- session values ----

SqlResult oraSysdate(Args, BuiltinSession& session) {
    // Oracle's dates hold whole seconds.
    return dateResult(std::round(session.now() * 86400.0) / 86400.0);
}

SqlResult oraUser(Args, BuiltinSession& session) {
    return textResult(session.user());
}

// ---- text ----

SqlResult oraConcat(Args args, BuiltinSession&) {
    // NULL adds nothing, so 'a' || NULL is 'a'. Only when all the parts are NULL is the result
    // NULL, by way of textResult.
    std::string out;
    for (const SqlArg& a : args)
        if (auto t = textArg(a)) out += *t;
    // A VARCHAR2 in SQL holds 4000 bytes.
    if (out.size() > 4000) throw OracleError(1489, "result of string concatenation is too long");
    return textResult(std::move(out));
}

SqlResult oraSubstr(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    auto p = numberArg(args[1]);
    std::optional<double> l;
    if (args.size() > 2) {
        // A length that is given but NULL makes the result NULL; a missing one means up to the end
        // of the text.
        l = numberArg(args[2]);
        if (!l) return null();
    }
    if (!s || !p) return null();
    auto chars = decodeUtf8(*s);
    auto n = static_cast<double>(chars.size());
    double pos = std::trunc(*p);
    // Turns the position into a zero-based start counted in characters. 0 is treated like 1, and a
    // negative position counts from the end: SUBSTR('abcde', -2) has n = 5 and start = 3, which
    // gives 'de'.
    double start = pos > 0 ? pos - 1 : pos == 0 ? 0 : n + pos;
    // A start outside the text is NULL and is not moved to the nearest end: SUBSTR('abc', -5)
    // gives start = -2. The casts to size_t below depend on this test.
    if (start < 0 || start >= n) return null();
    double count = n - start;
    if (l) {
        double len = std::trunc(*l);
        if (len < 1) return null();
        // Cut to what is left of the text, so the view below never reaches past the last
        // character.
        count = std::min(count, len);
    }
    auto b = static_cast<std::size_t>(start), c = static_cast<std::size_t>(count);
    return textResult(encodeUtf8(std::u32string_view(chars.data() + b, c)));
}

SqlResult oraInstr(Args args, BuiltinSession&) {
    if (anyNull(args)) return null();
    auto s = textArg(args[0]);
    auto sub = textArg(args[1]);
    double pos = args.size() > 2 ? std::trunc(*numberArg(args[2])) : 1;
    double occurrence = args.size() > 3 ? std::trunc(*numberArg(args[3])) : 1;
    if (!s || !sub) return null();
    if (occurrence < 1)
        throw OracleError(1428, "argument '" + numberToText(occurrence) + "' is out of range");
    if (pos == 0) return integerResult(0);
    auto hay = decodeUtf8(*s), needle = decodeUtf8(*sub);
    auto n = static_cast<long long>(hay.size()), m = static_cast<long long>(needle.size());
    // Refuses a start where the needle would run past either end, so the backward search can begin
    // at the last character whatever the needle's length.
    auto matchesAt = [&](long long i) {
        if (i < 0 || i + m > n) return false;
        for (long long k = 0; k < m; ++k)
            if (hay[static_cast<std::size_t>(i + k)] != needle[static_cast<std::size_t>(k)]) return false;
        return true;
    };
    // The searches move one character at a time, so overlapping matches count: in 'aaa' the second
    // 'aa' is found at 2.
    long long found = 0;
    if (pos > 0) {
        for (long long i = static_cast<long long>(pos) - 1; i + m <= n; ++i)
            if (matchesAt(i) && ++found == occurrence) return integerResult(i + 1);
    } else {
        // Position -1 is the last character, and the search runs towards the front. For
        // INSTR('abcabc', 'bc', -1), i = 5 leaves no room for the needle and i = 4 matches, so the
        // result is 5, still counted from the front.
        for (long long i = n + static_cast<long long>(pos); i >= 0; --i)
            if (matchesAt(i) && ++found == occurrence) return integerResult(i + 1);
    }
    return integerResult(0);
}

// Counts characters, not bytes. An empty text is NULL and so is its length; the result is never 0.
SqlResult oraLength(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    if (!s) return null();
    return integerResult(static_cast<std::int64_t>(utf8Length(*s)));
}

// The right end stops at b, so text made up of set characters alone shrinks to an empty string and
// does not cross over. The callers turn that into NULL through textResult.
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

// TRIM([LEADING|TRAILING|BOTH] c FROM s) arrives as (s, mode, c).
SqlResult oraTrim(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    std::vector<char32_t> set = {U' '};
    bool left = true, right = true;
    if (args.size() > 2) {
        auto mode = textArg(args[1]);
        auto chars = textArg(args[2]);
        if (!chars) return null();
        set = decodeUtf8(*chars);
        // TRIM takes a single character; LTRIM and RTRIM accept a whole set, which is why sideTrim
        // has no such test.
        if (set.size() != 1) throw OracleError(30001, "trim set should have only one character");
        // BOTH passes both tests, LEADING only this one and TRAILING only the next.
        left = mode && *mode != "TRAILING";
        right = mode && *mode != "LEADING";
    }
    if (!s) return null();
    return textResult(encodeUtf8(trimmed(decodeUtf8(*s), set, left, right)));
}

// Each character of the second argument counts by itself, in any order: LTRIM('xyxabc', 'xy')
// gives 'abc'. Without that argument blanks are trimmed.
SqlResult sideTrim(Args args, bool left) {
    auto s = textArg(args[0]);
    std::vector<char32_t> set = {U' '};
    if (args.size() > 1) {
        auto chars = textArg(args[1]);
        if (!chars) return null();
        set = decodeUtf8(*chars);
    }
    if (!s) return null();
    return textResult(encodeUtf8(trimmed(decodeUtf8(*s), set, left, !left)));
}
SqlResult oraLtrim(Args args, BuiltinSession&) {
    return sideTrim(args, true);
}
SqlResult oraRtrim(Args args, BuiltinSession&) {
    return sideTrim(args, false);
}

SqlResult pad(Args args, bool left) {
    if (anyNull(args)) return null();
    auto s = textArg(args[0]);
    double width = std::trunc(*numberArg(args[1]));
    auto padText = args.size() > 2 ? textArg(args[2]) : std::optional<std::string>(" ");
    // An empty pad text is NULL and ends here, so fill has at least one character when its size is
    // used for the remainder below.
    if (!s || !padText || width < 1) return null();
    // Comes before the filler is built, so an enormous width fails without allocating it.
    if (width > 1e6) throw OracleError(1489, "result of string concatenation is too long");
    auto chars = decodeUtf8(*s);
    auto fill = decodeUtf8(*padText);
    auto w = static_cast<std::size_t>(width);
    std::u32string out;
    // Text that is too long loses its end on either side: LPAD('abcdef', 3) and RPAD('abcdef', 3)
    // both give 'abc'.
    if (chars.size() >= w) {
        out.assign(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(w));
    } else {
        std::u32string filler;
        // The pad text starts over as often as needed and is cut at the last place: LPAD('7', 6,
        // 'abc') needs 5 characters, takes 'abcab' and gives 'abcab7'.
        for (std::size_t i = 0; filler.size() < w - chars.size(); ++i)
            filler += fill[i % fill.size()];
        std::u32string body(chars.begin(), chars.end());
        out = left ? filler + body : body + filler;
    }
    return textResult(encodeUtf8(out));
}
SqlResult oraLpad(Args args, BuiltinSession&) {
    return pad(args, true);
}
SqlResult oraRpad(Args args, BuiltinSession&) {
    return pad(args, false);
}

SqlResult oraReplace(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    auto from = textArg(args[1]);
    // A missing or NULL replacement means that the matches are removed.
    auto to = args.size() > 2 ? textArg(args[2]) : std::nullopt;
    if (!s) return null();
    // Without a search text there is nothing to replace. The loop below also needs from to be
    // non-empty, or i would not advance.
    if (!from) return textResult(*s);
    std::string out;
    std::size_t i = 0;
    while (true) {
        auto at = s->find(*from, i);
        if (at == std::string::npos) break;
        out.append(*s, i, at - i);
        if (to) out += *to;
        // Continues behind the match in the original text, so replacements are not searched again:
        // REPLACE('aaa', 'aa', 'b') gives 'ba'.
        i = at + from->size();
    }
    out.append(*s, i, std::string::npos);
    return textResult(std::move(out));
}

SqlResult oraTranslate(Args args, BuiltinSession&) {
    auto s = textArg(args[0]), from = textArg(args[1]), to = textArg(args[2]);
    if (!s || !from || !to) return null();
    return textResult(translateChars(*s, *from, *to));
}

// CAST(x AS CHAR(n)) and CAST(x AS VARCHAR2(n)): cut to n characters, and
// blank-padded to n for CHAR (the third argument is 1).
SqlResult oraCastText(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    auto width = numberArg(args[1]);
    if (!s || !width) return null();
    auto chars = decodeUtf8(*s);
    // The clamp keeps the cast to size_t in range and leaves at least one character.
    auto n = static_cast<std::size_t>(std::clamp(*width, 1.0, 32767.0));
    // Longer text is cut without an error, unlike in oraCharColumn.
    std::u32string out(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(std::min(n, chars.size())));
    if (intArg(args[2]) != 0) out.resize(n, U' ');
    return textResult(encodeUtf8(out));
}

// A value stored into a CHAR(n) column: blank-padded to n, ORA-12899 when
// longer.
SqlResult oraCharColumn(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    auto width = numberArg(args[1]);
    auto column = textArg(args[2]);
    if (!s || !width) return null();
    auto chars = decodeUtf8(*s);
    auto n = static_cast<std::size_t>(std::clamp(*width, 1.0, 32767.0));
    // Has to come before resize, which would otherwise cut the text silently; after it resize can
    // only add blanks. 'abc' for a width of 2 reports actual: 3, maximum: 2.
    if (chars.size() > n)
        throw OracleError(12899, "value too large for column " + column.value_or("") + " (actual: " +
                                     std::to_string(chars.size()) + ", maximum: " + std::to_string(n) + ")");
    std::u32string out(chars.begin(), chars.end());
    out.resize(n, U' ');
    return textResult(encodeUtf8(out));
}

// Map is a template argument, so each case mapping becomes a plain function that fits the table
// kBuiltins. unaryMath and dateWithFormat work the same way.
template <std::string (*Map)(std::string_view)> SqlResult caseFunction(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    if (!s) return null();
    return textResult(Map(*s));
}

SqlResult oraChr(Args args, BuiltinSession&) {
    auto n = numberArg(args[0]);
    if (!n) return null();
    double c = std::trunc(*n);
    // The number is taken as a Unicode code point, so the upper bound is the last one there is.
    if (c < 0 || c > 0x10FFFF) throw OracleError(1428, "argument '" + numberToText(c) + "' is out of range");
    std::string out;
    appendUtf8(out, static_cast<char32_t>(c));
    // CHR(0) is the NUL character, not NULL.
    return {SqlType::Text, 0, 0, out};
}

SqlResult oraAscii(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    if (!s) return null();
    // front needs a character to be there, and textArg ensures it by returning nothing for empty
    // text. The result is a code point and may exceed 127.
    return integerResult(decodeUtf8(*s).front());
}

// WEST_EUROPEAN as bytes that sort as the texts do.
SqlResult oraSortKey(Args args, BuiltinSession&) {
    auto s = textArg(args[0]);
    if (!s) return null();
    return {SqlType::Blob, 0, 0, westEuropeanSortKey(*s)};
}

// ---- numbers ----

SqlResult oraNum(Args args, BuiltinSession&) {
    const SqlArg& v = args[0];
    // Numbers and dates keep their type, so a date is still a date afterwards.
    if (isNumeric(v)) return sameValue(v);
    // Must come before numberArg, which would read the blob's bytes as text and try to parse them.
    if (v.type == SqlType::Blob) throw OracleError(932, "inconsistent datatypes: expected NUMBER got BLOB");
    auto n = numberArg(v);
    if (!n) return null();
    return numberResult(*n);
}

// The NLS argument of a conversion, when given.
NlsSettings nlsArg(Args args, std::size_t index) {
    // A missing argument gives the default settings, but one that is present and NULL is
    // ORA-12702.
    if (args.size() <= index) return {};
    auto text = textArg(args[index]);
    if (!text) throw OracleError(12702, "invalid NLS parameter string used in SQL function");
    return parseNls(*text);
}

std::string without(const std::string& text, const std::string& part) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, part.size(), part) == 0) {
            i += part.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A mask of digits (9, 0), decimal and group marks and FM holds as many
// digits on each side of the decimal mark as it has places there; text with
// more is no number of that mask. Other masks are not checked.
bool fitsNumberMask(const std::string& text, const std::string& mask) {
    if (mask.find_first_not_of("90,.GDFM") != std::string::npos) return true;
    // Without a decimal mark point is npos, and all places of the mask count as whole ones.
    std::size_t point = mask.find_first_of(".D");
    auto places = [&](std::size_t from, std::size_t to) {
        std::size_t n = 0;
        for (std::size_t i = from; i < to && i < mask.size(); ++i)
            n += mask[i] == '9' || mask[i] == '0';
        return n;
    };
    const std::size_t wholePlaces = places(0, point),
                      fractionPlaces = point == std::string::npos ? 0 : places(point, mask.size());
    std::size_t begin = text.find_first_not_of(" +-");
    // Text of blanks and signs only is not judged here; parseNumber decides about it later.
    if (begin == std::string::npos) return true;
    std::size_t dot = text.find('.', begin);
    std::size_t whole = 0, fraction = 0;
    bool leading = true;
    for (std::size_t i = begin; i < text.size() && i < dot; ++i) {
        // Characters other than digits are skipped, since finding malformed text is parseNumber's
        // job.
        if (text[i] < '0' || text[i] > '9') continue;
        // Leading zeros need no place, so '007' fits the mask 9. Zeros in the fraction do count:
        // '1.50' has two digits there and does not fit 9.9.
        leading = leading && text[i] == '0';
        whole += leading ? 0 : 1;
    }
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < text.size(); ++i)
            fraction += text[i] >= '0' && text[i] <= '9';
    // For the mask 999.99 the limits are 3 and 2, so '1234.5' with its 4 whole digits is refused.
    return whole <= wholePlaces && fraction <= fractionPlaces;
}

// TO_NUMBER(text [, mask [, nls]]); mask and nls start at args[first].
std::optional<double> toNumber(const SqlArg& value, Args args, std::size_t first) {
    if (isNumeric(value)) return value.real;
    auto s = textArg(value);
    if (!s) return std::nullopt;
    if (args.size() > first) {
        // A mask with group separators allows them in the text; its D reads
        // the decimal character.
        auto mask = textArg(args[first]);
        NlsSettings nls = nlsArg(args, first + 1);
        std::string m = mask ? toUpper(*mask) : std::string();
        if (m.find(',') != std::string::npos) *s = without(*s, ",");
        // The group marks go before the decimal mark is replaced. With group "." and decimal ",",
        // '1.234,5' becomes '1234,5' and then '1234.5'; the other way round the new point would be
        // removed as well.
        if (m.find('G') != std::string::npos) *s = without(*s, nls.group);
        if (m.find('D') != std::string::npos && nls.decimal != ".") {
            auto at = s->find(nls.decimal);
            if (at != std::string::npos) s->replace(at, nls.decimal.size(), ".");
        }
        if (!fitsNumberMask(*s, m)) throw OracleError(1722, "invalid number");
    }
    double d = 0;
    if (!parseNumber(*s, d)) throw OracleError(1722, "invalid number");
    return d;
}

// Errors of the format or NLS argument are not conversion errors: DEFAULT
// ... ON CONVERSION ERROR does not hide them.
bool isConversionError(const OracleError& e) {
    return e.code != 1481 && e.code != 1821 && e.code != 1820 && e.code != 12702;
}

SqlResult oraToNumber(Args args, BuiltinSession&) {
    // An integer is handed back as it is, without the detour through a double, and its mask is not
    // looked at.
    if (args[0].type == SqlType::Integer) return sameValue(args[0]);
    auto d = toNumber(args[0], args, 1);
    if (!d) return null();
    return numberResult(*d);
}

// TO_NUMBER(value DEFAULT other ON CONVERSION ERROR [, mask [, nls]]).
SqlResult oraToNumberDefault(Args args, BuiltinSession&) {
    std::optional<double> d;
    try {
        // The mask starts at 2 because args[1] holds the default. A NULL value raises nothing and
        // stays NULL, so the default is not used for it.
        d = toNumber(args[0], args, 2);
    } catch (const OracleError& e) {
        if (!isConversionError(e)) throw;
        // The default is read by the same mask, and an error in it reaches the caller.
        d = toNumber(args[1], args, 2);
    }
    if (!d) return null();
    return numberResult(*d);
}

// An operand of decimal arithmetic: the exact value of an integer, or the
// decimal a double stands for; `decimal` is empty for a double that is no
// decimal of 15 digits (a date's time of day, binary noise).
struct Operand {
    // binary is filled in either case, for steps that have to leave decimal arithmetic. integer
    // marks values that came from an int64.
    std::optional<Decimal> decimal;
    double binary = 0;
    bool integer = false;
};

Operand operandOf(const Number& n) {
    if (n.integer) return {Decimal::ofInteger(n.whole), n.real, true};
    return {exactDecimal(n.real), n.real, false};
}

Number numberOf(const SqlArg& v) {
    // Reads v.integer and not v.real, so all 64 bits reach the calculation.
    if (v.type == SqlType::Integer) return integerNumber(v.integer);
    auto d = numberArg(v);
    return d ? realNumber(*d) : Number{};
}

std::optional<Operand> operandArg(const SqlArg& v) {
    Number n = numberOf(v);
    if (n.null) return std::nullopt;
    return operandOf(n);
}

// The operand's decimal, its binary value rounded to 15 digits when it is no
// exact one.
Decimal decimalOf(const Operand& o) {
    return o.decimal ? *o.decimal : nearestDecimal(o.binary);
}

// a op b on NUMBER: integers in int64 while they fit, anything else as
// exact decimals rounded to 15 digits. A + or - with a double that is no
// such decimal (a date with its time of day) stays binary.
Number calculate(char op, const Number& a, const Number& b) {
    // Comes before the test for a zero divisor, so NULL / 0 is NULL and not ORA-01476.
    if (a.null || b.null) return {};
    // Division is left out because its result may have a fraction. On overflow r is ignored, and
    // the same operands are calculated again as decimals further down.
    if (op != '/' && a.integer && b.integer) {
        std::int64_t r = 0;
        bool overflow = op == '+'   ? __builtin_add_overflow(a.whole, b.whole, &r)
                        : op == '-' ? __builtin_sub_overflow(a.whole, b.whole, &r)
                                    : __builtin_mul_overflow(a.whole, b.whole, &r);
        if (!overflow) return integerNumber(r);
    }
    // This works for integers too, since integerNumber fills real as well.
    if (op == '/' && b.real == 0) throw OracleError(1476, "divisor is equal to zero");
    Operand x = operandOf(a), y = operandOf(b);
    // Infinity has no decimal form. For + and - a date with its time of day stays binary, because
    // rounding it to 15 digits would shift the time.
    if (!std::isfinite(a.real) || !std::isfinite(b.real) ||
        ((op == '+' || op == '-') && (!x.decimal || !y.decimal))) {
        return realNumber(op == '+'   ? a.real + b.real
                          : op == '-' ? a.real - b.real
                          : op == '*' ? a.real * b.real
                                      : a.real / b.real);
    }
    Decimal p = decimalOf(x), q = decimalOf(y);
    switch (op) {
    case '+':
        return decimalNumber(sum(p, q));
    case '-':
        return decimalNumber(difference(p, q));
    case '*':
        return decimalNumber(product(p, q));
    default:
        // An integer quotient of integers keeps up to 18 digits.
        if (a.integer && b.integer) {
            Decimal wide = quotient(p, q, 18);
            // An exponent of 0 or more means that the 18 digits hold a whole number. Otherwise, as
            // for 1 / 3, the ordinary quotient below is used.
            if (wide.exponent >= 0) return decimalNumber(wide);
        }
        return decimalNumber(quotient(p, q));
    }
}

// ora_calc(ops, x1, x2, ...): x1 ops[0] x2 ops[1] x3 ..., left to right, as
// a chain of + and - (or of * and /) is written.
SqlResult oraCalc(Args args, BuiltinSession&) {
    // Each operator is one byte and there is one fewer than operands: ora_calc('+-', 1, 2, 3) has
    // 4 arguments and 2 operators. The size is tested first because size() - 2 is unsigned and
    // would wrap around.
    if (args.size() < 2 || args[0].type != SqlType::Text || args[0].bytes.size() != args.size() - 2)
        throw OracleError(909, "invalid number of arguments");
    std::string_view ops = args[0].bytes;
    // The running value stays a Number between steps, so whole results keep their int64 digits.
    // Once it is NULL it remains NULL to the end.
    Number acc = numberOf(args[1]);
    for (std::size_t i = 2; i < args.size(); ++i)
        acc = calculate(ops[i - 2], acc, numberOf(args[i]));
    return resultOf(acc);
}

// A missing scale is 0. A NULL one also returns 0 but sets isNull, which the caller has to test.
double scaleOf(Args args, bool& isNull) {
    isNull = false;
    if (args.size() < 2) return 0;
    auto n = numberArg(args[1]);
    if (!n) {
        isNull = true;
        return 0;
    }
    return std::trunc(*n);
}

// ROUND(n, s) and TRUNC(n, s) on the decimal value.
template <bool Round> SqlResult roundOrTrunc(Args args, BuiltinSession&) {
    auto x = operandArg(args[0]);
    bool nullScale = false;
    double places = scaleOf(args, nullScale);
    if (!x || nullScale) return null();
    // An integer has nothing behind the point to cut. Only a negative scale changes it:
    // TRUNC(1250, -2) is 1200.
    if (x->integer && places >= 0) return sameValue(args[0]);
    if (!std::isfinite(x->binary)) return numberResult(x->binary);
    // The clamp keeps the cast to int in range for any scale the statement passes.
    int scale = static_cast<int>(std::clamp(places, -1000.0, 1000.0));
    Decimal d = decimalOf(*x);
    return decimalResult(Round ? roundedToScale(d, scale) : truncatedToScale(d, scale));
}

// CAST(n AS NUMBER(p, s)): rounded to scale s, ORA-01438 when it then needs
// more than p digits.
SqlResult oraNumberCast(Args args, BuiltinSession&) {
    auto x = operandArg(args[0]);
    if (!x) return null();
    int precision = intArg(args[1]), scale = intArg(args[2]);
    if (!std::isfinite(x->binary)) throw OracleError(1426, "numeric overflow");
    // Rounded before the digits are counted, because rounding can add one: for NUMBER(5, 2) the
    // value 999.996 becomes 1000.00 and no longer fits.
    Decimal d = roundedToScale(decimalOf(*x), scale);
    // Digits plus exponent is the number of places before the point, and precision - scale is how
    // many are allowed. For NUMBER(5, 2), 123.46 has 5 - 2 = 3 and passes, while 1234.5 has 5 - 1
    // = 4 and is refused.
    if (!d.isZero() && digitCount(d.coefficient) + d.exponent > precision - scale)
        throw OracleError(1438, "value larger than specified precision allowed for this column");
    return decimalResult(d);
}

template <double (*Op)(double)> SqlResult unaryMath(Args args, BuiltinSession&) {
    auto x = numberArg(args[0]);
    if (!x) return null();
    return canonicalResult(Op(*x));
}
// Cleaned first, so binary noise does not push the result up by one: 3.0000000000000004 gives 3,
// not 4.
double ceilOf(double x) {
    return std::ceil(decimalClean(x));
}
// The same in the other direction: 2.9999999999999996 gives 3, not 2.
double floorOf(double x) {
    return std::floor(decimalClean(x));
}
double signOf(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}
double sqrtOf(double x) {
    // sqrt would return NaN here, and numberResult would quietly make NULL of it.
    if (x < 0) throw OracleError(1428, "argument '" + numberToText(x) + "' is out of range");
    return std::sqrt(x);
}

SqlResult oraMod(Args args, BuiltinSession&) {
    if (args[0].type == SqlType::Integer && args[1].type == SqlType::Integer) {
        std::int64_t a = args[0].integer, b = args[1].integer;
        // A zero divisor returns the dividend. -1 is answered directly because the smallest int64
        // % -1 overflows.
        if (b == 0 || b == -1) return integerResult(b == 0 ? a : 0);
        // The remainder takes the sign of the dividend, so MOD(-7, 3) is -1.
        return integerResult(a % b);
    }
    auto a = operandArg(args[0]);
    auto b = operandArg(args[1]);
    if (!a || !b) return null();
    if (b->binary == 0) return numberResult(a->binary);
    if (std::isfinite(a->binary) && std::isfinite(b->binary)) {
        // remainderOf may return nothing, and then the binary remainder below is used.
        if (auto r = remainderOf(decimalOf(*a), decimalOf(*b))) return decimalResult(*r);
    }
    // Magnitudes more than 37 digits apart.
    return canonicalResult(std::fmod(a->binary, b->binary));
}

SqlResult oraPower(Args args, BuiltinSession&) {
    auto a = numberArg(args[0]);
    auto b = numberArg(args[1]);
    if (!a || !b) return null();
    // pow has no real result for this and returns NaN, which would otherwise come out as NULL.
    if (*a < 0 && *b != std::floor(*b))
        throw OracleError(1428, "argument '" + numberToText(*a) + "' is out of range");
    return canonicalResult(std::pow(*a, *b));
}

// ---- dates ----

std::optional<double> dateArg(const SqlArg& v, BuiltinSession& session) {
    if (v.type == SqlType::Null) return std::nullopt;
    if (isNumeric(v)) return v.real;
    auto text = textArg(v);
    if (!text) return std::nullopt;
    return parseDate(*text, kDefaultDateFormat, session.now());
}

// Tells three cases apart: a missing format gives the default, a NULL one sets isNull, any other
// is returned as text. The caller must look at isNull before it uses the empty string.
std::string formatArg(Args args, std::size_t index, bool& isNull) {
    isNull = false;
    if (args.size() <= index) return std::string(kDefaultDateFormat);
    auto f = textArg(args[index]);
    if (!f) isNull = true;
    return f ? *f : std::string();
}

// TO_DATE(value [, format [, nls]]); format and nls start at args[first].
std::optional<double> toDate(const SqlArg& value, Args args, std::size_t first, BuiltinSession& session) {
    if (value.type == SqlType::Null) return std::nullopt;
    bool nullFormat = false;
    std::string format = formatArg(args, first, nullFormat);
    if (nullFormat) return std::nullopt;
    NlsSettings nls = nlsArg(args, first + 1);
    // A value that already is a date passes unchanged.
    if (isNumeric(value) && args.size() <= first) return value.real;
    // A date that comes with a format gets here: textOf writes it in the default date format, and
    // the given format then has to read that text.
    auto text = textArg(value);
    if (!text) return std::nullopt;
    return parseDate(*text, format, session.now(), nls.dateLanguage);
}

SqlResult oraToDate(Args args, BuiltinSession& session) {
    auto d = toDate(args[0], args, 1, session);
    if (!d) return null();
    return dateResult(*d);
}

// TO_DATE(value DEFAULT other ON CONVERSION ERROR [, format [, nls]]).
SqlResult oraToDateDefault(Args args, BuiltinSession& session) {
    std::optional<double> d;
    try {
        d = toDate(args[0], args, 2, session);
    } catch (const OracleError& e) {
        if (!isConversionError(e)) throw;
        // As in oraToNumberDefault, the default goes through the same format and its own errors
        // are passed on. A NULL value stays NULL.
        d = toDate(args[1], args, 2, session);
    }
    if (!d) return null();
    return dateResult(*d);
}

SqlResult oraToCharDate(Args args, BuiltinSession& session) {
    auto d = dateArg(args[0], session);
    bool nullFormat = false;
    std::string format = formatArg(args, 1, nullFormat);
    NlsSettings nls = nlsArg(args, 2);
    // Tested only after all arguments are read, so a bad NLS argument raises its error even if the
    // date or the format is NULL.
    if (!d || nullFormat) return null();
    return textResult(formatDate(*d, format, nls.dateLanguage));
}

SqlResult oraToChar(Args args, BuiltinSession& session) {
    if (args[0].type == SqlType::Null) return null();
    // An engine that knows the value is a date formats it as one.
    if (args[0].type == SqlType::Date) return oraToCharDate(args, session);
    // Without a mask the value is written as textOf writes it.
    if (args.size() < 2) return textResult(textArg(args[0]).value_or(""));
    auto mask = textArg(args[1]);
    auto n = numberArg(args[0]);
    NlsSettings nls = nlsArg(args, 2);
    if (!mask || !n) return null();
    // formatNumber decides what the mask is. If it reports ORA-01481, the number is taken as a day
    // count and formatted as a date; other errors go on to the caller.
    try {
        return textResult(formatNumber(*n, *mask, nls.decimal, nls.group));
    } catch (const OracleError& e) {
        // A mask known only when the statement runs may be a date format.
        if (e.code != 1481) throw;
        return textResult(formatDate(*n, *mask, nls.dateLanguage));
    }
}

template <double (*Op)(double, std::string_view)>
SqlResult dateWithFormat(Args args, BuiltinSession& session) {
    auto d = dateArg(args[0], session);
    // Without a format the unit is the day. A format that is given but NULL makes the result NULL.
    std::string format = "DD";
    if (args.size() > 1) {
        auto f = textArg(args[1]);
        if (!f) return null();
        format = *f;
    }
    if (!d) return null();
    return dateResult(Op(*d, format));
}

SqlResult oraAddMonths(Args args, BuiltinSession& session) {
    auto d = dateArg(args[0], session);
    auto n = numberArg(args[1]);
    if (!d || !n) return null();
    return dateResult(addMonths(*d, *n));
}

SqlResult oraLastDay(Args args, BuiltinSession& session) {
    auto d = dateArg(args[0], session);
    if (!d) return null();
    return dateResult(lastDay(*d));
}

SqlResult oraNextDay(Args args, BuiltinSession& session) {
    auto d = dateArg(args[0], session);
    auto name = textArg(args[1]);
    if (!d || !name) return null();
    return dateResult(nextDay(*d, *name));
}

SqlResult oraMonthsBetween(Args args, BuiltinSession& session) {
    auto a = dateArg(args[0], session);
    auto b = dateArg(args[1], session);
    if (!a || !b) return null();
    // Goes through numberResult, so a difference of whole months is returned as an integer.
    return numberResult(monthsBetween(*a, *b));
}

// ---- LIKE ----

struct PatternItem {
    // c has a meaning only for Char; One and Any carry 0 there.
    enum { Char, One, Any } kind;
    char32_t c;
};

SqlResult oraLike(Args args, BuiltinSession&) {
    // The pattern is the first argument and the text the second, the reverse of how LIKE is
    // written.
    auto pattern = textArg(args[0]);
    auto text = textArg(args[1]);
    std::optional<char32_t> escape;
    if (args.size() > 2) {
        auto e = textArg(args[2]);
        if (!e) return null();
        auto chars = decodeUtf8(*e);
        if (chars.size() != 1)
            throw OracleError(1425, "escape character must be character string of length 1");
        escape = chars[0];
    }
    if (!pattern || !text) return null();
    std::vector<PatternItem> items;
    auto p = decodeUtf8(*pattern);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (escape && p[i] == *escape) {
            if (i + 1 >= p.size() || (p[i + 1] != U'%' && p[i + 1] != U'_' && p[i + 1] != *escape))
                throw OracleError(1424, "missing or illegal character following the escape character");
            // The ++i uses up the escaped character too, so it is not read again as a wildcard.
            items.push_back({PatternItem::Char, p[++i]});
        } else if (p[i] == U'%') {
            items.push_back({PatternItem::Any, 0});
        } else if (p[i] == U'_') {
            items.push_back({PatternItem::One, 0});
        } else {
            items.push_back({PatternItem::Char, p[i]});
        }
    }
    auto s = decodeUtf8(*text);
    // Matches without recursion. starP remembers the latest % and starS where the text it covers
    // ends; on a mismatch that % takes one character more and the items behind it are tried again.
    // For 'a%bc' and 'abbc' the first b fits, the c does not, the % takes that b, and then bc
    // matches. Going back to an earlier % is not needed.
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
            return integerResult(0);
        }
    }
    // A % at the end may cover nothing, so 'abc%' matches 'abc'. Any other item left over means no
    // match.
    while (pi < items.size() && items[pi].kind == PatternItem::Any)
        ++pi;
    return integerResult(pi == items.size() ? 1 : 0);
}

// ---- regular expressions, SOUNDEX, REMAINDER ----

// The regexp functions' arguments: text, pattern, then numbers and the match
// parameter where each function has them. A NULL text, pattern or number
// makes the result NULL (REGEXP_REPLACE keeps its text without a pattern).
struct RegexpArgs {
    std::optional<std::string> text, pattern;
    bool nullNumber = false;
    // Reads the first two arguments without a test; the counts in kBuiltins guarantee them.
    explicit RegexpArgs(Args args)
        : text(textArg(args[0]))
        , pattern(textArg(args[1])) {}
    // A NULL is noted in nullNumber and 0 is returned, so a function can read all its numbers
    // first and test the flag once before it uses them.
    std::int64_t number(const SqlArg& v) {
        auto n = numberArg(v);
        if (!n) nullNumber = true;
        return n ? static_cast<std::int64_t>(std::trunc(*n)) : 0;
    }
};

// A missing match parameter and a NULL one are both passed on as empty text.
std::string matchArg(Args args, std::size_t at) {
    return at < args.size() ? textArg(args[at]).value_or(std::string()) : std::string();
}

SqlResult oraRegexpLike(Args args, BuiltinSession&) {
    RegexpArgs a(args);
    if (!a.text || !a.pattern) return null();
    return integerResult(regexpLike(*a.text, *a.pattern, matchArg(args, 2)) ? 1 : 0);
}

SqlResult oraRegexpSubstr(Args args, BuiltinSession&) {
    RegexpArgs a(args);
    const std::int64_t position = args.size() > 2 ? a.number(args[2]) : 1;
    const std::int64_t occurrence = args.size() > 3 ? a.number(args[3]) : 1;
    // The match parameter sits between the numbers, at 4, so the subexpression is read from 5.
    const std::int64_t sub = args.size() > 5 ? a.number(args[5]) : 0;
    if (!a.text || !a.pattern || a.nullNumber) return null();
    auto out = regexpSubstr(*a.text, *a.pattern, position, occurrence, matchArg(args, 4), sub);
    return out ? textResult(*out) : null();
}

SqlResult oraRegexpInstr(Args args, BuiltinSession&) {
    RegexpArgs a(args);
    const std::int64_t position = args.size() > 2 ? a.number(args[2]) : 1;
    const std::int64_t occurrence = args.size() > 3 ? a.number(args[3]) : 1;
    // The return option takes place 4 here, which moves the match parameter to 5 and the
    // subexpression to 6, one further than in oraRegexpSubstr.
    const std::int64_t option = args.size() > 4 ? a.number(args[4]) : 0;
    const std::int64_t sub = args.size() > 6 ? a.number(args[6]) : 0;
    if (!a.text || !a.pattern || a.nullNumber) return null();
    return integerResult(
        regexpInstr(*a.text, *a.pattern, position, occurrence, option, matchArg(args, 5), sub));
}

SqlResult oraRegexpReplace(Args args, BuiltinSession&) {
    RegexpArgs a(args);
    const std::string with = args.size() > 2 ? textArg(args[2]).value_or(std::string()) : std::string();
    const std::int64_t position = args.size() > 3 ? a.number(args[3]) : 1;
    // The default is 0 and not 1 as in the other functions: in REGEXP_REPLACE 0 stands for all
    // occurrences.
    const std::int64_t occurrence = args.size() > 4 ? a.number(args[4]) : 0;
    if (!a.text || a.nullNumber) return null();
    auto out = regexpReplace(*a.text, a.pattern.value_or(std::string()), with, position, occurrence,
                             matchArg(args, 5));
    return out ? textResult(*out) : null();
}

SqlResult oraRegexpCount(Args args, BuiltinSession&) {
    RegexpArgs a(args);
    const std::int64_t position = args.size() > 2 ? a.number(args[2]) : 1;
    if (!a.text || !a.pattern || a.nullNumber) return null();
    return integerResult(regexpCount(*a.text, *a.pattern, position, matchArg(args, 3)));
}

SqlResult oraSoundex(Args args, BuiltinSession&) {
    auto text = textArg(args[0]);
    auto out = text ? soundex(*text) : std::nullopt;
    return out ? textResult(*out) : null();
}

// REMAINDER(n2, n1): n2 - n1 * N, N the integer nearest n2 / n1 (the even
// one at a half), where MOD truncates instead.
SqlResult oraRemainder(Args args, BuiltinSession&) {
    auto n2 = numberArg(args[0]), n1 = numberArg(args[1]);
    if (!n2 || !n1) return null();
    if (*n1 == 0) throw OracleError(1476, "divisor is equal to zero");
    // nearbyint rounds a half to the even number in the default rounding mode. REMAINDER(11, 4):
    // 2.75 becomes 3 and 11 - 12 = -1, where MOD gives 3. REMAINDER(10, 4): 2.5 becomes 2 and the
    // result is 2.
    return canonicalResult(*n2 - *n1 * std::nearbyint(decimalClean(*n2 / *n1)));
}

// Sets bit n for each number of arguments allowed: args({2, 3}) is 4 + 8 = 12, and args({0}) is 1.
// A count must be smaller than the number of bits in unsigned.
constexpr unsigned args(std::initializer_list<int> counts) {
    unsigned bits = 0;
    for (int n : counts)
        bits |= 1u << n;
    return bits;
}
// No list of counts yields 0, so it is free to mean any number. A function entered with it has to
// check its own count, as oraCalc does.
constexpr unsigned kAnyCount = 0;

using RT = ResultType;

// SYSDATE and USER stay the same within a statement, as in Oracle.
const Builtin kBuiltins[] = {
    {"ora_sysdate", args({0}), RT::Date, true, oraSysdate},
    {"ora_user", args({0}), RT::Text, true, oraUser},
    {"ora_concat", kAnyCount, RT::Text, false, oraConcat},
    {"ora_num", args({1}), RT::Number, false, oraNum},
    {"ora_calc", kAnyCount, RT::Number, false, oraCalc},
    {"ora_number_cast", args({3}), RT::Number, false, oraNumberCast},
    {"ora_substr", args({2, 3}), RT::Text, false, oraSubstr},
    {"ora_instr", args({2, 3, 4}), RT::Number, false, oraInstr},
    {"ora_length", args({1}), RT::Number, false, oraLength},
    {"ora_trim", args({1, 3}), RT::Text, false, oraTrim},
    {"ora_ltrim", args({1, 2}), RT::Text, false, oraLtrim},
    {"ora_rtrim", args({1, 2}), RT::Text, false, oraRtrim},
    {"ora_lpad", args({2, 3}), RT::Text, false, oraLpad},
    {"ora_rpad", args({2, 3}), RT::Text, false, oraRpad},
    {"ora_replace", args({2, 3}), RT::Text, false, oraReplace},
    {"ora_translate", args({3}), RT::Text, false, oraTranslate},
    {"ora_cast_text", args({3}), RT::Text, false, oraCastText},
    {"ora_char_column", args({3}), RT::Text, false, oraCharColumn},
    {"ora_upper", args({1}), RT::Text, false, caseFunction<toUpper>},
    {"ora_lower", args({1}), RT::Text, false, caseFunction<toLower>},
    {"ora_initcap", args({1}), RT::Text, false, caseFunction<initCap>},
    {"ora_chr", args({1}), RT::Text, false, oraChr},
    {"ora_ascii", args({1}), RT::Number, false, oraAscii},
    {"ora_trunc", args({1, 2}), RT::Number, false, roundOrTrunc<false>},
    {"ora_round", args({1, 2}), RT::Number, false, roundOrTrunc<true>},
    {"ora_trunc_date", args({1, 2}), RT::Date, true, dateWithFormat<truncDate>},
    {"ora_round_date", args({1, 2}), RT::Date, true, dateWithFormat<roundDate>},
    {"ora_to_number", args({1, 2, 3}), RT::Number, false, oraToNumber},
    {"ora_to_date", args({1, 2, 3}), RT::Date, true, oraToDate},
    {"ora_to_char", args({1, 2, 3}), RT::Text, true, oraToChar},
    {"ora_to_char_date", args({1, 2, 3}), RT::Text, true, oraToCharDate},
    {"ora_to_number_default", args({2, 3, 4}), RT::Number, false, oraToNumberDefault},
    {"ora_to_date_default", args({2, 3, 4}), RT::Date, true, oraToDateDefault},
    {"ora_next_day", args({2}), RT::Date, true, oraNextDay},
    {"ora_ceil", args({1}), RT::Number, false, unaryMath<ceilOf>},
    {"ora_floor", args({1}), RT::Number, false, unaryMath<floorOf>},
    {"ora_sign", args({1}), RT::Number, false, unaryMath<signOf>},
    {"ora_sqrt", args({1}), RT::Number, false, unaryMath<sqrtOf>},
    {"ora_mod", args({2}), RT::Number, false, oraMod},
    {"ora_power", args({2}), RT::Number, false, oraPower},
    {"ora_add_months", args({2}), RT::Date, true, oraAddMonths},
    {"ora_last_day", args({1}), RT::Date, true, oraLastDay},
    {"ora_months_between", args({2}), RT::Number, true, oraMonthsBetween},
    {"ora_regexp_like", args({2, 3}), RT::Boolean, false, oraRegexpLike},
    {"ora_regexp_substr", args({2, 3, 4, 5, 6}), RT::Text, false, oraRegexpSubstr},
    {"ora_regexp_replace", args({2, 3, 4, 5, 6}), RT::Text, false, oraRegexpReplace},
    {"ora_regexp_instr", args({2, 3, 4, 5, 6, 7}), RT::Number, false, oraRegexpInstr},
    {"ora_regexp_count", args({2, 3, 4}), RT::Number, false, oraRegexpCount},
    {"ora_soundex", args({1}), RT::Text, false, oraSoundex},
    {"ora_remainder", args({2}), RT::Number, false, oraRemainder},
    {"ora_like", args({2, 3}), RT::Boolean, false, oraLike},
    {"ora_sort_key", args({1}), RT::Bytes, false, oraSortKey},
};

} // namespace

std::span<const Builtin> builtins() {
    return kBuiltins;
}

// The name must match exactly, in lower case as in the table. The pointer leads into the static
// table and stays valid; nullptr means that there is no such function.
const Builtin* findBuiltin(std::string_view name) {
    for (const Builtin& b : kBuiltins)
        if (name == b.name) return &b;
    return nullptr;
}

namespace {

// Joins the two 64-bit halves of the coefficient. The cast comes before the shift, since a 64-bit
// value cannot be shifted by 64. setDecimal is the inverse, and the two must change together.
Decimal decimalIn(const DecimalSum& s) {
    return {s.negative, (Coefficient(s.high) << 64) | s.low, s.exponent};
}

void setDecimal(DecimalSum& s, const Decimal& d) {
    s.negative = d.negative;
    s.high = static_cast<std::uint64_t>(d.coefficient >> 64);
    s.low = static_cast<std::uint64_t>(d.coefficient);
    s.exponent = d.exponent;
}

// A sum is kept in two parts, an int64 for the integers and a decimal for the rest. Neither is the
// total by itself.
Decimal totalOf(const DecimalSum& s) {
    return sum(decimalIn(s), Decimal::ofInteger(s.integers));
}

} // namespace

void addToSum(DecimalSum& s, const SqlArg& value) {
    if (value.type == SqlType::Integer) {
        std::int64_t total = 0;
        // While the integers fit, they are added without decimal arithmetic. When they would
        // overflow, the old total moves into the decimal part and the int64 starts again with the
        // new value, so nothing is lost or counted twice.
        if (__builtin_add_overflow(s.integers, value.integer, &total)) {
            setDecimal(s, totalOf(s));
            total = value.integer;
        }
        s.integers = total;
        ++s.count;
        return;
    }
    auto o = operandArg(value);
    // NULL is neither added nor counted, so a group of NULLs alone keeps count at 0.
    if (!o) return;
    ++s.count;
    if (!std::isfinite(o->binary)) throw OracleError(1426, "numeric overflow");
    setDecimal(s, sum(decimalIn(s), decimalOf(*o)));
}

SqlResult sumOf(const DecimalSum& s) {
    // A sum over no values is NULL, not 0.
    if (s.count == 0) return null();
    // With an empty decimal part the int64 is returned as it is, which keeps a total of 19 digits
    // that decimalNumber would round.
    if (s.high == 0 && s.low == 0) return integerResult(s.integers);
    return decimalResult(totalOf(s));
}

// Takes a value out by the same steps as addToSum. NULL is skipped in both, which keeps count in
// step with the values held.
void removeFromSum(DecimalSum& s, const SqlArg& value) {
    if (value.type == SqlType::Integer) {
        std::int64_t total = 0;
        if (__builtin_sub_overflow(s.integers, value.integer, &total)) {
            setDecimal(s, totalOf(s));
            total = -value.integer;
        }
        s.integers = total;
        --s.count;
        return;
    }
    auto o = operandArg(value);
    if (!o) return;
    --s.count;
    Decimal negated = decimalOf(*o);
    // Subtracts by adding the value with its sign turned round.
    negated.negative = !negated.negative;
    setDecimal(s, sum(decimalIn(s), negated));
}

SqlResult averageOf(const DecimalSum& s) {
    // Also keeps the division below from a zero divisor. count leaves out NULLs, so the average is
    // taken over the other values only.
    if (s.count == 0) return null();
    return decimalResult(quotient(totalOf(s), Decimal::ofInteger(s.count)));
}

void addToListAgg(ListAggGroup& group, std::span<const SqlArg> args) {
    // Separator and spec are taken from the first call of a group only. This happens before the
    // test for a NULL value, so a group that begins with one still has them.
    if (!group.started) {
        group.started = true;
        group.separator = args.size() > 1 ? textArg(args[1]).value_or(std::string()) : std::string();
        group.spec = args.size() > 2 ? textArg(args[2]).value_or(std::string()) : std::string();
    }
    auto value = textArg(args[0]);
    if (!value) return;
    ListAggRow row{std::move(*value), {}};
    // The sort keys start at the fourth argument, behind value, separator and spec. Their order
    // has to match the letter pairs in spec.
    for (std::size_t i = 3; i < args.size(); ++i) {
        // Starts out as a null key and stays one if the argument is NULL or empty text. Dates
        // count as numbers and sort by their day count.
        SortValue key;
        if (isNumeric(args[i])) {
            key.type = SortValue::Type::Number;
            key.number = args[i].real;
        } else if (auto text = textArg(args[i])) {
            key.type = SortValue::Type::Text;
            key.text = std::move(*text);
        }
        row.keys.push_back(std::move(key));
    }
    group.rows.push_back(std::move(row));
}

std::optional<std::string> listAggOf(ListAggGroup& group) {
    // The rows are moved out, so the result can be taken only once per group.
    return listAgg(std::move(group.rows), group.separator, group.spec);
}

} // namespace db::oracle
