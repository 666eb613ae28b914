// The Oracle SQL lexer.
#include "Lexer.h"

#include "OracleText.h"
#include "Translator.h"

namespace db::oracle {

namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 character of several bytes stays inside one
// identifier instead of ending it.
bool isIdentStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}
bool isIdentPart(unsigned char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Positions inside the lexer are zero-based byte offsets; the message counts them from 1, so an
// error at offset 0 reads "at position 1".
[[noreturn]] void fail(int code, const std::string& text, std::size_t pos) {
    throw TranslateError(code, oraMessage(code, text + " at position " + std::to_string(pos + 1)));
}

} // namespace

// Each pass of the loop skips blanks and comments, reads one token at i and moves i past it. The
// order of the branches matters: q' must be tried before identifiers, and the two-character
// operators before the single ones. The result ends with one End token, for empty input too, so a
// reader meets End before it runs out of tokens.
std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (true) {
        while (i < n) {
            if (isSpace(sql[i])) {
                ++i;
            } else if (sql[i] == '-' && i + 1 < n && sql[i + 1] == '-') {
                // Stops at the newline, which the next pass skips as a blank.
                while (i < n && sql[i] != '\n')
                    ++i;
            } else if (sql[i] == '/' && i + 1 < n && sql[i + 1] == '*') {
                auto end = sql.find("*/", i + 2);
                if (end == std::string_view::npos) fail(1756, "comment not terminated", i);
                i = end + 2;
            } else {
                break;
            }
        }
        Token t;
        t.begin = i;
        if (i >= n) {
            t.end = n;
            tokens.push_back(std::move(t));
            return tokens;
        }
        const auto c = static_cast<unsigned char>(sql[i]);
        const bool nq = i + 2 < n && (sql[i + 1] == 'q' || sql[i + 1] == 'Q') && sql[i + 2] == '\'';
        // The N is dropped only when a literal follows, as in N'x' or Nq'[x]'; a name such as NAME
        // keeps its first letter.
        if ((c == 'N' || c == 'n') && i + 1 < n && (sql[i + 1] == '\'' || nq)) {
            ++i; // N'text': national text is text here
            t.begin = i;
        }
        // Read again because i may have moved past an N. c still holds that N, so the tests for a
        // quote below use first.
        const auto first = static_cast<unsigned char>(sql[i]);
        if ((first == 'q' || first == 'Q') && i + 2 < n && sql[i + 1] == '\'') {
            // q'[text]': the text runs to the closing delimiter and a quote.
            const char open = sql[i + 2];
            if (isSpace(open) || open == '\'') fail(911, "invalid character", i + 2);
            const char close = open == '['   ? ']'
                               : open == '{' ? '}'
                               : open == '(' ? ')'
                               : open == '<' ? '>'
                                             : open;
            std::size_t j = i + 3;
            // The closing delimiter ends the text only with a quote right behind it: q'[a]b]'
            // gives a]b, and quotes inside need no doubling.
            while (j + 1 < n && !(sql[j] == close && sql[j + 1] == '\''))
                ++j;
            if (j + 1 >= n) fail(1756, "quoted string not properly terminated", i);
            t.type = TokenType::String;
            t.text = std::string(sql.substr(i + 3, j - i - 3));
            i = j + 2;
            t.end = i;
            tokens.push_back(std::move(t));
            continue;
        }
        if (first != '\'' && isIdentStart(first)) {
            std::size_t j = i;
            while (j < n && isIdentPart(static_cast<unsigned char>(sql[j])))
                ++j;
            t.type = TokenType::Identifier;
            t.text = toUpper(sql.substr(i, j - i));
            i = j;
        } else if (c == '"') {
            auto end = sql.find('"', i + 1);
            if (end == std::string_view::npos) fail(1740, "missing double quote in identifier", i);
            if (end == i + 1) fail(1741, "illegal zero-length identifier", i);
            t.type = TokenType::QuotedIdentifier;
            t.text = std::string(sql.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (first == '\'') {
            std::size_t j = i + 1;
            std::string value;
            while (true) {
                if (j >= n) fail(1756, "quoted string not properly terminated", i);
                if (sql[j] == '\'') {
                    // Two quotes in a row stand for one and the literal goes on: 'it''s' gives
                    // it's.
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        value += '\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += sql[j++];
            }
            t.type = TokenType::String;
            t.text = std::move(value);
            i = j;
        } else if (isDigit(sql[i]) || (c == '.' && i + 1 < n && isDigit(sql[i + 1]))) {
            std::size_t j = i;
            while (j < n && isDigit(sql[j]))
                ++j;
            // A point followed by another point is not taken as a decimal point, so in 1..5 the
            // first number ends after the 1.
            if (j < n && sql[j] == '.' && !(j + 1 < n && sql[j + 1] == '.')) {
                ++j;
                while (j < n && isDigit(sql[j]))
                    ++j;
            }
            if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
                // j moves on only if the exponent has a digit. 1e5 is one number, while 1em gives
                // the number 1 and then the identifier EM.
                if (k < n && isDigit(sql[k])) {
                    while (k < n && isDigit(sql[k]))
                        ++k;
                    j = k;
                }
            }
            t.type = TokenType::Number;
            t.text = std::string(sql.substr(i, j - i));
            i = j;
        } else if (c == ':' && i + 1 < n &&
                   (isIdentPart(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '"')) {
            std::size_t j = i + 1;
            if (sql[j] == '"') {
                auto end = sql.find('"', j + 1);
                if (end == std::string_view::npos || end == j + 1)
                    fail(1740, "missing double quote in identifier", i);
                t.text = std::string(sql.substr(j + 1, end - j - 1));
                j = end + 1;
            } else {
                while (j < n && isIdentPart(static_cast<unsigned char>(sql[j])))
                    ++j;
                t.text = std::string(sql.substr(i + 1, j - i - 1));
            }
            t.type = TokenType::Bind;
            i = j;
        } else {
            t.type = TokenType::Symbol;
            // The outer-join marker, blanks allowed inside: ( + )
            if (c == '(') {
                std::size_t j = i + 1;
                while (j < n && isSpace(sql[j]))
                    ++j;
                // Looks ahead without moving i: in (+5) no closing parenthesis follows the plus,
                // so the token is a plain "(" and the plus is read on the next pass.
                if (j < n && sql[j] == '+') {
                    std::size_t k = j + 1;
                    while (k < n && isSpace(sql[k]))
                        ++k;
                    if (k < n && sql[k] == ')') {
                        t.text = "(+)";
                        i = k + 1;
                        t.end = i;
                        tokens.push_back(std::move(t));
                        continue;
                    }
                }
            }
            // Tried first, or <= would split into < and =. A lone |, !, ^ or : is not among the
            // single symbols and ends in ORA-00911.
            static const char* twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>"};
            bool matched = false;
            for (const char* op : twoChar) {
                if (i + 1 < n && sql[i] == op[0] && sql[i + 1] == op[1]) {
                    t.text = op;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                static const std::string_view single = "(),.;+-*/=<>%@";
                if (single.find(static_cast<char>(c)) == std::string_view::npos)
                    fail(911, "invalid character", i);
                t.text = std::string(1, static_cast<char>(c));
                ++i;
            }
        }
        // The q literal and the (+) marker leave the loop body early and set end themselves; a new
        // branch that does so must set it too.
        t.end = i;
        tokens.push_back(std::move(t));
    }
}

} // namespace db::oracle
