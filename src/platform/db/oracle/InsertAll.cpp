// INSERT ALL and INSERT FIRST: one INSERT ... SELECT per INTO over the
// subquery's rows, each taking the rows its WHEN admits. INSERT FIRST gives a
// row to the first WHEN that holds; ELSE takes the rows no WHEN holds for.
#include "Statements.h"

namespace db::oracle::detail {

void insertAll(Emitter& em, const Statement& st, Translation& t) {
    Source rows;
    rows.isQuery = true;
    bool complete = true;
    const std::string text = em.query(*st.query, nullptr, rows.columns, complete);
    if (!complete) fail(3001, "unimplemented feature: INSERT ALL over a * of a table not known");
    rows.known = true;
    rows.alias = "ora_rows";
    rows.sql = "(" + text + ") AS \"ora_rows\"";
    Scope scope;
    scope.sources = {rows};
    // A condition as 1 when it holds, 0 when it is false or unknown.
    auto holds = [&](const Expr& e) { return "coalesce(" + em.expr(e, scope).sql + ", 0)"; };
    std::vector<std::string> earlier; // the WHEN conditions before this one (INSERT FIRST, ELSE)
    const Expr* lastCondition = nullptr;
    for (const auto& step : st.steps) {
        const Source target = em.tableSource(step->target, step->alias);
        const std::vector<std::string> names = insertColumns(*step, target);
        std::string values;
        if (step->values.empty()) {
            checkValueCount(rows.columns.size(), names.size());
            for (std::size_t i = 0; i < rows.columns.size(); ++i) {
                const Out value{"\"ora_rows\"." + quote(rows.columns[i].name), rows.columns[i].kind};
                const auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, names[i]);
                values += (i ? ", " : "") +
                          (kind ? converted(em, value, false, *kind, target, names[i]) : value.sql);
            }
        } else {
            checkValueCount(step->values.size(), names.size());
            for (std::size_t i = 0; i < step->values.size(); ++i) {
                const auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, names[i]);
                values += (i ? ", " : "") + stored(em, *step->values[i], scope, kind, target, names[i]);
            }
        }
        std::string where;
        if (step->elseBranch) {
            for (const auto& c : earlier)
                where += (where.empty() ? "" : " AND ") + ("NOT " + c);
        } else if (step->where) {
            const std::string condition = holds(*step->where);
            where = condition;
            if (st.insertFirst)
                for (const auto& c : earlier)
                    if (c != condition) where += " AND NOT " + c;
            // Several INTOs under one WHEN share its condition.
            if (!lastCondition || lastCondition->begin != step->where->begin) earlier.push_back(condition);
            lastCondition = step->where.get();
        }
        t.statements.push_back("INSERT INTO " + em.tableName(step->target) + " " + nameList(names) +
                               " SELECT " + values + " FROM " + rows.sql +
                               (where.empty() ? "" : " WHERE " + where));
    }
}

} // namespace db::oracle::detail
