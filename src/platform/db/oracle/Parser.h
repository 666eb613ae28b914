// Recursive-descent parser for the Oracle statements the system writes.
// Nesting is bounded, so no input can exhaust the stack.
#pragma once

#include "Ast.h"
#include "Lexer.h"

#include <string_view>

namespace db::oracle {

// Deepest expression or query nesting accepted (ORA-03001 beyond).
inline constexpr int kMaxNesting = 200;
// Most operands of one run of an operator (a + b + ... ); the emitted SQL
// nests one call per hundred of them, and SQLite's parser takes few levels.
inline constexpr std::size_t kMaxChainTerms = 1000;

// Throws TranslateError (ORA-00933, ORA-00936, ORA-00907, ...) naming the
// token and position where the statement broke.
StatementPtr parseStatement(std::string_view sql, std::vector<Token> tokens);

} // namespace db::oracle
