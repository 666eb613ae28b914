// Hierarchical queries: START WITH ... CONNECT BY ... on a recursive WITH.
// The rows START WITH picks are level 1; each row's children are the rows
// the CONNECT BY condition joins to it, PRIOR naming the parent's columns.
// SQLite's queue, ordered by level descending (then the ORDER SIBLINGS BY
// keys), hands the rows out depth first, as Oracle returns them. The WHERE
// filters the rows after the hierarchy is built. A row met again below
// itself is ORA-01436, or is left out with NOCYCLE.
#include "Emitter.h"

#include <algorithm>

namespace db::oracle::detail {

namespace {

bool readsPrior(const Expr& e) {
    if (e.kind == ExprKind::Unary && e.text == "PRIOR") return true;
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return readsPrior(*a); });
}

} // namespace

void Emitter::hierarchy(const Select& s, Scope& scope) {
    if (scope.sources.empty() && !scope.dual.empty()) {
        // DUAL's one row, as a table: CONNECT BY LEVEL <= n makes n rows.
        Source dual;
        dual.table = "DUAL";
        dual.alias = scope.dual;
        dual.known = true;
        dual.columns.push_back({"DUMMY", Kind::Text});
        dual.sql = "temp.\"dual\" AS " + ident(dual.alias);
        scope.sources.push_back(std::move(dual));
        scope.dual.clear();
    }
    if (scope.sources.size() != 1 || (s.from.size() == 1 && !s.from[0].join.empty()))
        fail(3001, "unimplemented feature: CONNECT BY over a join");
    Source& src = scope.sources[0];
    if (src.isQuery || !src.known) fail(3001, "unimplemented feature: CONNECT BY over this source");
    if (s.where && containsRownum(*s.where)) fail(3001, "unimplemented feature: ROWNUM with CONNECT BY");
    if (!s.groupBy.empty()) fail(3001, "unimplemented feature: CONNECT BY with GROUP BY");

    // The hierarchy's rows name the source's columns "1.<column>", as
    // numbered rows do, so that a parent's and a child's columns never clash.
    const std::string tree = "ora_tree" + std::to_string(++generatedAliases_);
    const std::string prior = "ora_prior";
    const std::string alias = ident(src.alias);
    Scope child;
    child.parent = scope.parent;
    child.sources = {src};
    Scope parent;
    parent.parent = scope.parent;
    Source parentRow = src;
    parentRow.numberedAs = prior;
    parentRow.position = 1;
    parent.sources = {parentRow};

    std::string names, initial, recursive;
    for (const auto& c : src.columns) {
        const std::string column = quote("1." + storedName(c.name));
        names += (names.empty() ? "" : ", ") + column;
        initial += (initial.empty() ? "" : ", ") + alias + "." + ident(c.name);
    }
    recursive = initial;
    std::string keys;
    for (std::size_t i = 0; i < s.siblingsOrder.size(); ++i) {
        const std::string key = quote("ora_key" + std::to_string(i));
        const OrderItem& item = s.siblingsOrder[i];
        names += ", " + key;
        const Out term = expr(*item.expr, child);
        initial += ", " + term.sql;
        recursive += ", " + term.sql;
        // The compound's ORDER BY names its terms by position.
        std::string sorted = std::to_string(src.columns.size() + i + 1);
        if (term.kind != Kind::Number && term.kind != Kind::Date) sorted += " COLLATE ORA_NLS_SORT";
        if (item.descending) sorted += " DESC";
        const bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
        keys += ", " + sorted + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
    }
    names += ", \"ora_level\", \"ora_path\"";
    const std::string rowKey = "'/' || " + alias + ".rowid || '/'";
    initial += ", 1, " + rowKey;
    const std::string seen = "instr(" + quote(prior) + ".\"ora_path\", " + rowKey + ") > 0";
    recursive += ", " + quote(prior) + ".\"ora_level\" + 1, " + quote(prior) + ".\"ora_path\" || " + alias +
                 ".rowid || '/'";
    // Oracle tells a loop by the PRIOR values: a condition without PRIOR has none.
    const bool loops = readsPrior(*s.connectBy);
    if (!s.noCycle)
        recursive +=
            loops ? ", CASE WHEN " + seen + " THEN ora_raise('ORA-01436: CONNECT BY loop in user data') END"
                  : ", NULL";

    std::string start = "SELECT " + initial + (s.noCycle ? "" : ", NULL") + " FROM " + src.sql;
    child.level = "1";
    if (s.startWith) start += " WHERE " + paren(expr(*s.startWith, child), PAnd + 1);
    // In CONNECT BY, LEVEL is the child's: one below its parent.
    child.level = "(" + quote(prior) + ".\"ora_level\" + 1)";
    priorScope_ = &parent;
    std::string joined;
    try {
        joined = expr(*s.connectBy, child).sql;
    } catch (...) {
        priorScope_ = nullptr;
        throw;
    }
    priorScope_ = nullptr;
    std::string step = "SELECT " + recursive + " FROM " + quote(tree) + " AS " + quote(prior) + " JOIN " +
                       src.sql + " ON " + joined;
    if (s.noCycle && loops) step += " WHERE NOT (" + seen + ")";
    const std::string columns = names + (s.noCycle ? "" : ", \"ora_loop\"");
    src.sql = "(WITH RECURSIVE " + quote(tree) + " (" + columns + ") AS (" + start + " UNION ALL " + step +
              " ORDER BY " + std::to_string(src.columns.size() + s.siblingsOrder.size() + 1) + " DESC" +
              keys + ") SELECT * FROM " + quote(tree) + ") AS " + alias;
    src.numberedAs = storedName(src.alias); // numberedColumn quotes it as written
    src.position = 1;
    scope.level = alias + ".\"ora_level\"";
}

} // namespace db::oracle::detail
