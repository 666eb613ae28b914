// pg_catalog read for the front end.
#include "postgres/Catalog.h"

#include "postgres/Connection.h"

#include <libpq-fe.h>

namespace db::postgres {

namespace {

// Answers the translator's questions about tables, columns, indexes and schemas out of
// PostgreSQL's system catalog. A table's columns are read with one query the first time it is
// asked about and kept in tables_; the column lookups then work on that entry. Its indexes are
// read separately, on first request, and kept in the same entry. Names and types are turned into
// Oracle's form on the way in: capitals, and spellings such as NUMBER(10,2), so callers never see
// the server's own.
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// A server type (as format_type writes it) in Oracle's spelling, so the
// front end reads CHAR padding and whole numbers as it does on SQLite.
std::pair<std::string, oracle::ColumnKind> oracleType(const std::string& type) {
    using K = oracle::ColumnKind;
    // Swaps the type's name and keeps its size: "numeric(10,2)" gives "NUMBER(10,2)", while a
    // plain "numeric" has no parenthesis and gives "NUMBER".
    auto sized = [&](const char* oracle) {
        const std::size_t open = type.find('(');
        return std::string(oracle) + (open == std::string::npos ? std::string() : type.substr(open));
    };
    if (type.rfind("numeric", 0) == 0) return {sized("NUMBER"), K::Number};
    if (type == "bigint" || type == "integer" || type == "smallint") return {"INTEGER", K::Number};
    if (type == "double precision" || type == "real") return {"FLOAT", K::Number};
    // Must be tested before "character", which is a prefix of this name too: the other way round,
    // a VARCHAR2 would be taken for a blank-padded CHAR.
    if (type.rfind("character varying", 0) == 0) return {sized("VARCHAR2"), K::Text};
    if (type.rfind("character", 0) == 0) return {sized("CHAR"), K::Text};
    if (type == "text") return {"CLOB", K::Text};
    if (type.rfind("timestamp", 0) == 0 || type == "date") return {"DATE", K::Date};
    if (type == "bytea") return {"BLOB", K::Blob};
    return {upper(type), K::Unknown};
}

} // namespace

const Catalog::Table& Catalog::table(std::string_view schema, std::string_view name) const {
    // Unquoted names are kept in capitals; a table made outside the front
    // end may have a lower-case name, found when no capital one exists.
    const std::string s = schema.empty() ? std::string("public") : std::string(schema);
    // An empty schema has become "public" by now, so both ways of naming a table share one entry.
    const std::string key = s + '.' + std::string(name);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
    Params p;
    p.add(Value::text(QString::fromStdString(s)));
    p.add(Value::text(QString::fromStdString(std::string(name))));
    // System columns have an attnum below 1, and dropped ones stay in pg_attribute, so both are
    // filtered out. True sorts after false, hence DESC: the schema and table spelled exactly as
    // asked come first.
    const Result r = connection_.query(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname IN ($1, lower($1)) AND c.relname IN ($2, lower($2)) AND a.attnum > 0 "
        "AND NOT a.attisdropped ORDER BY (n.nspname = $1) DESC, (c.relname = $2) DESC, a.attnum",
        p);
    Table t;
    std::vector<std::string> seen;
    for (int row = 0; row < r.rows(); ++row) {
        std::string column = PQgetvalue(r.get(), row, 0);
        std::string found = upper(column);
        bool repeated = false;
        for (const std::string& s2 : seen)
            repeated = repeated || s2 == found;
        if (repeated) break; // the same table in the other spelling
        seen.push_back(found);
        auto [type, kind] = oracleType(PQgetvalue(r.get(), row, 1));
        t.columns.push_back({std::move(found), std::move(type), kind, PQgetvalue(r.get(), row, 2)[0] == 't'});
    }
    // A table that was not found is kept too, with no columns, so asking again sends no query.
    return tables_.emplace(key, std::move(t)).first->second;
}

// The pointer leads into the entry in tables_, so it is good only while that entry stays.
const Catalog::Column* Catalog::column(std::string_view schema, std::string_view table,
                                       std::string_view name) const {
    const std::string wanted = upper(name);
    for (const Column& c : this->table(schema, table).columns)
        if (c.name == wanted) return &c;
    return nullptr;
}

std::optional<oracle::ColumnKind> Catalog::columnKind(std::string_view schema, std::string_view table,
                                                      std::string_view name) const {
    const Column* c = column(schema, table, name);
    // No value means there is no such column; Unknown means it exists with a type not mapped
    // above.
    if (!c) return std::nullopt;
    return c->kind;
}

std::vector<std::string> Catalog::columns(std::string_view schema, std::string_view table) const {
    std::vector<std::string> names;
    for (const Column& c : this->table(schema, table).columns)
        names.push_back(c.name);
    return names;
}

std::string Catalog::declaredType(std::string_view schema, std::string_view table,
                                  std::string_view name) const {
    const Column* c = column(schema, table, name);
    return c ? c->type : std::string();
}

bool Catalog::notNull(std::string_view schema, std::string_view table, std::string_view name) const {
    const Column* c = column(schema, table, name);
    // A missing column counts as nullable, since the translator relies on true as proof that no
    // NULL can occur.
    return c && c->notNull;
}

std::vector<oracle::TableIndex> Catalog::indexes(std::string_view schema, std::string_view name) const {
    const Table& t = table(schema, name);
    // An empty list is an answer as well: only an unset value means the indexes were not read yet.
    if (t.indexes) return *t.indexes;
    Params p;
    p.add(Value::text(QString::fromStdString(schema.empty() ? std::string("public") : std::string(schema))));
    p.add(Value::text(QString::fromStdString(std::string(name))));
    // Indexes on plain columns only: a partial one or one on an expression
    // says nothing about every row.
    const Result r = connection_.query(
        "SELECT ix.indisunique, (SELECT string_agg(a.attname, ',' ORDER BY k.ord) FROM "
        "unnest(ix.indkey) WITH ORDINALITY AS k(attnum, ord) JOIN pg_attribute a ON a.attrelid = ix.indrelid "
        "AND a.attnum = k.attnum) FROM pg_index ix JOIN pg_class c ON c.oid = ix.indrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relname = $2 "
        "AND ix.indpred IS NULL AND ix.indexprs IS NULL",
        p);
    std::vector<oracle::TableIndex> found;
    for (int row = 0; row < r.rows(); ++row) {
        oracle::TableIndex index;
        index.unique = PQgetvalue(r.get(), row, 0)[0] == 't';
        std::string list = PQgetvalue(r.get(), row, 1);
        // For "A,B" the comma is at 1, then at 3, the size, standing in for the missing one; from
        // becomes 4 and the loop ends.
        for (std::size_t from = 0; from <= list.size();) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            if (comma > from) index.columns.push_back(upper(list.substr(from, comma - from)));
            from = comma + 1;
        }
        found.push_back(std::move(index));
    }
    t.indexes = found;
    return found;
}

bool Catalog::schemaExists(std::string_view schema) const {
    Params p;
    p.add(Value::text(QString::fromStdString(std::string(schema))));
    return connection_.query("SELECT 1 FROM pg_namespace WHERE nspname = $1", p).rows() > 0;
}

} // namespace db::postgres
