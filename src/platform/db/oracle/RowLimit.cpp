// OFFSET n ROWS and FETCH FIRST m [PERCENT] ROWS ONLY | WITH TIES: the
// query's sorted rows cut to a window. Counts are truncated to whole rows,
// a negative count is 0, and a NULL one gives no rows.
#include "Emitter.h"

#include <cstdlib>

namespace db::oracle::detail {

namespace {

// A count as a whole number of rows; null is told by ifNull.
std::string wholeRows(const std::string& number, const std::string& ifNull) {
    return "coalesce(max(0, CAST(ora_trunc(" + number + ") AS INTEGER)), " + ifNull + ")";
}

} // namespace

std::string Emitter::rowLimit(const Query& q, const std::string& rows,
                              const std::vector<ResultColumn>& columns, bool complete, const Scope* parent) {
    Scope outer;
    outer.parent = parent;
    auto number = [&](const Expr& e) {
        Out o = expr(e, outer);
        if (o.kind != Kind::Number) o = {"ora_num(" + o.sql + ")", Kind::Number};
        return o.sql;
    };
    // OFFSET NULL skips every row.
    const std::string offset = q.offset ? wholeRows(number(*q.offset), "9223372036854775807") : "0";
    std::string limit = "-1";
    if (q.fetch && q.fetchPercent)
        limit = "(SELECT coalesce(CAST(ora_ceil(ora_calc('*/', max(0, " + number(*q.fetch) +
                "), count(*), 100)) AS INTEGER), 0) FROM (" + rows + "))";
    else if (q.fetch)
        limit = wholeRows(number(*q.fetch), "0");
    if (!q.withTies) return "SELECT * FROM (" + rows + ") LIMIT " + limit + " OFFSET " + offset;

    // WITH TIES also keeps the rows that sort level with the last one: those
    // ranked within offset + limit, after the first offset rows.
    if (q.orderBy.empty()) return "SELECT * FROM (" + rows + ") LIMIT " + limit + " OFFSET " + offset;
    if (!complete) fail(3001, "unimplemented feature: WITH TIES over columns not known");
    std::string keys;
    for (const OrderItem& item : q.orderBy) {
        const ResultColumn* key = nullptr;
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Number) {
            const long position = std::strtol(e.text.c_str(), nullptr, 10);
            if (position >= 1 && static_cast<std::size_t>(position) <= columns.size())
                key = &columns[static_cast<std::size_t>(position) - 1];
        } else if (e.kind == ExprKind::Column && e.name.parts.size() == 1) {
            for (const auto& c : columns)
                if (c.name == e.name.parts[0]) key = &c;
        }
        if (!key) fail(3001, "unimplemented feature: WITH TIES ordered by a column it does not select");
        std::string term = ident(key->name);
        if (key->kind != Kind::Number && key->kind != Kind::Date) term += " COLLATE ORA_NLS_SORT";
        if (item.descending) term += " DESC";
        const bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
        keys += (keys.empty() ? "" : ", ") + term + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
    }
    std::string names;
    for (const auto& c : columns)
        names += (names.empty() ? "" : ", ") + ident(c.name);
    const std::string count = q.fetchPercent ? limit : "(" + limit + ")";
    return "SELECT " + names + " FROM (SELECT *, rank() OVER (ORDER BY " + keys +
           ") AS \"ora_rank\", row_number() OVER (ORDER BY " + keys + ") AS \"ora_position\" FROM (" + rows +
           ")) WHERE \"ora_position\" > " + offset + " AND \"ora_rank\" <= " + offset + " + " + count +
           " ORDER BY \"ora_position\"";
}

} // namespace db::oracle::detail
