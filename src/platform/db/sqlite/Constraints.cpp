// Enforcement of Oracle's constraints, built from each schema's
// ORA_CONSTRAINTS catalog and the columns' declared types. A table T of
// schema S gets three TEMP triggers, "ORA$S.T$I", "$U" and "$D", whose one
// statement fails the row with the first check it breaks, and, when it has
// NUMBER(p,s) columns, triggers "ORA$ROUND$T$I" and "$U" in S that round
// the stored values to their scale.
#include "sqlite/Constraints.h"
#include "sqlite/SqlNames.h"

#include "db/DatabaseError.h"
#include "sqlite/Statement.h"

#include "oracle/StoredNames.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace db::sqlite {

namespace {

// Turns the constraint catalogs and declared column types into triggers, and unique index failures
// back into constraint names. The catalog rows become a list of Key, from which buildTable
// collects the checks for insert, update and delete of one table; each list is folded into one
// SELECT and made the body of a TEMP trigger. buildConstraints does this for the user tables of
// the attached schemas, tableChanged for one table and the parents it references. The triggers
// call ora_raise and ora_cascade when they fire, so registerConstraintFunctions must have run on
// the same connection before such a table is written.
std::string literal(std::string_view text) {
    std::string r = "'";
    for (char c : text) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r + "'";
}

// SQL NULL and an empty string both come back as an empty string, so callers can't tell them
// apart.
std::string columnText(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string(p) : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go away before the
// statement runs.
void bindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text(st, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

// Empty parts are dropped and names are not trimmed: "A,,B" gives A and B, and an empty list gives
// no names. After the last name, start becomes size + 1, which ends the loop.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Order counts here, since both lists are compared place by place; sameNameSet is the one that
// ignores order.
bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperName(a[i]) != upperName(b[i])) return false;
    return true;
}

bool sameNameSet(std::vector<std::string> a, std::vector<std::string> b) {
    for (auto& n : a)
        n = upperName(n);
    for (auto& n : b)
        n = upperName(n);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// One row of a schema's catalog; schema names upper case, MAIN for main.
struct Key {
    std::string schema;
    std::string name;
    // 'P' is a primary key, 'U' a unique key and 'R' a reference to another key; other types may
    // stand in the catalog and lead to no check here.
    char type = 'P';
    std::string table;
    std::vector<std::string> columns;
    std::string refSchema;
    std::string refTable;
    // Pairs with columns by position. Empty when the constraint names only the parent table; go
    // through referencedColumns rather than reading it directly.
    std::vector<std::string> refColumns;
    // CASCADE and SET NULL act on the child rows; any other text makes a delete of the parent fail
    // while it has children.
    std::string deleteRule;

    // The schema is compared as it stands, so s must already be upper case; the table name may be
    // in any case.
    bool of(const std::string& s, const std::string& t) const {
        return schema == s && upperName(table) == upperName(t);
    }
    bool references(const std::string& s, const std::string& t) const {
        return type == 'R' && refSchema == s && upperName(refTable) == upperName(t);
    }
};

// A constraint as Oracle names it in messages: SCHEMA.NAME.
std::string qualified(const std::string& schema, const std::string& name) {
    return schema == "MAIN" ? name : schema + "." + name;
}

// Names are kept as SQLite stores them; messages give Oracle's.
std::string columnPath(const std::string& schema, const std::string& table, const std::string& column) {
    return (schema == "MAIN" ? std::string() : quotedName(oracle::oracleName(schema)) + ".") +
           quotedName(oracle::oracleName(table)) + "." + quotedName(oracle::oracleName(column));
}

// The names are made upper case to match Key::schema. TEMP is left out because it holds the
// triggers built here, not tables to constrain.
std::vector<std::string> attachedSchemas(sqlite3* db) {
    std::vector<std::string> names;
    Statement list(db, "PRAGMA database_list");
    while (list.step()) {
        std::string name = upperName(columnText(list.get(), 1));
        if (name != "TEMP") names.push_back(name);
    }
    return names;
}

bool hasTable(sqlite3* db, const std::string& schema, const std::string& table) {
    Statement st(db, "SELECT 1 FROM " + quotedName(schema) +
                         ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    bindText(st.get(), 1, table);
    return st.step();
}

std::vector<Key> readCatalog(sqlite3* db) {
    std::vector<Key> keys;
    for (const std::string& schema : attachedSchemas(db)) {
        // An attached schema without a catalog simply adds no constraints; selecting from the
        // absent table would fail the whole read.
        if (!hasTable(db, schema, "ORA_CONSTRAINTS")) continue;
        Statement st(db,
                     "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, COLUMNS, R_OWNER, R_TABLE_NAME, "
                     "R_COLUMNS, DELETE_RULE FROM " +
                         quotedName(schema) + ".ORA_CONSTRAINTS");
        while (st.step()) {
            Key k;
            k.schema = schema;
            k.name = columnText(st.get(), 0);
            // An empty type gives the null character, which matches none of the types tested
            // later.
            k.type = columnText(st.get(), 1).c_str()[0];
            k.table = columnText(st.get(), 2);
            k.columns = splitList(columnText(st.get(), 3));
            k.refSchema = upperName(columnText(st.get(), 4));
            // A reference with no owner points into MAIN, not into the schema whose catalog holds
            // it.
            if (k.type == 'R' && k.refSchema.empty()) k.refSchema = "MAIN";
            k.refTable = columnText(st.get(), 5);
            k.refColumns = splitList(columnText(st.get(), 6));
            k.deleteRule = columnText(st.get(), 7);
            keys.push_back(std::move(k));
        }
    }
    return keys;
}

std::vector<std::string> userTables(sqlite3* db, const std::string& schema) {
    std::vector<std::string> tables;
    // GLOB takes the underscore literally, where LIKE would let it stand for any character, and it
    // respects case. The tables left out, the constraint catalog among them, get no triggers.
    Statement st(db, "SELECT name FROM " + quotedName(schema) +
                         ".sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*' "
                         "AND name NOT GLOB 'ORA_*' AND name NOT GLOB 'ZANTO_DB_*'");
    while (st.step())
        tables.push_back(columnText(st.get(), 0));
    return tables;
}

struct Column {
    std::string name;
    std::string type; // as declared, upper case
    bool notNull = false;
};

std::vector<Column> columnsOf(sqlite3* db, const std::string& schema, const std::string& table) {
    std::vector<Column> columns;
    Statement st(db, "PRAGMA " + quotedName(schema) + ".table_info(" + quotedName(table) + ")");
    while (st.step())
        columns.push_back({columnText(st.get(), 1), upperName(columnText(st.get(), 2)),
                           sqlite3_column_int(st.get(), 3) != 0});
    return columns;
}

// VARCHAR2(n), CHAR(n), RAW(n)...: the most characters (bytes for RAW).
std::optional<int> maximumLength(const std::string& type) {
    // The pattern is anchored at both ends and expects upper case without spaces, as columnsOf
    // supplies the case: VARCHAR2(20) gives 20, while a type without a length gives nothing and so
    // no length check.
    static const QRegularExpression sized(QStringLiteral("^(N?VARCHAR2?|N?CHAR|RAW)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = sized.match(QString::fromStdString(type));
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(2).toInt();
}

struct NumberShape {
    int precision = 38;
    int scale = 0;
    // False for the integer types, which are rounded to whole numbers but get no precision check.
    bool checked = true; // precision given
};

// NUMBER(p), NUMBER(p,s), and the integer types (NUMBER(38), scale 0).
std::optional<NumberShape> numberShape(const std::string& type) {
    static const QRegularExpression number(
        QStringLiteral("^(NUMBER|NUMERIC|DECIMAL|DEC)\\((\\d+)(,(-?\\d+))?\\)$"));
    const QString t = QString::fromStdString(type);
    const QRegularExpressionMatch m = number.match(t);
    if (m.hasMatch())
        return NumberShape{m.captured(2).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt()};
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("SMALLINT"))
        return NumberShape{38, 0, false};
    return std::nullopt;
}

// The magnitude from which a value, rounded to scale, has more than
// precision digits: 10^(p-s) - 0.5 * 10^-s, written exactly.
std::string precisionLimit(int p, int s) {
    // The limit is built as text, so no floating point arithmetic can shift it. NUMBER(3,-2) gives
    // 99950, NUMBER(5,2) gives 999.995 and NUMBER(2,4) gives 0.00995. The test against it is >=,
    // because a value exactly on the limit would round up to one digit too many.
    if (s < 0) return std::string(std::size_t(p), '9') + "5" + std::string(std::size_t(-s - 1), '0');
    if (p > s) return std::string(std::size_t(p - s), '9') + "." + std::string(std::size_t(s), '9') + "5";
    return "0." + std::string(std::size_t(s - p), '0') + std::string(std::size_t(p), '9') + "5";
}

struct Check {
    std::string condition;
    std::string message; // an SQL expression
};

// "NEW"."A" = ... AND ... for a key against a row.
std::string keyMatch(const std::vector<std::string>& own, const std::string& row,
                     const std::vector<std::string>& other) {
    // The columns of own stay unqualified, so they belong to the table of the inner SELECT, while
    // those of other are read from NEW or OLD. Both lists must have the same length. A null on
    // either side makes the comparison null, so such a row never matches.
    std::string out;
    for (std::size_t i = 0; i < own.size(); ++i)
        out += (i ? " AND " : "") + quotedName(own[i]) + " = " + row + "." + quotedName(other[i]);
    return out;
}

std::string anyChanged(const std::vector<std::string>& columns) {
    std::string out;
    // IS NOT compares nulls as values: a change from null to 5 counts as a change, and null to
    // null does not. With <> the first would be missed.
    for (std::size_t i = 0; i < columns.size(); ++i)
        out +=
            (i ? " OR " : "") + ("NEW." + quotedName(columns[i])) + " IS NOT OLD." + quotedName(columns[i]);
    return "(" + out + ")";
}

// Used as a guard: a reference with even one null column is not checked against the parent, and a
// parent key with a null does not cascade.
std::string allPresent(const std::string& row, const std::vector<std::string>& columns) {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i)
        out += (i ? " AND " : "") + row + "." + quotedName(columns[i]) + " IS NOT NULL";
    return out;
}

// The columns of the parent's key a reference points at: the ones it names,
// else the parent's primary key.
std::vector<std::string> referencedColumns(const Key& fk, const std::vector<Key>& catalog) {
    if (!fk.refColumns.empty()) return fk.refColumns;
    for (const Key& k : catalog)
        if (k.type == 'P' && k.of(fk.refSchema, fk.refTable)) return k.columns;
    // No columns means the parent has no primary key in the catalog. buildTable then skips the
    // reference, and tableChanged reports it as an error.
    return {};
}

std::string singleStatement(const std::vector<Check>& checks) {
    if (checks.empty()) return {};
    std::string any, pick;
    // The same conditions are used twice: joined by OR they decide whether ora_raise is called at
    // all, and in the CASE the first one that holds picks the message. The order in which checks
    // were added therefore decides which error a row with several faults reports.
    for (const Check& c : checks) {
        any += (any.empty() ? "" : " OR ") + ("(" + c.condition + ")");
        pick += " WHEN " + c.condition + " THEN " + c.message;
    }
    return "SELECT ora_raise(CASE" + pick + " END) WHERE " + any + ";";
}

void exec(sqlite3* db, const std::string& sql) {
    Statement st(db, sql);
    st.runToEnd();
}

void createTrigger(sqlite3* db, const std::string& name, const std::string& event, const std::string& target,
                   const std::string& body) {
    // The old trigger goes first even when there is no new body, so a table that has lost its last
    // check also loses its trigger.
    exec(db, "DROP TRIGGER IF EXISTS temp." + quotedName(name));
    if (body.empty()) return;
    // A TEMP trigger may read tables in other schemas, which references across schemas need; a
    // trigger stored in a schema may not. The target is written here as ON "S"."T" followed by a
    // space, and dropTableTriggers searches for exactly that text.
    exec(db, "CREATE TEMP TRIGGER " + quotedName(name) + " BEFORE " + event + " ON " + target + " BEGIN " +
                 body + " END");
}

// The rounding of NUMBER(p,s) values to their scale: a trigger in the
// table's own schema, as it writes the table.
void createRounding(sqlite3* db, const std::string& schema, const std::string& table,
                    const std::vector<Column>& columns, bool replace) {
    std::string when, set, of;
    for (const Column& c : columns) {
        const auto shape = numberShape(c.type);
        if (!shape) continue;
        const std::string v = quotedName(c.name);
        const std::string rounded = "ora_round(" + v + ", " + std::to_string(shape->scale) + ")";
        // With a scale of zero or more, a stored integer is already exact and only reals can need
        // rounding. A negative scale changes integers too: with scale -2, 1234 becomes 1200. Text
        // and null are left as they are.
        const std::string types = shape->scale < 0 ? "('integer', 'real')" : "('real')";
        // The condition holds only while some value differs from its rounded form. Once the
        // trigger's own UPDATE has stored the rounded values it is false, so the trigger does not
        // go on firing itself.
        when += (when.empty() ? "" : " OR ") +
                ("(typeof(NEW." + v + ") IN " + types + " AND NEW." + v + " <> ora_round(NEW." + v + ", " +
                 std::to_string(shape->scale) + "))");
        set += (set.empty() ? "" : ", ") + v + " = CASE WHEN typeof(" + v + ") IN " + types + " THEN " +
               rounded + " ELSE " + v + " END";
        of += (of.empty() ? "" : ", ") + v;
    }
    for (const char* event : {"I", "U"}) {
        const std::string name = "ORA$ROUND$" + table + "$" + event;
        // These triggers are stored in the schema and can outlast the connection, so a plain
        // rebuild keeps those it finds. They are replaced when the table itself has changed, since
        // its columns or scales may differ; if no numeric column is left, they are only dropped.
        if (replace) exec(db, "DROP TRIGGER IF EXISTS " + quotedName(schema) + "." + quotedName(name));
        if (when.empty()) continue;
        Statement exists(db, "SELECT 1 FROM " + quotedName(schema) +
                                 ".sqlite_master WHERE type = 'trigger' AND name = ?1");
        bindText(exists.get(), 1, name);
        if (exists.step()) continue;
        const std::string on = std::string(event) == "I" ? "INSERT" : "UPDATE OF " + of;
        // The UPDATE names the table without its schema because SQLite does not accept a qualified
        // name there inside a trigger; the trigger's own schema settles which table is meant.
        exec(db, "CREATE TRIGGER " + quotedName(schema) + "." + quotedName(name) + " AFTER " + on + " ON " +
                     quotedName(table) + " WHEN " + when + " BEGIN UPDATE " + quotedName(table) + " SET " +
                     set + " WHERE rowid = NEW.rowid; END");
    }
}

void buildTable(sqlite3* db, const std::string& schema, const std::string& table,
                const std::vector<Key>& catalog, bool replaceRounding) {
    const std::string prefix = "ORA$" + schema + "." + upperName(table) + "$";
    const std::vector<Column> columns = columnsOf(db, schema, table);
    // table_info returns no rows for a table that doesn't exist, so this is the case of a missing
    // table: its TEMP triggers are removed and nothing is built.
    if (columns.empty()) {
        for (const char* event : {"I", "U", "D"})
            exec(db, "DROP TRIGGER IF EXISTS temp." + quotedName(prefix + event));
        return;
    }
    const std::string target = quotedName(schema) + "." + quotedName(table);
    std::set<std::string> keyColumns; // a primary key is never null
    for (const Key& k : catalog)
        if (k.type == 'P' && k.of(schema, table))
            for (const auto& c : k.columns)
                keyColumns.insert(upperName(c));

    // The two lists are filled in step, column by column and then reference by reference. Most
    // update checks also require that the value changed, so a row that already breaks a rule can
    // still be updated in its other columns.
    std::vector<Check> inserted, updated;
    for (const Column& c : columns) {
        const std::string v = "NEW." + quotedName(c.name);
        const std::string changed = v + " IS NOT OLD." + quotedName(c.name);
        const std::string path = columnPath(schema, table, c.name);
        if (c.notNull || keyColumns.count(upperName(c.name))) {
            inserted.push_back(
                {v + " IS NULL", literal("ORA-01400: cannot insert NULL into (" + path + ")")});
            updated.push_back({v + " IS NULL", literal("ORA-01407: cannot update (" + path + ") to NULL")});
        }
        if (const auto n = maximumLength(c.type)) {
            // The actual length is computed when the trigger fires, so the message is an SQL
            // expression of quoted pieces joined with ||, not one literal.
            const Check size{"length(" + v + ") > " + std::to_string(*n),
                             literal("ORA-12899: value too large for column " + path + " (actual: ") +
                                 " || length(" + v + ") || " +
                                 literal(", maximum: " + std::to_string(*n) + ")")};
            inserted.push_back(size);
            updated.push_back({changed + " AND " + size.condition, size.message});
        }
        if (const auto shape = numberShape(c.type); shape && shape->checked) {
            // The typeof test keeps text out: SQLite sorts text above every number, so without it
            // a text value could count as too large.
            const Check precision{
                "typeof(" + v + ") IN ('integer', 'real') AND abs(" + v +
                    ") >= " + precisionLimit(shape->precision, shape->scale),
                literal("ORA-01438: value larger than specified precision allowed for this column")};
            inserted.push_back(precision);
            updated.push_back({changed + " AND " + precision.condition, precision.message});
        }
    }

    std::vector<Check> deleted;
    std::string cascades;
    for (const Key& k : catalog) {
        if (k.type != 'R') continue;
        const std::vector<std::string> parentColumns = referencedColumns(k, catalog);
        // Also skips a reference whose parent key can't be found, and guards keyMatch, which reads
        // both lists with one index.
        if (parentColumns.size() != k.columns.size()) continue;
        // This test and the next are separate because a table that references itself is child and
        // parent at once, and needs the checks of both.
        if (k.of(schema, table)) { // this table is the child
            const std::string missing = allPresent("NEW", k.columns) + " AND NOT EXISTS (SELECT 1 FROM " +
                                        quotedName(k.refSchema) + "." + quotedName(k.refTable) + " WHERE " +
                                        keyMatch(parentColumns, "NEW", k.columns) + ")";
            const std::string message =
                literal("ORA-02291: integrity constraint (" + qualified(k.schema, k.name) +
                        ") violated - parent key not found");
            inserted.push_back({missing, message});
            updated.push_back({anyChanged(k.columns) + " AND " + missing, message});
        }
        if (k.references(schema, table)) { // this table is the parent
            const std::string children = "EXISTS (SELECT 1 FROM " + quotedName(k.schema) + "." +
                                         quotedName(k.table) + " WHERE " +
                                         keyMatch(k.columns, "OLD", parentColumns) + ")";
            const std::string message =
                literal("ORA-02292: integrity constraint (" + qualified(k.schema, k.name) +
                        ") violated - child record found");
            // The delete rule plays no part in updates: changing a parent key that has children
            // fails even under CASCADE.
            updated.push_back({anyChanged(parentColumns) + " AND " + children, message});
            if (k.deleteRule == "CASCADE" || k.deleteRule == "SET NULL") {
                // The trigger passes the constraint's name and the old key values, and ora_cascade
                // builds the statement. A trigger can't do it directly, since SQLite refuses a
                // schema-qualified table in a DELETE or UPDATE inside one.
                cascades += "SELECT ora_cascade(" + literal(k.schema) + ", " + literal(k.name);
                for (const auto& c : parentColumns)
                    cascades += ", OLD." + quotedName(c);
                cascades += ") WHERE " + allPresent("OLD", parentColumns) + ";";
            } else {
                deleted.push_back({children, message});
            }
        }
    }
    createTrigger(db, prefix + "I", "INSERT", target, singleStatement(inserted));
    createTrigger(db, prefix + "U", "UPDATE", target, singleStatement(updated));
    // The cascades run before the checks, so child rows they remove no longer count when the
    // remaining references are tested.
    createTrigger(db, prefix + "D", "DELETE", target, cascades + singleStatement(deleted));
    createRounding(db, schema, table, columns, replaceRounding);
}

std::string schemaKey(const std::string& schema) {
    return schema.empty() ? std::string("MAIN") : upperName(schema);
}

// ora_raise(text): fails the statement with text; null does nothing.
void oraRaise(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) return sqlite3_result_null(ctx);
    sqlite3_result_error(ctx, text, -1);
}

// ora_cascade(schema, constraint, parent key...): deletes the child rows of
// the foreign key (ON DELETE CASCADE) or empties their reference (SET NULL).
// The child's own triggers run, so cascades go on down the references.
void oraCascade(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    try {
        const std::string schema = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const std::string name = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        Statement rule(db, "SELECT TABLE_NAME, COLUMNS, DELETE_RULE FROM " + quotedName(schema) +
                               ".ORA_CONSTRAINTS WHERE CONSTRAINT_NAME = ?1");
        bindText(rule.get(), 1, name);
        if (!rule.step()) return sqlite3_result_null(ctx);
        const std::string table = columnText(rule.get(), 0);
        const std::vector<std::string> columns = splitList(columnText(rule.get(), 1));
        // The first two arguments are the schema and the constraint; the rest must match the child
        // columns one to one. If the catalog no longer agrees with the trigger, nothing is
        // changed.
        if (int(columns.size()) != argc - 2) return sqlite3_result_null(ctx);
        std::string where, set;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            where += (i ? " AND " : "") + quotedName(columns[i]) + " = ?" + std::to_string(i + 1);
            set += (i ? ", " : "") + quotedName(columns[i]) + " = NULL";
        }
        const std::string target = quotedName(schema) + "." + quotedName(table);
        // Any rule other than CASCADE is treated as SET NULL here; buildTable calls this function
        // only for those two.
        Statement change(db, columnText(rule.get(), 2) == "CASCADE"
                                 ? "DELETE FROM " + target + " WHERE " + where
                                 : "UPDATE " + target + " SET " + set + " WHERE " + where);
        // argv[2] is the first key value and goes to parameter ?1. Binding the values as they came
        // keeps their SQLite types, so the comparison works as it would between columns.
        for (int i = 2; i < argc; ++i)
            sqlite3_bind_value(change.get(), i - 1, argv[i]);
        change.runToEnd();
        sqlite3_result_null(ctx);
    } catch (const DatabaseError& e) {
        // SQLite calls this function from C, which a C++ exception must not pass through, so the
        // error becomes the result and fails the statement that fired the trigger.
        sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
    }
}

} // namespace

void registerConstraintFunctions(sqlite3* connection) {
    sqlite3_create_function_v2(connection, "ora_raise", 1, SQLITE_UTF8, nullptr, oraRaise, nullptr, nullptr,
                               nullptr);
    // -1 accepts any number of arguments, because the number of key columns differs from one
    // constraint to the next.
    sqlite3_create_function_v2(connection, "ora_cascade", -1, SQLITE_UTF8, nullptr, oraCascade, nullptr,
                               nullptr, nullptr);
}

void buildConstraints(sqlite3* connection) {
    // The catalog is read once and shared by all tables, as a table's triggers also depend on
    // references held in other schemas' catalogs.
    const std::vector<Key> catalog = readCatalog(connection);
    for (const std::string& schema : attachedSchemas(connection))
        for (const std::string& table : userTables(connection, schema))
            buildTable(connection, schema, table, catalog, false);
}

void dropTableTriggers(sqlite3* connection, const std::string& schemaName, const std::string& table) {
    const std::string schema = schemaKey(schemaName);
    const std::string target = quotedName(schema) + "." + quotedName(table);
    // The DROP statements are collected first and run after both queries have closed, because
    // dropping a trigger changes the very table being read.
    std::vector<std::string> drops;
    // In the table's own schema every trigger on the table is dropped, not just the rounding ones;
    // in temp, only those whose text names this schema's table.
    for (const std::string& where : {std::string("temp"), quotedName(schema)}) {
        Statement triggers(connection, "SELECT name, sql FROM " + where +
                                           ".sqlite_master WHERE type = 'trigger' AND tbl_name = ?1");
        sqlite3_bind_text(triggers.get(), 1, table.c_str(), int(table.size()), SQLITE_TRANSIENT);
        while (triggers.step()) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(triggers.get(), 0));
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(triggers.get(), 1));
            // A TEMP trigger may be on a table of the same name in another schema.
            if (where == "temp" &&
                (!sql || std::string(sql).find(" ON " + target + " ") == std::string::npos))
                continue;
            drops.push_back("DROP TRIGGER " + where + "." + quotedName(name));
        }
    }
    for (const std::string& sql : drops)
        exec(connection, sql);
}

void tableChanged(sqlite3* connection, const std::string& schemaName, const std::string& table, bool dropped,
                  bool cascadeConstraints) {
    const std::string schema = schemaKey(schemaName);
    std::vector<Key> catalog = readCatalog(connection);
    if (dropped) {
        for (const Key& k : catalog) {
            // A reference from the dropped table to itself does not block the drop.
            if (!k.references(schema, table) || k.of(schema, table)) continue;
            if (!cascadeConstraints)
                throw DatabaseError(
                    2449, QStringLiteral("unique/primary keys in table referenced by foreign keys"));
            // The loop walks the list read earlier, so deleting catalog rows does not disturb it.
            // buildConstraints reads the catalog again and no longer sees them.
            Statement forget(connection, "DELETE FROM " + quotedName(k.schema) +
                                             ".ORA_CONSTRAINTS WHERE CONSTRAINT_NAME = ?1");
            bindText(forget.get(), 1, k.name);
            forget.runToEnd();
        }
        // The references of the dropped table are gone from the catalog
        // already: build everything again.
        buildConstraints(connection);
        return;
    }
    // A new reference also changes the parent, whose update and delete triggers must look for
    // child rows, so parents are rebuilt too. Upper case names in a set mean that two references
    // to one parent, or a table that references itself, lead to a single build.
    std::set<std::pair<std::string, std::string>> related{{schema, upperName(table)}};
    for (const Key& k : catalog) {
        if (k.type != 'R' || !k.of(schema, table)) continue;
        if (!hasTable(connection, k.refSchema, k.refTable))
            throw DatabaseError(942, QStringLiteral("table or view does not exist"));
        const std::vector<std::string> parentColumns = referencedColumns(k, catalog);
        if (parentColumns.empty())
            throw DatabaseError(2268, QStringLiteral("referenced table does not have a primary key"));
        if (parentColumns.size() != k.columns.size())
            throw DatabaseError(
                2256, QStringLiteral("number of referencing columns must match referenced columns"));
        // The order of columns doesn't matter: a reference to (B, A) is accepted when the parent's
        // key is (A, B).
        const bool keyed = std::any_of(catalog.begin(), catalog.end(), [&](const Key& p) {
            return (p.type == 'P' || p.type == 'U') && p.of(k.refSchema, k.refTable) &&
                   sameNameSet(p.columns, parentColumns);
        });
        if (!keyed)
            throw DatabaseError(2270,
                                QStringLiteral("no matching unique or primary key for this column-list"));
        related.insert({k.refSchema, upperName(k.refTable)});
    }
    // Reached only when every reference has passed, so a refused one leaves the existing triggers
    // alone. Rounding is replaced for the changed table only, since its parents' columns are as
    // they were.
    for (const auto& [s, t] : related)
        buildTable(connection, s, t, catalog, s == schema && t == upperName(table));
}

QString uniqueConstraintName(sqlite3* connection, const QString& sqliteMessage) {
    static const QLatin1String marker("UNIQUE constraint failed: ");
    const qsizetype at = sqliteMessage.indexOf(marker);
    if (at < 0 || !connection) return {};
    std::string table;
    std::vector<std::string> columns;
    // The rest of the message lists table.column pairs: "T.A, T.B" gives table T with columns A
    // and B. A part without a dot is not a column, and no name is returned.
    for (const QString& part : sqliteMessage.mid(at + marker.size()).split(QLatin1Char(','))) {
        const QString path = part.trimmed();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) return {};
        table = path.left(dot).toStdString();
        columns.push_back(path.mid(dot + 1).toStdString());
    }
    try {
        const std::vector<Key> catalog = readCatalog(connection);
        // The message does not say which schema failed, so each attached one is searched, and the
        // first matching unique index that yields a name wins.
        for (const std::string& schema : attachedSchemas(connection)) {
            if (!hasTable(connection, schema, table)) continue;
            Statement indexes(connection,
                              "PRAGMA " + quotedName(schema) + ".index_list(" + quotedName(table) + ")");
            while (indexes.step()) {
                if (sqlite3_column_int(indexes.get(), 2) == 0) continue;
                const std::string index = columnText(indexes.get(), 1);
                const std::string origin = columnText(indexes.get(), 3);
                std::vector<std::string> indexed;
                Statement info(connection,
                               "PRAGMA " + quotedName(schema) + ".index_info(" + quotedName(index) + ")");
                while (info.step())
                    indexed.push_back(columnText(info.get(), 2));
                // SQLite lists the failed columns in index order, so an index on (B, A) is not
                // taken for one on (A, B).
                if (!sameNames(indexed, columns)) continue;
                // Origin "c" marks an index made by CREATE INDEX, whose own name is the answer.
                // The others were made for a UNIQUE or PRIMARY KEY clause and carry names SQLite
                // generated, so the name comes from the catalog.
                if (origin == "c") return QString::fromStdString(qualified(schema, index));
                for (const Key& k : catalog)
                    if ((k.type == 'P' || k.type == 'U') && k.of(schema, table) &&
                        sameNames(k.columns, columns))
                        return QString::fromStdString(qualified(schema, k.name));
            }
        }
    } catch (const DatabaseError&) {
    }
    // An empty name also covers a lookup that failed: the exception is swallowed so that it
    // doesn't take the place of the error being described.
    return {};
}

} // namespace db::sqlite
