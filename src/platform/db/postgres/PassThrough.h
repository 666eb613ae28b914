// Statements for the server as the caller wrote them: the kind read from the
// first words, bind variables (:name) numbered $1, $2, ... in order of first
// appearance. Names fold to lower case as the server folds them.
#pragma once

#include "oracle/Translator.h"

#include <string_view>

namespace db::postgres {

// Throws oracle::TranslateError for text the lexer refuses and for kinds the
// server cannot run as written (PL/SQL blocks).
oracle::Translation passThrough(std::string_view sql);

} // namespace db::postgres
