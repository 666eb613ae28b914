// Analytic functions, f(...) OVER (PARTITION BY ... ORDER BY ... frame), on
// SQLite's window functions, and LISTAGG ... WITHIN GROUP on ora_listagg,
// which sorts what it gathers.
#include "Emitter.h"

namespace db::oracle::detail {

// Appends DESC and the null placement to the emitted expression. A value whose kind is neither
// number nor date, an unknown one included, gets the collation. It is bracketed first because
// COLLATE binds tighter than operators such as || and would otherwise apply to the last operand
// alone.
std::string Emitter::sortKey(const OrderItem& item, const Scope& scope) {
    Out term = expr(*item.expr, scope);
    // Text sorts by the session's NLS_SORT; Oracle places nulls as the greatest values.
    std::string out = term.kind == Kind::Number || term.kind == Kind::Date
                          ? term.sql
                          : paren(term, PPrimary) + " COLLATE ORA_NLS_SORT";
    if (item.descending) out += " DESC";
    // SQLite by itself treats nulls as the smallest values, so the placement is written out even
    // when the statement gives none: plain DESC (nulls 0) becomes NULLS FIRST, plain ascending
    // NULLS LAST.
    const bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
    return out + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

// Builds the text between the parentheses of OVER. An empty window gives empty text, which
// analytic turns into a valid OVER ().
std::string Emitter::window(const Window& w, const Scope& scope) {
    std::string out;
    for (std::size_t i = 0; i < w.partitionBy.size(); ++i)
        out += (i ? ", " : "PARTITION BY ") + expr(*w.partitionBy[i], scope).sql;
    for (std::size_t i = 0; i < w.orderBy.size(); ++i)
        out += (i ? ", " : out.empty() ? "ORDER BY " : " ORDER BY ") + sortKey(w.orderBy[i], scope);
    // With no frame written the engine's default applies; under an ORDER BY that runs from the
    // partition's start through the current row's peers.
    if (w.unit.empty()) return out;
    auto bound = [&](const FrameBound& b) {
        // Without an offset kind is the whole bound, such as CURRENT ROW; with one it is only the
        // direction, so offset 3 and PRECEDING give 3 PRECEDING.
        if (!b.offset) return b.kind;
        return paren(convertTo(expr(*b.offset, scope), *b.offset, Kind::Number), PPrimary) + " " + b.kind;
    };
    out += " " + w.unit + " ";
    if (!w.between) return out + bound(w.start);
    if (w.start.kind == "UNBOUNDED FOLLOWING" || w.end.kind == "UNBOUNDED PRECEDING")
        fail(905, "missing keyword");
    return out + "BETWEEN " + bound(w.start) + " AND " + bound(w.end);
}

// Needs e.over to be set. General refusals come first, then the arguments are emitted once, and
// the branch for the name checks their number and wraps the call through over. A dotted name keeps
// its qualifiers, so it matches no built-in and reaches the final error.
Out Emitter::analytic(const Expr& e, const Scope& scope) {
    const Window& w = *e.over;
    const std::string name = e.name.parts.size() == 1 ? e.name.parts[0] : e.name.joined();
    auto unsupported = [&](const std::string& what) -> Out { fail(3001, "unimplemented feature: " + what); };
    if (e.withinGroup) unsupported(name + " WITHIN GROUP as an analytic function");
    auto argCount = [&](std::size_t lo, std::size_t hi) {
        if (e.star || e.args.size() < lo || e.args.size() > hi) wrongArgs();
    };
    auto ordered = [&] {
        if (w.orderBy.empty()) fail(30485, "missing ORDER BY expression in the window specification");
    };
    auto unordered = [&] {
        if (!w.orderBy.empty()) fail(30487, "ORDER BY not allowed here");
    };
    // Functions that take no DISTINCT get Oracle's own error. The five that do are refused as
    // well, since SQLite has no DISTINCT in window functions.
    if (e.distinct && (name != "COUNT" && name != "SUM" && name != "AVG" && name != "MIN" && name != "MAX"))
        fail(30482, "DISTINCT option not allowed for this function");
    if (e.distinct) {
        unordered();
        unsupported("DISTINCT in an analytic function");
    }
    std::vector<Out> a;
    for (const auto& x : e.args)
        a.push_back(expr(*x, scope));
    auto over = [&](const std::string& call, Kind kind, bool smallInteger = false) {
        Out o{call + " OVER (" + window(w, scope) + ")", kind};
        o.smallInteger = smallInteger;
        return o;
    };
    if (name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK") {
        argCount(0, 0);
        ordered();
        return over(name == "ROW_NUMBER" ? "row_number()"
                    : name == "RANK"     ? "rank()"
                                         : "dense_rank()",
                    Kind::Number, true);
    }
    if (name == "PERCENT_RANK" || name == "CUME_DIST") {
        argCount(0, 0);
        ordered();
        return over(name == "PERCENT_RANK" ? "percent_rank()" : "cume_dist()", Kind::Number);
    }
    if (name == "NTILE") {
        argCount(1, 1);
        ordered();
        return over("ntile(" + convertTo(a[0], *e.args[0], Kind::Number).sql + ")", Kind::Number, true);
    }
    if (name == "LAG" || name == "LEAD") {
        argCount(1, 3);
        ordered();
        if (a.size() > 1) a[1] = convertTo(a[1], *e.args[1], Kind::Number);
        // The default takes the kind of the first argument, because the result is declared with
        // that kind whichever of the two a row returns.
        if (a.size() > 2) a[2] = convertTo(a[2], *e.args[2], a[0].kind);
        return over((name == "LAG" ? "lag(" : "lead(") + joinArgs(a) + ")", a[0].kind);
    }
    if (name == "FIRST_VALUE" || name == "LAST_VALUE") {
        argCount(1, 1);
        return over((name == "FIRST_VALUE" ? "first_value(" : "last_value(") + a[0].sql + ")", a[0].kind);
    }
    if (name == "NTH_VALUE") {
        argCount(2, 2);
        return over("nth_value(" + a[0].sql + ", " + convertTo(a[1], *e.args[1], Kind::Number).sql + ")",
                    a[0].kind);
    }
    if (name == "COUNT") {
        // Has to come before argCount, which rejects a star.
        if (e.star) return over("count(*)", Kind::Number, true);
        argCount(1, 1);
        return over("count(" + a[0].sql + ")", Kind::Number, true);
    }
    if (name == "SUM" || name == "AVG") {
        argCount(1, 1);
        Out value = convertTo(a[0], *e.args[0], Kind::Number);
        // Values below 10^9 would need over nine billion rows to overflow int64, so the native sum
        // serves. The total is not marked small: 600000000 twice already exceeds the limit.
        const bool integers = name == "SUM" && a[0].smallInteger;
        return over((integers        ? "sum("
                     : name == "SUM" ? "ora_sum("
                                     : "ora_avg(") +
                        value.sql + ")",
                    Kind::Number);
    }
    if (name == "MIN" || name == "MAX") {
        argCount(1, 1);
        // The result is one of the inputs, so it keeps their kind and their small-integer mark.
        return over((name == "MIN" ? "min(" : "max(") + a[0].sql + ")", a[0].kind, a[0].smallInteger);
    }
    if (name == "RATIO_TO_REPORT") {
        argCount(1, 1);
        // An ORDER BY would make the default frame yield a running sum instead of the partition's
        // total. Values 10 and 30 share the total 40 and give 0.25 and 0.75.
        unordered();
        Out value = convertTo(a[0], *e.args[0], Kind::Number);
        Out total = over("ora_sum(" + value.sql + ")", Kind::Number);
        return {"ora_calc('/', " + value.sql + ", " + total.sql + ")", Kind::Number};
    }
    fail(3001, "unimplemented feature: " + name + " as an analytic function");
}

// Passes ora_listagg the value, the separator, the order marks and then the sort keys as extra
// arguments. Marks and keys must stay in step, two letters for each key after the first mark.
Out Emitter::listagg(const Expr& e, const Scope& scope) {
    if (e.star || e.args.empty() || e.args.size() > 2) wrongArgs();
    Out value = textOf(*e.args[0], scope);
    if (value.kind == Kind::Number || value.kind == Kind::Unknown)
        value = convertTo(value, *e.args[0], Kind::Text);
    std::string separator = "''";
    if (e.args.size() == 2) {
        // One separator serves the whole group, so it may not depend on a row.
        if (!isConstant(*e.args[1])) fail(30496, "Argument should be a constant.");
        separator = textOf(*e.args[1], scope).sql;
    }
    // The order marks: U for DISTINCT (- otherwise), then per key A or D and F or L
    // (where its nulls go).
    std::string orderMarks = e.distinct ? "U" : "-";
    std::string keys;
    if (e.withinGroup) {
        // DISTINCT with ORDER BY a, b DESC gives the marks UALDF: U, then AL for a and DF for b.
        // Nulls are placed by the same rule as in sortKey.
        for (const OrderItem& item : e.withinGroup->orderBy) {
            const bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
            orderMarks += item.descending ? 'D' : 'A';
            orderMarks += nullsFirst ? 'F' : 'L';
            keys += ", " + expr(*item.expr, scope).sql;
        }
    }
    return {"ora_listagg(" + value.sql + ", " + separator + ", '" + orderMarks + "'" + keys + ")",
            Kind::Text};
}

} // namespace db::oracle::detail
