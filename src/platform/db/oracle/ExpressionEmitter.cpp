// Expressions: names and pseudo-columns, operators with Oracle's conversions,
// and the SQL functions mapped to SQLite or to the ora_* functions.
#include "Dialect.h"
#include "Emitter.h"

#include "OracleDates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace db::oracle::detail {

namespace {
// Terms of one ora_calc or ora_concat call; SQLite takes 127 arguments at most.
constexpr std::size_t kMaxCallTerms = 100;
} // namespace

// Turns one expression tree node into SQLite text, calling itself for the operands. The Out it
// returns carries more than text: kind steers later conversions, prec lets paren decide on
// parentheses, and smallInteger, charLength and blankPadded choose between SQLite's own operators
// and the ora_* functions. Emitting the same node twice adds no parameter, because bind numbers
// each name once; CASE and CAST rely on that.
Out Emitter::expr(const Expr& e, const Scope& scope) {
    switch (e.kind) {
    case ExprKind::Number: {
        Out o{e.text, Kind::Number};
        // Only plain digits count, nine at most: 123456789 qualifies, 1.5 and 1e3 do not. The
        // product of two such values stays below 10^18 and so fits SQLite's 64-bit integers, which
        // is what lets arithmetic use native operators on them.
        o.smallInteger = e.text.size() <= 9 && e.text.find_first_not_of("0123456789") == std::string::npos;
        return o;
    }
    case ExprKind::String:
        // Oracle treats the empty string as NULL, so it must not reach SQLite as '', which is a
        // value there.
        if (e.text.empty()) return {"NULL", Kind::Unknown};
        // The final true marks the literal as blank-padded, so that padComparison will consider it
        // beside CHAR values and other literals.
        return {literal(e.text), Kind::Text, PPrimary, true};
    case ExprKind::Null:
        return {"NULL", Kind::Unknown};
    case ExprKind::Date: {
        double days = 0;
        // hasOperand tells a timestamp literal from a date literal here. '2024-01-02 03:04:05.678'
        // is cut to '2024-01-02 03:04:05'; without a dot, find gives npos and the whole text is
        // kept.
        try {
            // Fractions of a second are below what a date holds.
            std::string text = e.text.substr(0, e.hasOperand ? e.text.find('.') : std::string::npos);
            days = parseDate(text, e.hasOperand ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD", 0);
        } catch (const OracleError& err) {
            // A literal's day beyond its month is told as any day out of range.
            if (err.code == 1839) fail(1847, "day of month must be between 1 and last day of month");
            throw TranslateError(err.code, err.what());
        }
        char buf[64];
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // value, so the time of day survives the trip through SQL text.
        std::snprintf(buf, sizeof buf, "%.17g", days);
        return {buf, Kind::Date};
    }
    case ExprKind::Bind:
        return {bind(e.text), Kind::Unknown};
    case ExprKind::Rownum: {
        // A query block that numbers its rows itself supplies the expression in scope.rownum;
        // otherwise a window function counts the rows.
        Out o{scope.rownum.empty() ? "row_number() OVER ()" : scope.rownum, Kind::Number};
        o.smallInteger = true;
        return o;
    }
    case ExprKind::Column:
        return column(e, scope);
    case ExprKind::Star:
        fail(936, "missing expression");
    case ExprKind::Unary: {
        // The operand of PRIOR is resolved against the scope in priorScope_ instead of the current
        // one. Where that pointer is null, PRIOR has no meaning and is refused.
        if (e.text == "PRIOR") {
            if (!priorScope_) fail(976, "Specified pseudocolumn or operator not allowed here.");
            return expr(*e.args[0], *priorScope_);
        }
        Out a = expr(*e.args[0], scope);
        if (e.text == "NOT") return {"NOT " + paren(a, PNot), Kind::Unknown, PNot};
        if (e.text == "-") {
            // A date keeps its kind, while text and binds become numbers first. Asking for
            // PPrimary writes a nested minus as -(-1); two dashes in a row would start an SQL
            // comment.
            if (a.kind != Kind::Date) a = convertTo(a, *e.args[0], Kind::Number);
            Out o{"-" + paren(a, PPrimary), a.kind, PUnary};
            o.smallInteger = a.smallInteger;
            return o;
        }
        return a;
    }
    case ExprKind::Binary:
        return binary(e, scope);
    case ExprKind::Function:
        return call(e, scope);
    case ExprKind::Case: {
        std::string out = "CASE";
        std::size_t i = 0;
        Kind kind = Kind::Unknown;
        // The arguments lie as optional operand, WHEN and THEN pairs, optional ELSE. CASE x WHEN 1
        // THEN 'a' ELSE 'b' END has four, so whenEnd is 3 and the pairs start at index 1.
        std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        std::vector<Out> whens;
        if (e.hasOperand) {
            // CASE x WHEN y: blank-padded when both are CHAR values or
            // literals, the operand trimmed once for all its WHENs if needed.
            Out operand = expr(*e.args[i++], scope);
            bool trim = false;
            for (std::size_t w = i; w < whenEnd; w += 2) {
                // Each WHEN is compared with a fresh copy of the operand, since padComparison
                // rewrites its arguments. A changed copy shows that this WHEN cannot be matched
                // against the operand as it stands.
                Out value = operand;
                whens.push_back(expr(*e.args[w], scope));
                padComparison(value, {&whens.back()}, *e.args[0], {e.args[w].get()});
                trim = trim || value.sql != operand.sql;
            }
            if (trim) {
                // Once the operand is trimmed, every padded WHEN must be trimmed too, including
                // literals that were already padded to the CHAR length. They are emitted again
                // from the tree so that no earlier padding or rtrim is left inside the new one.
                for (std::size_t w = 0; w < whens.size(); ++w) {
                    Out& when = whens[w];
                    if (when.blankPadded || when.charLength > 0)
                        when.sql = "rtrim(" + expr(*e.args[i + 2 * w], scope).sql + ", ' ')";
                }
                operand.sql = "rtrim(" + operand.sql + ", ' ')";
            }
            out += " " + operand.sql;
        }
        for (std::size_t w = 0; i + 1 < whenEnd + 1 && i < whenEnd; i += 2, ++w) {
            out += " WHEN " + (e.hasOperand ? whens[w].sql : expr(*e.args[i], scope).sql);
            Out then = expr(*e.args[i + 1], scope);
            // The first THEN with a known kind gives the kind of the whole CASE; ELSE is asked
            // only when no THEN had one.
            if (kind == Kind::Unknown) kind = then.kind;
            out += " THEN " + then.sql;
        }
        if (e.hasElse) {
            Out other = expr(*e.args.back(), scope);
            if (kind == Kind::Unknown) kind = other.kind;
            out += " ELSE " + other.sql;
        }
        return {out + " END", kind};
    }
    case ExprKind::Between: {
        Out v = expr(*e.args[0], scope), lo = expr(*e.args[1], scope), hi = expr(*e.args[2], scope);
        // The tested value takes part in both conversions. For :b BETWEEN 1 AND 10 the first call
        // makes it ora_num of the bind, and the second finds two numbers and leaves them alone, so
        // it is not wrapped twice.
        harmonise(v, lo, *e.args[0], *e.args[1]);
        harmonise(v, hi, *e.args[0], *e.args[2]);
        padComparison(v, {&lo, &hi}, *e.args[0], {e.args[1].get(), e.args[2].get()});
        // Bounds looser than PAdd get parentheses; otherwise an AND inside a bound could be read
        // as the AND that belongs to BETWEEN.
        return {paren(v, PAdd) + (e.negated ? " NOT" : "") + " BETWEEN " + paren(lo, PAdd) + " AND " +
                    paren(hi, PAdd),
                Kind::Unknown, PCompare};
    }
    case ExprKind::In: {
        // A row of values on the left, as in (a, b) IN (...), takes its own path because the
        // conversions below work on a single value.
        if (e.args[0]->kind == ExprKind::List) return rowValuesIn(e, scope);
        Out v = expr(*e.args[0], scope);
        std::string list;
        if (e.query) {
            list = subquery(*e.query, scope);
        } else {
            Out converted = v;
            std::vector<Out> items;
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                Out item = expr(*e.args[i], scope);
                // Each item is harmonised with a copy of the unconverted value, so :b IN (1, 2)
                // yields ora_num of the bind once and not nested. If several items cause a
                // conversion, the last one is kept for the left side.
                Out left = v;
                harmonise(left, item, *e.args[0], *e.args[i]);
                if (left.sql != v.sql) converted = left;
                items.push_back(std::move(item));
            }
            v = converted;
            // The pointers are taken only after items is complete, since a push_back could move
            // its elements. Item i belongs to argument i + 1, because argument 0 is the tested
            // value.
            std::vector<Out*> others;
            std::vector<const Expr*> otherExprs;
            for (std::size_t i = 0; i < items.size(); ++i) {
                others.push_back(&items[i]);
                otherExprs.push_back(e.args[i + 1].get());
            }
            padComparison(v, others, *e.args[0], otherExprs);
            for (std::size_t i = 0; i < items.size(); ++i)
                list += (i ? ", " : "") + items[i].sql;
        }
        return {paren(v, PAdd) + (e.negated ? " NOT IN (" : " IN (") + list + ")", Kind::Unknown, PCompare};
    }
    case ExprKind::Exists:
        return {"EXISTS (" + subquery(*e.query, scope) + ")", Kind::Unknown, PCompare};
    case ExprKind::Quantified:
        return quantified(e, scope);
    case ExprKind::List: {
        std::string items;
        for (const auto& a : e.args)
            items += (items.empty() ? "" : ", ") + expr(*a, scope).sql;
        return {"(" + items + ")", Kind::Unknown};
    }
    case ExprKind::Like: {
        // LIKE compares text: a date is matched as the session writes it.
        Out v = textOf(*e.args[0], scope), p = textOf(*e.args[1], scope);
        std::string out = paren(v, PAdd) + (e.negated ? " NOT LIKE " : " LIKE ") + paren(p, PAdd);
        if (e.args.size() > 2) out += " ESCAPE " + paren(expr(*e.args[2], scope), PAdd);
        return {out, Kind::Unknown, PCompare};
    }
    case ExprKind::IsNull: {
        Out v = expr(*e.args[0], scope);
        return {paren(v, PAdd) + (e.negated ? " IS NOT NULL" : " IS NULL"), Kind::Unknown, PCompare};
    }
    case ExprKind::Subquery: {
        std::vector<ResultColumn> columns;
        bool complete = true;
        std::string text = query(*e.query, &scope, columns, complete);
        Kind kind = columns.empty() ? Kind::Unknown : columns[0].kind;
        // The guard below must name the first result column, so it is left out when the column
        // list is empty or incomplete, and it is needless when one row at most can come back.
        // Within the guard, max over a single row is that row's value, and over no rows it is
        // NULL, as an empty scalar subquery would be.
        if (oneRowAtMost(*e.query) || !complete || columns.empty()) return {"(" + text + ")", kind};
        // SQLite reads the first row of a scalar subquery; Oracle refuses a
        // second. One level of nesting only: SQLite's parser takes few.
        return {"(SELECT CASE WHEN count(*) > 1 THEN ora_raise('ORA-01427: single-row subquery returns more "
                "than one row') ELSE max(" +
                    ident(columns[0].name) + ") END FROM (" + text + "))",
                kind};
    }
    }
    fail(936, "missing expression");
}

// Gives each bind name one number, ignoring case. The number is the name's position in parameters
// counted from 1, so :id, :Name, :ID yields 1, 2, 1 and parameters holds id and Name in their
// first spelling. Entries must keep their order, as numbers already written into the SQL point at
// them.
std::string Emitter::bind(const std::string& name) {
    std::string key = upperAscii(name);
    auto it = bindIndex_.find(key);
    if (it == bindIndex_.end()) {
        parameters.push_back(name);
        it = bindIndex_.emplace(key, static_cast<int>(parameters.size())).first;
    }
    return placeholder(dialect, it->second);
}

// Wraps text that binds more loosely than its place needs. Equal precedence is left bare, so for
// the right operand of a left-associative operator callers pass prec + 1: a - (b - c) must keep
// its parentheses.
std::string Emitter::paren(const Out& o, int needed) {
    return o.prec < needed ? "(" + o.sql + ")" : o.sql;
}

bool Emitter::sourceHas(const Source& s, const std::string& column) {
    for (const auto& c : s.columns)
        if (c.name == column) return true;
    return false;
}

// Finds the length of a CHAR column, with 0 meaning that it has no fixed length. A table's
// declared type is asked first, and a 0 from there still falls through to the source's own column
// list.
std::size_t Emitter::sourceCharLength(const Source& s, const std::string& column) const {
    if (!s.isQuery) {
        if (std::size_t n = fixedCharLength(catalog_.declaredType(s.catSchema, s.catTable, column))) return n;
    }
    // Subqueries, and a table being created (its CHECK constraints).
    for (const auto& c : s.columns)
        if (c.name == column) return c.charLength;
    return 0;
}

// Joins SQL already written by the caller to what is known of the column: kind, CHAR length and
// integer size. Columns of a subquery are not marked as small integers, since they have no
// declared type to check.
Out Emitter::sourceColumn(const Source& s, const std::string& column, std::string sql) const {
    Out o{std::move(sql), sourceKind(s, column)};
    o.charLength = sourceCharLength(s, column);
    o.smallInteger = !s.isQuery && isSmallIntegerType(catalog_.declaredType(s.catSchema, s.catTable, column));
    return o;
}

// A subquery carries the kinds of its own columns, while a table's come from the catalog. A column
// that neither knows is Unknown, which leaves it unconverted in harmonise and convertTo.
Kind Emitter::sourceKind(const Source& s, const std::string& column) const {
    if (s.isQuery) {
        for (const auto& c : s.columns)
            if (c.name == column) return c.kind;
        return Kind::Unknown;
    }
    auto k = catalog_.columnKind(s.catSchema, s.catTable, column);
    return k ? *k : Kind::Unknown;
}

// An alias hides the table name: after FROM emp e, e.id matches and emp.id does not. The table
// name counts only where it is also the alias.
bool Emitter::qualifierMatches(const Source& s, const std::string& qualifier) {
    return s.alias == qualifier || (s.alias == s.table && s.table == qualifier);
}

// Returns the index of the source a column name belongs to, or -1. It searches this scope alone,
// not the outer ones, and stops at the first match; the check for ambiguous names is made in
// column.
int Emitter::owner(const Expr& col, const Scope& scope) const {
    const auto& parts = col.name.parts;
    for (std::size_t i = 0; i < scope.sources.size(); ++i) {
        const Source& s = scope.sources[i];
        if (parts.size() == 1 && sourceHas(s, parts[0])) return static_cast<int>(i);
        if (parts.size() == 2 && qualifierMatches(s, parts[0])) return static_cast<int>(i);
        if (parts.size() == 3 && s.schema == parts[0] && s.table == parts[1] && s.alias == s.table)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Tells whether a join in this scope merged the column through USING, in which case the bare name
// is not ambiguous although two sources have it.
bool joinedByUsing(const Scope& scope, const std::string& column) {
    for (const Source& src : scope.sources)
        if (src.ref && std::find(src.ref->usingColumns.begin(), src.ref->usingColumns.end(), column) !=
                           src.ref->usingColumns.end())
            return true;
    return false;
}

// DUAL's one column, DUMMY VARCHAR2(1), holds 'X' in its one row.
constexpr std::string_view kDualColumn = "DUMMY";
Out dualColumn() {
    return {"'X'", Kind::Text};
}

} // namespace

// Resolves a name in a fixed order. A bare name is tried as a pseudo-column, then as a select-list
// name or source column from the innermost scope outwards, then as a host routine. A qualified
// name goes through the sources of each scope, then routines, then sequences. Moving a step
// changes which object wins when names collide.
Out Emitter::column(const Expr& e, const Scope& scope) {
    const auto& parts = e.name.parts;
    if (parts.size() == 1) {
        const std::string& n = parts[0];
        if (n == "SYSDATE" || n == "CURRENT_DATE" || n == "SYSTIMESTAMP")
            return {"ora_sysdate()", Kind::Date};
        if (n == "USER") return {"ora_user()", Kind::Text, PPrimary, true};
        if (n == "ROWID") return {rowAddress(dialect), Kind::Unknown};
        if (n == "LEVEL") {
            // LEVEL may stand in a subquery nested inside the hierarchical query, so the nearest
            // enclosing scope that has a level expression supplies it.
            for (const Scope* s = &scope; s; s = s->parent) {
                if (s->level.empty()) continue;
                Out o{s->level, Kind::Number};
                o.smallInteger = true;
                return o;
            }
            fail(1788, "CONNECT BY clause required in this query block");
        }
        if (n == "CONNECT_BY_ISLEAF" || n == "CONNECT_BY_ISCYCLE") fail(3001, "unimplemented feature: " + n);
        // Turns false once a source with an unknown column list is passed. The name might be one
        // of its columns, so instead of an error the plain identifier is emitted and SQLite
        // decides.
        bool allKnown = true;
        for (const Scope* s = &scope; s; s = s->parent) {
            // Where select-list names are visible they are tried before the columns of the same
            // scope, so an alias equal to a column name wins.
            if (s->selectNames) {
                for (const auto& c : *s->selectNames)
                    if (c.name == n) return {ident(n), c.kind};
            }
            const Source* found = nullptr;
            for (const auto& src : s->sources) {
                // The loop goes on after the first hit because a second one makes the name
                // ambiguous. With USING the first source's column stands for both.
                if (sourceHas(src, n)) {
                    // A column of two tables must be qualified, unless a USING join made it one.
                    if (found && !joinedByUsing(*s, n)) fail(918, "column ambiguously defined");
                    if (!found) found = &src;
                } else if (!src.known && !found) {
                    allKnown = false;
                }
            }
            // The innermost scope that has the column ends the search. A source with numberedAs
            // set has its columns written by numberedColumn instead of by plain name.
            if (found)
                return sourceColumn(*found, n,
                                    found->numberedAs.empty() ? ident(n) : numberedColumn(*found, n));
            if (!s->dual.empty() && n == kDualColumn) return dualColumn();
        }
        // A routine without arguments may be written without parentheses. It is tried after all
        // scopes, so a column of the same name comes first.
        if (catalog_.isRoutine(n)) return {"ora_call(" + literal(n) + ")", Kind::Unknown};
        if (allKnown) invalidIdentifier(e.name);
        return {ident(n), Kind::Unknown};
    }
    for (const Scope* s = &scope; s; s = s->parent) {
        if (parts.size() == 2 && parts[0] == s->dual) {
            if (parts[1] != kDualColumn) invalidIdentifier(e.name);
            return dualColumn();
        }
        for (const auto& src : s->sources) {
            bool match = parts.size() == 2
                             ? qualifierMatches(src, parts[0])
                             : (src.schema == parts[0] && src.table == parts[1] && src.alias == src.table);
            // The first source that matches the qualifier decides. If its columns are known and
            // this one is missing, the name is invalid at once and no outer scope is searched.
            if (!match) continue;
            const std::string& n = parts.back();
            std::string qualifier = ident(src.alias);
            // A name written as schema.table.column keeps both qualifiers, except for temp and
            // local sources, which are reached by their alias.
            if (parts.size() == 3 && src.catSchema != "temp" && !src.local)
                qualifier = ident(parts[0]) + "." + ident(parts[1]);
            if (n == "ROWID" && !src.numberedAs.empty())
                fail(3001, "unimplemented feature: ROWID with ROWNUM");
            if (n == "ROWID") return {qualifier + "." + rowAddress(dialect), Kind::Unknown};
            if (src.known && !sourceHas(src, n)) invalidIdentifier(e.name);
            return sourceColumn(src, n,
                                src.numberedAs.empty() ? qualifier + "." + ident(n) : numberedColumn(src, n));
        }
    }
    std::string full = e.name.joined();
    // Only names that matched no source get here, so a table with a column called NEXTVAL keeps
    // it. Routines come next, and sequences last.
    if (catalog_.isRoutine(full)) return {"ora_call(" + literal(full) + ")", Kind::Unknown};
    if (parts.size() > 1 && (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL"))
        return sequenceValue(e.name);
    invalidIdentifier(e.name);
}

// Answers true where the type cannot be told, because EXTRACT refuses a time field on a false
// answer. An expression that is neither a literal nor a column, such as a date sum, counts as a
// plain DATE.
bool Emitter::mayBeTimestamp(const Expr& e, const Scope& scope) const {
    if (e.kind == ExprKind::Date) return e.hasOperand;
    if (e.kind != ExprKind::Column) return false;
    if (e.name.parts.size() == 1 && e.name.parts[0] == "SYSTIMESTAMP") return true;
    // These names belong to no source, so without this test owner would return -1 and they would
    // pass as possible timestamps.
    if (e.name.parts.size() == 1 && (e.name.parts[0] == "SYSDATE" || e.name.parts[0] == "CURRENT_DATE"))
        return false;
    int o = owner(e, scope);
    if (o < 0) return true; // an outer query's column: not known here
    const Source& s = scope.sources[static_cast<std::size_t>(o)];
    if (s.isQuery) return true;
    return upperAscii(catalog_.declaredType(s.catSchema, s.catTable, e.name.parts.back()))
               .find("TIMESTAMP") != std::string::npos;
}

// Brings two operands of a comparison to one type by changing at most one of them. The side that
// is a number or date stays, and the other converts if it is text, a bind or a host routine
// result: a text column compared with 5 becomes ora_num of the column. Two texts, or a column of
// unknown kind, stay as they are. When both sides qualify, a decides.
void Emitter::harmonise(Out& a, Out& b, const Expr& ea, const Expr& eb) {
    auto convert = [](Out& target, const Expr& te, Kind other) {
        // Binds, text, and host routines (whose results have no declared type).
        bool loose = te.kind == ExprKind::Bind || target.kind == Kind::Text ||
                     (target.kind == Kind::Unknown && target.sql.rfind("ora_call(", 0) == 0);
        if (!loose) return;
        if (other == Kind::Number)
            target = {"ora_num(" + target.sql + ")", Kind::Number};
        else if (other == Kind::Date)
            target = {"ora_to_date(" + target.sql + ")", Kind::Date};
    };
    if (a.kind == Kind::Number || a.kind == Kind::Date)
        convert(b, eb, a.kind);
    else if (b.kind == Kind::Number || b.kind == Kind::Date)
        convert(a, ea, b.kind);
}

// Makes SQLite compare CHAR values and literals as Oracle does, where trailing blanks do not
// count. One operand that is neither stops it before anything changes. Against a CHAR(5) column
// 'ab' is written as 'ab   ', leaving the column bare so that an ordinary index on it can still
// serve. If padding cannot work, as for CHAR(3) with CHAR(5), all operands go through rtrim.
void Emitter::padComparison(Out& value, const std::vector<Out*>& others, const Expr& valueExpr,
                            const std::vector<const Expr*>& otherExprs) {
    std::vector<Out*> all = {&value};
    std::vector<const Expr*> exprs = {&valueExpr};
    all.insert(all.end(), others.begin(), others.end());
    exprs.insert(exprs.end(), otherExprs.begin(), otherExprs.end());
    std::size_t width = 0; // the CHAR length the comparison is made at
    for (const Out* o : all) {
        if (!o->blankPadded && o->charLength == 0) return;
        // The first CHAR length found becomes the common width. With literals alone it stays 0,
        // fits is false, and 'a' = 'a ' is compared through rtrim.
        if (o->charLength > 0 && width == 0) width = o->charLength;
    }
    // Literals against CHAR(n) values: written padded to n.
    std::vector<std::string> texts(all.size());
    bool fits = width > 0 && width <= 2000;
    for (std::size_t i = 0; i < all.size() && fits; ++i) {
        // An operand already of the common width keeps an empty entry in texts, which later means
        // that its SQL stays untouched.
        if (all[i]->charLength == width) continue;
        if (exprs[i]->kind != ExprKind::String) {
            fits = false;
            break;
        }
        std::string text = exprs[i]->text;
        // Blanks at the end carry no meaning in this comparison, so 'ab' followed by ten blanks
        // still fits a CHAR(5).
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        // The width counts characters and not bytes; an accented letter of two bytes must use up
        // one place only.
        std::size_t length = utf8Length(text);
        fits = length <= width;
        if (fits) texts[i] = literal(text.append(width - length, ' '));
    }
    if (fits) {
        // The padded texts are applied only now, after every operand has passed. An operand that
        // does not fit thus leaves all SQL unchanged for the rtrim path below.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!texts[i].empty()) all[i]->sql = texts[i];
        return;
    }
    for (Out* o : all) {
        o->sql = "rtrim(" + o->sql + ", ' ')";
        o->prec = PPrimary;
    }
}

// Flattens nested || into its parts from left to right. Grouping does not affect the result, so a
// || (b || c) gives the same three parts as (a || b) || c.
void Emitter::collectConcat(const Expr& e, std::vector<const Expr*>& parts) {
    if (e.kind == ExprKind::Binary && e.text == "||") {
        for (const auto& a : e.args)
            collectConcat(*a, parts);
    } else {
        parts.push_back(&e);
    }
}

// Emits an expression for use as text, with dates in the session's format. Only the SQL changes:
// the kind still says Date, so callers must state the kind of their own result instead of passing
// this one on.
Out Emitter::textOf(const Expr& e, const Scope& scope) {
    Out o = expr(e, scope);
    if (o.kind == Kind::Date) o.sql = "ora_to_char_date(" + o.sql + ")";
    return o;
}

Out Emitter::binary(const Expr& e, const Scope& scope) {
    const std::string& op = e.text;
    if (op == "||") {
        std::vector<const Expr*> parts;
        collectConcat(e, parts);
        // SQLite takes at most 127 arguments: a longer chain concatenates
        // its first hundred parts in a call of their own.
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // At part 100 the finished list becomes one ora_concat call and the first argument of
            // the next list, which then holds 101 arguments at most. 250 parts give three nested
            // calls.
            if (i % kMaxCallTerms == 0) out = i ? "ora_concat(" + out + ")" : "";
            if (!out.empty()) out += ", ";
            out += textOf(*parts[i], scope).sql;
        }
        return {"ora_concat(" + out + ")", Kind::Text};
    }
    if (op == "AND" || op == "OR") {
        int prec = op == "AND" ? PAnd : POr;
        Out a = expr(*e.args[0], scope), b = expr(*e.args[1], scope);
        // Asking for prec + 1 on the right keeps the grouping of a AND (b AND c), while a
        // left-leaning chain is written without parentheses.
        return {paren(a, prec) + " " + op + " " + paren(b, prec + 1), Kind::Unknown, prec};
    }
    if (op == "+" || op == "-" || op == "*" || op == "/") return arithmetic(e, scope);
    Out a = expr(*e.args[0], scope), b = expr(*e.args[1], scope);
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
        harmonise(a, b, *e.args[0], *e.args[1]);
        // The types are settled first, because a text that harmonise turned into a number or date
        // no longer takes part in blank padding.
        padComparison(a, {&b}, *e.args[0], {e.args[1].get()});
        return {paren(a, PAdd) + " " + op + " " + paren(b, PAdd), Kind::Unknown, PCompare};
    }
    fail(936, "missing expression");
}

// NUMBER is decimal: + - * / go through ora_calc, which computes on
// decimals, one call for a whole chain of + and - (or * and /) so that
// long chains stay shallow for SQLite's parser. Small integers with small
// integers, and dates, keep SQLite's operators.
Out Emitter::arithmetic(const Expr& e, const Scope& scope) {
    bool additive = e.text == "+" || e.text == "-";
    // Only the left operand is followed down the chain. In a - (b - c) the bracketed part is an
    // operand of its own and gets its own call, which keeps the order of evaluation.
    auto sameLevel = [&](const Expr& x) {
        return x.kind == ExprKind::Binary &&
               (additive ? x.text == "+" || x.text == "-" : x.text == "*" || x.text == "/");
    };
    // The chain's runs of one operator, last first; each applies its
    // operator to its operands after the first, from the left.
    std::vector<const Expr*> spine;
    // For a - b + c the spine holds + and then -, and first ends at a. Reading the spine backwards
    // gives the steps (-, b) and (+, c), which become ora_calc('-+', a, b, c).
    const Expr* first = &e;
    for (; sameLevel(*first); first = first->args[0].get())
        spine.push_back(first);
    std::vector<std::pair<const std::string*, const Expr*>> steps;
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        for (std::size_t i = 1; i < (*it)->args.size(); ++i)
            steps.emplace_back(&(*it)->text, (*it)->args[i].get());
    // Text reads as a number (ORA-01722 when it is not one); a date stays a
    // date.
    auto operand = [&](const Expr& x) {
        Out o = expr(x, scope);
        return o.kind == Kind::Date ? o : convertTo(o, x, Kind::Number);
    };
    Out acc = operand(*first);
    std::string ops; // the open ora_calc call: its operators and terms
    std::vector<std::string> terms;
    // Writes the open call into acc and keeps its kind; with no call open it does nothing. The
    // first argument lists the operators in order, one character each, and there is one more term
    // than operators.
    auto close = [&] {
        if (ops.empty()) return;
        std::string sql = "ora_calc('" + ops + "'";
        for (const auto& t : terms)
            sql += ", " + t;
        acc = {sql + ")", acc.kind};
        ops.clear();
        terms.clear();
    };
    for (const auto& [opText, term] : steps) {
        const std::string& op = *opText;
        Out b = operand(*term);
        Kind kind = Kind::Number;
        // The kinds are checked at each step against the result so far, so d1 - d2 + d3 passes the
        // minus as a number and then gives a date again.
        if (op == "+" && acc.kind == Kind::Date && b.kind == Kind::Date) fail(975, "date + date not allowed");
        if ((op == "*" || op == "/") && (acc.kind == Kind::Date || b.kind == Kind::Date))
            fail(932, "inconsistent datatypes: expected NUMBER got DATE");
        if (op == "-" && acc.kind != Kind::Date && b.kind == Kind::Date)
            fail(932, "inconsistent datatypes: expected NUMBER got DATE");
        if (op == "+" && (acc.kind == Kind::Date || b.kind == Kind::Date)) kind = Kind::Date;
        // The difference of two dates is a number of days, while a date less a number remains a
        // date.
        if (op == "-" && acc.kind == Kind::Date) kind = b.kind == Kind::Date ? Kind::Number : Kind::Date;
        bool dates = acc.kind == Kind::Date || b.kind == Kind::Date;
        // Division goes through ora_calc even for small integers, as SQLite would cut 7 / 2 to 3.
        // An open call also keeps later small integers inside it, whereas a date closes the call
        // and uses SQLite's operator.
        if (op != "/" && (dates || (ops.empty() && acc.smallInteger && b.smallInteger))) {
            close();
            int prec = op == "*" ? PMul : PAdd;
            acc = {paren(acc, prec) + " " + op + " " + paren(b, prec + 1), kind, prec};
            continue;
        }
        // SQLite takes at most 127 arguments.
        if (ops.size() >= kMaxCallTerms) close();
        // Opening a call moves the result so far into its first term. From here until close runs,
        // acc.sql is out of date and only acc.kind may be read.
        if (ops.empty()) terms.push_back(acc.sql);
        ops += op;
        terms.push_back(b.sql);
        acc.kind = kind;
        acc.smallInteger = false;
    }
    // Terms still waiting in an open call reach the result only through this last close.
    close();
    return acc;
}

void Emitter::wrongArgs() {
    fail(909, "invalid number of arguments");
}

// Picks the result kind from the arguments in the order given, so an untyped first argument such
// as a bind or NULL yields to the next.
Kind Emitter::firstKnown(std::initializer_list<Kind> kinds) {
    for (Kind k : kinds)
        if (k != Kind::Unknown) return k;
    return Kind::Unknown;
}

std::string Emitter::joinArgs(const std::vector<Out>& args, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) out += ", ";
        out += args[i].sql;
    }
    return out;
}

Out Emitter::fn(const std::string& name, const std::vector<Out>& args, Kind kind) {
    return {name + "(" + joinArgs(args) + ")", kind};
}

// Maps a function call to SQL. Window, LISTAGG and WITHIN GROUP forms are settled first, since
// they share names with plain functions. The built-in names are tested before the catalog, so a
// host routine of the same name is reached only through a qualified name, for which name is left
// empty.
Out Emitter::call(const Expr& e, const Scope& scope) {
    const auto& parts = e.name.parts;
    std::string name = parts.size() == 1 ? parts[0] : "";
    std::vector<Out> a;
    auto args = [&]() {
        a.clear();
        for (const auto& x : e.args)
            a.push_back(expr(*x, scope));
    };
    // Refuses *, DISTINCT and a wrong number of arguments before emitting anything. The vector a
    // is filled only by args, so it must not be indexed before this or args has run.
    auto count = [&](std::size_t lo, std::size_t hi) {
        if (e.star || e.distinct || e.args.size() < lo || e.args.size() > hi) wrongArgs();
        args();
    };
    // Text functions read a date as the session writes it.
    auto datesAsText = [&]() {
        for (auto& x : a)
            if (x.kind == Kind::Date) x = {"ora_to_char_date(" + x.sql + ")", Kind::Text};
    };
    auto simple = [&](const char* target, std::size_t lo, std::size_t hi, Kind kind) {
        static const std::set<std::string_view> textFunctions = {
            "ora_substr",         "ora_instr",        "ora_length",        "ora_ltrim",
            "ora_rtrim",          "ora_lpad",         "ora_rpad",          "ora_replace",
            "ora_upper",          "ora_lower",        "ora_initcap",       "ora_ascii",
            "ora_translate",      "ora_regexp_like",  "ora_regexp_substr", "ora_regexp_instr",
            "ora_regexp_replace", "ora_regexp_count", "ora_soundex"};
        count(lo, hi);
        // Dates travel as day numbers, so a text function would otherwise work on the digits of
        // that number. SUBSTR(SYSDATE, 1, 2) becomes ora_substr(ora_to_char_date(ora_sysdate()),
        // 1, 2). A new text function needs an entry in the set for the same reason.
        if (textFunctions.count(target)) datesAsText();
        return fn(target, a, kind);
    };
    if (e.over) return analytic(e, scope);
    if (name == "LISTAGG") return listagg(e, scope);
    if (e.withinGroup) fail(30491, "missing ORDER BY clause");
    if (name == "COUNT") {
        Out o{"count(*)", Kind::Number};
        o.smallInteger = true;
        if (e.star) return o;
        if (e.args.size() != 1) wrongArgs();
        args();
        o.sql = std::string("count(") + (e.distinct ? "DISTINCT " : "") + a[0].sql + ")";
        return o;
    }
    if (name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") {
        if (e.star || e.args.size() != 1) wrongArgs();
        args();
        // Decimal sums; SQLite's sum() where every value is a small integer.
        bool integers = name == "SUM" && a[0].smallInteger;
        std::string lower = name == "SUM"   ? (integers ? "sum" : "ora_sum")
                            : name == "AVG" ? "ora_avg"
                            : name == "MIN" ? "min"
                                            : "max";
        Kind kind = name == "SUM" || name == "AVG" ? Kind::Number : a[0].kind;
        Out o{lower + "(" + (e.distinct ? "DISTINCT " : "") + a[0].sql + ")", kind};
        // The smallest or largest of small integers is one of them and keeps the mark. A sum does
        // not get it, as it can outgrow nine digits.
        o.smallInteger = (name == "MIN" || name == "MAX") && a[0].smallInteger;
        return o;
    }
    if (name == "NVL") {
        count(2, 2);
        return {"coalesce(" + joinArgs(a) + ")", firstKnown({a[0].kind, a[1].kind})};
    }
    if (name == "COALESCE") {
        count(1, 255);
        Kind kind = Kind::Unknown;
        for (const auto& x : a)
            if (kind == Kind::Unknown) kind = x.kind;
        // SQLite's coalesce demands two arguments at least, so a single one is passed through as
        // it is.
        if (a.size() == 1) return a[0];
        return {"coalesce(" + joinArgs(a) + ")", kind};
    }
    if (name == "NVL2") {
        count(3, 3);
        return {"CASE WHEN " + paren(a[0], PAdd) + " IS NOT NULL THEN " + a[1].sql + " ELSE " + a[2].sql +
                    " END",
                firstKnown({a[1].kind, a[2].kind})};
    }
    if (name == "NULLIF") return simple("nullif", 2, 2, Kind::Unknown);
    if (name == "DECODE") return decode(e, scope);
    if (name == "TRUNC" || name == "ROUND") {
        count(1, 2);
        // The kind of the first argument is often unknown, as for a bind, so a date format in the
        // second decides too: TRUNC(:d, 'MM') works on a date, TRUNC(:n, 2) on a number.
        bool date = a[0].kind == Kind::Date || (a.size() == 2 && isDateFormatLiteral(*e.args[1]));
        std::string target = name == "TRUNC" ? (date ? "ora_trunc_date" : "ora_trunc")
                                             : (date ? "ora_round_date" : "ora_round");
        return fn(target, a, date ? Kind::Date : Kind::Number);
    }
    if (name == "SUBSTR") return simple("ora_substr", 2, 3, Kind::Text);
    if (name == "INSTR") return simple("ora_instr", 2, 4, Kind::Number);
    if (name == "LENGTH") return simple("ora_length", 1, 1, Kind::Number);
    if (name == "TRIM") {
        if (e.args.empty() || e.args.size() > 2) wrongArgs();
        args();
        datesAsText();
        if (a.size() == 1) return fn("ora_trim", a, Kind::Text);
        return {"ora_trim(" + a[0].sql + ", " + literal(e.text) + ", " + a[1].sql + ")", Kind::Text};
    }
    if (name == "LTRIM") return simple("ora_ltrim", 1, 2, Kind::Text);
    if (name == "RTRIM") return simple("ora_rtrim", 1, 2, Kind::Text);
    if (name == "LPAD") return simple("ora_lpad", 2, 3, Kind::Text);
    if (name == "RPAD") return simple("ora_rpad", 2, 3, Kind::Text);
    if (name == "REPLACE") return simple("ora_replace", 2, 3, Kind::Text);
    if (name == "TRANSLATE") return simple("ora_translate", 3, 3, Kind::Text);
    if (name == "CONCAT") {
        // CONCAT(a, b) is a || b: NULL counts as empty text.
        count(2, 2);
        datesAsText();
        return fn("ora_concat", a, Kind::Text);
    }
    if (name == "UPPER") return simple("ora_upper", 1, 1, Kind::Text);
    if (name == "LOWER") return simple("ora_lower", 1, 1, Kind::Text);
    if (name == "INITCAP") return simple("ora_initcap", 1, 1, Kind::Text);
    if (name == "TO_DATE" || name == "TO_NUMBER") {
        // DEFAULT ... ON CONVERSION ERROR adds its value as second argument.
        std::size_t extra = e.conversionDefault ? 1 : 0;
        // The default raises both limits by one. TO_NUMBER(x DEFAULT 0 ON CONVERSION ERROR) has
        // two arguments and becomes ora_to_number_default(x, 0).
        count(1 + extra, 3 + extra);
        std::string target = name == "TO_DATE" ? "ora_to_date" : "ora_to_number";
        return fn(target + (extra ? "_default" : ""), a, name == "TO_DATE" ? Kind::Date : Kind::Number);
    }
    if (name == "TO_CHAR") {
        count(1, 3);
        // As in TRUNC, a date format marks an untyped value as a date; a size of two or more is
        // tested first so that argument 1 exists.
        bool date = a[0].kind == Kind::Date || (a.size() >= 2 && isDateFormatLiteral(*e.args[1]));
        return fn(date ? "ora_to_char_date" : "ora_to_char", a, Kind::Text);
    }
    if (name == "ADD_MONTHS") return simple("ora_add_months", 2, 2, Kind::Date);
    if (name == "LAST_DAY") return simple("ora_last_day", 1, 1, Kind::Date);
    if (name == "NEXT_DAY") return simple("ora_next_day", 2, 2, Kind::Date);
    if (name == "MONTHS_BETWEEN") return simple("ora_months_between", 2, 2, Kind::Number);
    if (name == "GREATEST" || name == "LEAST") {
        count(1, 255);
        // With one argument SQLite's max and min are aggregates and would collapse the rows, so
        // the argument itself is returned.
        if (a.size() == 1) return a[0];
        // The first argument's type is the result's; the others convert to
        // it and compare in it ('10' comes before '9' as text).
        Kind kind = a[0].kind;
        for (std::size_t i = 1; i < a.size(); ++i)
            a[i] = convertTo(a[i], *e.args[i], kind);
        return {std::string(name == "GREATEST" ? "max(" : "min(") + joinArgs(a) + ")", kind};
    }
    if (name == "ABS") return simple("abs", 1, 1, Kind::Number);
    if (name == "MOD") return simple("ora_mod", 2, 2, Kind::Number);
    if (name == "SIGN") return simple("ora_sign", 1, 1, Kind::Number);
    if (name == "CEIL") return simple("ora_ceil", 1, 1, Kind::Number);
    if (name == "FLOOR") return simple("ora_floor", 1, 1, Kind::Number);
    if (name == "POWER") return simple("ora_power", 2, 2, Kind::Number);
    if (name == "SQRT") return simple("ora_sqrt", 1, 1, Kind::Number);
    if (name == "CHR") return simple("ora_chr", 1, 1, Kind::Text);
    if (name == "REGEXP_LIKE") return simple("ora_regexp_like", 2, 3, Kind::Unknown);
    if (name == "REGEXP_SUBSTR") return simple("ora_regexp_substr", 2, 6, Kind::Text);
    if (name == "REGEXP_INSTR") return simple("ora_regexp_instr", 2, 7, Kind::Number);
    if (name == "REGEXP_REPLACE") return simple("ora_regexp_replace", 2, 6, Kind::Text);
    if (name == "REGEXP_COUNT") return simple("ora_regexp_count", 2, 4, Kind::Number);
    if (name == "SOUNDEX") return simple("ora_soundex", 1, 1, Kind::Text);
    if (name == "REMAINDER") return simple("ora_remainder", 2, 2, Kind::Number);
    if (name == "ASCII") return simple("ora_ascii", 1, 1, Kind::Number);
    if (name == "EXTRACT") {
        args();
        // A DATE holds no time zone fields for EXTRACT: only a TIMESTAMP gives hours.
        bool timeField = e.text == "HOUR" || e.text == "MINUTE" || e.text == "SECOND";
        // Fails only when the source is surely a plain DATE. A column from an outer query or a
        // subquery is given the benefit of the doubt by mayBeTimestamp.
        if (timeField && a[0].kind == Kind::Date && !mayBeTimestamp(*e.args[0], scope))
            fail(30076, "invalid extract field for extract source");
        static const std::map<std::string, std::string> formats = {{"YEAR", "YYYY"}, {"MONTH", "MM"},
                                                                   {"DAY", "DD"},    {"HOUR", "HH24"},
                                                                   {"MINUTE", "MI"}, {"SECOND", "SS"}};
        // The field is read by formatting the date and turning the text back into a number: MONTH
        // gives ora_to_number(ora_to_char_date(d, 'MM')), so March yields 3 and not '03'. A
        // further field needs an entry in formats, as at() throws for a missing key.
        return {"ora_to_number(ora_to_char_date(" + a[0].sql + ", " + literal(formats.at(e.text)) + "))",
                Kind::Number};
    }
    if (name == "CAST") {
        args();
        std::string type = e.text;
        if (type == "NUMBER" || type == "DECIMAL" || type == "NUMERIC") return numberCast(a[0], e.typeLength);
        // The integer types become NUMBER(38), scale 0, so they go through ora_number_cast instead
        // of being passed on with their fraction.
        if (type == "INTEGER" || type == "INT" || type == "SMALLINT") return numberCast(a[0], "38");
        if (type == "FLOAT") return fn("ora_to_number", a, Kind::Number);
        bool fixed = type == "CHAR" || type == "NCHAR";
        if (type == "VARCHAR2" || type == "VARCHAR" || type == "NVARCHAR2" || fixed) {
            // The argument is emitted again through textOf so that a date is written in the
            // session's format and not as its day number.
            Out text = textOf(*e.args[0], scope);
            text.sql = "ora_to_char(" + text.sql + ")";
            if (!fixed && e.typeLength.empty()) return {text.sql, Kind::Text};
            // CHAR(n) is cut or blank-padded to n; VARCHAR2(n) is cut to n.
            std::size_t n = e.typeLength.empty() ? 1 : fixedCharLength("CHAR(" + e.typeLength + ")");
            // CHAR without a length means CHAR(1). fixedCharLength serves here just to read the
            // number, also for VARCHAR2, and a 0 from it is refused along with lengths above the
            // limit.
            if (n == 0 || n > (fixed ? 2000u : 32767u))
                fail(910, "specified length too long for its datatype");
            Out o{"ora_cast_text(" + text.sql + ", " + std::to_string(n) + ", " + (fixed ? "1" : "0") + ")",
                  Kind::Text};
            // Recording the length makes a comparison with this value blank-padded, just as for a
            // CHAR column.
            if (fixed) o.charLength = n;
            return o;
        }
        if (type == "DATE") return {"ora_to_date(" + a[0].sql + ")", Kind::Date};
        fail(902, "invalid datatype");
    }
    std::string full = e.name.joined();
    // A qualified name is passed to the host even when the catalog does not list it; a bare one
    // must be a known routine, or it is reported as an invalid identifier.
    if (parts.size() > 1 || catalog_.isRoutine(full)) {
        if (e.star || e.distinct) wrongArgs();
        args();
        // The text must begin with exactly "ora_call(", as harmonise and convertTo recognise a
        // routine's untyped result by that prefix.
        std::string out = "ora_call(" + literal(full);
        for (const auto& x : a)
            out += ", " + x.sql;
        return {out + ")", Kind::Unknown};
    }
    invalidIdentifier(e.name);
}

// CAST(x AS NUMBER(p, s)), shape "p,s" or "p" (s is 0) or empty (no
// rounding, any precision).
Out Emitter::numberCast(const Out& value, const std::string& shape) {
    std::string converted = "ora_to_number(" + value.sql + ")";
    if (shape.empty()) return {converted, Kind::Number};
    std::size_t comma = shape.find(',');
    // strtol stops at the comma, so "10,2" gives precision 10 and scale 2, and "5" gives 5 and 0.
    long precision = std::strtol(shape.c_str(), nullptr, 10);
    long scale = comma == std::string::npos ? 0 : std::strtol(shape.c_str() + comma + 1, nullptr, 10);
    if (precision < 1 || precision > 38) fail(1727, "numeric precision specifier is out of range (1 to 38)");
    if (scale < -84 || scale > 127) fail(1728, "numeric scale specifier is out of range (-84 to 127)");
    Out o{"ora_number_cast(" + converted + ", " + std::to_string(precision) + ", " + std::to_string(scale) +
              ")",
          Kind::Number};
    // Nine digits without a fraction is the same limit as for literals. A negative scale must stay
    // out: NUMBER(9,-2) holds values of up to eleven digits.
    o.smallInteger = scale == 0 && precision <= 9;
    return o;
}

// Converts one value to a given kind, where harmonise chooses the kind from two operands. NULL and
// values already of that kind come back unchanged, as does a column of unknown kind, and a target
// of Unknown converts nothing.
Out Emitter::convertTo(Out o, const Expr& e, Kind kind) {
    if (o.sql == "NULL" || o.kind == kind) return o;
    // As in harmonise: binds, text and host routine results convert.
    bool loose = e.kind == ExprKind::Bind || o.kind == Kind::Text ||
                 (o.kind == Kind::Unknown && o.sql.rfind("ora_call(", 0) == 0);
    switch (kind) {
    case Kind::Number:
        if (loose) return {"ora_num(" + o.sql + ")", Kind::Number};
        break;
    case Kind::Date:
        if (loose) return {"ora_to_date(" + o.sql + ")", Kind::Date};
        break;
    case Kind::Text:
        if (o.kind == Kind::Date) return {"ora_to_char_date(" + o.sql + ")", Kind::Text};
        // Toward text, numbers and binds are converted, but a routine's result is left as the host
        // returned it, unlike toward numbers and dates.
        if (o.kind == Kind::Number || e.kind == ExprKind::Bind)
            return {"ora_to_char(" + o.sql + ")", Kind::Text};
        break;
    default:
        break;
    }
    return o;
}

// Writes DECODE as a searched CASE. DECODE(:s, 1, 'A', '2', 'B') takes its search type from the 1,
// so it compares ora_num of the bind with 1 and then with ora_num('2'). Value, one search and one
// result are the least it accepts.
Out Emitter::decode(const Expr& e, const Scope& scope) {
    if (e.star || e.distinct || e.args.size() < 3) wrongArgs();
    // The value and every search value take the type of the first search
    // value; every result takes the type of the first result (text when that
    // is NULL).
    Out value = expr(*e.args[0], scope);
    Out firstSearch = expr(*e.args[1], scope);
    Kind searchKind = firstSearch.kind;
    if (searchKind == Kind::Unknown) {
        // An untyped first search (NULL, a bind): compare as before, in the
        // value's type.
        Out left = value, right = firstSearch;
        // Only the left side is kept from this call. The first search value is converted in the
        // loop below with the others, once searchKind is known.
        harmonise(left, right, *e.args[0], *e.args[1]);
        value = left;
        searchKind = value.kind;
    } else {
        value = convertTo(value, *e.args[0], searchKind);
    }
    Out firstResult = expr(*e.args[2], scope);
    Kind kind =
        e.args[2]->kind == ExprKind::Null || (e.args[2]->kind == ExprKind::String && e.args[2]->text.empty())
            ? Kind::Text
            : firstResult.kind;
    std::string out = "CASE";
    std::size_t i = 1;
    // Arguments are taken in pairs from index 1. With six of them the pairs start at 1 and 3, and
    // index 5 is left as the default; with five nothing is left, and CASE without ELSE gives NULL.
    for (; i + 1 < e.args.size(); i += 2) {
        Out search = i == 1 ? firstSearch : expr(*e.args[i], scope);
        if (searchKind != Kind::Unknown) search = convertTo(search, *e.args[i], searchKind);
        Out result = i == 1 ? firstResult : expr(*e.args[i + 1], scope);
        if (kind != Kind::Unknown) result = convertTo(result, *e.args[i + 1], kind);
        // Text compares without blank padding in DECODE, even CHAR with CHAR.
        out += " WHEN " + paren(value, PAdd) + " IS " + paren(search, PAdd) + " THEN " + result.sql;
    }
    if (i < e.args.size()) {
        Out other = expr(*e.args[i], scope);
        // The default takes the type of the first result as well. In DECODE(x, 1, NULL, 5) that
        // type is text, so the 5 becomes ora_to_char(5).
        if (kind != Kind::Unknown) other = convertTo(other, *e.args[i], kind);
        out += " ELSE " + other.sql;
    }
    return {out + " END", kind};
}

} // namespace db::oracle::detail
