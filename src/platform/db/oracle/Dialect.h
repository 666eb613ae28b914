// The text that differs between the engines the front end writes for: the
// few places where SQLite and PostgreSQL spell the same thing apart. The
// emitters ask here instead of writing either spelling themselves.
#pragma once

#include "Translator.h"

#include <string>
#include <string_view>

namespace db::oracle::detail {

// The n-th bound parameter (1-based): ?n or $n.
std::string placeholder(Dialect d, int n);

// A column type of Oracle DDL as the engine declares it. SQLite keeps the
// Oracle spelling (the catalog reads it back); PostgreSQL gets its own types:
// NUMBER numeric, VARCHAR2 varchar, DATE timestamp(0), BLOB bytea.
std::string columnType(Dialect d, std::string_view oracleType);

// The hidden row address Oracle's ROWID stands for.
std::string rowAddress(Dialect d);

// The larger of two values (SQLite's two-argument max, GREATEST elsewhere).
std::string greaterOf(Dialect d, const std::string& a, const std::string& b);

} // namespace db::oracle::detail
