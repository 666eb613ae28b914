// Grouping that changes nothing. A report often groups by every column it
// shows, to drop rows a join might repeat. When the GROUP BY terms pin down
// the row of every source (through primary and unique keys and the join's
// equalities), the join cannot repeat a row and each row is its own group:
// the select then only sorts. Sorting alone lets SQLite read the rows along
// an index of the leading sort key and sort each run of equal leading keys
// on its own, so the first rows come after the first run instead of after
// every row has been grouped.
#include "Emitter.h"

#include <algorithm>

namespace db::oracle::detail {

namespace {

bool isFixedName(const Expr& e) {
    if (e.kind != ExprKind::Column || e.name.parts.size() != 1) return false;
    const std::string& n = e.name.parts[0];
    return n == "USER" || n == "SYSDATE" || n == "CURRENT_DATE" || n == "SYSTIMESTAMP";
}

bool isEquality(const Expr& e) {
    return e.kind == ExprKind::Binary && e.text == "=";
}

} // namespace

std::optional<Emitter::ColumnRef> Emitter::columnRef(const Expr& e, const Scope& scope) const {
    if (e.kind != ExprKind::Column || isFixedName(e)) return std::nullopt;
    const int o = owner(e, scope);
    if (o < 0) return std::nullopt;
    return ColumnRef{o, e.name.parts.back()};
}

bool Emitter::fixedValue(const Expr& e) const {
    if (isFixedName(e)) return true;
    switch (e.kind) {
    case ExprKind::Function:
        if (e.name.parts.size() != 1 || e.star || e.args.empty() || isAggregate(e) ||
            catalog_.isRoutine(e.name.joined()))
            return false;
        [[fallthrough]];
    case ExprKind::Unary:
    case ExprKind::Binary:
    case ExprKind::Case:
        return std::all_of(e.args.begin(), e.args.end(), [this](const ExprPtr& a) { return fixedValue(*a); });
    default:
        return isConstant(e); // literals and binds
    }
}

Kind Emitter::exactKind(const std::string& schema, const std::string& table,
                        const std::string& column) const {
    const auto kind = catalog_.columnKind(schema, table, column);
    if (kind == Kind::Number || kind == Kind::Date) return *kind;
    // CHAR values compare blank-padded: 'A' and 'A ' are equal yet differ.
    if (kind == Kind::Text && fixedCharLength(catalog_.declaredType(schema, table, column)) == 0)
        return Kind::Text;
    return Kind::Unknown;
}

Kind Emitter::exactKind(const ColumnRef& c, const Scope& scope) const {
    const Source& src = scope.sources[static_cast<std::size_t>(c.source)];
    if (isBaseTable(src)) return exactKind(src.catSchema, src.catTable, c.column);
    if (!src.isQuery) return Kind::Unknown;
    for (const ResultColumn& r : src.columns)
        if (r.name == c.column)
            return r.kind == Kind::Number || r.kind == Kind::Date ||
                           (r.kind == Kind::Text && r.charLength == 0)
                       ? r.kind
                       : Kind::Unknown;
    return Kind::Unknown;
}

bool Emitter::fixedValueOf(const Expr& e, Kind kind) const {
    if (kind == Kind::Number || kind == Kind::Date) return fixedValue(e);
    if (kind != Kind::Text) return false;
    // A number compared with text turns the text into a number: '1' and '01'
    // would both match. Only text values pin a text column.
    if (e.kind == ExprKind::String || (isFixedName(e) && e.name.parts[0] == "USER")) return true;
    if (e.kind != ExprKind::Function || e.name.parts.size() != 1 || e.args.empty()) return false;
    const std::string& n = e.name.parts[0];
    if (n != "TRIM" && n != "LTRIM" && n != "RTRIM" && n != "UPPER" && n != "LOWER") return false;
    return std::all_of(e.args.begin(), e.args.end(),
                       [this](const ExprPtr& a) { return fixedValueOf(*a, Kind::Text); });
}

Emitter::JoinFacts Emitter::joinFacts(const Scope& scope, const std::vector<const Expr*>& filters,
                                      const std::vector<OuterJoin>& joins) const {
    JoinFacts facts;
    // optional: the outer-joined source whose condition c is, or -1.
    auto learn = [&](const Expr& c, int optional) {
        if (!isEquality(c)) return;
        const auto a = columnRef(*c.args[0], scope);
        const auto b = columnRef(*c.args[1], scope);
        // Equality holds for no NULL: both sides are values wherever it holds
        // (in an outer join, only the joined source's side, and only where it matched).
        for (const auto& side : {a, b}) {
            if (!side) continue;
            if (optional < 0)
                facts.nonNull.insert(*side);
            else if (side->source == optional)
                facts.matchedNonNull.insert(*side);
        }
        // Equal only as values of one kind: text compared with a number is
        // compared as a number, so '1' and '01' both equal 1.
        if (a && b) {
            const Kind kind = exactKind(*a, scope);
            if (kind == Kind::Unknown || kind != exactKind(*b, scope)) return;
            // An unmatched outer-joined row says nothing of the other side.
            if (optional < 0 || b->source == optional)
                facts.equal.push_back({*a, *b, optional < 0});
            else if (a->source == optional)
                facts.equal.push_back({*b, *a, false});
        } else if (a && fixedValueOf(*c.args[1], exactKind(*a, scope))) {
            facts.fixed.insert(*a);
        } else if (b && fixedValueOf(*c.args[0], exactKind(*b, scope))) {
            facts.fixed.insert(*b);
        }
    };
    for (const Expr* c : filters)
        learn(*c, -1);
    for (std::size_t i = 0; i < joins.size(); ++i) {
        if (!joins[i].optional) continue;
        facts.optional.insert(static_cast<int>(i));
        for (const Expr* c : joins[i].conditions)
            learn(*c, static_cast<int>(i));
    }
    return facts;
}

bool Emitter::isBaseTable(const Source& src) const {
    return !src.isQuery && !src.catTable.empty() && src.catSchema != "temp";
}

bool Emitter::leadsAnIndex(const Source& src, const std::string& column) const {
    if (!isBaseTable(src)) return false;
    const auto indexes = catalog_.indexes(src.catSchema, src.catTable);
    return std::any_of(indexes.begin(), indexes.end(),
                       [&](const TableIndex& i) { return i.columns.front() == column; });
}

bool Emitter::neverNull(const ColumnRef& c, const Scope& scope, const JoinFacts& facts) const {
    if (facts.nonNull.count(c)) return true;
    // An outer-joined source gives NULL in every column where nothing matched.
    if (facts.optional.count(c.source)) return false;
    const Source& src = scope.sources[static_cast<std::size_t>(c.source)];
    return isBaseTable(src) && catalog_.notNull(src.catSchema, src.catTable, c.column);
}

bool Emitter::atMostOneRow(const Source& src) const {
    if (!src.isQuery || !src.ref || !src.ref->query) return false;
    const Query& q = *src.ref->query;
    if (!q.with.empty() || q.members.size() != 1) return false;
    const Select& m = q.members[0];
    if (m.nested || !m.groupBy.empty() || m.having || m.from.size() != 1 || !m.where) return false;
    const TableRef& t = m.from[0];
    if (t.query || !t.join.empty() || t.table.parts.empty() || t.table.parts.size() > 2) return false;
    const std::string schema = t.table.parts.size() == 2 ? t.table.parts[0] : "";
    const std::string& table = t.table.parts.back();
    const std::string& qualifier = t.alias.empty() ? table : t.alias;
    const std::vector<std::string> columns = catalog_.columns(schema, table);
    auto ownColumn = [&](const Expr& e) -> std::string {
        if (e.kind != ExprKind::Column || isFixedName(e)) return {};
        const auto& p = e.name.parts;
        if (p.size() == 2 && p[0] != qualifier) return {};
        if (p.size() > 2) return {};
        const std::string& name = p.back();
        return std::find(columns.begin(), columns.end(), name) != columns.end() ? name : std::string();
    };
    std::set<std::string> pinned;
    std::vector<const Expr*> where;
    conjuncts(m.where.get(), where);
    for (const Expr* c : where) {
        if (!isEquality(*c)) continue;
        for (int side = 0; side < 2; ++side) {
            const std::string name = ownColumn(*c->args[static_cast<std::size_t>(side)]);
            if (!name.empty() &&
                fixedValueOf(*c->args[static_cast<std::size_t>(1 - side)], exactKind(schema, table, name)))
                pinned.insert(name);
        }
    }
    const auto indexes = catalog_.indexes(schema, table);
    return std::any_of(indexes.begin(), indexes.end(), [&](const TableIndex& i) {
        return i.unique && std::all_of(i.columns.begin(), i.columns.end(),
                                       [&](const std::string& c) { return pinned.count(c) > 0; });
    });
}

std::vector<bool> Emitter::pinRows(const Scope& scope, const JoinFacts& facts, std::set<ColumnRef>& known) {
    const std::size_t n = scope.sources.size();
    std::vector<bool> pinned(n);
    auto pinAll = [&](std::size_t i) {
        pinned[i] = true;
        const Source& src = scope.sources[i];
        std::vector<std::string> names;
        if (src.isQuery)
            for (const auto& c : src.columns)
                names.push_back(c.name);
        else
            names = catalog_.columns(src.catSchema, src.catTable);
        for (auto& name : names)
            known.insert({static_cast<int>(i), std::move(name)});
    };
    // A unique key may hold NULL in many rows: its columns must hold a value.
    auto keyed = [&](std::size_t i) {
        const Source& src = scope.sources[i];
        const int at = static_cast<int>(i);
        if (src.isQuery) {
            std::set<std::string> columns;
            for (auto c = known.lower_bound({at, ""}); c != known.end() && c->source == at; ++c)
                columns.insert(c->column);
            return atMostOneRow(src) || subqueryKeyedBy(src, columns);
        }
        if (!isBaseTable(src)) return false;
        for (const TableIndex& index : catalog_.indexes(src.catSchema, src.catTable)) {
            if (!index.unique) continue;
            if (std::all_of(index.columns.begin(), index.columns.end(), [&](const std::string& c) {
                    const ColumnRef ref{at, c};
                    return known.count(ref) &&
                           (facts.matchedNonNull.count(ref) || neverNull(ref, scope, facts));
                }))
                return true;
        }
        return false;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const Equality& eq : facts.equal) {
            if (known.count(eq.from) && known.insert(eq.to).second) changed = true;
            if (eq.bothWays && known.count(eq.to) && known.insert(eq.from).second) changed = true;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (pinned[i] || !keyed(i)) continue;
            pinAll(i);
            changed = true;
        }
    }
    return pinned;
}

bool Emitter::subqueryKeyedBy(const Source& src, const std::set<std::string>& columns) {
    if (columns.empty() || !src.isQuery || !src.ref || !src.ref->query) return false;
    const Query& q = *src.ref->query;
    if (!q.with.empty() || q.members.size() != 1) return false;
    const Select& m = q.members[0];
    if (m.nested || m.having || (!m.distinct && m.groupBy.empty()) || m.items.size() != src.columns.size())
        return false;
    for (const auto& item : m.items)
        if (item.expr->kind == ExprKind::Star || aggregates(*item.expr)) return false;
    // Its own tables, joined without (+): no two of its rows share the terms
    // it groups by (or, with DISTINCT, its whole row).
    Scope inner;
    for (const auto& ref : m.from) {
        if (ref.query || !ref.join.empty()) return false;
        inner.sources.push_back(tableSource(ref.table, ref.alias));
        inner.sources.back().ref = &ref;
    }
    std::vector<const Expr*> filters;
    if (m.where) conjuncts(m.where.get(), filters);
    for (const Expr* c : filters) {
        std::vector<const Expr*> cols;
        bool orOrIn = false;
        columnsOf(*c, cols, orOrIn);
        if (std::any_of(cols.begin(), cols.end(), [](const Expr* col) { return col->outer; })) return false;
    }
    const JoinFacts facts = joinFacts(inner, filters, std::vector<OuterJoin>(inner.sources.size()));
    std::set<ColumnRef> known(facts.fixed.begin(), facts.fixed.end());
    for (std::size_t k = 0; k < m.items.size(); ++k)
        if (columns.count(src.columns[k].name))
            if (auto c = columnRef(*m.items[k].expr, inner)) known.insert(*c);
    pinRows(inner, facts, known);
    std::vector<const Expr*> distinctOn;
    if (m.distinct)
        for (const auto& item : m.items)
            distinctOn.push_back(item.expr.get());
    else
        for (const auto& g : m.groupBy)
            distinctOn.push_back(g.get());
    return std::all_of(distinctOn.begin(), distinctOn.end(), [&](const Expr* e) {
        const auto c = columnRef(*e, inner);
        return c && known.count(*c) > 0;
    });
}

bool Emitter::eachRowOwnGroup(const Select& s, const Scope& scope, const JoinFacts& facts) {
    if (s.groupBy.empty() || s.having) return false;
    for (const auto& item : s.items)
        if (item.expr->kind == ExprKind::Star || aggregates(*item.expr)) return false;
    // Columns whose value follows from the group's terms.
    std::set<ColumnRef> known(facts.fixed.begin(), facts.fixed.end());
    for (const auto& g : s.groupBy)
        if (auto c = columnRef(*g, scope)) known.insert(*c);
    const std::vector<bool> pinned = pinRows(scope, facts, known);
    return std::all_of(pinned.begin(), pinned.end(), [](bool p) { return p; });
}

std::vector<int> Emitter::sortedJoinOrder(const Scope& scope, const JoinFacts& facts,
                                          const std::vector<int>& inner, const Expr& leadingKey) {
    const auto lead = columnRef(leadingKey, scope);
    if (!lead || std::find(inner.begin(), inner.end(), lead->source) == inner.end()) return {};
    const Source& first = scope.sources[static_cast<std::size_t>(lead->source)];
    // A text key sorts under the linguistic collation, which no index follows;
    // a NULL would sort where the index does not put it.
    const auto kind = isBaseTable(first) ? catalog_.columnKind(first.catSchema, first.catTable, lead->column)
                                         : std::nullopt;
    if (kind != Kind::Number && kind != Kind::Date) return {};
    if (!neverNull(*lead, scope, facts) || !leadsAnIndex(first, lead->column)) return {};
    // A source looked up by a fixed value may hold few rows: SQLite's own
    // order, starting there, is the better one.
    for (const ColumnRef& f : facts.fixed)
        if (f.source != lead->source &&
            leadsAnIndex(scope.sources[static_cast<std::size_t>(f.source)], f.column))
            return {};
    std::vector<int> order{lead->source};
    auto placed = [&](int i) { return std::find(order.begin(), order.end(), i) != order.end(); };
    // The columns of source i equal to a column of a source placed before it.
    auto joinedColumns = [&](int i) {
        std::set<std::string> columns;
        for (const Equality& eq : facts.equal) {
            if (!eq.bothWays) continue;
            if (eq.from.source == i && placed(eq.to.source)) columns.insert(eq.from.column);
            if (eq.to.source == i && placed(eq.from.source)) columns.insert(eq.to.column);
        }
        return columns;
    };
    // 2: one row at most for each row before it, by a unique key; 1: through
    // an index, or a FROM subquery those columns tell apart (SQLite indexes
    // it for the join, but cannot know it gives one row, so it goes after
    // the loops whose order the sort may follow); 0: not yet.
    auto reach = [&](int i) {
        const Source& src = scope.sources[static_cast<std::size_t>(i)];
        const std::set<std::string> columns = joinedColumns(i);
        if (src.isQuery) return atMostOneRow(src) || subqueryKeyedBy(src, columns) ? 1 : 0;
        int best = 0;
        for (const TableIndex& index : catalog_.indexes(src.catSchema, src.catTable)) {
            if (!columns.count(index.columns.front())) continue;
            const bool oneRow =
                index.unique &&
                std::all_of(index.columns.begin(), index.columns.end(), [&](const std::string& c) {
                    return columns.count(c) || facts.fixed.count({i, c});
                });
            best = std::max(best, oneRow ? 2 : 1);
        }
        return best;
    };
    // Lookups that cannot multiply rows go first: they only filter.
    while (order.size() < inner.size()) {
        int next = -1, nextReach = 0;
        for (int i : inner) {
            if (placed(i)) continue;
            const int r = reach(i);
            if (r > nextReach) next = i, nextReach = r;
            if (r == 2) break;
        }
        if (next < 0) return {};
        order.push_back(next);
    }
    return order;
}

std::string Emitter::ungroupedSort(const Select& s, const Scope& scope, const JoinFacts& facts,
                                   const std::vector<int>& joinOrder) {
    auto position = [&](int source) {
        return std::find(joinOrder.begin(), joinOrder.end(), source) - joinOrder.begin();
    };
    std::string out;
    for (const GroupKey& k : groupedOrder_->keys) {
        const Expr& e = *s.groupBy[k.term];
        Out o = expr(e, scope);
        const auto c = columnRef(e, scope);
        if (c && !joinOrder.empty()) {
            // The same value from a table read earlier in the join: SQLite
            // sees the order that table's index gives and sorts less.
            const ColumnRef* earliest = nullptr;
            for (const Equality& eq : facts.equal) {
                const ColumnRef* other = !eq.bothWays ? nullptr
                                         : eq.from.source == c->source && eq.from.column == c->column ? &eq.to
                                         : eq.to.source == c->source && eq.to.column == c->column ? &eq.from
                                                                                                  : nullptr;
                if (other && isBaseTable(scope.sources[static_cast<std::size_t>(other->source)]) &&
                    position(other->source) < position(earliest ? earliest->source : c->source))
                    earliest = other;
            }
            if (earliest)
                o.sql = ident(scope.sources[static_cast<std::size_t>(earliest->source)].alias) + "." +
                        ident(earliest->column);
        }
        const bool text = o.kind != Kind::Number && o.kind != Kind::Date;
        out += (out.empty() ? " ORDER BY " : ", ") +
               (text ? paren(o, PPrimary) + " COLLATE ORA_NLS_SORT" : o.sql);
        if (k.descending) out += " DESC";
        if (!c || !neverNull(*c, scope, facts)) out += k.nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
    return out;
}

} // namespace db::oracle::detail
