// Queries: FROM lists with (+) outer joins turned into LEFT JOINs, ROWNUM
// limits, result names and kinds, set operations and ORDER BY.
#include "Emitter.h"

#include <algorithm>
#include <cstdlib>

namespace db::oracle::detail {

// Turns a whole query into SQLite text in a fixed order: WITH tables, members joined by set
// operators, ORDER BY, then the FETCH or OFFSET limit around it all. Each member goes through
// select(), which leaves its Scope in lastScope_ so that ORDER BY can still resolve the member's
// tables. WITH tables, inline views and parenthesised members come back here by recursion. The
// result's names and kinds are handed out in columns; complete turns false when a star over an
// unknown table keeps them from being listed.
std::string Emitter::query(const Query& q, const Scope* parent, std::vector<ResultColumn>& columns,
                           bool& complete) {
    std::string out;
    if (!q.with.empty()) {
        // Each WITH table sees the ones before it.
        commonTables_.emplace_back();
        out = "WITH ";
        for (std::size_t i = 0; i < q.with.size(); ++i) {
            const CommonTable& table = q.with[i];
            std::vector<ResultColumn> tableColumns;
            bool tableComplete = true;
            // The table is entered in commonTables_ only after its own text is built, so it cannot
            // find itself there. The parent scope is passed on unchanged.
            std::string text = query(*table.query, parent, tableColumns, tableComplete);
            if (!table.columns.empty()) {
                if (tableComplete && table.columns.size() != tableColumns.size())
                    fail(32039, "number of WITH clause column names does not match number of elements in "
                                "select list");
                tableColumns.resize(table.columns.size());
                for (std::size_t c = 0; c < table.columns.size(); ++c)
                    tableColumns[c].name = table.columns[c];
            } else if (!tableComplete) {
                // An empty list marks the columns as unknown; tableSource() reads it back as known
                // = false, and a star over the table is then written as alias.* instead of a guess
                // from half a list.
                tableColumns.clear();
            }
            out += (i ? ", " : "") + ident(table.name) +
                   (table.columns.empty() ? "" : " " + nameList(table.columns)) + " AS (" + text + ")";
            commonTables_.back()[table.name] = std::move(tableColumns);
        }
        out += " ";
    }
    // The WITH names must stay visible to the members, ORDER BY and rowLimit(), yet be gone for
    // the caller. The destructor pops the level on both returns and on an exception from here on,
    // and only if this query pushed one.
    struct PopTables {
        std::vector<std::map<std::string, std::vector<ResultColumn>>>& stack;
        bool active;
        ~PopTables() {
            if (active) stack.pop_back();
        }
    } pop{commonTables_, !q.with.empty()};
    bool compound = q.members.size() > 1;
    bool sortedFirst = false;
    for (std::size_t i = 0; i < q.members.size(); ++i) {
        if (i > 0) {
            // setOps[i - 1] stands between members i - 1 and i, so setOps must hold one entry
            // fewer than members.
            const std::string& op = q.setOps[i - 1];
            out += op == "MINUS" ? " EXCEPT " : " " + op + " ";
        }
        std::vector<ResultColumn> memberColumns;
        bool memberComplete = true;
        const Select& m = q.members[i];
        std::string text;
        if (m.nested) {
            // SQLite takes no parentheses around a member of a compound select, so the nested
            // query becomes a FROM subquery.
            text = "SELECT * FROM (" + query(*m.nested, parent, memberColumns, memberComplete) + ")";
        } else {
            // Only a query of one member passes its ORDER BY down, where select() may sort the
            // FROM subquery instead. In a compound the sort belongs to the combined rows, so the
            // member gets none and must wrap its own limit.
            text = select(m, parent, memberColumns, memberComplete, compound, compound ? nullptr : &q.orderBy,
                          &sortedFirst);
        }
        // The first member alone names and types the result of a set operation, so ORDER BY on a
        // UNION resolves against its names.
        if (i == 0) {
            columns = memberColumns;
            complete = memberComplete;
        }
        out += text;
    }
    // The scope of the last member; ORDER BY of a simple query sees its tables.
    std::unique_ptr<Scope> memberScope = std::move(lastScope_);
    // With sortedFirst set, the rows already come sorted out of the FROM subquery, and no second
    // ORDER BY is written.
    if (!q.orderBy.empty() && !sortedFirst) {
        const Scope* scope = memberScope && !compound ? memberScope.get() : nullptr;
        out += orderBy(q.orderBy, scope, columns, compound, parent);
    }
    // The limit must come after the sort, so rowLimit() gets the text with its ORDER BY already in
    // it.
    if (q.fetch || q.offset) return rowLimit(q, out, columns, complete, parent);
    return out;
}

std::string Emitter::orderBy(const std::vector<OrderItem>& items, const Scope* scope,
                             const std::vector<ResultColumn>& columns, bool compound, const Scope* parent) {
    std::string out = " ORDER BY ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const OrderItem& item = items[i];
        if (i > 0) out += ", ";
        out += orderTerm(*item.expr, scope, columns, compound, parent);
        // item.nulls is 1 for NULLS FIRST and 0 when nothing was written. SQLite takes nulls as
        // the smallest values, the opposite of Oracle, so the clause is always written out: a
        // plain x becomes x NULLS LAST, x DESC becomes x DESC NULLS FIRST.
        out += item.descending ? " DESC" : "";
        // Oracle sorts nulls as the greatest values.
        bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
        out += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
    return out;
}

// Resolves a FROM name in three steps: a WITH table, then the catalog, then a stored view in temp.
// The result carries both the SQL to put into FROM and the catalog names under which the columns
// are looked up. A table found nowhere is no error here; it is only marked as not known.
Source Emitter::tableSource(const Name& name, const std::string& alias) {
    if (name.parts.size() > 2) fail(903, "invalid table name");
    Source s;
    if (name.parts.size() == 1) {
        // Searched from the innermost level outwards, so an inner WITH table hides an outer one of
        // the same name. Names with a schema skip this, as a WITH table has none.
        for (auto level = commonTables_.rbegin(); level != commonTables_.rend(); ++level) {
            auto found = level->find(name.parts[0]);
            if (found == level->end()) continue;
            s.isQuery = true;
            s.table = name.parts[0];
            s.columns = found->second;
            s.known = !s.columns.empty();
            s.alias = alias.empty() ? s.table : alias;
            s.sql = ident(s.table) + (alias.empty() ? "" : " AS " + ident(alias));
            return s;
        }
    }
    s.schema = name.parts.size() == 2 ? name.parts[0] : "";
    s.table = name.parts.back();
    s.catSchema = s.schema;
    s.catTable = s.table;
    auto names = catalog_.columns(s.schema, s.table);
    if (names.empty() && !s.schema.empty()) {
        // A view lives as a TEMP view named "SCHEMA.VIEW" (see Translator.h).
        std::string viewName = s.schema + "." + s.table;
        auto viewColumns = catalog_.columns("temp", viewName);
        if (!viewColumns.empty()) {
            s.catSchema = "temp";
            s.catTable = viewName;
            names = std::move(viewColumns);
            // Named by its own name, as the statement knows it.
            s.sql = "temp." + ident(viewName) + (alias.empty() ? " AS " + ident(s.table) : "");
        }
    }
    schemasUsed.insert(s.catSchema);
    // The text is still empty unless the name turned out to be a stored view, which must keep its
    // temp prefix.
    if (s.sql.empty()) {
        // Inside a view stored in its own schema, that schema's tables go unqualified.
        bool local = !s.schema.empty() && s.schema == localSchema;
        s.sql = s.schema.empty() || local ? ident(s.table) : ident(s.schema) + "." + ident(s.table);
        s.local = local;
    }
    s.known = !names.empty();
    for (auto& n : names)
        s.columns.push_back({std::move(n), Kind::Unknown});
    s.alias = alias.empty() ? s.table : alias;
    if (!alias.empty()) s.sql += " AS " + ident(alias);
    return s;
}

std::string Emitter::tableName(const Name& name) {
    if (name.parts.size() > 2) fail(903, "invalid table name");
    return name.parts.size() == 2 ? ident(name.parts[0]) + "." + ident(name.parts[1]) : ident(name.parts[0]);
}

// Passing the scope as parent lets the inner query refer to columns of the outer one. The column
// list is dropped, so callers that must check the column count, such as quantified() and
// rowValuesIn(), call query() themselves.
std::string Emitter::subquery(const Query& q, const Scope& scope) {
    std::vector<ResultColumn> columns;
    bool complete = true;
    return query(q, &scope, columns, complete);
}

// Takes the alias, then the last part of a column name, then the expression's own source text:
// nvl( a, 'x y' ) is named NVL(A,'X Y'), and "a b" || c is named "a b"||C. begin and end are
// offsets into sql_, clamped because substr throws when the start lies past the end.
std::string Emitter::resultName(const SelectItem& item) const {
    if (!item.alias.empty()) return item.alias;
    const Expr& e = *item.expr;
    if (e.kind == ExprKind::Column) return e.name.parts.back();
    if (e.kind == ExprKind::Rownum) return "ROWNUM";
    // Oracle names an expression by its text in capitals without blanks;
    // quoted names inside keep their spelling.
    std::string_view text =
        sql_.substr(std::min(e.begin, sql_.size()), e.end > e.begin ? e.end - e.begin : 0);
    // plain gathers text still to be capitalised; out holds the finished part. plain is flushed
    // before a quoted name is copied, which keeps the order and spares the name from toUpper.
    std::string out, plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            auto close = text.find('"', i + 1);
            if (close == std::string_view::npos) close = text.size() - 1;
            out += toUpper(plain);
            plain.clear();
            out += text.substr(i, close - i + 1);
            i = close;
            continue;
        }
        if (c == '\'') {
            auto close = text.find('\'', i + 1);
            // A doubled quote is part of the literal: in 'it''s' the search jumps over both quotes
            // in the middle and stops at the last one. Blanks inside the literal survive, though
            // its letters are capitalised with the rest.
            while (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '\'')
                close = text.find('\'', close + 2);
            if (close == std::string_view::npos) close = text.size() - 1;
            plain += text.substr(i, close - i + 1);
            i = close;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        plain += c;
    }
    return out + toUpper(plain);
}

// Flattens nested ANDs from left to right: a AND (b OR c) AND d gives a, b OR c, d. An OR stays
// whole. The pointers lead into the statement's tree, which must outlive the list.
void Emitter::conjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (e->kind == ExprKind::Binary && e->text == "AND") {
        conjuncts(e->args[0].get(), out);
        conjuncts(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

// Collects the columns of one condition and sets orOrIn when a (+) column stands anywhere below an
// OR or IN. Only args are walked, so columns inside a subquery are not reported.
void Emitter::columnsOf(const Expr& e, std::vector<const Expr*>& out, bool& orOrIn) {
    if (e.kind == ExprKind::Column) out.push_back(&e);
    if ((e.kind == ExprKind::Binary && e.text == "OR") || e.kind == ExprKind::In) {
        // inner receives the columns of all deeper levels too, so checking it here covers nested
        // ORs and the flag from below can be ignored.
        std::vector<const Expr*> inner;
        bool dummy = false;
        for (const auto& a : e.args)
            columnsOf(*a, inner, dummy);
        for (const Expr* c : inner)
            if (c->outer) orOrIn = true;
        out.insert(out.end(), inner.begin(), inner.end());
        return;
    }
    for (const auto& a : e.args)
        columnsOf(*a, out, orOrIn);
}

// Binds count as constants, since their value holds for the whole run of a statement. A function
// is constant when all its arguments are, which includes one without arguments.
bool Emitter::isConstant(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Null:
    case ExprKind::Date:
    case ExprKind::Bind:
        return true;
    case ExprKind::Unary:
    case ExprKind::Binary:
    case ExprKind::Function:
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return isConstant(*a); });
    default:
        return false;
    }
}

// Builds one SELECT. All sources must be in the scope before any expression is emitted, because
// names resolve against it. WHERE is then split into outer joins, ROWNUM limits and plain filters,
// the join order is fixed, and the select list, grouping, sort and limit follow. scope->select and
// src.ref point into the statement, which must stay alive.
std::string Emitter::select(const Select& s, const Scope* parent, std::vector<ResultColumn>& columns,
                            bool& complete, bool wrapLimit, const std::vector<OrderItem>* sortFirst,
                            bool* sortedFirst) {
    auto scope = std::make_unique<Scope>();
    scope->parent = parent;
    scope->select = &s;
    // FROM: dual is no table here; SQLite selects without FROM.
    for (const auto& ref : s.from) {
        if (ref.query) {
            Source src;
            src.isQuery = true;
            src.known = true;
            bool subComplete = true;
            // An inline view gets the parent, not the scope being built, so it cannot see its
            // neighbours in the same FROM.
            std::string text = query(*ref.query, parent, src.columns, subComplete);
            src.known = subComplete;
            // Star expansion qualifies columns by alias, so an unnamed subquery needs one; the
            // running counter gives ora_sq1, ora_sq2 and so on, without repeats.
            src.alias = ref.alias.empty() ? "ora_sq" + std::to_string(++generatedAliases_) : ref.alias;
            src.sql = "(" + text + ") AS " + ident(src.alias);
            src.ref = &ref;
            scope->sources.push_back(std::move(src));
            continue;
        }
        const auto& p = ref.table.parts;
        bool dual = (p.size() == 1 && p[0] == "DUAL") || (p.size() == 2 && p[1] == "DUAL" && p[0] == "SYS");
        if (dual && ref.join.empty()) {
            scope->dual = ref.alias.empty() ? p.back() : ref.alias;
            continue;
        }
        scope->sources.push_back(tableSource(ref.table, ref.alias));
        scope->sources.back().ref = &ref;
    }
    if (s.connectBy) hierarchy(s, *scope);
    if (sortFirst && !s.connectBy && sortsFirst(s, *scope, *sortFirst)) {
        // The subquery's rows sorted under its own name; the select list reads
        // them in that order (SQLite keeps the order of a lone FROM subquery).
        Source& src = scope->sources[0];
        // If the subquery groups, its GROUP BY can deliver the sorted order itself. groupedOrder_
        // carries the wanted order into the nested select() and points at the local grouped, so it
        // must be reset before this block ends.
        if (auto grouped = groupedOrder(s, src, *sortFirst)) {
            // Emitted again, now grouping in the order of the keys.
            groupedOrder_ = &*grouped;
            std::vector<ResultColumn> subColumns;
            bool subComplete = true;
            std::string text = query(*s.from[0].query, parent, subColumns, subComplete);
            groupedOrder_ = nullptr;
            src.sql = "(" + text + ") AS " + ident(src.alias);
        } else {
            // The alias is used inside and outside the new subquery, so columns qualified by it
            // resolve the same before and after. No result columns are passed because the select
            // list does not exist yet.
            src.sql = "(SELECT * FROM " + src.sql + orderBy(*sortFirst, scope.get(), {}, false, parent) +
                      ") AS " + ident(src.alias);
        }
        *sortedFirst = true;
    }
    bool ansi = std::any_of(s.from.begin(), s.from.end(), [](const TableRef& r) { return !r.join.empty(); });
    // WHERE: (+) conditions become LEFT JOIN ... ON, ROWNUM limits become LIMIT.
    std::vector<const Expr*> where;
    if (s.where) conjuncts(s.where.get(), where);
    // One entry per source, under the same index as scope->sources.
    std::vector<OuterJoin> joins(scope->sources.size());
    std::vector<const Expr*> filters;
    std::string limit;
    for (const Expr* c : where) {
        if (aggregates(*c)) fail(934, "group function is not allowed here");
        if (windowed(*c)) fail(30483, "window  functions are not allowed here");
        if (containsRownum(*c)) {
            std::string l = rownumLimit(*c, *scope);
            // Several limits hold together, so the smallest wins: limits of 10 and 5 become
            // min(10, 5), SQLite's scalar min.
            limit = limit.empty() ? l : "min(" + limit + ", " + l + ")";
            continue;
        }
        std::vector<const Expr*> cols;
        bool orOrIn = false;
        columnsOf(*c, cols, orOrIn);
        // With a as source 0 and b as source 1, a.id = b.id(+) gives optional = 1 and others =
        // {0}: b is joined by this condition once a is in place. An owner below 0 means the column
        // is not from this FROM, which is an error only with (+).
        int optional = -1;
        std::set<int> others;
        for (const Expr* col : cols) {
            int o = owner(*col, *scope);
            if (col->outer) {
                if (o < 0) invalidIdentifier(col->name);
                if (optional >= 0 && optional != o)
                    fail(1468, "a predicate may reference only one outer-joined table");
                optional = o;
            } else if (o >= 0) {
                others.insert(o);
            }
        }
        if (optional < 0) {
            filters.push_back(c);
            continue;
        }
        if (ansi) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        if (orOrIn) fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
        // In b.x(+) = b.y the table would depend on itself and never become ready for placing.
        others.erase(optional);
        auto& j = joins[static_cast<std::size_t>(optional)];
        j.optional = true;
        j.conditions.push_back(c);
        j.dependencies.insert(others.begin(), others.end());
    }
    std::vector<int> order;
    for (std::size_t i = 0; i < joins.size(); ++i)
        if (!joins[i].optional) order.push_back(static_cast<int>(i));
    // Every table carries a (+). If none depends on another, the first one drives, and its
    // conditions move to WHERE as ordinary filters.
    if (order.empty() && !joins.empty()) {
        for (const auto& j : joins)
            if (!j.dependencies.empty()) fail(1416, "two tables cannot be outer-joined to each other");
        // Nothing drives the join: the first table is read in full.
        joins[0].optional = false;
        for (const Expr* c : joins[0].conditions)
            filters.push_back(c);
        joins[0].conditions.clear();
        order.push_back(0);
    }
    // The first inner entries of order are the driving sources; everything after them becomes a
    // LEFT JOIN.
    std::size_t inner = order.size();
    std::set<int> placed(order.begin(), order.end());
    // An ON condition can only use tables to its left, so a source waits until all it depends on
    // are placed. For a chain a, b, c the order comes out the same whatever the FROM order. A
    // round that places nothing means the rest depend on each other in a circle.
    while (order.size() < joins.size()) {
        bool progress = false;
        for (std::size_t i = 0; i < joins.size(); ++i) {
            int idx = static_cast<int>(i);
            if (placed.count(idx)) continue;
            bool ready = std::all_of(joins[i].dependencies.begin(), joins[i].dependencies.end(),
                                     [&](int d) { return placed.count(d) > 0; });
            if (!ready) continue;
            order.push_back(idx);
            placed.insert(idx);
            progress = true;
        }
        if (!progress) fail(1416, "two tables cannot be outer-joined to each other");
    }
    // A GROUP BY regrouped for a sort, when every row is its own group, only sorts.
    const bool regrouped = !s.groupBy.empty() && groupedOrder_ && groupedOrder_->select == &s;
    // facts stays set only if each row is proved to be its own group. Later code relies on that:
    // set means the GROUP BY is left out and only a sort is written.
    std::optional<JoinFacts> facts;
    if (regrouped && !ansi) {
        facts = joinFacts(*scope, filters, joins);
        if (!eachRowOwnGroup(s, *scope, *facts)) facts.reset();
    }
    bool crossJoin = false;
    if (facts) {
        const std::vector<int> written(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(inner));
        const std::vector<int> sorted =
            sortedJoinOrder(*scope, *facts, written, *s.groupBy[groupedOrder_->keys.front().term]);
        if (!sorted.empty()) {
            // CROSS JOIN keeps SQLite to this order.
            std::copy(sorted.begin(), sorted.end(), order.begin());
            crossJoin = true;
        }
    }
    std::string from;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Source& src = scope->sources[static_cast<std::size_t>(order[k])];
        if (k < inner && src.ref && !src.ref->join.empty() && k > 0) {
            from += " " + src.ref->join + " " + src.sql;
            if (src.ref->on) from += " ON " + expr(*src.ref->on, *scope).sql;
            if (!src.ref->usingColumns.empty()) from += " USING " + nameList(src.ref->usingColumns);
            continue;
        }
        if (k < inner) {
            from += (k ? (crossJoin ? " CROSS JOIN " : ", ") : "") + src.sql;
            continue;
        }
        std::string on;
        // These conditions must stand in ON: in WHERE they would drop the rows for which the
        // optional table has no match. paren() keeps an OR together as one operand of AND.
        for (const Expr* c : joins[static_cast<std::size_t>(order[k])].conditions) {
            if (!on.empty()) on += " AND ";
            on += paren(expr(*c, *scope), PAnd + 1);
        }
        from += " LEFT JOIN " + src.sql + " ON " + (on.empty() ? "1" : on);
    }
    std::string filtered;
    for (std::size_t i = 0; i < filters.size(); ++i)
        filtered += (i ? " AND " : " WHERE ") + paren(expr(*filters[i], *scope), PAnd + 1);
    if (numbersFirst(s, sortFirst, !limit.empty())) {
        // The rows that pass the WHERE, numbered, are read from a select of
        // their own; grouping, DISTINCT and ORDER BY come after.
        from = numberedRows(*scope, from, filtered, limit, readsRownum(s, sortFirst));
        // The filter and limit are now inside the numbered select; left here they would be applied
        // a second time outside it.
        filtered.clear();
        limit.clear();
    }
    checkGrouping(s, *scope);
    // Select list.
    std::string items;
    columns.clear();
    complete = true;
    // Keeps the SQL text and columns in step, one entry per item, so a position in columns is a
    // position in the result. Only the alias.* case below breaks this, which is why it clears
    // complete.
    auto addItem = [&](const std::string& sql, const std::string& name, Kind kind, std::size_t charLength) {
        if (!items.empty()) items += ", ";
        items += sql + " AS " + ident(name);
        columns.push_back({name, kind, charLength});
    };
    for (const auto& item : s.items) {
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Star) {
            // With no sources left, the star can only mean DUAL, whose single row is DUMMY = 'X'.
            if (scope->sources.empty() && e.name.parts.empty()) {
                addItem("'X'", "DUMMY", Kind::Text, 0);
                continue;
            }
            bool any = false;
            for (const auto& src : scope->sources) {
                if (!e.name.parts.empty()) {
                    const auto& q = e.name.parts;
                    bool match = q.size() == 1 ? qualifierMatches(src, q[0])
                                               : (q.size() == 2 && src.schema == q[0] && src.table == q[1]);
                    if (!match) continue;
                }
                any = true;
                std::string qualifier = ident(src.alias);
                if (!src.known) {
                    if (!items.empty()) items += ", ";
                    items += qualifier + ".*";
                    complete = false;
                    continue;
                }
                for (const auto& c : src.columns)
                    addItem(src.numberedAs.empty() ? qualifier + "." + ident(c.name)
                                                   : numberedColumn(src, c.name),
                            c.name, src.isQuery ? c.kind : sourceKind(src, c.name),
                            sourceCharLength(src, c.name));
            }
            if (!any) invalidIdentifier(e.name);
            continue;
        }
        Out o = expr(e, *scope);
        addItem(o.sql, resultName(item), o.kind, o.charLength);
    }
    std::string out = s.distinct ? "SELECT DISTINCT " : "SELECT ";
    out += items;
    if (!from.empty()) out += " FROM " + from;
    out += filtered;
    std::string sorted;
    // Three exclusive ways: sort without grouping, group in the order of the sort keys, or plain
    // GROUP BY. The ORDER BY text waits in sorted because HAVING has to come before it.
    if (facts) {
        sorted = ungroupedSort(s, *scope, *facts, crossJoin ? order : std::vector<int>());
    } else if (regrouped) {
        out += groupedSort(s, *scope, sorted);
    } else if (!s.groupBy.empty()) {
        out += " GROUP BY ";
        for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
            if (i) out += ", ";
            out += expr(*s.groupBy[i], *scope).sql;
        }
    }
    if (s.having) out += " HAVING " + expr(*s.having, *scope).sql;
    out += sorted;
    if (!limit.empty()) {
        // Rows come in the order they pass the WHERE: the first ones are
        // those ROWNUM admits.
        if (wrapLimit)
            out = "SELECT * FROM (" + out + keptLimit(limit) + ")";
        else
            out += " LIMIT " + limit;
    }
    // Set last, because subqueries emitted along the way run through select() too and would
    // overwrite it.
    lastScope_ = std::move(scope);
    return out;
}

// Tries a position, then a result name, then a full expression. With three result columns, ORDER
// BY 2 takes the kind of the second and ORDER BY 5 fails; without a column list the number passes
// unchecked.
std::string Emitter::orderTerm(const Expr& e, const Scope* scope, const std::vector<ResultColumn>& columns,
                               bool compound, const Scope* parent) {
    Out term;
    bool named = false;
    if (e.kind == ExprKind::Number) {
        term.sql = e.text;
        double position = std::strtod(e.text.c_str(), nullptr);
        if (position >= 1 && position <= static_cast<double>(columns.size()))
            term.kind = columns[static_cast<std::size_t>(position) - 1].kind;
        else if (!columns.empty())
            fail(1785, "ORDER BY item must be the number of a SELECT-list expression");
        named = true;
    } else if (e.kind == ExprKind::Column && e.name.parts.size() == 1) {
        // A result name wins over a table column of the same name, and the first match counts.
        for (const auto& c : columns) {
            if (c.name == e.name.parts[0]) {
                term = {ident(c.name), c.kind};
                named = true;
                break;
            }
        }
    }
    // A set operation has no tables to sort by, only result names, so any other expression is
    // refused. A qualified name is cut to its last part.
    if (!named && compound) {
        if (e.kind != ExprKind::Column)
            fail(1785, "ORDER BY item must be the number of a SELECT-list expression");
        term.sql = ident(e.name.parts.back());
        for (const auto& c : columns)
            if (c.name == e.name.parts.back()) term.kind = c.kind;
    } else if (!named) {
        Scope empty;
        empty.parent = parent;
        // A copy, so that selectNames is visible to this term only and the member's own scope
        // stays as it was.
        Scope withNames = scope ? *scope : empty;
        withNames.selectNames = &columns;
        if (scope && scope->select) checkOrderTerm(e, *scope->select, withNames);
        term = expr(e, withNames);
    }
    // Text sorts by the session's NLS_SORT (numbers and dates ignore a collation).
    if (term.kind == Kind::Number || term.kind == Kind::Date) return term.sql;
    // COLLATE binds tighter than any operator: without parentheses a || b COLLATE x would apply to
    // b alone. Terms of unknown kind get the collation as well.
    return paren(term, PPrimary) + " COLLATE ORA_NLS_SORT";
}

} // namespace db::oracle::detail
