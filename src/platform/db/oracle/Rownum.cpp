// ROWNUM: the number a row takes as it passes the WHERE, before grouping,
// DISTINCT and ORDER BY. A WHERE condition on it becomes a LIMIT; a select
// that also groups or sorts reads its numbered rows from a select of their own.
#include "Dialect.h"
#include "Emitter.h"

#include <algorithm>

namespace db::oracle::detail {

// A row passes a ROWNUM condition with the number it would take, one more
// than the rows passed before it, and takes it only when it passes; so rows
// pass until the first number the conditions refuse, and none pass after.
// The count of rows a condition admits, as SQL (LIMIT's argument).
std::string Emitter::rownumLimit(const Expr& c, const Scope& scope) {
    static const std::string unlimited = "9223372036854775807";
    if (c.kind != ExprKind::Binary) fail(3001, "unimplemented feature: this use of ROWNUM");
    const Expr* l = c.args[0].get();
    const Expr* r = c.args[1].get();
    std::string op = c.text;
    if (r->kind == ExprKind::Rownum && l->kind != ExprKind::Rownum) {
        std::swap(l, r);
        op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
    }
    if (l->kind != ExprKind::Rownum || !isConstant(*r))
        fail(3001, "unimplemented feature: this use of ROWNUM");
    const std::string n = "ora_num(" + expr(*r, scope).sql + ")";
    // A NULL bound admits no row: every comparison with it is unknown.
    if (op == "<=") return "coalesce(" + greaterOf(dialect, "0", "ora_floor(" + n + ")") + ", 0)";
    if (op == "<") return "coalesce(" + greaterOf(dialect, "0", "ora_ceil(" + n + ") - 1") + ", 0)";
    if (op == "=") return "CASE WHEN " + n + " = 1 THEN 1 ELSE 0 END";
    if (op == ">=") return "CASE WHEN " + n + " <= 1 THEN " + unlimited + " ELSE 0 END";
    if (op == ">") return "CASE WHEN " + n + " < 1 THEN " + unlimited + " ELSE 0 END";
    if (op == "<>")
        return "CASE WHEN " + n + " IS NULL THEN 0 WHEN " + n + " >= 1 AND " + n + " = ora_floor(" + n +
               ") THEN " + n + " - 1 ELSE " + unlimited + " END";
    fail(3001, "unimplemented feature: this use of ROWNUM");
}

bool Emitter::containsRownum(const Expr& e) {
    if (e.kind == ExprKind::Rownum) return true;
    for (const auto& a : e.args)
        if (containsRownum(*a)) return true;
    return false;
}

std::string Emitter::keptLimit(const std::string& limit) {
    // SQLite may merge a subquery with a LIMIT into a sorting select, and
    // then limits after the sort; it keeps one with an OFFSET apart.
    return limit.empty() ? std::string() : " LIMIT " + limit + " OFFSET 0";
}

bool Emitter::readsRownum(const Select& s, const std::vector<OrderItem>* orderBy) {
    auto reads = [](const ExprPtr& e) { return e && containsRownum(*e); };
    return std::any_of(s.items.begin(), s.items.end(), [&](const SelectItem& i) { return reads(i.expr); }) ||
           std::any_of(s.groupBy.begin(), s.groupBy.end(), reads) || reads(s.having) ||
           (orderBy &&
            std::any_of(orderBy->begin(), orderBy->end(), [&](const OrderItem& o) { return reads(o.expr); }));
}

bool Emitter::numbersFirst(const Select& s, const std::vector<OrderItem>* orderBy, bool limited) {
    if (!limited && !readsRownum(s, orderBy)) return false;
    bool aggregate = s.having || std::any_of(s.items.begin(), s.items.end(),
                                             [](const SelectItem& i) { return aggregates(*i.expr); });
    return s.distinct || !s.groupBy.empty() || aggregate || (orderBy && !orderBy->empty());
}

std::string Emitter::numberedRows(Scope& scope, const std::string& from, const std::string& where,
                                  const std::string& limit, bool readsNumber) {
    const std::string alias = "ora_rows" + std::to_string(++generatedAliases_);
    std::string items;
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        Source& src = scope.sources[i];
        if (!src.known) fail(3001, "unimplemented feature: ROWNUM over a table of unknown columns");
        for (const auto& c : src.columns)
            items += (items.empty() ? "" : ", ") + ident(src.alias) + "." + ident(c.name) + " AS " +
                     quote(std::to_string(i) + "." + storedName(c.name));
        src.numberedAs = alias;
        src.position = i;
    }
    if (readsNumber) {
        items += std::string(items.empty() ? "" : ", ") + "row_number() OVER () AS \"ORA_ROWNUM\"";
        scope.rownum = quote(alias) + ".\"ORA_ROWNUM\"";
    }
    if (items.empty()) items = "NULL AS \"ORA_ROW\"";
    std::string rows = "SELECT " + items + (from.empty() ? "" : " FROM " + from) + where;
    return "(" + rows + keptLimit(limit) + ") AS " + quote(alias);
}

std::string Emitter::numberedColumn(const Source& src, const std::string& column) {
    return quote(src.numberedAs) + "." + quote(std::to_string(src.position) + "." + storedName(column));
}

bool Emitter::oneRowAtMost(const Query& q) {
    if (q.members.size() != 1 || q.members[0].nested) return false;
    const Select& s = q.members[0];
    // An aggregate without GROUP BY gives one row.
    if (s.groupBy.empty() &&
        std::any_of(s.items.begin(), s.items.end(), [](const SelectItem& i) { return aggregates(*i.expr); }))
        return true;
    // A WHERE that admits ROWNUM 1 at most, written with a literal.
    std::vector<const Expr*> terms;
    if (s.where) conjuncts(s.where.get(), terms);
    for (const Expr* c : terms) {
        if (c->kind != ExprKind::Binary || c->args[0]->kind != ExprKind::Rownum ||
            c->args[1]->kind != ExprKind::Number)
            continue;
        const std::string& n = c->args[1]->text;
        if ((c->text == "=" || c->text == "<=") && n == "1") return true;
        if (c->text == "<" && (n == "1" || n == "2")) return true;
    }
    return false;
}

bool Emitter::numbersTargetRows(const Statement& st) {
    if (st.where && containsRownum(*st.where)) return true;
    return std::any_of(st.values.begin(), st.values.end(),
                       [](const ExprPtr& v) { return containsRownum(*v); });
}

std::string Emitter::numberedTargetRows(const Expr* where, Scope& scope, bool numbers) {
    std::vector<const Expr*> terms;
    if (where) conjuncts(where, terms);
    std::string filters, limit;
    for (const Expr* c : terms) {
        if (containsRownum(*c)) {
            std::string l = rownumLimit(*c, scope);
            limit = limit.empty() ? l : "min(" + limit + ", " + l + ")";
        } else {
            filters += (filters.empty() ? " WHERE " : " AND ") + paren(expr(*c, scope), PAnd + 1);
        }
    }
    std::string rows = "SELECT rowid AS \"R\"";
    if (numbers) {
        rows += ", row_number() OVER () AS \"N\"";
        scope.rownum = "\"ora_numbered\".\"N\"";
    }
    rows += " FROM " + scope.sources[0].sql + filters + keptLimit(limit);
    return "(" + rows + ") AS \"ora_numbered\"";
}

} // namespace db::oracle::detail
