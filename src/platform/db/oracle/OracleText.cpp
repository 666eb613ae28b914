// Oracle's text rules shared by the translator and the SQL functions.
#include "OracleText.h"

#include "OracleDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db::oracle {

// Carries the text rules that SQL functions need: UTF-8 decoding, case mapping, accent-aware
// ordering and conversion between numbers and text. Text functions decode to code points, map each
// one and encode again, while compareWestEuropean and westEuropeanSortKey build on the same
// per-character weights so that both give one order. Numbers pass through the decimal helpers
// before they are written, so rounding works on decimal digits and not on the binary value.
// Failures are thrown as OracleError, whose message gets its ORA prefix here.
std::string oraMessage(int code, std::string_view text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + std::string(text);
}

OracleError::OracleError(int code, const std::string& text)
    : std::runtime_error(oraMessage(code, text))
    , code(code) {}

namespace {

// The character at s[i], moving i past it; a malformed byte reads as itself.
char32_t decodeAt(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The first byte tells how many continuation bytes follow. Stray continuation bytes, 0xC0,
    // 0xC1 and values from 0xF8 up count as none and so read as themselves.
    int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // The whole sequence must fit in the text; one cut off at the end is malformed and no byte
    // past the end is read.
    bool ok = i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((n & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (n & 0x3F);
    }
    bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // Overlong forms, surrogates and values past U+10FFFF are refused too. Only one byte is
    // consumed, so decoding resumes at the very next byte and a caller's loop still advances.
    if (!ok || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return b;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

} // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size())
        out.push_back(decodeAt(s, i));
    return out;
}

// A malformed byte that decodeAt read as itself is written here as a proper character: a lone 0xE9
// comes back as the two bytes 0xC3 0xA9. Decoding and encoding therefore do not restore malformed
// input byte for byte.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(const std::u32string_view& chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars)
        appendUtf8(out, c);
    return out;
}

std::size_t utf8Length(std::string_view text) {
    return decodeUtf8(text).size();
}

namespace {

// Latin Extended-A and Latin Extended Additional pair an upper case letter
// with the lower case one after it; these ranges say where the pairs start.
bool pairedEvenUpper(char32_t c) {
    return (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) || (c >= 0x1E00 && c <= 0x1E95) ||
           (c >= 0x1EA0 && c <= 0x1EFF);
}
bool pairedOddUpper(char32_t c) {
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

} // namespace

char32_t upperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1 keeps its lower case 32 above the upper case; 0xF7 is the division sign in the
    // middle of that range. The capital of 0xFF lies outside Latin-1, hence the separate case
    // below.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return c;
    // This must come before the paired ranges, which would turn dotless i (0x131) into dotted
    // capital I (0x130).
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    // In these ranges even is upper case, so 0x101 gives 0x100; in the odd ranges below, 0x13A
    // gives 0x139.
    if (pairedEvenUpper(c)) return (c % 2) ? c - 1 : c;
    if (pairedOddUpper(c)) return (c % 2) ? c : c - 1;
    return c;
}

char32_t lowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Tested before the pairs for the same reason as in upperChar: the even rule would give 0x131,
    // the dotless i.
    if (c == 0x130) return 'i';
    if (pairedEvenUpper(c)) return (c % 2) ? c : c + 1;
    if (pairedOddUpper(c)) return (c % 2) ? c + 1 : c;
    return c;
}

bool isLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    // From U+0370 up everything counts as a letter, with no finer test, so a character such as
    // U+2019 does not end a word in initCap.
    return c <= 0x24F || (c >= 0x1E00 && c <= 0x1EFF) || c >= 0x370;
}

// The result is in upper case, accent removed where the table reaches. Letters beyond U+017F are
// only upper-cased and keep their accents, so each of those is a base of its own.
char32_t baseLetter(char32_t c) {
    // Base letters of U+00C0..U+017F, in order ('.' where there is none).
    static const char* const latin = "AAAAAAACEEEEIIIIDNOOOOO.OUUUUYTSAAAAAAACEEEEIIIIDNOOOOO.OUUUUYTY"
                                     "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLL"
                                     "LLLNNNNNNNNNOOOOOOOORRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
    if (c < 0x80) return upperChar(c);
    if (c >= 0xC0 && c <= 0x17F) {
        char b = latin[c - 0xC0];
        return b == '.' ? c : static_cast<char32_t>(b);
    }
    return upperChar(c);
}

WestEuropeanWeights westEuropeanWeights(char32_t c) {
    char32_t base = baseLetter(c), upper = upperChar(c);
    // Accented letters after plain ones; lower case after upper.
    return {base, upper == base ? 0 : upper, upper != c ? 1 : 0};
}

int compareWestEuropean(std::string_view a, std::string_view b) {
    // Sorts and groups compare a text with an equal one most of the time
    // (the agent's name on every row of the agent): no decoding for those.
    if (a == b) return 0;
    // One pass, character by character: the first base letter that differs
    // decides; otherwise the shorter text; otherwise the first accent, then
    // the first case difference (upper first), then the bytes. Plain ASCII,
    // most of every name, takes no decoding and no table.
    int accent = 0, letterCase = 0;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[j]);
        // One test covers both bytes: the high bit is clear only when both are ASCII. A pair such
        // as e and é goes to the slower path, which must rank ASCII letters as this one does.
        if ((p | q) < 0x80) {
            ++i, ++j;
            if (p == q) continue;
            bool lowerP = p >= 'a' && p <= 'z', lowerQ = q >= 'a' && q <= 'z';
            int up = lowerP ? p - 32 : p, uq = lowerQ ? q - 32 : q;
            if (up != uq) return up < uq ? -1 : 1;
            // Only the first case difference is kept, and it is used only if bases, lengths and
            // accents all tie.
            if (letterCase == 0) letterCase = lowerP ? 1 : -1;
            continue;
        }
        char32_t x = decodeAt(a, i), y = decodeAt(b, j);
        if (x == y) continue;
        WestEuropeanWeights wx = westEuropeanWeights(x), wy = westEuropeanWeights(y);
        if (wx.base != wy.base) return wx.base < wy.base ? -1 : 1;
        if (accent == 0 && wx.accent != wy.accent) accent = wx.accent < wy.accent ? -1 : 1;
        if (letterCase == 0 && wx.lowerCase != wy.lowerCase)
            letterCase = wx.lowerCase < wy.lowerCase ? -1 : 1;
    }
    // Length is settled before accents and case. Among equal lengths accent beats case: cote sorts
    // before COTÉ although its first case difference points the other way.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    if (accent != 0) return accent;
    if (letterCase != 0) return letterCase;
    // Different bytes can decode to the same characters, as a lone 0xE9 and a proper é do.
    // Comparing the bytes last keeps 0 for identical texts only.
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string westEuropeanSortKey(std::string_view text) {
    // The levels one after another: base letters (each + 1, three bytes,
    // ended by three zero bytes so that a shorter text sorts first), accents
    // (three bytes each), case (one byte each), then the text itself. Texts
    // equal on a level have the same number of characters, so the next level
    // starts at the same place in both keys.
    std::vector<char32_t> chars = decodeUtf8(text);
    std::string key;
    // Seven bytes per character over the three levels, three for the terminator, then the text.
    key.reserve(chars.size() * 7 + 3 + text.size());
    // The highest byte goes first, so comparing keys as unsigned bytes follows the numeric order.
    // For AB the base level is 00 00 42, 00 00 43 and then 00 00 00.
    auto put3 = [&](char32_t v) {
        key += static_cast<char>((v >> 16) & 0xFF);
        key += static_cast<char>((v >> 8) & 0xFF);
        key += static_cast<char>(v & 0xFF);
    };
    for (char32_t c : chars)
        put3(westEuropeanWeights(c).base + 1);
    put3(0);
    for (char32_t c : chars)
        put3(westEuropeanWeights(c).accent);
    for (char32_t c : chars)
        key += static_cast<char>(westEuropeanWeights(c).lowerCase);
    key.append(text);
    return key;
}

// The byte length can change, since a two-byte dotless i becomes a one-byte I. Offsets into the
// source must not be used on the result.
std::string toUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text))
        appendUtf8(out, upperChar(c));
    return out;
}

std::string toLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text))
        appendUtf8(out, lowerChar(c));
    return out;
}

std::string initCap(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (char32_t c : decodeUtf8(text)) {
        bool alnum = isLetterOrDigit(c);
        // Any character that is not a letter or digit starts a new word, so don't becomes Don'T; a
        // digit counts as part of the word, so 2nd stays 2nd.
        appendUtf8(out, alnum ? (inWord ? lowerChar(c) : upperChar(c)) : c);
        inWord = alnum;
    }
    return out;
}

std::string integerToText(std::int64_t value) {
    return std::to_string(value);
}

std::string numberToText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "~" : "-~";
    // Whole numbers below 1e15 fit a long long exactly and need no decimal rounding. Negative zero
    // also takes this path and prints as 0.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // Positional up to 40 characters, as Oracle writes; beyond, exponent form.
    std::string s = positionalText(nearestDecimal(value));
    if (s.size() <= 40) return s;
    char buf[64];
    // One digit before the point and 14 after make the 15 digits a number keeps. The rest trims
    // this form: 1.00000000000000e+50 becomes 1E+50, with at least two exponent digits left.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    s = buf;
    auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    std::string exponent = s.substr(e + 1);
    char sign = exponent[0] == '-' ? '-' : '+';
    exponent = exponent.substr(exponent[0] == '-' || exponent[0] == '+' ? 1 : 0);
    while (exponent.size() > 2 && exponent[0] == '0')
        exponent.erase(0, 1);
    return mantissa + "E" + sign + exponent;
}

// Checks the whole text against its own grammar before calling strtod, which would also take
// hexadecimal, inf and nan and would ignore trailing characters. On false, value is left as it
// was.
bool parseNumber(std::string_view text, double& value) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' || text[b] == '\r'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\n' || text[e - 1] == '\r'))
        --e;
    std::string s(text.substr(b, e - b));
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // Digits on either side of the point count together, so .5 and 5. are numbers while a lone
    // point or sign is not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // An exponent too large for a double gives infinity here; the finite test below keeps it away
    // from nearestDecimal, which needs a finite value.
    value = std::strtod(s.c_str(), nullptr);
    // A NUMBER keeps 15 digits here: longer text gives the nearest such one.
    if (std::isfinite(value) && value != 0 && !exactDecimal(value)) value = toDouble(nearestDecimal(value));
    return true;
}

std::string formatNumber(double value, std::string_view maskText, std::string_view decimal,
                         std::string_view group) {
    if (maskText.size() > 63) throw OracleError(1481, "invalid number format model");
    std::string mask = toUpper(maskText);
    bool fm = false, dollar = false, signS = false, trailingMinus = false;
    // FM comes off first, then a final MI, then a leading S. The mask left over may hold only
    // digits, separators, a point and $, so an S or MI elsewhere is an error.
    if (mask.rfind("FM", 0) == 0) fm = true, mask.erase(0, 2);
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, "MI") == 0)
        trailingMinus = true, mask.resize(mask.size() - 2);
    if (!mask.empty() && mask.front() == 'S') signS = true, mask.erase(0, 1);
    std::string intMask, fracMask;
    bool seenPoint = false;
    std::string_view pointText = ".";
    for (char c : mask) {
        if (c == '$') {
            dollar = true;
            continue;
        }
        if (c == '.' || c == 'D') {
            if (seenPoint) throw OracleError(1481, "invalid number format model");
            seenPoint = true;
            pointText = c == 'D' ? decimal : ".";
            continue;
        }
        if (c != '9' && c != '0' && c != ',' && c != 'G')
            throw OracleError(1481, "invalid number format model");
        if (seenPoint && (c == ',' || c == 'G')) throw OracleError(1481, "invalid number format model");
        (seenPoint ? fracMask : intMask) += c;
    }
    int fracDigits = static_cast<int>(fracMask.size());
    int intDigits = 0;
    for (char c : intMask)
        if (c == '9' || c == '0') ++intDigits;
    bool negative = value < 0;
    // Must come before the rounding below, since nearestDecimal takes only finite values.
    if (!std::isfinite(value) || std::fabs(value) >= 1e300) {
        return std::string(mask.size() + 2, '#');
    }
    // Rounded half away from zero on the decimal value, as Oracle does.
    std::string digits = fixedText(nearestDecimal(std::fabs(value)), fracDigits);
    auto point = digits.find('.');
    std::string intPart = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fracPart = point == std::string::npos ? "" : digits.substr(point + 1);
    // A value that rounds to zero loses its minus: -0.004 under 0.00 prints as 0.00.
    if (negative && intPart.find_first_not_of('0') == std::string::npos &&
        fracPart.find_first_not_of('0') == std::string::npos)
        negative = false;
    // A zero integer part counts as no digits, so 0.5 under 9.9 prints .5 and under 0.9 prints
    // 0.5.
    if (intPart == "0") intPart.clear();
    // Digits are not dropped to fit: 1234 under 999 gives ####.
    if (static_cast<int>(intPart.size()) > intDigits) return std::string(maskText.size() + 1, '#');
    // Integer part, right to left: digits, then zero fill from the leftmost '0'.
    std::size_t firstZero = intMask.find('0');
    std::string out;
    int placed = 0;
    int n = static_cast<int>(intPart.size());
    for (int i = static_cast<int>(intMask.size()) - 1; i >= 0; --i) {
        char m = intMask[static_cast<std::size_t>(i)];
        bool zeroFill = firstZero != std::string::npos && static_cast<std::size_t>(i) >= firstZero;
        if (m == ',' || m == 'G') {
            // A separator shows only when something stands to its left, else a blank keeps the
            // width: 1234 under 9,999,999 prints one comma.
            bool digitLeft =
                placed < n || (firstZero != std::string::npos && static_cast<std::size_t>(i) > firstZero);
            if (!digitLeft)
                out.insert(out.begin(), ' ');
            else
                out.insert(0, m == 'G' ? group : ",");
            continue;
        }
        if (placed < n)
            out.insert(out.begin(), intPart[static_cast<std::size_t>(n - 1 - placed)]);
        else
            out.insert(out.begin(), zeroFill ? '0' : ' ');
        ++placed;
    }
    // Zero under 999 would be all blanks, so the last place gets a 0. A mask with decimals is left
    // alone: zero under 9.99 prints .00.
    if (intPart.empty() && fracDigits == 0 && firstZero == std::string::npos) {
        if (!out.empty())
            out.back() = '0';
        else
            out = "0";
    }
    std::string frac;
    if (seenPoint) {
        frac = fracPart;
        if (fm) {
            // FM drops the trailing zeros of '9' places only.
            std::size_t keep = frac.size();
            // For 1.5, FM9.990 gives 1.500 because the last place is a 0, and FM9.99 gives 1.5.
            // The point itself stays, so 1 under FM9.99 gives "1." with nothing after it.
            while (keep > 0 && frac[keep - 1] == '0' && fracMask[keep - 1] == '9')
                --keep;
            frac.resize(keep);
        }
        frac.insert(0, pointText);
    }
    // The sign goes right before the first digit.
    std::size_t firstNonBlank = out.find_first_not_of(' ');
    if (firstNonBlank == std::string::npos) firstNonBlank = out.size();
    std::string lead = out.substr(0, firstNonBlank), body = out.substr(firstNonBlank);
    // One sign character, or none (FM without a minus).
    char signChar = 0;
    if (signS)
        signChar = negative ? '-' : '+';
    else if (!trailingMinus)
        signChar = negative ? '-' : (fm ? 0 : ' ');
    std::string sign(signChar ? 1 : 0, signChar);
    std::string result;
    result.reserve(lead.size() + sign.size() + body.size() + frac.size() + 2);
    // The dollar sign stands between sign and digits: -5 under $999 ends in -$5.
    result.append(lead).append(sign).append(dollar ? "$" : "").append(body).append(frac);
    // With MI the sign slot is at the end: a minus, or a blank that FM leaves out.
    if (trailingMinus && (negative || !fm)) result.push_back(negative ? '-' : ' ');
    if (fm) {
        std::size_t b = result.find_first_not_of(' ');
        result = b == std::string::npos ? "" : result.substr(b);
    }
    return result;
}

std::string translateChars(std::string_view text, std::string_view from, std::string_view to) {
    auto source = decodeUtf8(from), target = decodeUtf8(to);
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text)) {
        // The first occurrence in from decides.
        auto at = std::find(source.begin(), source.end(), c);
        if (at == source.end()) {
            appendUtf8(out, c);
            continue;
        }
        auto index = static_cast<std::size_t>(at - source.begin());
        // Characters of from with no partner in to are removed: with from abc and to x, a becomes
        // x while b and c vanish.
        if (index < target.size()) appendUtf8(out, target[index]);
    }
    return out;
}

} // namespace db::oracle
