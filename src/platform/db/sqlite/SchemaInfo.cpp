#include "sqlite/SchemaInfo.h"
#include "sqlite/SqlNames.h"

#include "oracle/StoredNames.h"

#include <sqlite3.h>

namespace db::sqlite {

namespace {

std::string_view text(const unsigned char* t) {
    return t ? reinterpret_cast<const char*>(t) : "";
}

// PRAGMA schema.name(argument), one callback per row.
template <typename Row>
void pragma(sqlite3* db, std::string_view schema, const char* name, std::string_view argument, Row row) {
    std::string sql = "PRAGMA ";
    if (!schema.empty()) sql += quotedName(schema) + ".";
    sql += std::string(name) + "(" + quotedName(argument) + ")";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
    sqlite3_finalize(stmt);
}

} // namespace

std::vector<ColumnInfo> readColumns(sqlite3* db, std::string_view schema, std::string_view table) {
    std::vector<ColumnInfo> out;
    pragma(db, schema, "table_info", table, [&](sqlite3_stmt* s) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        out.push_back({oracle::oracleName(text(sqlite3_column_text(s, 1))), type ? type : "",
                       sqlite3_column_int(s, 3) != 0});
    });
    return out;
}

std::vector<oracle::TableIndex> readIndexes(sqlite3* db, std::string_view schema, std::string_view table) {
    struct Listed {
        std::string name;
        bool unique;
    };
    // Names are copied because SQLite's text pointers last only until the next step or finalize.
    std::vector<Listed> listed;
    pragma(db, schema, "index_list", table, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 4) != 0) return; // partial
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        listed.push_back({name ? name : "", sqlite3_column_int(s, 2) != 0});
    });
    std::vector<oracle::TableIndex> out;
    for (const Listed& l : listed) {
        oracle::TableIndex index{{}, l.unique};
        bool plain = true;
        pragma(db, schema, "index_info", l.name, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 2) == SQLITE_NULL)
                plain = false; // an expression or the rowid
            else
                index.columns.push_back(oracle::oracleName(text(sqlite3_column_text(s, 2))));
        });
        // One unnamed column drops the whole index: a unique index on (a, lower(b)) reported as
        // (a) would wrongly claim that a alone is unique.
        if (plain && !index.columns.empty()) out.push_back(std::move(index));
    }
    return out;
}

} // namespace db::sqlite
