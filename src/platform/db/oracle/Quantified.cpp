// Comparisons with ANY, SOME and ALL, and multi-column IN over row values.
#include "Emitter.h"

namespace db::oracle::detail {

Out Emitter::quantified(const Expr& e, const Scope& scope) {
    const std::string& op = e.text;
    const bool all = e.negated;
    if (e.args[0]->kind == ExprKind::List) {
        // (a, b) = ANY (...) is IN, (a, b) <> ALL (...) is NOT IN; Oracle
        // allows no other operator with a list on the left.
        if (!(op == "=" && !all) && !(op == "<>" && all)) fail(920, "invalid relational operator");
        if (!e.query) fail(3001, "unimplemented feature: a column list with ANY or ALL over a list");
        return {expr(*e.args[0], scope).sql + (all ? " NOT IN (" : " IN (") + subquery(*e.query, scope) + ")",
                Kind::Unknown, PCompare};
    }
    if (!e.query) {
        // A list: one comparison per value, joined by OR (ANY) or AND (ALL),
        // which gives Oracle's NULL rules as they are.
        std::string out;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            Out left = expr(*e.args[0], scope), right = expr(*e.args[i], scope);
            harmonise(left, right, *e.args[0], *e.args[i]);
            padComparison(left, {&right}, *e.args[0], {e.args[i].get()});
            if (i > 1) out += all ? " AND " : " OR ";
            out += paren(left, PAdd) + " " + op + " " + paren(right, PAdd);
        }
        return {"(" + out + ")", Kind::Unknown};
    }
    std::vector<ResultColumn> columns;
    bool complete = true;
    const std::string rows = query(*e.query, &scope, columns, complete);
    if (complete && columns.size() > 1) fail(913, "too many values");
    Out value = expr(*e.args[0], scope);
    if ((op == "=" && !all) || (op == "<>" && all))
        return {paren(value, PAdd) + (all ? " NOT IN (" : " IN (") + rows + ")", Kind::Unknown, PCompare};
    if (!complete || columns.empty())
        fail(3001, "unimplemented feature: ANY or ALL over a subquery of unknown columns");
    // Each row's comparison as 1, 0 or NULL: ANY is true when one is true,
    // ALL false when one is false; otherwise a NULL among them makes the
    // answer NULL, and no rows at all make ANY false and ALL true. The
    // subquery's column is renamed first, so the value's own names still
    // reach the outer rows.
    Expr column;
    column.kind = ExprKind::Column;
    Out item{quote("ora_item"), columns[0].kind};
    harmonise(value, item, *e.args[0], column);
    const std::string compared = "SELECT " + paren(value, PAdd) + " " + op + " " + paren(item, PAdd) +
                                 " AS \"ora_cmp\" FROM (SELECT " + ident(columns[0].name) +
                                 " AS \"ora_item\" FROM (" + rows + "))";
    const std::string decided = all ? "min(\"ora_cmp\") = 0 THEN 0" : "max(\"ora_cmp\") = 1 THEN 1";
    return {"(SELECT CASE WHEN " + decided + " WHEN count(*) > count(\"ora_cmp\") THEN NULL ELSE " +
                (all ? "1" : "0") + " END FROM (" + compared + "))",
            Kind::Unknown};
}

Out Emitter::rowValuesIn(const Expr& e, const Scope& scope) {
    const Expr& left = *e.args[0];
    Out value = expr(left, scope);
    std::string list;
    if (e.query) {
        std::vector<ResultColumn> columns;
        bool complete = true;
        list = query(*e.query, &scope, columns, complete);
        if (complete && columns.size() > left.args.size()) fail(913, "too many values");
        if (complete && columns.size() < left.args.size()) fail(947, "not enough values");
    } else {
        // SQLite compares a row value with the rows of a select: the list
        // becomes VALUES.
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            const Expr& item = *e.args[i];
            if (item.kind != ExprKind::List) fail(920, "invalid relational operator");
            if (item.args.size() > left.args.size()) fail(913, "too many values");
            if (item.args.size() < left.args.size()) fail(947, "not enough values");
            list += (i > 1 ? ", " : "VALUES ") + expr(item, scope).sql;
        }
    }
    return {value.sql + (e.negated ? " NOT IN (" : " IN (") + list + ")", Kind::Unknown, PCompare};
}

} // namespace db::oracle::detail
