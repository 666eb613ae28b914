// Splits Oracle SQL into tokens: identifiers (unquoted ones in capitals,
// quoted ones as written), string and number literals, bind variables,
// operators including || and the outer-join marker (+). Comments are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db::oracle {

enum class TokenType { Identifier, QuotedIdentifier, String, Number, Bind, Symbol, End };

struct Token {
    TokenType type = TokenType::End;
    std::string text;      // identifier (normalised), literal value, bind name, or the symbol
    std::size_t begin = 0; // byte offsets into the statement
    std::size_t end = 0;

    bool is(std::string_view symbol) const { return type == TokenType::Symbol && text == symbol; }
    // An unquoted identifier that reads as the given (upper case) keyword.
    bool isWord(std::string_view word) const { return type == TokenType::Identifier && text == word; }
};

// Throws TranslateError for an unterminated literal, quoted name or comment,
// or a character that belongs to no token.
std::vector<Token> tokenize(std::string_view sql);

} // namespace db::oracle
