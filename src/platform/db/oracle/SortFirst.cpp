// Sorting before the select list: a query that orders the rows of a single
// FROM subquery by that subquery's own columns, and computes host routine
// calls or scalar subqueries per row, gets its ORDER BY moved into the
// subquery. SQLite evaluates a whole result row before it sorts, so without
// this the first row waits for every call on every row; with it the sort
// runs on the subquery's rows and the select list is computed per row as the
// cursor steps. The rows and their order are the same either way.
#include "Emitter.h"

#include <algorithm>

namespace db::oracle::detail {

namespace {

bool namesColumn(const Expr& e, const Source& src, const std::string& column) {
    if (e.kind != ExprKind::Column || e.outer) return false;
    const auto& p = e.name.parts;
    if (p.size() == 1) return p[0] == column;
    return p.size() == 2 && p[0] == src.alias && p[1] == column;
}

// The same expression as written, apart from its place and parentheses.
bool sameExpr(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.text != b.text || a.name.parts != b.name.parts || a.outer != b.outer ||
        a.negated != b.negated || a.distinct != b.distinct || a.star != b.star ||
        a.hasOperand != b.hasOperand || a.hasElse != b.hasElse ||
        a.conversionDefault != b.conversionDefault || a.typeLength != b.typeLength || a.query || b.query ||
        a.args.size() != b.args.size())
        return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!sameExpr(*a.args[i], *b.args[i])) return false;
    return true;
}

} // namespace

bool Emitter::isAggregate(const Expr& e) {
    if (e.kind != ExprKind::Function || e.name.parts.size() != 1 || e.over) return false;
    const std::string& n = e.name.parts[0];
    return n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX" || n == "LISTAGG";
}

bool Emitter::windowed(const Expr& e) {
    if (e.kind == ExprKind::Function && e.over) return true;
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return windowed(*a); });
}

bool Emitter::aggregates(const Expr& e) {
    if (isAggregate(e)) return true;
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return aggregates(*a); });
}

bool Emitter::costly(const Expr& e) const {
    switch (e.kind) {
    case ExprKind::Subquery:
    case ExprKind::Exists:
        return true;
    case ExprKind::In:
        if (e.query) return true;
        break;
    case ExprKind::Function:
        if (e.name.parts.size() > 1 || catalog_.isRoutine(e.name.joined())) return true;
        break;
    default:
        break;
    }
    return std::any_of(e.args.begin(), e.args.end(), [this](const ExprPtr& a) { return costly(*a); });
}

bool Emitter::sortKeyOfSource(const Expr& e, const Select& s, const Source& src, bool top) const {
    switch (e.kind) {
    case ExprKind::Number: // a select list position when it stands alone
    case ExprKind::String:
    case ExprKind::Null:
    case ExprKind::Date:
        return !top;
    case ExprKind::Column: {
        if (e.outer) return false;
        const auto& p = e.name.parts;
        if (p.size() == 2) return p[0] == src.alias && sourceHas(src, p[1]);
        if (p.size() != 1 || !sourceHas(src, p[0])) return false;
        // A bare name is a select list alias first: it must be that same column.
        return std::all_of(s.items.begin(), s.items.end(), [&](const SelectItem& item) {
            if (item.expr->kind == ExprKind::Star) return true;
            return resultName(item) != p[0] || namesColumn(*item.expr, src, p[0]);
        });
    }
    case ExprKind::Unary:
    case ExprKind::Binary:
        break;
    case ExprKind::Function:
        if (e.name.parts.size() != 1 || e.star || isAggregate(e) || catalog_.isRoutine(e.name.joined()))
            return false;
        break;
    default:
        return false;
    }
    return !e.args.empty() && std::all_of(e.args.begin(), e.args.end(), [&](const ExprPtr& a) {
        return sortKeyOfSource(*a, s, src, false);
    });
}

bool Emitter::sortsFirst(const Select& s, const Scope& scope, const std::vector<OrderItem>& keys) const {
    if (keys.empty() || s.nested || s.distinct || !s.groupBy.empty() || s.having || s.where) return false;
    if (s.from.size() != 1 || !s.from[0].query || !s.from[0].join.empty() || scope.sources.size() != 1)
        return false;
    const Source& src = scope.sources[0];
    if (!src.known) return false;
    // The middle select passes the columns on by name.
    for (std::size_t i = 0; i < src.columns.size(); ++i)
        for (std::size_t j = i + 1; j < src.columns.size(); ++j)
            if (src.columns[i].name == src.columns[j].name) return false;
    bool worth = false;
    for (const auto& item : s.items) {
        if (containsRownum(*item.expr) || aggregates(*item.expr)) return false;
        worth = worth || costly(*item.expr);
    }
    if (!worth) return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const OrderItem& o) { return sortKeyOfSource(*o.expr, s, src, true); });
}

// Grouping does not depend on the order rows come in, so the GROUP BY may
// list the sort keys first. SQLite then sorts once, for the grouping, and
// reads the groups in that order when the ORDER BY names the same terms.
std::optional<Emitter::GroupedOrder> Emitter::groupedOrder(const Select& s, const Source& src,
                                                           const std::vector<OrderItem>& keys) const {
    const Query& q = *s.from[0].query;
    if (!q.with.empty() || q.members.size() != 1 || !q.orderBy.empty()) return std::nullopt;
    const Select& m = q.members[0];
    if (m.nested || m.distinct || m.groupBy.empty()) return std::nullopt;
    if ((m.where && containsRownum(*m.where)) || (m.having && containsRownum(*m.having))) return std::nullopt;
    for (const auto& item : m.items)
        if (item.expr->kind == ExprKind::Star || containsRownum(*item.expr)) return std::nullopt;
    GroupedOrder grouped;
    grouped.select = &m;
    std::vector<bool> used(m.groupBy.size());
    for (const OrderItem& o : keys) {
        const Expr& e = *o.expr;
        if (e.kind != ExprKind::Column || e.outer) return std::nullopt;
        const auto& p = e.name.parts;
        if (p.empty() || p.size() > 2 || (p.size() == 2 && p[0] != src.alias)) return std::nullopt;
        auto item = std::find_if(m.items.begin(), m.items.end(),
                                 [&](const SelectItem& i) { return resultName(i) == p.back(); });
        if (item == m.items.end()) return std::nullopt;
        std::size_t term = 0;
        while (term < m.groupBy.size() && !sameExpr(*item->expr, *m.groupBy[term]))
            ++term;
        if (term == m.groupBy.size() || used[term] || isConstant(*m.groupBy[term])) return std::nullopt;
        used[term] = true;
        // Oracle sorts nulls as the greatest values.
        bool nullsFirst = o.nulls == 1 || (o.nulls == 0 && o.descending);
        grouped.keys.push_back({term, o.descending, nullsFirst});
    }
    return grouped;
}

std::string Emitter::groupedSort(const Select& s, const Scope& scope, std::string& sorted) {
    std::string group;
    auto add = [&](const std::string& term, bool descending) {
        group += (group.empty() ? " GROUP BY " : ", ") + term;
        sorted += (sorted.empty() ? " ORDER BY " : ", ") + term + (descending ? " DESC" : "");
    };
    std::vector<bool> used(s.groupBy.size());
    for (const GroupKey& k : groupedOrder_->keys) {
        used[k.term] = true;
        Out o = expr(*s.groupBy[k.term], scope);
        // GROUP BY takes no NULLS FIRST or LAST: where nulls go is a term of its own.
        add("(" + o.sql + ") IS NULL", k.nullsFirst);
        bool text = o.kind != Kind::Number && o.kind != Kind::Date;
        add(text ? paren(o, PPrimary) + " COLLATE ORA_NLS_SORT" : o.sql, k.descending);
    }
    // The rest only split the groups; the order among them does not matter.
    for (std::size_t i = 0; i < s.groupBy.size(); ++i)
        if (!used[i]) add(expr(*s.groupBy[i], scope).sql, false);
    return group;
}

} // namespace db::oracle::detail
