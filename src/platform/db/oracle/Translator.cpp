// Translates one Oracle statement into SQLite statements that keep Oracle's
// meaning; queries and expressions are written by the Emitter, this unit
// handles the statement kinds: DML, blocks, DDL, SET ROLE, transactions.
#include "Translator.h"

#include "Dialect.h"
#include "Emitter.h"
#include "Lexer.h"
#include "Parser.h"
#include "Statements.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace db::oracle {

namespace {

using namespace detail;

// On the server keys and references are the engine's own, named as Oracle
// named them: errors then name the constraint the server reports.
std::string named(const std::string& name) {
    // An unnamed constraint gets no CONSTRAINT clause, which leaves the naming to the server.
    return name.empty() ? std::string() : " CONSTRAINT " + quote(name);
}

// Without a column list the clause refers to the other table's primary key, so an empty list is
// left out and not written as empty parentheses.
std::string reference(Emitter& em, const Name& table, const std::vector<std::string>& columns,
                      const std::string& deleteRule) {
    std::string out = " REFERENCES " + em.tableName(table);
    if (!columns.empty()) out += " " + nameList(columns);
    if (!deleteRule.empty()) out += " ON DELETE " + deleteRule;
    return out;
}

// One column may carry a primary key, a unique key and a reference at once; each is written with
// its own name in front of it.
std::string serverKeys(Emitter& em, const ColumnDef& c) {
    std::string out;
    if (c.primaryKey) out += named(c.primaryKeyName) + " PRIMARY KEY";
    if (c.unique) out += named(c.uniqueName) + " UNIQUE";
    if (!c.references.parts.empty())
        out += named(c.referencesName) + reference(em, c.references, c.referencedColumns, c.deleteRule);
    return out;
}

std::string columnDefinition(Emitter& em, const ColumnDef& c, const Scope& scope) {
    std::string out = ident(c.name) + " " + columnType(em.dialect, c.type);
    if (c.defaultValue) {
        std::string value = em.expr(*c.defaultValue, scope).sql;
        // A CHAR column's default is stored blank-padded like any value.
        std::size_t width = fixedCharLength(c.type);
        // An empty literal is NULL in Oracle and has nothing to pad. For a width of 5 a literal
        // default is wrapped as ora_cast_text(literal, 5, 1).
        if (width > 0 && c.defaultValue->kind == ExprKind::String && !c.defaultValue->text.empty())
            value = "ora_cast_text(" + value + ", " + std::to_string(width) + ", 1)";
        // SQLite takes an expression as a default only inside parentheses, and a call such as the
        // one above is an expression.
        out += " DEFAULT (" + value + ")";
    }
    if (c.notNull) out += " NOT NULL";
    if (em.dialect == Dialect::Postgres) return out + serverKeys(em, c);
    // SQLite gets the keys without their names; catalogConstraints records the names, and also the
    // references, which are not written here.
    if (c.primaryKey) out += " PRIMARY KEY";
    if (c.unique) out += " UNIQUE";
    if (c.check) out += " CHECK (" + em.expr(*c.check, scope).sql + ")";
    return out;
}

std::string constraintsTable(const std::string& schema) {
    return (schema.empty() ? std::string() : ident(schema) + ".") + quote("ORA_CONSTRAINTS");
}

// Names as SQLite stores them, comma separated.
std::string commaList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        out += storedName(names[i]);
    }
    return out;
}

// A key or reference as the catalog keeps it.
struct KeyRow {
    std::string name; // empty: Oracle names it SYS_Cnnnnnn
    char type;        // P, U or R
    std::vector<std::string> columns;
    // Points into the Statement the row was built from and owns nothing, so a row must not outlive
    // it. Null for P and U rows, and used as the test for a reference.
    const Name* references = nullptr;
    // Empty when the REFERENCES clause names no columns; R_COLUMNS then holds an empty string, not
    // NULL.
    std::vector<std::string> referencedColumns;
    std::string deleteRule;
};

// Keys and references go into the schema's ORA_CONSTRAINTS (see
// Translator.h), which the session reads to enforce them and to name them in
// errors; SQLite itself keeps only the keys of the table.
void catalogConstraints(const Statement& st, const std::string& schema, Translation& t) {
    // Column constraints and table constraints are first brought to one form, so that the name
    // check and the inserts below treat them alike.
    std::vector<KeyRow> rows;
    for (const auto& c : st.columnDefs) {
        if (c.primaryKey) rows.push_back({c.primaryKeyName, 'P', {c.name}});
        if (c.unique) rows.push_back({c.uniqueName, 'U', {c.name}});
        if (!c.references.parts.empty())
            rows.push_back(
                {c.referencesName, 'R', {c.name}, &c.references, c.referencedColumns, c.deleteRule});
    }
    // A CHECK matches none of these kinds and so gets no row; createTable writes it into the table
    // itself.
    for (const auto& c : st.constraints) {
        if (c.kind == "PRIMARY KEY") rows.push_back({c.name, 'P', c.columns});
        if (c.kind == "UNIQUE") rows.push_back({c.name, 'U', c.columns});
        if (c.kind == "FOREIGN KEY")
            rows.push_back({c.name, 'R', c.columns, &c.references, c.referencedColumns, c.deleteRule});
    }
    // A table without keys or references does not create the catalog, which is why drop looks for
    // the catalog before deleting from it.
    if (rows.empty()) return;
    const std::string catalog = constraintsTable(schema);
    t.statements.push_back("CREATE TABLE IF NOT EXISTS " + catalog +
                           " (\"CONSTRAINT_NAME\" TEXT PRIMARY KEY, \"CONSTRAINT_TYPE\" TEXT NOT NULL,"
                           " \"TABLE_NAME\" TEXT NOT NULL, \"COLUMNS\" TEXT NOT NULL, \"R_OWNER\" TEXT,"
                           " \"R_TABLE_NAME\" TEXT, \"R_COLUMNS\" TEXT, \"DELETE_RULE\" TEXT)");
    std::string named;
    // Unnamed constraints are left out of the check: their names are worked out when the inserts
    // run and continue after the highest one in use.
    for (const auto& r : rows)
        if (!r.name.empty()) named += (named.empty() ? "" : ", ") + literal(r.name);
    if (!named.empty())
        t.statements.push_back(
            "SELECT ora_raise('ORA-02264: name already used by an existing constraint') FROM " + catalog +
            " WHERE \"CONSTRAINT_NAME\" IN (" + named + ")");
    // Each row is an INSERT of its own, so the name subquery of one sees the rows inserted before
    // it. Two unnamed keys in an empty catalog become SYS_C000001 and SYS_C000002; a single
    // multi-row INSERT could not rely on that.
    for (const auto& r : rows) {
        if (r.references && r.references->parts.size() > 2) fail(903, "invalid table name");
        std::string name = literal(r.name);
        // The digits start at character 6, after SYS_C. With no such name yet MAX is NULL,
        // COALESCE makes it 0 and the result is 1; after SYS_C000041 it is 42. GLOB is used
        // because LIKE would read the underscore as a wildcard.
        if (r.name.empty())
            name =
                "(SELECT printf('SYS_C%06d', COALESCE(MAX(CAST(substr(\"CONSTRAINT_NAME\", 6) AS INTEGER)), "
                "0) + 1) FROM " +
                catalog + " WHERE \"CONSTRAINT_NAME\" GLOB 'SYS_C[0-9]*')";
        std::string values = name + ", '" + std::string(1, r.type) + "', " +
                             literal(storedName(st.target.parts.back())) + ", " +
                             literal(commaList(r.columns));
        if (r.references) {
            // A reference written without a schema means the schema of the table being created, so
            // the owner is recorded even when the statement leaves it out.
            const std::string owner = r.references->parts.size() == 2 ? r.references->parts[0] : schema;
            values += ", " + literal(storedName(owner)) + ", " +
                      literal(storedName(r.references->parts.back())) + ", " +
                      literal(commaList(r.referencedColumns)) + ", " +
                      (r.deleteRule.empty() ? std::string("'NO ACTION'") : literal(r.deleteRule));
        } else {
            // The INSERT goes by position and the table has eight columns, so keys must fill the
            // four reference columns with NULL.
            values += ", NULL, NULL, NULL, NULL";
        }
        t.statements.push_back("INSERT INTO " + catalog + " VALUES (" + values + ")");
    }
}

// The schema a CREATE names must be a user (ORA-01918), as Oracle checks
// before the object.
std::string createdIn(const Emitter& em, const Name& target) {
    if (target.parts.size() > 2) fail(903, "invalid table name");
    // An empty result means no schema was written, and then there is no user to check.
    if (target.parts.size() < 2) return {};
    if (!em.catalog_.schemaExists(target.parts[0]))
        fail(1918, "user '" + target.parts[0] + "' does not exist");
    return target.parts[0];
}

void createTable(Emitter& em, const Statement& st, Translation& t) {
    std::string schema = createdIn(em, st.target);
    // Names are compared as Oracle names, case included, so two quoted names that differ in case
    // are two columns.
    std::set<std::string> names;
    for (const auto& c : st.columnDefs)
        if (!names.insert(c.name).second) fail(957, "duplicate column name");
    // The table is not in the catalog yet, so its columns are put into a scope by hand for the
    // DEFAULT and CHECK expressions to be translated against.
    Scope scope;
    Source self;
    self.table = st.target.parts.back();
    self.alias = self.table;
    for (const auto& c : st.columnDefs)
        self.columns.push_back({c.name, Kind::Unknown, fixedCharLength(c.type)});
    self.known = false;
    scope.sources.push_back(self);
    std::string out = "CREATE TABLE " + em.tableName(st.target) + " (";
    bool first = true;
    for (const auto& c : st.columnDefs) {
        out += (first ? "" : ", ") + columnDefinition(em, c, scope);
        first = false;
    }
    const bool server = em.dialect == Dialect::Postgres;
    for (const auto& c : st.constraints) {
        // The skip comes before the comma is written, so a left-out foreign key leaves no gap in
        // the list. catalogConstraints records it from the same st.constraints.
        if (c.kind == "FOREIGN KEY" && !server) continue; // kept in the catalog only
        out += ", ";
        if (!c.name.empty()) out += "CONSTRAINT " + ident(c.name) + " ";
        if (c.kind == "CHECK")
            out += "CHECK (" + em.expr(*c.check, scope).sql + ")";
        else
            out += c.kind + " " + nameList(c.columns);
        if (c.kind == "FOREIGN KEY") out += reference(em, c.references, c.referencedColumns, c.deleteRule);
    }
    t.statements.push_back(out + ")");
    // On the server the keys already stand in the CREATE TABLE text, so they are not recorded a
    // second time.
    if (!server) catalogConstraints(st, schema, t);
    t.ddlSchema = schema;
    t.ddlTable = st.target.parts.back();
}

std::string viewsTable(const std::string& schema) {
    return (schema.empty() ? std::string() : ident(schema) + ".") + quote("ORA_VIEWS");
}

// Temp views of every schema share one namespace, so the schema becomes part of the view's name.
// drop builds the name the same way and must keep matching it.
std::string tempViewName(const Name& name) {
    return name.joined();
}

// Must be queued before a statement that writes to or deletes from ORA_VIEWS, as the schema may
// not have the table yet.
void ensureViewsTable(const std::string& schema, Translation& t) {
    t.statements.push_back("CREATE TABLE IF NOT EXISTS " + viewsTable(schema) +
                           " (\"NAME\" TEXT PRIMARY KEY, \"SQL\" TEXT NOT NULL)");
}

// Chooses between two forms of view after translating the query once: an ordinary view stored in
// the schema, or a TEMP view with its text kept in ORA_VIEWS. The schemas the first translation
// used decide it.
void createView(Emitter& em, const Statement& st, Translation& t) {
    std::string schema = createdIn(em, st.target);
    // translate numbers the binds of the whole text before it parses, so a bind anywhere in the
    // statement is seen here.
    if (!em.parameters.empty()) fail(1027, "bind variables not allowed for data definition operations");
    std::vector<ResultColumn> columns;
    bool complete = true;
    // Cleared so that the set holds just what the translation on the next line uses.
    em.schemasUsed.clear();
    std::string body = em.query(*st.query, nullptr, columns, complete);
    // Noted now because a DELETE on a missing ORA_VIEWS would fail; this branch, unlike the TEMP
    // one, does not create the table.
    bool hasViews = em.catalog_.columns(schema, "ORA_VIEWS").size() > 0;
    std::string tempName = ident(tempViewName(st.target));
    std::string ownName = (schema.empty() ? "" : ident(schema) + ".") + ident(st.target.parts.back());
    std::string columnNames = st.columns.empty() ? "" : " " + nameList(st.columns);
    // A view that reads only its own schema is an ordinary view there, written
    // without the schema name so the file opens under any name.
    bool ownSchemaOnly = !schema.empty() && em.schemasUsed.size() == 1 && *em.schemasUsed.begin() == schema;
    // A view created without a schema, or one whose query uses no schema or several, does not come
    // in here and becomes a TEMP view.
    if (ownSchemaOnly) {
        // The query is translated again with localSchema set, which gives the text without the
        // schema name. It is cleared at once so that later names are written in full.
        em.localSchema = schema;
        body = em.query(*st.query, nullptr, columns, complete);
        em.localSchema.clear();
        // The view being replaced may have been of either form, so the ordinary view, the TEMP
        // view and its kept definition all go. Left behind, a kept definition would still stand
        // for the old view.
        if (st.orReplace) {
            t.statements.push_back("DROP VIEW IF EXISTS " + ownName);
            if (hasViews) {
                t.statements.push_back("DROP VIEW IF EXISTS temp." + tempName);
                t.statements.push_back("DELETE FROM " + viewsTable(schema) +
                                       " WHERE \"NAME\" = " + literal(storedName(st.target.parts.back())));
            }
        }
        t.statements.push_back("CREATE VIEW " + ownName + columnNames + " AS " + body);
        return;
    }
    // SQLite refuses a stored view that reads another database: a TEMP view,
    // re-created on each connection from the definition kept in ORA_VIEWS.
    std::string create = "CREATE TEMP VIEW " + tempName + columnNames + " AS " + body;
    ensureViewsTable(schema, t);
    if (st.orReplace) {
        // The old view may be an ordinary one in the schema. Without a schema there is no such
        // form, as those views are created as TEMP.
        t.statements.push_back("DROP VIEW IF EXISTS temp." + tempName);
        if (!schema.empty()) t.statements.push_back("DROP VIEW IF EXISTS " + ownName);
    }
    t.statements.push_back(create);
    // The kept text is the whole CREATE TEMP VIEW statement, ready to be run as it is. NAME is the
    // primary key, so replacing a view overwrites its row; drop finds the row by the same
    // storedName.
    t.statements.push_back("INSERT OR REPLACE INTO " + viewsTable(schema) + " (\"NAME\", \"SQL\") VALUES (" +
                           literal(storedName(st.target.parts.back())) + ", " + literal(create) + ")");
}

void createIndex(Emitter& em, const Statement& st, Translation& t) {
    if (st.onTable.parts.size() > 2 || st.target.parts.size() > 2) fail(903, "invalid table name");
    // Called for its check of the index's schema; the result is not needed, since the table's
    // schema comes first below.
    createdIn(em, st.target);
    // The table's schema wins over the index's, and with neither the names stay unqualified. An
    // index HR.IX on EMP is therefore taken to be on HR.EMP.
    std::string schema = st.onTable.parts.size() == 2  ? st.onTable.parts[0]
                         : st.target.parts.size() == 2 ? st.target.parts[0]
                                                       : "";
    Scope scope;
    Source self;
    self.table = st.onTable.parts.back();
    self.alias = self.table;
    scope.sources.push_back(self);
    // SQLite names the index's schema, the server the table's.
    const std::string prefix = schema.empty() ? "" : ident(schema) + ".";
    const bool server = em.dialect == Dialect::Postgres;
    std::string out = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " +
                      (server ? "" : prefix) + ident(st.target.parts.back()) + " ON " +
                      (server ? prefix : "") + ident(st.onTable.parts.back()) + " (";
    // keys repeats the key expressions without DESC, which GROUP BY does not accept; allNull joins
    // their IS NULL tests with AND.
    std::string keys, allNull;
    for (std::size_t i = 0; i < st.indexColumns.size(); ++i) {
        std::string key = em.expr(*st.indexColumns[i].expr, scope).sql;
        out += (i ? ", " : "") + key;
        if (st.indexColumns[i].descending) out += " DESC";
        keys += (i ? ", " : "") + key;
        allNull += (i ? " AND " : "") + key + " IS NULL";
    }
    // The check is queued before the CREATE INDEX, so duplicates are reported with Oracle's error.
    // With two keys, two rows of (1, NULL) fall into one group of 2 and raise it, while rows of
    // (NULL, NULL) are filtered out first. LIMIT 1 makes one raise enough.
    if (st.unique) {
        // Rows whose keys are all NULL are not indexed; any other two rows
        // with the same keys, NULLs alike, stop the index (SQLite would take
        // keys with a NULL).
        std::string table = (schema.empty() ? "" : ident(schema) + ".") + ident(st.onTable.parts.back());
        t.statements.push_back(
            "SELECT ora_raise('ORA-01452: cannot CREATE UNIQUE INDEX; duplicate keys found') "
            "FROM (SELECT 1 FROM " +
            table + " WHERE NOT (" + allNull + ") GROUP BY " + keys + " HAVING count(*) > 1 LIMIT 1)");
    }
    t.statements.push_back(out + ")");
}

// A name CREATE TABLE ... AS SELECT can give a column: an expression
// needs an alias.
bool columnNameFits(const std::string& name, bool quoted) {
    // A quoted alias may hold any characters, so just its length in bytes is checked, from 1 to
    // 128.
    if (quoted) return !name.empty() && name.size() <= 128;
    // An unquoted name must start with a letter and go on with letters, digits, _, $ or #. SAL#
    // fits, while COUNT(*) stops at the parenthesis.
    if (name.empty() || name.size() > 128 || !(std::isalpha(static_cast<unsigned char>(name[0]))))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    });
}

// CREATE TABLE t AS SELECT: the table takes the query's column names and
// types, then its rows.
void createTableAs(Emitter& em, const Statement& st, Translation& t) {
    const std::string schema = createdIn(em, st.target);
    std::vector<ResultColumn> columns;
    bool complete = true;
    // The query is translated before the checks because they need its result columns.
    const std::string rows = em.query(*st.query, nullptr, columns, complete);
    // The new table's definition is written from the column list, so a partial list would create a
    // table with columns missing.
    if (!complete) fail(3001, "unimplemented feature: CREATE TABLE ... AS SELECT * of a table not known");
    std::set<std::string> names;
    std::string definition;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ResultColumn& c = columns[i];
        const SelectItem* item = nullptr;
        const Query* q = st.query.get();
        if (q->members.size() == 1 && !q->members[0].nested && i < q->members[0].items.size())
            item = &q->members[0].items[i];
        const bool quoted = item && item->quotedAlias;
        // When no single select item can be matched to the column, as in a UNION, it counts as
        // named, and columnNameFits alone decides.
        const bool named = !item || !item->alias.empty() || item->expr->kind == ExprKind::Column ||
                           item->expr->kind == ExprKind::Star;
        if (!named || !columnNameFits(c.name, quoted))
            fail(998, "must name this expression with a column alias");
        if (!names.insert(c.name).second) fail(957, "duplicate column name");
        // Number and Date are tested first, then a known CHAR width, then other text. A column of
        // unknown kind gets no type, which SQLite allows. A text column of charLength 3 becomes
        // CHAR(3), one of length 0 VARCHAR2(4000).
        std::string type = c.kind == Kind::Number ? "NUMBER"
                           : c.kind == Kind::Date ? "DATE"
                           : c.charLength > 0     ? "CHAR(" + std::to_string(c.charLength) + ")"
                           : c.kind == Kind::Text ? "VARCHAR2(4000)"
                                                  : "";
        definition += (i ? ", " : "") + ident(c.name) + (type.empty() ? "" : " " + type);
    }
    t.statements.push_back("CREATE TABLE " + em.tableName(st.target) + " (" + definition + ")");
    // SELECT * fits by position, because the definition was built from the query's columns in
    // their order.
    t.statements.push_back("INSERT INTO " + em.tableName(st.target) + " SELECT * FROM (" + rows + ")");
    t.ddlSchema = schema;
    t.ddlTable = st.target.parts.back();
}

// ALTER TABLE on SQLite's own: ADD COLUMN, DROP COLUMN, RENAME COLUMN, RENAME TO.
void alterTable(Emitter& em, const Statement& st, Translation& t) {
    if (st.target.parts.size() > 2) fail(903, "invalid table name");
    // The table's present columns are read once; the checks below compare with them and not with
    // the changes already queued.
    const Source table = em.tableSource(st.target, "");
    if (!table.known) fail(942, "table or view does not exist");
    const std::string name = em.tableName(st.target);
    auto has = [&](const std::string& column) {
        return std::any_of(table.columns.begin(), table.columns.end(),
                           [&](const ResultColumn& c) { return c.name == column; });
    };
    if (st.alterAction == "ADD") {
        Scope scope;
        for (const auto& c : st.columnDefs) {
            if (has(c.name)) fail(1430, "column being added already exists in table");
            // SQLite's ADD COLUMN accepts neither PRIMARY KEY nor UNIQUE, so a key is refused at
            // translation.
            if (c.primaryKey || c.unique || !c.references.parts.empty())
                fail(3001, "unimplemented feature: a key on an added column");
            // ora_raise is evaluated for a row of the table, so an empty table passes and one with
            // rows stops here. LIMIT 1 keeps it from reading further. A column with a default can
            // fill the existing rows and skips this check.
            if (c.notNull && !c.defaultValue)
                t.statements.push_back(
                    "SELECT ora_raise('ORA-01758: table must be empty to add mandatory (NOT "
                    "NULL) column') FROM " +
                    name + " LIMIT 1");
            std::string definition = ident(c.name) + " " + c.type;
            if (c.defaultValue) definition += " DEFAULT (" + em.expr(*c.defaultValue, scope).sql + ")";
            // SQLite adds NOT NULL only with a default; an empty table needs none.
            if (c.notNull && c.defaultValue) definition += " NOT NULL";
            if (c.check) definition += " CHECK (" + em.expr(*c.check, scope).sql + ")";
            // SQLite adds one column per ALTER TABLE, so an ADD with three columns becomes three
            // statements.
            t.statements.push_back("ALTER TABLE " + name + " ADD COLUMN " + definition);
        }
    } else if (st.alterAction == "DROP") {
        for (const auto& c : st.columns) {
            if (!has(c)) invalidIdentifier(Name{{c}});
            t.statements.push_back("ALTER TABLE " + name + " DROP COLUMN " + ident(c));
        }
    } else if (st.alterAction == "RENAME COLUMN") {
        // columns holds the old name first and the new one second. Renaming a column to its own
        // name also fails, with ORA-00957, since the new name is already there.
        if (!has(st.columns[0])) invalidIdentifier(Name{{st.columns[0]}});
        if (has(st.columns[1])) fail(957, "duplicate column name");
        t.statements.push_back("ALTER TABLE " + name + " RENAME COLUMN " + ident(st.columns[0]) + " TO " +
                               ident(st.columns[1]));
    } else {
        // The new name goes without a schema, because SQLite's RENAME TO takes a bare name and
        // keeps the table in its database.
        t.statements.push_back("ALTER TABLE " + name + " RENAME TO " + ident(st.columns[0]));
    }
    t.ddlSchema = st.target.parts.size() == 2 ? st.target.parts[0] : "";
    // After a rename the two fields differ: EMP renamed to STAFF gives ddlTable STAFF and
    // alteredTable EMP. For DROP and RENAME COLUMN both hold the same name, and ADD leaves
    // alteredTable unset.
    t.ddlTable = st.alterAction == "RENAME TO" ? st.columns[0] : st.target.parts.back();
    if (st.alterAction != "ADD") t.alteredTable = st.target.parts.back();
}

void drop(Emitter& em, const Statement& st, Translation& t) {
    // Sequences are rows of a table and not SQLite objects, so DROP SEQUENCE must leave before the
    // generic DROP below is written.
    if (st.objectType == "SEQUENCE") return dropSequence(em, st, t);
    if (st.target.parts.size() > 2) fail(903, "invalid table name");
    std::string schema = st.target.parts.size() == 2 ? st.target.parts[0] : "";
    bool stored = !em.catalog_.columns(schema, st.target.parts.back()).empty();
    // A view takes the TEMP path unless it is written with a schema and the catalog knows it
    // there. This mirrors createView, which makes ordinary views only in a named schema.
    if (st.objectType == "VIEW" && !(stored && !schema.empty())) {
        ensureViewsTable(schema, t);
        // There is no IF EXISTS here, so dropping a view that does not exist is an error and not a
        // silent success.
        t.statements.push_back("DROP VIEW temp." + ident(tempViewName(st.target)));
        t.statements.push_back("DELETE FROM " + viewsTable(schema) +
                               " WHERE \"NAME\" = " + literal(storedName(st.target.parts.back())));
        return;
    }
    t.statements.push_back("DROP " + st.objectType + " " + em.tableName(st.target));
    // Indexes and ordinary views end here: they have no rows in ORA_CONSTRAINTS and do not set the
    // table fields below.
    if (st.objectType != "TABLE") return;
    // Deletes the keys and references the dropped table itself declared, after checking that the
    // catalog exists. References from other tables to this one are not touched here; the
    // cascadeConstraints flag is handed on with the translation.
    if (!em.catalog_.columns(schema, "ORA_CONSTRAINTS").empty())
        t.statements.push_back("DELETE FROM " + constraintsTable(schema) +
                               " WHERE \"TABLE_NAME\" = " + literal(storedName(st.target.parts.back())));
    t.ddlSchema = schema;
    t.ddlTable = st.target.parts.back();
    t.ddlDrop = true;
    t.cascadeConstraints = st.cascadeConstraints;
}

} // namespace

namespace detail {

// A value stored into a column takes the column's type as Oracle converts
// it: text into a NUMBER column must be a number (ORA-01722), text into a
// DATE column is read with the session's date format, and numbers and dates
// into text columns are written as TO_CHAR writes them.
// A date never goes into a NUMBER column, nor a number into a DATE column:
// Oracle has no implicit conversion between them.
void checkStorable(ColumnKind column, ColumnKind value) {
    auto name = [](ColumnKind k) { return k == ColumnKind::Date ? "DATE" : "NUMBER"; };
    // Text and unknown kinds pass, since whether such a value converts shows only when the
    // statement runs.
    bool dateAndNumber = (column == ColumnKind::Number && value == ColumnKind::Date) ||
                         (column == ColumnKind::Date && value == ColumnKind::Number);
    if (dateAndNumber)
        fail(932, std::string("inconsistent datatypes: expected ") + name(column) + " got " + name(value));
}

// "SCHEMA"."TABLE"."COLUMN" as ORA-12899 names a column.
std::string columnLabel(const Source& table, const std::string& column) {
    // The schema part is left out when there is none or when the table is in temp, which is
    // SQLite's own name and not an Oracle user.
    bool schema = !table.catSchema.empty() && table.catSchema != "temp";
    return (schema ? quote(table.catSchema) + "." : "") + quote(table.catTable) + "." + quote(column);
}

// A value as its column stores it: CHAR(n) blank-padded to n (ORA-12899
// beyond); text, and binds, converted to a NUMBER or DATE column's type;
// numbers and dates into text columns written as TO_CHAR writes them.
std::string converted(Emitter& em, const Out& v, bool bind, ColumnKind target, const Source& table,
                      const std::string& column) {
    // Comes before any conversion is chosen, so a date for a NUMBER column fails at translation.
    checkStorable(target, v.kind);
    // A width of 0 means the column is not CHAR. CHAR is handled ahead of the other cases because
    // it needs the width and the column's label for the error, besides the text.
    if (std::size_t width =
            fixedCharLength(em.catalog_.declaredType(table.catSchema, table.catTable, column))) {
        Out text = v;
        // ora_char_column is given text, so dates and numbers are converted first. A value of
        // unknown kind goes through ora_to_char as a number does.
        if (v.kind == ColumnKind::Date)
            text.sql = "ora_to_char_date(" + v.sql + ")";
        else if (v.kind != ColumnKind::Text)
            text.sql = "ora_to_char(" + v.sql + ")";
        return "ora_char_column(" + text.sql + ", " + std::to_string(width) + ", " +
               literal(columnLabel(table, column)) + ")";
    }
    // A bind has no type of its own at translation, so it is converted at run time like text. For
    // a NUMBER column a text value becomes ora_num(...), while a number is written unchanged.
    bool loose = bind || v.kind == ColumnKind::Text;
    if (target == ColumnKind::Number && loose) return "ora_num(" + v.sql + ")";
    if (target == ColumnKind::Date && loose) return "ora_to_date(" + v.sql + ")";
    if (target == ColumnKind::Text && (v.kind == ColumnKind::Number || bind))
        return "ora_to_char(" + v.sql + ")";
    if (target == ColumnKind::Text && v.kind == ColumnKind::Date) return "ora_to_char_date(" + v.sql + ")";
    // Reached when the value already has the column's kind, or when its kind is unknown and it is
    // not a bind.
    return v.sql;
}

std::string stored(Emitter& em, const Expr& e, const Scope& scope, std::optional<ColumnKind> target,
                   const Source& table, const std::string& column) {
    Out v = em.expr(e, scope);
    // Without a known column kind there is nothing to convert to, and a plain NULL needs no
    // conversion in any column.
    if (!target || v.sql == "NULL") return v.sql;
    return converted(em, v, e.kind == ExprKind::Bind, *target, table, column);
}

// The columns an INSERT fills, checked as Oracle checks them: each one the
// table has (ORA-00904), named once (ORA-00957).
std::vector<std::string> insertColumns(const Statement& st, const Source& target) {
    std::set<std::string> seen;
    for (const auto& n : st.columns) {
        bool known = std::any_of(target.columns.begin(), target.columns.end(),
                                 [&](const ResultColumn& c) { return c.name == n; });
        // When the table's columns are not known, a missing one cannot be told here and is left
        // for SQLite to report.
        if (target.known && !known) invalidIdentifier(Name{{n}});
        if (!seen.insert(n).second) fail(957, "duplicate column name");
    }
    std::vector<std::string> names = st.columns;
    // Without a written list the values fill the table's columns in order. For an unknown table
    // the result may be empty, and dml then skips the count check.
    if (names.empty())
        for (const auto& c : target.columns)
            names.push_back(c.name);
    return names;
}

void checkValueCount(std::size_t values, std::size_t columns) {
    if (values > columns) fail(913, "too many values");
    if (values < columns) fail(947, "not enough values");
}

} // namespace detail

namespace {

// INSERT ... SELECT: the selected rows, each value converted for its column
// as INSERT ... VALUES converts it (the query's result names are its aliases).
std::string convertedRows(Emitter& em, const Source& target, const std::vector<std::string>& names,
                          const std::string& rows, const std::vector<ResultColumn>& columns) {
    // dml has already compared the counts unless names is empty, so a difference here means the
    // table's columns are not known and there is nothing to convert to.
    if (names.size() != columns.size()) return rows;
    std::set<std::string> distinct;
    for (const auto& c : columns)
        if (!distinct.insert(c.name).second) return rows; // a name SQLite could not tell apart
    std::string items;
    bool changed = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The value is a column of the wrapped query, addressed by its result name; this is why
        // those names had to be distinct.
        const Out value{"ora_rows." + ident(columns[i].name), columns[i].kind};
        auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, names[i]);
        std::string sql = kind ? converted(em, value, false, *kind, target, names[i]) : value.sql;
        changed = changed || sql != value.sql;
        items += (i ? ", " : "") + sql;
    }
    // The wrapping select is added only when at least one value needs converting. A text result X
    // for a NUMBER column is read as ora_num of ora_rows.X; if every value fits, the query is used
    // as it is.
    return changed ? "SELECT " + items + " FROM (" + rows + ") AS ora_rows" : rows;
}

// A name without a schema matches the same table name in any schema: EMP matches HR.EMP, but
// HR.EMP does not match SALES.EMP. Erring towards a match costs only the extra FROM in an UPDATE,
// while a missed one would let a subquery see changed rows.
bool sameTable(const Name& a, const Name& b) {
    if (a.parts.empty() || b.parts.empty() || a.parts.back() != b.parts.back()) return false;
    return a.parts.size() == 1 || b.parts.size() == 1 || a.parts == b.parts;
}

// Declared ahead because the two overloads call each other: expressions hold queries and queries
// hold expressions.
bool readsTable(const Query& q, const Name& table);

bool readsTable(const Expr* e, const Name& table) {
    // Absent clauses arrive as null pointers, so callers pass where, having and on without testing
    // them.
    if (!e) return false;
    if (e->query && readsTable(*e->query, table)) return true;
    return std::any_of(e->args.begin(), e->args.end(),
                       [&](const ExprPtr& a) { return readsTable(a.get(), table); });
}

// A query that reads the table anywhere, its subqueries included.
bool readsTable(const Query& q, const Name& table) {
    for (const auto& w : q.with)
        if (readsTable(*w.query, table)) return true;
    for (const Select& m : q.members) {
        if (m.nested && readsTable(*m.nested, table)) return true;
        for (const TableRef& ref : m.from) {
            // A FROM entry is either a subquery, which is searched in turn, or a table, whose name
            // is compared. The join condition on the next line may hold subqueries as well.
            if (ref.query ? readsTable(*ref.query, table) : sameTable(ref.table, table)) return true;
            if (readsTable(ref.on.get(), table)) return true;
        }
        for (const SelectItem& item : m.items)
            if (readsTable(item.expr.get(), table)) return true;
        for (const ExprPtr& g : m.groupBy)
            if (readsTable(g.get(), table)) return true;
        if (readsTable(m.where.get(), table) || readsTable(m.having.get(), table)) return true;
    }
    return std::any_of(q.orderBy.begin(), q.orderBy.end(),
                       [&](const OrderItem& o) { return readsTable(o.expr.get(), table); });
}

// An UPDATE whose SET or WHERE reads the table it changes.
bool readsItsTarget(const Statement& st) {
    for (const ExprPtr& v : st.values)
        if (readsTable(v.get(), st.target)) return true;
    for (const QueryPtr& q : st.setQueries)
        if (readsTable(*q, st.target)) return true;
    return readsTable(st.where.get(), st.target);
}

// Writes one statement, either on its own or as a step of a block. INSERT leaves the scope empty,
// as its values have no row to read; UPDATE and DELETE put the target table into it first.
std::string dml(Emitter& em, const Statement& st) {
    Scope scope;
    switch (st.kind) {
    case StmtKind::Insert: {
        std::string out = "INSERT INTO " + em.tableName(st.target);
        if (!st.columns.empty()) out += " " + nameList(st.columns);
        Source target = em.tableSource(st.target, "");
        std::vector<std::string> names = insertColumns(st, target);
        if (st.query) {
            std::vector<ResultColumn> columns;
            bool complete = true;
            std::string rows = em.query(*st.query, nullptr, columns, complete);
            // The counts can be compared only when both sides are known. With an incomplete select
            // list the rows go in as written, without conversion.
            if (complete && !names.empty()) checkValueCount(columns.size(), names.size());
            out += " " + (complete ? convertedRows(em, target, names, rows, columns) : rows);
        } else {
            if (!names.empty()) checkValueCount(st.values.size(), names.size());
            out += " VALUES (";
            for (std::size_t i = 0; i < st.values.size(); ++i) {
                // Stays empty when the column's name or kind is not known, and stored then writes
                // the value without conversion.
                std::optional<ColumnKind> kind;
                if (i < names.size())
                    kind = em.catalog_.columnKind(target.catSchema, target.catTable, names[i]);
                out += (i ? ", " : "") +
                       stored(em, *st.values[i], scope, kind, target, i < names.size() ? names[i] : "");
            }
            out += ")";
        }
        return out;
    }
    case StmtKind::Update: {
        scope.sources.push_back(em.tableSource(st.target, st.alias));
        std::string out = "UPDATE " + scope.sources[0].sql + " SET ";
        bool first = true;
        // A reference into scope.sources, so nothing may be added to that vector while it is in
        // use.
        const Source& target = scope.sources[0];
        // ROWNUM numbers the rows the WHERE passes: they are read first, with
        // their numbers, and the SET reads the number of its row.
        const bool numbered = em.numbersTargetRows(st);
        std::string rows;
        // Must run before the SET list is written, because it sets scope.rownum, which ROWNUM in
        // the SET expressions is translated to. The text itself is added at the end, in the FROM.
        if (numbered) rows = em.numberedTargetRows(st.where.get(), scope, true);
        for (std::size_t i = 0; i < st.columns.size(); ++i) {
            auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, st.columns[i]);
            out += (first ? "" : ", ") + ident(st.columns[i]) + " = " +
                   stored(em, *st.values[i], scope, kind, target, st.columns[i]);
            first = false;
        }
        // setGroups and setQueries run in parallel: group i lists the columns that the one row of
        // query i fills. A shared first flag sets the commas when single columns were written
        // before.
        for (std::size_t i = 0; i < st.setGroups.size(); ++i) {
            out += (first ? "" : ", ") + nameList(st.setGroups[i]) + " = (" +
                   em.subquery(*st.setQueries[i], scope) + ")";
            first = false;
        }
        // The WHERE was already applied inside the numbered rows, so the join on rowid is the one
        // condition left; repeating ROWNUM here would number the rows again.
        if (numbered)
            return out + " FROM " + rows + " WHERE " + ident(target.alias) +
                   ".rowid = \"ora_numbered\".\"R\"";
        // Oracle reads the table as it stood when the statement began. With
        // a FROM, SQLite computes every new row before it changes any, where
        // otherwise a subquery would see the rows already changed.
        if (readsItsTarget(st)) out += " FROM (SELECT 1) AS \"ora_snapshot\"";
        if (st.where) out += " WHERE " + em.expr(*st.where, scope).sql;
        return out;
    }
    case StmtKind::Delete: {
        scope.sources.push_back(em.tableSource(st.target, st.alias));
        std::string out = "DELETE FROM " + scope.sources[0].sql;
        // A DELETE has no SET to read the numbers, so they are not asked for. The subquery picks
        // the rowids that pass the WHERE and its ROWNUM limit.
        if (em.numbersTargetRows(st))
            return out + " WHERE rowid IN (SELECT \"R\" FROM " +
                   em.numberedTargetRows(st.where.get(), scope, false) + ")";
        if (st.where) out += " WHERE " + em.expr(*st.where, scope).sql;
        return out;
    }
    // Comes only from a block, since translate sends no other call here. The routine's name is
    // passed as a string and its arguments follow, so a call with two arguments gives ora_call
    // three.
    case StmtKind::Call: {
        std::string out = "SELECT ora_call(" + literal(st.target.joined());
        for (const auto& v : st.values)
            out += ", " + em.expr(*v, scope).sql;
        return out + ")";
    }
    default:
        fail(3001, "unimplemented feature: this statement inside a block");
    }
}

} // namespace

// Runs in a fixed order: tokens, bind numbers, parse, then one handler per statement kind that
// fills t. Problems found on the way are reported by fail, so a Translation comes back only for a
// statement that was fully written.
Translation translate(std::string_view oracleSql, const Catalog& catalog, Dialect dialect) {
    std::vector<Token> tokens = tokenize(oracleSql);
    Emitter em(catalog, oracleSql);
    em.dialect = dialect;
    // Parameters are numbered in order of first appearance in the text.
    for (const auto& t : tokens)
        if (t.type == TokenType::Bind) em.bind(t.text);
    // The tokens are moved into the parser, so the loop over the binds has to come before it.
    // Numbering them first also frees the handlers to write clauses in another order than the
    // text, as a numbered UPDATE does.
    StatementPtr st = parseStatement(oracleSql, std::move(tokens));
    Translation t;
    switch (st->kind) {
    case StmtKind::Query: {
        t.kind = StatementKind::Query;
        // The lock request travels beside the SQL and not in it, because SQLite has no FOR UPDATE
        // clause.
        t.forUpdate = st->forUpdate;
        t.lockWaitSeconds = st->lockWaitSeconds;
        bool complete = true;
        t.statements.push_back(em.query(*st->query, nullptr, t.columns, complete));
        // A partial list would give wrong positions and counts, so the caller gets either the
        // whole list or none.
        if (!complete) t.columns.clear();
        break;
    }
    case StmtKind::Insert:
    case StmtKind::Update:
    case StmtKind::Delete:
        t.kind = StatementKind::Dml;
        t.statements.push_back(dml(em, *st));
        break;
    case StmtKind::Merge:
        t.kind = StatementKind::Dml;
        merge(em, *st, t);
        break;
    case StmtKind::InsertAll:
        t.kind = StatementKind::Dml;
        insertAll(em, *st, t);
        break;
    case StmtKind::Block:
        t.kind = StatementKind::Block;
        for (const auto& step : st->steps) {
            // A NULL step does nothing in Oracle and gets no statement, so a block of nothing but
            // NULL yields an empty list.
            if (step->kind == StmtKind::Null) continue;
            t.statements.push_back(dml(em, *step));
        }
        break;
    case StmtKind::SetRole:
        t.kind = StatementKind::SetRole;
        t.role = st->role;
        t.rolePassword = st->password;
        // A password written as a placeholder is registered without its colon, so that :pw appears
        // among the parameters as pw.
        if (!st->password.empty() && st->password[0] == ':') em.bind(st->password.substr(1));
        break;
    case StmtKind::Commit:
        t.kind = StatementKind::Commit;
        break;
    case StmtKind::Rollback:
        t.kind = StatementKind::Rollback;
        break;
    case StmtKind::CreateTable:
        t.kind = StatementKind::Ddl;
        createTable(em, *st, t);
        break;
    case StmtKind::CreateIndex:
        t.kind = StatementKind::Ddl;
        createIndex(em, *st, t);
        break;
    case StmtKind::CreateView:
        t.kind = StatementKind::Ddl;
        createView(em, *st, t);
        break;
    case StmtKind::Drop:
        t.kind = StatementKind::Ddl;
        drop(em, *st, t);
        break;
    case StmtKind::AlterTable:
        t.kind = StatementKind::Ddl;
        alterTable(em, *st, t);
        break;
    case StmtKind::CreateSequence:
        t.kind = StatementKind::Ddl;
        createSequence(em, *st, t);
        break;
    case StmtKind::CreateTableAs:
        t.kind = StatementKind::Ddl;
        createTableAs(em, *st, t);
        break;
    case StmtKind::Truncate:
        // TRUNCATE empties the table; Oracle's implicit commit is left to the caller.
        t.kind = StatementKind::Ddl;
        if (st->target.parts.size() > 2) fail(903, "invalid table name");
        // A table always has a column, so an empty list means that it does not exist.
        if (em.tableSource(st->target, "").columns.empty()) fail(942, "table or view does not exist");
        // SQLite has no TRUNCATE; a DELETE without a WHERE empties the table.
        t.statements.push_back("DELETE FROM " + em.tableName(st->target));
        break;
    case StmtKind::Savepoint:
    case StmtKind::RollbackTo:
        t.kind = st->kind == StmtKind::Savepoint ? StatementKind::Savepoint : StatementKind::RollbackTo;
        t.savepoint = st->savepoint;
        break;
    default:
        fail(900, "invalid SQL statement");
    }
    // Copied last, because a handler may still register a bind, as SET ROLE does for its password.
    t.parameters = em.parameters;
    return t;
}

// Works from the tokens alone, without a catalog or a parse, so it also lists the names of a
// statement that translate would refuse.
std::vector<std::string> parameterNames(std::string_view oracleSql) {
    std::vector<std::string> names;
    std::vector<Token> tokens;
    try {
        tokens = tokenize(oracleSql);
    } catch (const TranslateError&) {
        // Text that cannot be split into tokens gives an empty list here and no error; translate
        // reports the fault when the statement is run through it.
        return names;
    }
    std::set<std::string> seen;
    for (const auto& t : tokens) {
        if (t.type != TokenType::Bind) continue;
        // Names are compared without regard to case and kept in the spelling seen first: :Id, :ID
        // and :x give Id and x.
        if (seen.insert(upperAscii(t.text)).second) names.push_back(t.text);
    }
    return names;
}

} // namespace db::oracle
