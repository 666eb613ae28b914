// What a grouped or DISTINCT select may read, checked as Oracle checks it:
// outside aggregates, a grouped select reads only its GROUP BY expressions
// (ORA-00979, ORA-00937 without GROUP BY), and a DISTINCT select is ordered
// only by what it selects (ORA-01791).
#include "Emitter.h"

#include <algorithm>

namespace db::oracle::detail {

bool Emitter::sameValue(const Expr& a, const Expr& b, const Scope& scope) const {
    if (a.kind == ExprKind::Column && b.kind == ExprKind::Column) {
        auto x = columnRef(a, scope), y = columnRef(b, scope);
        if (x && y) return x->source == y->source && x->column == y->column;
        return a.name.parts == b.name.parts;
    }
    if (a.kind != b.kind || a.text != b.text || a.name.parts != b.name.parts || a.distinct != b.distinct ||
        a.star != b.star || a.negated != b.negated || a.hasOperand != b.hasOperand ||
        a.hasElse != b.hasElse || a.typeLength != b.typeLength || a.args.size() != b.args.size() || a.query ||
        b.query)
        return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!sameValue(*a.args[i], *b.args[i], scope)) return false;
    return true;
}

bool Emitter::grouped(const Select& s) {
    return !s.groupBy.empty() || s.having ||
           std::any_of(s.items.begin(), s.items.end(),
                       [](const SelectItem& i) { return aggregates(*i.expr); });
}

bool Emitter::readsOnly(const Expr& e, const Scope& scope, const std::vector<const Expr*>& allowed,
                        bool aggregatesAllowed) const {
    for (const Expr* a : allowed)
        if (sameValue(e, *a, scope)) return true;
    switch (e.kind) {
    case ExprKind::Column:
        // A select alias (in ORDER BY), an outer query's column or a
        // pseudo-column: none of this select's rows.
        if (scope.selectNames && e.name.parts.size() == 1)
            for (const auto& c : *scope.selectNames)
                if (c.name == e.name.parts[0]) return true;
        return !columnRef(e, scope);
    case ExprKind::Rownum:
        return false;
    case ExprKind::Function:
        if (isAggregate(e)) return aggregatesAllowed;
        break;
    default:
        break;
    }
    // A subquery's own columns are its business; its operand is ours.
    return std::all_of(e.args.begin(), e.args.end(),
                       [&](const ExprPtr& a) { return readsOnly(*a, scope, allowed, aggregatesAllowed); });
}

void Emitter::checkGrouping(const Select& s, const Scope& scope) const {
    if (!grouped(s)) return;
    std::vector<const Expr*> keys;
    for (const auto& g : s.groupBy)
        keys.push_back(g.get());
    auto refuse = [&]() {
        if (s.groupBy.empty()) fail(937, "not a single-group group function");
        fail(979, "not a GROUP BY expression");
    };
    for (const auto& item : s.items) {
        const Expr& e = *item.expr;
        if (e.kind != ExprKind::Star) {
            if (!readsOnly(e, scope, keys, true)) refuse();
            continue;
        }
        // Every column a * stands for must be grouped by.
        for (std::size_t i = 0; i < scope.sources.size(); ++i) {
            const Source& src = scope.sources[i];
            if (!e.name.parts.empty() &&
                !(e.name.parts.size() == 1 && qualifierMatches(src, e.name.parts[0])))
                continue;
            for (const auto& c : src.columns) {
                bool keyed = std::any_of(keys.begin(), keys.end(), [&](const Expr* g) {
                    auto ref = columnRef(*g, scope);
                    return ref && ref->source == static_cast<int>(i) && ref->column == c.name;
                });
                if (!keyed) refuse();
            }
        }
    }
    if (s.having && !readsOnly(*s.having, scope, keys, true)) refuse();
}

void Emitter::checkOrderTerm(const Expr& e, const Select& s, const Scope& scope) const {
    if (grouped(s)) {
        std::vector<const Expr*> keys;
        for (const auto& g : s.groupBy)
            keys.push_back(g.get());
        if (!readsOnly(e, scope, keys, true)) {
            if (s.groupBy.empty()) fail(937, "not a single-group group function");
            fail(979, "not a GROUP BY expression");
        }
    }
    if (!s.distinct) return;
    std::vector<const Expr*> selected;
    bool star = false;
    for (const auto& item : s.items) {
        if (item.expr->kind == ExprKind::Star)
            star = true;
        else
            selected.push_back(item.expr.get());
    }
    // Under a *, every column is selected.
    if (!star && !readsOnly(e, scope, selected, false)) fail(1791, "not a SELECTed expression");
}

} // namespace db::oracle::detail
