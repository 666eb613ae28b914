// What the Oracle front end asks of the schema, read from the server's own
// catalog (pg_catalog): columns with their types in Oracle's spelling, NOT
// NULL columns, indexes on plain columns, schemas. Read once per table and
// kept until DDL changes the schema.
#pragma once

#include "oracle/Translator.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::postgres {

class Connection;

class Catalog final : public oracle::Catalog {
public:
    // isRoutine answers for the session's host routines, kept on the client.
    Catalog(Connection& connection, std::function<bool(std::string_view)> isRoutine)
        : connection_(connection)
        , isRoutine_(std::move(isRoutine)) {}

    std::optional<oracle::ColumnKind> columnKind(std::string_view schema, std::string_view table,
                                                 std::string_view column) const override;
    std::vector<std::string> columns(std::string_view schema, std::string_view table) const override;
    std::string declaredType(std::string_view schema, std::string_view table,
                             std::string_view column) const override;
    bool isRoutine(std::string_view fullName) const override { return isRoutine_(fullName); }
    std::vector<oracle::TableIndex> indexes(std::string_view schema, std::string_view table) const override;
    bool notNull(std::string_view schema, std::string_view table, std::string_view column) const override;
    bool schemaExists(std::string_view schema) const override;

    void clear() { tables_.clear(); }

private:
    struct Column {
        std::string name; // as the server keeps it (upper case for Oracle's names)
        std::string type; // Oracle's spelling: NUMBER(10,2), VARCHAR2(40), DATE
        oracle::ColumnKind kind;
        bool notNull;
    };
    struct Table {
        std::vector<Column> columns;
        mutable std::optional<std::vector<oracle::TableIndex>> indexes;
    };
    const Table& table(std::string_view schema, std::string_view name) const;
    const Column* column(std::string_view schema, std::string_view table, std::string_view name) const;
    Connection& connection_;
    std::function<bool(std::string_view)> isRoutine_;
    mutable std::unordered_map<std::string, Table> tables_;
};

} // namespace db::postgres
