// Regular expressions as Oracle reads them, written for std::wregex
// (ECMAScript, which takes POSIX classes such as [[:alpha:]] in brackets),
// and SOUNDEX.
#include "OracleRegex.h"

#include "OracleText.h"

#include <regex>

namespace db::oracle {

namespace {

// Runs regular expression searches and replacements on wide strings, and computes SOUNDEX codes.
// Each regexp function widens its UTF-8 text to one element per character, so 1-based positions
// index it directly, gets the pattern from compile and walks the matches with a
// std::wsregex_iterator. compile translates the pattern through rewritten and keeps the last
// result per thread. Matches hold iterators into the widened text, so each function keeps that
// string in a local for as long as it reads them.
std::wstring wide(std::string_view text) {
    std::wstring out;
    for (char32_t c : decodeUtf8(text))
        out += static_cast<wchar_t>(c);
    return out;
}

std::string narrow(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text)
        appendUtf8(out, static_cast<char32_t>(c));
    return out;
}

[[noreturn]] void outOfRange(std::int64_t value) {
    throw OracleError(1428, "argument '" + std::to_string(value) + "' is out of range");
}

// The pattern in ECMAScript terms: with 'n' a '.' outside brackets matches
// any character; with 'x' blanks outside brackets go.
std::wstring rewritten(const std::wstring& pattern, bool dotAll, bool extended) {
    std::wstring out;
    bool inBrackets = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // An escaped character is copied together with its backslash, so \. is not expanded, \[
        // opens no bracket and an escaped blank survives 'x'.
        if (c == L'\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
            continue;
        }
        if (inBrackets) {
            // A class such as [:alpha:] is copied whole; otherwise its own ] would be taken for
            // the end of the bracket around it.
            if (c == L'[' && i + 1 < pattern.size() && pattern[i + 1] == L':') {
                const auto close = pattern.find(L":]", i + 2);
                if (close != std::wstring::npos) {
                    out += pattern.substr(i, close + 2 - i);
                    i = close + 1;
                    continue;
                }
            }
            // A ] that comes first, after [ or [^, does not end the bracket: in []a.] the point is
            // still inside and stays a plain point.
            if (c == L']' &&
                !(out.size() > 0 && (out.back() == L'[' ||
                                     (out.size() > 1 && out.back() == L'^' && out[out.size() - 2] == L'['))))
                inBrackets = false;
            out += c;
            continue;
        }
        if (c == L'[') inBrackets = true;
        // Blanks inside brackets were copied above, so with 'x' the pattern "a [b c]" becomes "a[b
        // c]".
        if (extended && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r')) continue;
        if (dotAll && c == L'.') {
            // The ECMAScript point stops at line ends; a class joined with its complement does
            // not.
            out += L"[\\s\\S]";
            continue;
        }
        out += c;
    }
    return out;
}

// The reference points at the thread's cached regex, so it holds only until the next call with
// another pattern or match parameter on the same thread. Callers compile once and finish with the
// result before they return.
const std::wregex& compile(std::string_view pattern, std::string_view match) {
    bool icase = false, dotAll = false, multiline = false, extended = false;
    for (char m : match) {
        switch (m) {
        case 'i':
            icase = true;
            break;
        case 'c':
            icase = false;
            break;
        case 'n':
            dotAll = true;
            break;
        case 'm':
            multiline = true;
            break;
        case 'x':
            extended = true;
            break;
        default:
            throw OracleError(1760, "illegal argument for function");
        }
    }
    // Statements apply one pattern to many rows: the last one is kept.
    thread_local std::string lastKey;
    thread_local std::wregex last;
    // The match letters were checked above and contain no zero byte, so the first one parts the
    // two fields: 'i' with pattern a and no letters with pattern ia give different keys. No key is
    // empty, so an empty lastKey matches nothing.
    std::string key = std::string(match) + '\0' + std::string(pattern);
    if (key == lastKey) return last;
    auto flags = std::regex_constants::ECMAScript;
    if (icase) flags |= std::regex_constants::icase;
    if (multiline) flags |= std::regex_constants::multiline;
    try {
        last = std::wregex(rewritten(wide(pattern), dotAll, extended), flags);
    } catch (const std::regex_error& e) {
        // The key is dropped on failure and stored only after success, so a bad pattern is
        // compiled and reported again on each call.
        lastKey.clear();
        switch (e.code()) {
        case std::regex_constants::error_paren:
            throw OracleError(12725, "unmatched parentheses in regular expression");
        case std::regex_constants::error_brack:
            throw OracleError(12726, "unmatched bracket in regular expression");
        case std::regex_constants::error_backref:
            throw OracleError(12727, "invalid back reference in regular expression");
        case std::regex_constants::error_range:
            throw OracleError(12728, "invalid range in regular expression");
        case std::regex_constants::error_ctype:
            throw OracleError(12729, "invalid character class in regular expression");
        case std::regex_constants::error_brace:
        case std::regex_constants::error_badbrace:
            throw OracleError(12731, "invalid collation class in regular expression");
        default:
            throw OracleError(12733, "regular expression is invalid");
        }
    }
    lastKey = std::move(key);
    return last;
}

// The occurrence-th match at or after position (1-based characters), if any.
std::optional<std::wsmatch> nth(const std::wstring& text, const std::wregex& re, std::int64_t position,
                                std::int64_t occurrence) {
    if (position < 1) outOfRange(position);
    if (occurrence < 1) outOfRange(occurrence);
    // The position just after the last character is still allowed, since a pattern that matches
    // the empty string can match there.
    if (static_cast<std::size_t>(position - 1) > text.size()) return std::nullopt;
    auto begin = text.begin() + static_cast<std::ptrdiff_t>(position - 1);
    std::int64_t seen = 0;
    // Matches do not overlap: aa occurs once in aaa.
    for (std::wsregex_iterator it(begin, text.end(), re), end; it != end; ++it)
        if (++seen == occurrence) return *it;
    return std::nullopt;
}

void checkSubexpression(std::int64_t n) {
    if (n < 0 || n > 9) outOfRange(n);
}

} // namespace

bool regexpLike(std::string_view text, std::string_view pattern, std::string_view match) {
    const std::wstring t = wide(text);
    return std::regex_search(t, compile(pattern, match));
}

std::optional<std::string> regexpSubstr(std::string_view text, std::string_view pattern,
                                        std::int64_t position, std::int64_t occurrence,
                                        std::string_view match, std::int64_t subexpression) {
    // Checked before the search, so a bad number raises the error even when nothing would match.
    checkSubexpression(subexpression);
    const std::wstring t = wide(text);
    const auto m = nth(t, compile(pattern, match), position, occurrence);
    // A subexpression the pattern does not have gives NULL, just as a missing match does.
    if (!m || static_cast<std::size_t>(subexpression) >= m->size()) return std::nullopt;
    std::string out = narrow((*m)[static_cast<std::size_t>(subexpression)].str());
    // An empty match, or a group that took no part in the match, becomes NULL because Oracle has
    // no empty string apart from NULL.
    if (out.empty()) return std::nullopt;
    return out;
}

std::int64_t regexpInstr(std::string_view text, std::string_view pattern, std::int64_t position,
                         std::int64_t occurrence, std::int64_t returnOption, std::string_view match,
                         std::int64_t subexpression) {
    checkSubexpression(subexpression);
    if (returnOption < 0) outOfRange(returnOption);
    const std::wstring t = wide(text);
    const auto m = nth(t, compile(pattern, match), position, occurrence);
    if (!m || static_cast<std::size_t>(subexpression) >= m->size()) return 0;
    const auto& group = (*m)[static_cast<std::size_t>(subexpression)];
    if (!group.matched) return 0;
    const auto start = group.first - t.begin();
    // Counted from the start of the whole text, not from position: b in abcabc from position 3 is
    // found at offset 4, giving 5, or 6 with a returnOption above 0.
    return 1 + (returnOption == 0 ? start : start + group.length());
}

std::optional<std::string> regexpReplace(std::string_view text, std::string_view pattern,
                                         std::string_view replacement, std::int64_t position,
                                         std::int64_t occurrence, std::string_view match) {
    if (position < 1) outOfRange(position);
    if (occurrence < 0) outOfRange(occurrence);
    const std::wstring t = wide(text);
    // These cases return the text before compile runs, so neither the pattern nor the match
    // letters are checked.
    if (pattern.empty() || static_cast<std::size_t>(position - 1) > t.size()) {
        if (text.empty()) return std::nullopt;
        return std::string(text);
    }
    const std::wregex& re = compile(pattern, match);
    // \n in the replacement is subexpression n; other characters stand as written.
    const std::wstring with = wide(replacement);
    auto expand = [&](const std::wsmatch& m) {
        std::wstring out;
        for (std::size_t i = 0; i < with.size(); ++i) {
            // A reference to a group the pattern lacks adds nothing. With (\w+) (\w+) on "alpha
            // beta", the replacement "\2, \1" gives "beta, alpha".
            if (with[i] == L'\\' && i + 1 < with.size() && with[i + 1] >= L'0' && with[i + 1] <= L'9') {
                const auto n = static_cast<std::size_t>(with[++i] - L'0');
                if (n < m.size()) out += m[n].str();
                continue;
            }
            // A doubled backslash gives a single one; a backslash before any other character is
            // kept.
            if (with[i] == L'\\' && i + 1 < with.size() && with[i + 1] == L'\\') ++i;
            out += with[i];
        }
        return out;
    };
    const auto from = t.begin() + static_cast<std::ptrdiff_t>(position - 1);
    std::wstring out(t.begin(), from);
    // Everything before copied is already in out. A skipped match does not move it, so its text
    // goes along with the next append: replacing occurrence 2 of - in a-b-c by + appends a-b, then
    // +, then c.
    auto copied = from;
    std::int64_t seen = 0;
    for (std::wsregex_iterator it(from, t.end(), re), end; it != end; ++it) {
        ++seen;
        if (occurrence != 0 && seen != occurrence) continue;
        const auto& m = *it;
        out.append(copied, m[0].first);
        out += expand(m);
        copied = m[0].second;
        if (occurrence != 0) break;
    }
    out.append(copied, t.end());
    if (out.empty()) return std::nullopt;
    return narrow(out);
}

std::int64_t regexpCount(std::string_view text, std::string_view pattern, std::int64_t position,
                         std::string_view match) {
    if (position < 1) outOfRange(position);
    const std::wstring t = wide(text);
    // As in regexpReplace, a position past the end returns before the pattern is compiled.
    if (static_cast<std::size_t>(position - 1) > t.size()) return 0;
    const std::wregex& re = compile(pattern, match);
    std::int64_t count = 0;
    for (std::wsregex_iterator it(t.begin() + static_cast<std::ptrdiff_t>(position - 1), t.end(), re), end;
         it != end; ++it)
        ++count;
    return count;
}

std::optional<std::string> soundex(std::string_view text) {
    // Letters sounding alike share a digit; vowels and H, W, Y have none.
    static const char codes[] = "01230120022455012623010202";
    std::string out;
    char previous = 0;
    for (char32_t raw : decodeUtf8(text)) {
        // Accents are folded first, so Ç counts as C. What is still not a letter A to Z is passed
        // over without touching previous.
        const char32_t c = baseLetter(upperChar(raw));
        if (c < U'A' || c > U'Z') continue;
        const char code = codes[c - U'A'];
        if (out.empty()) {
            out += static_cast<char>(c);
            // The first letter's digit is remembered though not written, so a second letter of the
            // same sound right after it is dropped, as the f in pf.
            previous = code;
            continue;
        }
        // H and W do not part two letters of the same digit; vowels do.
        if (c == U'H' || c == U'W') continue;
        // In dishcloth the c after sh repeats the digit of s and is left out, giving D243. In
        // cocoa the o resets previous to 0, so the second c counts and the result is padded to
        // C200.
        if (code != '0' && code != previous) out += code;
        previous = code;
        if (out.size() == 4) break;
    }
    if (out.empty()) return std::nullopt;
    out.resize(4, '0');
    return out;
}

} // namespace db::oracle
