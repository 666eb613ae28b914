// What SQLite's schema pragmas say about a table, in the terms of the Oracle
// front end's catalog: columns, indexes, NOT NULL columns. Tables are named
// as SQLite stores them; the columns come back as Oracle names.
#pragma once

#include "oracle/Translator.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace db::sqlite {

struct ColumnInfo {
    std::string name;
    std::string type; // as declared
    bool notNull = false;
};

// schema empty: the main database. Empty when the table is unknown.
std::vector<ColumnInfo> readColumns(sqlite3* db, std::string_view schema, std::string_view table);

// Indexes on plain columns; a partial index or one on an expression is left
// out, as it says nothing about every row.
std::vector<oracle::TableIndex> readIndexes(sqlite3* db, std::string_view schema, std::string_view table);

} // namespace db::sqlite
