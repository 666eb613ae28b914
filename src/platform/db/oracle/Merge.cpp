// MERGE INTO target USING source ON (condition) WHEN MATCHED THEN UPDATE ...
// WHEN NOT MATCHED THEN INSERT ...: a check that each target row meets one
// source row at most (ORA-30926), an UPDATE ... FROM the source, then an
// INSERT of the source rows no target row meets. The ON columns cannot be
// updated (ORA-38104), so the INSERT sees the same matches the UPDATE did.
#include "Statements.h"

#include <algorithm>

namespace db::oracle::detail {

namespace {

// A plain table is left to tableSource. A subquery becomes a derived table in parentheses, which
// needs a name for the generated SQL, so one without an alias is called ora_source.
Source sourceOf(Emitter& em, const TableRef& ref) {
    if (!ref.query) return em.tableSource(ref.table, ref.alias);
    Source src;
    src.isQuery = true;
    bool complete = true;
    src.sql = em.query(*ref.query, nullptr, src.columns, complete);
    src.known = complete;
    src.alias = ref.alias.empty() ? "ora_source" : ref.alias;
    src.sql = "(" + src.sql + ") AS " + ident(src.alias);
    return src;
}

// A column of the target named in the ON condition that the UPDATE sets.
void checkOnColumns(const Expr& e, const Source& target, const std::vector<std::string>& set) {
    // A bare name belongs to the target if the target has a column of that name. A qualified one
    // does if the part before the column equals the target's alias: for a.b.c that part is b.
    if (e.kind == ExprKind::Column) {
        const auto& parts = e.name.parts;
        const bool ofTarget = parts.size() == 1
                                  ? std::any_of(target.columns.begin(), target.columns.end(),
                                                [&](const ResultColumn& c) { return c.name == parts[0]; })
                                  : parts[parts.size() - 2] == target.alias;
        for (const auto& column : set)
            if (ofTarget && column == parts.back())
                fail(38104, "Columns referenced in the ON Clause cannot be updated: " + quote(target.alias) +
                                "." + quote(column));
    }
    for (const auto& a : e.args)
        checkOnColumns(*a, target, set);
}

} // namespace

void merge(Emitter& em, const Statement& st, Translation& t) {
    const Source target = em.tableSource(st.target, st.alias);
    if (!target.known) fail(942, "table or view does not exist");
    const Source source = sourceOf(em, st.source[0]);
    Scope both;
    both.sources = {target, source};
    // Both tables are visible here, and the text serves the check and the UPDATE. The INSERT below
    // emits the condition again, in other scopes.
    const std::string on = em.expr(*st.where, both).sql;
    if (st.whenMatched) {
        checkOnColumns(*st.where, target, st.setColumns);
        // Joins target and source and groups by the target's rowid. A target row that meets two
        // source rows forms a group of 2, passes HAVING and calls ora_raise; with no such group
        // the query yields no row. It has to be listed ahead of the UPDATE.
        t.statements.push_back(
            "SELECT ora_raise('ORA-30926: unable to get a stable set of rows in the source "
            "tables') FROM " +
            target.sql + ", " + source.sql + " WHERE " + on + " GROUP BY " + ident(target.alias) +
            ".rowid HAVING count(*) > 1 LIMIT 1");
        std::string sets;
        for (std::size_t i = 0; i < st.setColumns.size(); ++i) {
            const std::string& column = st.setColumns[i];
            if (target.known && !std::any_of(target.columns.begin(), target.columns.end(),
                                             [&](const ResultColumn& c) { return c.name == column; }))
                invalidIdentifier(Name{{column}});
            const auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, column);
            sets += (i ? ", " : "") + ident(column) + " = " +
                    stored(em, *st.setValues[i], both, kind, target, column);
        }
        // The parentheses keep an OR in the ON condition together; without them a OR b AND c would
        // apply the extra condition to b alone.
        std::string where = "(" + on + ")";
        if (st.matchedWhere) where += " AND (" + em.expr(*st.matchedWhere, both).sql + ")";
        t.statements.push_back("UPDATE " + target.sql + " SET " + sets + " FROM " + source.sql + " WHERE " +
                               where);
    }
    if (st.whenNotMatched) {
        // A row to be inserted has no target row, so VALUES and the INSERT's own WHERE see the
        // source's columns only.
        Scope sourceOnly;
        sourceOnly.sources = {source};
        const std::vector<std::string> names = insertColumns(st, target);
        // Comes before the loop, which reads names by the index of the value.
        checkValueCount(st.values.size(), names.size());
        std::string values;
        for (std::size_t i = 0; i < st.values.size(); ++i) {
            const auto kind = em.catalog_.columnKind(target.catSchema, target.catTable, names[i]);
            values += (i ? ", " : "") + stored(em, *st.values[i], sourceOnly, kind, target, names[i]);
        }
        // Target inside, source as the parent scope: this mirrors the correlated subquery, where
        // the condition reaches out to the current source row. A condition that is NULL finds no
        // row, so that source row counts as not matched.
        Scope matching;
        matching.parent = &sourceOnly;
        matching.sources = {target};
        std::string where =
            "NOT EXISTS (SELECT 1 FROM " + target.sql + " WHERE " + em.expr(*st.where, matching).sql + ")";
        if (st.insertWhere) where += " AND (" + em.expr(*st.insertWhere, sourceOnly).sql + ")";
        t.statements.push_back("INSERT INTO " + em.tableName(st.target) + " " + nameList(names) + " SELECT " +
                               values + " FROM " + source.sql + " WHERE " + where);
    }
}

} // namespace db::oracle::detail
