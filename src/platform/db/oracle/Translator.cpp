// Translates the syntax tree of an Oracle statement into SQLite statements
// that keep Oracle's meaning: outer joins, NULL rules, dates, result names.
#include "Translator.h"

#include "Ast.h"
#include "Lexer.h"
#include "OracleDates.h"
#include "OracleText.h"
#include "Parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace db::oracle {

namespace {

using Kind = ColumnKind;

std::string quote(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string upperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

[[noreturn]] void fail(int code, const std::string& text) { throw TranslateError(code, oraMessage(code, text)); }

[[noreturn]] void invalidIdentifier(const Name& name) {
    std::string text;
    for (const auto& p : name.parts) {
        if (!text.empty()) text += '.';
        text += quote(p);
    }
    fail(904, text + ": invalid identifier");
}

// Operator precedence of the emitted SQLite text, to parenthesise only where
// needed (SQLite's parser stack is shallow).
enum Prec { POr = 1, PAnd, PNot, PCompare, PAdd, PMul, PUnary, PPrimary };

struct Out {
    std::string sql;
    Kind kind = Kind::Unknown;
    int prec = PPrimary;
};

struct Source {
    std::string alias;          // name that qualifies its columns
    std::string schema, table;  // as written (table empty for a subquery)
    std::string catSchema, catTable; // where the catalog knows it
    bool isQuery = false;
    bool known = false;         // column list known
    std::vector<ResultColumn> columns;
    std::string sql;            // the FROM item
    bool local = false;         // written without its schema (see Emitter::localSchema)
    const TableRef* ref = nullptr; // its ANSI join, if any
};

struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
    const std::vector<ResultColumn>* selectNames = nullptr; // ORDER BY may name select aliases
};

struct Limit {
    std::string sql; // LIMIT expression, empty for none
};

bool isDateFormatLiteral(const Expr& e) {
    if (e.kind != ExprKind::String) return false;
    std::string f = upperAscii(e.text);
    for (char c : f)
        if (std::string_view("90.,$DGSMIFLBV ").find(c) == std::string_view::npos) return true;
    return false;
}

std::string nameList(const std::vector<std::string>& names);

class Emitter {
public:
    Emitter(const Catalog& catalog, std::string_view sql) : catalog_(catalog), sql_(sql) {}

    std::vector<std::string> parameters;

    // ---- queries ----

    std::string query(const Query& q, const Scope* parent, std::vector<ResultColumn>& columns, bool& complete) {
        std::string out;
        bool compound = q.members.size() > 1;
        for (std::size_t i = 0; i < q.members.size(); ++i) {
            if (i > 0) {
                const std::string& op = q.setOps[i - 1];
                out += op == "MINUS" ? " EXCEPT " : " " + op + " ";
            }
            std::vector<ResultColumn> memberColumns;
            bool memberComplete = true;
            const Select& m = q.members[i];
            std::string text;
            if (m.nested) {
                text = "SELECT * FROM (" + query(*m.nested, parent, memberColumns, memberComplete) + ")";
            } else {
                bool wrapLimit = compound || !q.orderBy.empty();
                text = select(m, parent, memberColumns, memberComplete, wrapLimit);
            }
            if (i == 0) {
                columns = memberColumns;
                complete = memberComplete;
            }
            out += text;
        }
        // The scope of the last member; ORDER BY of a simple query sees its tables.
        std::unique_ptr<Scope> memberScope = std::move(lastScope_);
        if (!q.orderBy.empty()) {
            out += " ORDER BY ";
            const Scope* scope = memberScope && !compound ? memberScope.get() : nullptr;
            for (std::size_t i = 0; i < q.orderBy.size(); ++i) {
                const OrderItem& item = q.orderBy[i];
                if (i > 0) out += ", ";
                out += orderTerm(*item.expr, scope, columns, compound, parent);
                out += item.descending ? " DESC" : "";
                // Oracle sorts nulls as the greatest values.
                bool nullsFirst = item.nulls == 1 || (item.nulls == 0 && item.descending);
                out += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
            }
        }
        return out;
    }

    // ---- expressions ----

    Out expr(const Expr& e, const Scope& scope) {
        switch (e.kind) {
        case ExprKind::Number: return {e.text, Kind::Number};
        case ExprKind::String:
            if (e.text.empty()) return {"NULL", Kind::Unknown};
            return {literal(e.text), Kind::Text};
        case ExprKind::Null: return {"NULL", Kind::Unknown};
        case ExprKind::Date: {
            double days = 0;
            try {
                days = parseDate(e.text, "YYYY-MM-DD", 0);
            } catch (const OracleError& err) {
                throw TranslateError(err.code, err.what());
            }
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", days);
            return {buf, Kind::Date};
        }
        case ExprKind::Bind: return {bind(e.text), Kind::Unknown};
        case ExprKind::Rownum: return {"row_number() OVER ()", Kind::Number};
        case ExprKind::Column: return column(e, scope);
        case ExprKind::Star: fail(936, "missing expression");
        case ExprKind::Unary: {
            Out a = expr(*e.args[0], scope);
            if (e.text == "NOT") return {"NOT " + paren(a, PNot), Kind::Unknown, PNot};
            if (e.text == "-") return {"-" + paren(a, PPrimary), a.kind, PUnary};
            return a;
        }
        case ExprKind::Binary: return binary(e, scope);
        case ExprKind::Function: return call(e, scope);
        case ExprKind::Case: {
            std::string out = "CASE";
            std::size_t i = 0;
            Kind kind = Kind::Unknown;
            if (e.hasOperand) out += " " + expr(*e.args[i++], scope).sql;
            std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
            for (; i + 1 < whenEnd + 1 && i < whenEnd; i += 2) {
                out += " WHEN " + expr(*e.args[i], scope).sql;
                Out then = expr(*e.args[i + 1], scope);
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
            harmonise(v, lo, *e.args[0], *e.args[1]);
            harmonise(v, hi, *e.args[0], *e.args[2]);
            return {paren(v, PAdd) + (e.negated ? " NOT" : "") + " BETWEEN " + paren(lo, PAdd) + " AND " + paren(hi, PAdd),
                    Kind::Unknown, PCompare};
        }
        case ExprKind::In: {
            Out v = expr(*e.args[0], scope);
            std::string list;
            if (e.query) {
                list = subquery(*e.query, scope);
            } else {
                Out converted = v;
                for (std::size_t i = 1; i < e.args.size(); ++i) {
                    Out item = expr(*e.args[i], scope);
                    Out left = v;
                    harmonise(left, item, *e.args[0], *e.args[i]);
                    if (left.sql != v.sql) converted = left;
                    if (i > 1) list += ", ";
                    list += item.sql;
                }
                v = converted;
            }
            return {paren(v, PAdd) + (e.negated ? " NOT IN (" : " IN (") + list + ")", Kind::Unknown, PCompare};
        }
        case ExprKind::Exists: return {"EXISTS (" + subquery(*e.query, scope) + ")", Kind::Unknown, PCompare};
        case ExprKind::Like: {
            Out v = expr(*e.args[0], scope), p = expr(*e.args[1], scope);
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
            return {"(" + text + ")", columns.empty() ? Kind::Unknown : columns[0].kind};
        }
        }
        fail(936, "missing expression");
    }

    std::string bind(const std::string& name) {
        std::string key = upperAscii(name);
        auto it = bindIndex_.find(key);
        if (it == bindIndex_.end()) {
            parameters.push_back(name);
            it = bindIndex_.emplace(key, static_cast<int>(parameters.size())).first;
        }
        return "?" + std::to_string(it->second);
    }

    // Table reference as SQLite names it, and where the catalog finds it.
    Source tableSource(const Name& name, const std::string& alias) {
        if (name.parts.size() > 2) fail(903, "invalid table name");
        Source s;
        s.schema = name.parts.size() == 2 ? name.parts[0] : "";
        s.table = name.parts.back();
        s.catSchema = s.schema;
        s.catTable = s.table;
        auto names = catalog_.columns(s.schema, s.table);
        if (names.empty() && !s.schema.empty()) {
            // A view lives as a TEMP view named "SCHEMA.VIEW" (see Translator.h).
            std::string viewName = s.schema + "." + s.table;
            auto viewColumns = catalog_.columns("temp", viewName);
            if (!viewColumns.empty()) {
                s.catSchema = "temp";
                s.catTable = viewName;
                names = std::move(viewColumns);
                // Named by its own name, as the statement knows it.
                s.sql = "temp." + quote(viewName) + (alias.empty() ? " AS " + quote(s.table) : "");
            }
        }
        schemasUsed.insert(s.catSchema);
        if (s.sql.empty()) {
            // Inside a view stored in its own schema, that schema's tables go unqualified.
            bool local = !s.schema.empty() && s.schema == localSchema;
            s.sql = s.schema.empty() || local ? quote(s.table) : quote(s.schema) + "." + quote(s.table);
            s.local = local;
        }
        s.known = !names.empty();
        for (auto& n : names) s.columns.push_back({std::move(n), Kind::Unknown});
        s.alias = alias.empty() ? s.table : alias;
        if (!alias.empty()) s.sql += " AS " + quote(alias);
        return s;
    }

    std::string tableName(const Name& name) {
        if (name.parts.size() > 2) fail(903, "invalid table name");
        return name.parts.size() == 2 ? quote(name.parts[0]) + "." + quote(name.parts[1]) : quote(name.parts[0]);
    }

    std::string subquery(const Query& q, const Scope& scope) {
        std::vector<ResultColumn> columns;
        bool complete = true;
        return query(q, &scope, columns, complete);
    }

    const Catalog& catalog_;
    // Schemas of the tables a translation read ("" unqualified, "temp" views).
    std::set<std::string> schemasUsed;
    std::string localSchema;

private:
    std::string_view sql_;
    std::map<std::string, int> bindIndex_;
    std::unique_ptr<Scope> lastScope_;
    int generatedAliases_ = 0;

    static std::string paren(const Out& o, int needed) { return o.prec < needed ? "(" + o.sql + ")" : o.sql; }

    // ---- names ----

    static bool sourceHas(const Source& s, const std::string& column) {
        for (const auto& c : s.columns)
            if (c.name == column) return true;
        for (const auto& c : s.columns)
            if (sameName(c.name, column)) return true;
        return false;
    }

    Kind sourceKind(const Source& s, const std::string& column) const {
        if (s.isQuery) {
            for (const auto& c : s.columns)
                if (c.name == column || sameName(c.name, column)) return c.kind;
            return Kind::Unknown;
        }
        auto k = catalog_.columnKind(s.catSchema, s.catTable, column);
        return k ? *k : Kind::Unknown;
    }

    static bool qualifierMatches(const Source& s, const std::string& qualifier) {
        return s.alias == qualifier || (s.alias == s.table && s.table == qualifier);
    }

    // The source of this scope a column belongs to, or -1.
    int owner(const Expr& col, const Scope& scope) const {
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

    Out column(const Expr& e, const Scope& scope) {
        const auto& parts = e.name.parts;
        if (parts.size() == 1) {
            const std::string& n = parts[0];
            if (n == "SYSDATE" || n == "CURRENT_DATE" || n == "SYSTIMESTAMP") return {"ora_sysdate()", Kind::Date};
            if (n == "USER") return {"ora_user()", Kind::Text};
            if (n == "ROWID") return {"rowid", Kind::Unknown};
            if (n == "LEVEL") fail(3001, "unimplemented feature: hierarchical queries");
            bool allKnown = true;
            for (const Scope* s = &scope; s; s = s->parent) {
                if (s->selectNames) {
                    for (const auto& c : *s->selectNames)
                        if (c.name == n) return {quote(n), c.kind};
                }
                for (const auto& src : s->sources) {
                    if (sourceHas(src, n)) return {quote(n), sourceKind(src, n)};
                    if (!src.known) allKnown = false;
                }
            }
            if (catalog_.isRoutine(n)) return {"ora_call(" + literal(n) + ")", Kind::Unknown};
            if (allKnown) invalidIdentifier(e.name);
            return {quote(n), Kind::Unknown};
        }
        for (const Scope* s = &scope; s; s = s->parent) {
            for (const auto& src : s->sources) {
                bool match = parts.size() == 2 ? qualifierMatches(src, parts[0])
                                               : (src.schema == parts[0] && src.table == parts[1] && src.alias == src.table);
                if (!match) continue;
                const std::string& n = parts.back();
                std::string qualifier = quote(src.alias);
                if (parts.size() == 3 && src.catSchema != "temp" && !src.local)
                    qualifier = quote(parts[0]) + "." + quote(parts[1]);
                if (n == "ROWID") return {qualifier + ".rowid", Kind::Unknown};
                if (src.known && !sourceHas(src, n)) invalidIdentifier(e.name);
                return {qualifier + "." + quote(n), sourceKind(src, n)};
            }
        }
        std::string full = e.name.joined();
        if (catalog_.isRoutine(full)) return {"ora_call(" + literal(full) + ")", Kind::Unknown};
        if (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL") fail(3001, "unimplemented feature: sequences");
        invalidIdentifier(e.name);
    }

    // ---- operators ----

    // Oracle converts the other operand of a comparison with a number to a
    // number (ORA-01722 when it is not one) and text compared with a date to
    // a date.
    void harmonise(Out& a, Out& b, const Expr& ea, const Expr& eb) {
        auto convert = [](Out& target, const Expr& te, Kind other) {
            bool loose = te.kind == ExprKind::Bind || target.kind == Kind::Text;
            if (!loose) return;
            if (other == Kind::Number) target = {"ora_num(" + target.sql + ")", Kind::Number};
            else if (other == Kind::Date) target = {"ora_to_date(" + target.sql + ")", Kind::Date};
        };
        if (a.kind == Kind::Number || a.kind == Kind::Date) convert(b, eb, a.kind);
        else if (b.kind == Kind::Number || b.kind == Kind::Date) convert(a, ea, b.kind);
    }

    void collectConcat(const Expr& e, std::vector<const Expr*>& parts) {
        if (e.kind == ExprKind::Binary && e.text == "||") {
            collectConcat(*e.args[0], parts);
            collectConcat(*e.args[1], parts);
        } else {
            parts.push_back(&e);
        }
    }

    Out textOf(const Expr& e, const Scope& scope) {
        Out o = expr(e, scope);
        if (o.kind == Kind::Date) o.sql = "ora_to_char_date(" + o.sql + ")";
        return o;
    }

    Out binary(const Expr& e, const Scope& scope) {
        const std::string& op = e.text;
        if (op == "||") {
            std::vector<const Expr*> parts;
            collectConcat(e, parts);
            std::string out = "ora_concat(";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (i) out += ", ";
                out += textOf(*parts[i], scope).sql;
            }
            return {out + ")", Kind::Text};
        }
        if (op == "AND" || op == "OR") {
            int prec = op == "AND" ? PAnd : POr;
            Out a = expr(*e.args[0], scope), b = expr(*e.args[1], scope);
            return {paren(a, prec) + " " + op + " " + paren(b, prec + 1), Kind::Unknown, prec};
        }
        Out a = expr(*e.args[0], scope), b = expr(*e.args[1], scope);
        if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
            harmonise(a, b, *e.args[0], *e.args[1]);
            return {paren(a, PAdd) + " " + op + " " + paren(b, PAdd), Kind::Unknown, PCompare};
        }
        if (op == "/") return {"ora_div(" + a.sql + ", " + b.sql + ")", Kind::Number};
        Kind kind = Kind::Number;
        if (op == "+" && (a.kind == Kind::Date || b.kind == Kind::Date)) kind = Kind::Date;
        if (op == "-" && a.kind == Kind::Date) kind = b.kind == Kind::Date ? Kind::Number : Kind::Date;
        int prec = op == "*" ? PMul : PAdd;
        return {paren(a, prec) + " " + op + " " + paren(b, prec + 1), kind, prec};
    }

    // ---- functions ----

    [[noreturn]] static void wrongArgs() { fail(909, "invalid number of arguments"); }

    static Kind firstKnown(std::initializer_list<Kind> kinds) {
        for (Kind k : kinds)
            if (k != Kind::Unknown) return k;
        return Kind::Unknown;
    }

    std::string joinArgs(const std::vector<Out>& args, std::size_t from = 0) {
        std::string out;
        for (std::size_t i = from; i < args.size(); ++i) {
            if (i > from) out += ", ";
            out += args[i].sql;
        }
        return out;
    }

    Out fn(const std::string& name, const std::vector<Out>& args, Kind kind) {
        return {name + "(" + joinArgs(args) + ")", kind};
    }

    Out call(const Expr& e, const Scope& scope) {
        const auto& parts = e.name.parts;
        std::string name = parts.size() == 1 ? parts[0] : "";
        std::vector<Out> a;
        auto args = [&]() {
            a.clear();
            for (const auto& x : e.args) a.push_back(expr(*x, scope));
        };
        auto count = [&](std::size_t lo, std::size_t hi) {
            if (e.star || e.distinct || e.args.size() < lo || e.args.size() > hi) wrongArgs();
            args();
        };
        auto simple = [&](const char* target, std::size_t lo, std::size_t hi, Kind kind) {
            count(lo, hi);
            return fn(target, a, kind);
        };
        if (name == "COUNT") {
            if (e.star) return {"count(*)", Kind::Number};
            if (e.args.size() != 1) wrongArgs();
            args();
            return {std::string("count(") + (e.distinct ? "DISTINCT " : "") + a[0].sql + ")", Kind::Number};
        }
        if (name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") {
            if (e.star || e.args.size() != 1) wrongArgs();
            args();
            std::string lower = name == "SUM" ? "sum" : name == "AVG" ? "avg" : name == "MIN" ? "min" : "max";
            Kind kind = name == "SUM" || name == "AVG" ? Kind::Number : a[0].kind;
            return {lower + "(" + (e.distinct ? "DISTINCT " : "") + a[0].sql + ")", kind};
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
            if (a.size() == 1) return a[0];
            return {"coalesce(" + joinArgs(a) + ")", kind};
        }
        if (name == "NVL2") {
            count(3, 3);
            return {"CASE WHEN " + paren(a[0], PAdd) + " IS NOT NULL THEN " + a[1].sql + " ELSE " + a[2].sql + " END",
                    firstKnown({a[1].kind, a[2].kind})};
        }
        if (name == "NULLIF") return simple("nullif", 2, 2, Kind::Unknown);
        if (name == "DECODE") return decode(e, scope);
        if (name == "TRUNC" || name == "ROUND") {
            count(1, 2);
            bool date = a[0].kind == Kind::Date || (a.size() == 2 && isDateFormatLiteral(*e.args[1]));
            std::string target = name == "TRUNC" ? (date ? "ora_trunc_date" : "ora_trunc") : (date ? "ora_round_date" : "ora_round");
            return fn(target, a, date ? Kind::Date : Kind::Number);
        }
        if (name == "SUBSTR") return simple("ora_substr", 2, 3, Kind::Text);
        if (name == "INSTR") return simple("ora_instr", 2, 4, Kind::Number);
        if (name == "LENGTH") return simple("ora_length", 1, 1, Kind::Number);
        if (name == "TRIM") {
            if (e.args.empty() || e.args.size() > 2) wrongArgs();
            args();
            if (a.size() == 1) return fn("ora_trim", a, Kind::Text);
            return {"ora_trim(" + a[0].sql + ", " + literal(e.text) + ", " + a[1].sql + ")", Kind::Text};
        }
        if (name == "LTRIM") return simple("ora_ltrim", 1, 2, Kind::Text);
        if (name == "RTRIM") return simple("ora_rtrim", 1, 2, Kind::Text);
        if (name == "LPAD") return simple("ora_lpad", 2, 3, Kind::Text);
        if (name == "RPAD") return simple("ora_rpad", 2, 3, Kind::Text);
        if (name == "REPLACE") return simple("ora_replace", 2, 3, Kind::Text);
        if (name == "UPPER") return simple("ora_upper", 1, 1, Kind::Text);
        if (name == "LOWER") return simple("ora_lower", 1, 1, Kind::Text);
        if (name == "INITCAP") return simple("ora_initcap", 1, 1, Kind::Text);
        if (name == "TO_DATE") return simple("ora_to_date", 1, 2, Kind::Date);
        if (name == "TO_CHAR") {
            count(1, 2);
            bool date = a[0].kind == Kind::Date || (a.size() == 2 && isDateFormatLiteral(*e.args[1]));
            return fn(date ? "ora_to_char_date" : "ora_to_char", a, Kind::Text);
        }
        if (name == "TO_NUMBER") return simple("ora_to_number", 1, 2, Kind::Number);
        if (name == "ADD_MONTHS") return simple("ora_add_months", 2, 2, Kind::Date);
        if (name == "LAST_DAY") return simple("ora_last_day", 1, 1, Kind::Date);
        if (name == "MONTHS_BETWEEN") return simple("ora_months_between", 2, 2, Kind::Number);
        if (name == "GREATEST" || name == "LEAST") {
            count(1, 255);
            if (a.size() == 1) return a[0];
            Kind kind = a[0].kind;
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
        if (name == "ASCII") return simple("ora_ascii", 1, 1, Kind::Number);
        if (name == "CAST") {
            args();
            std::string type = e.text;
            if (type == "NUMBER" || type == "INTEGER" || type == "INT" || type == "FLOAT" || type == "DECIMAL")
                return fn("ora_to_number", a, Kind::Number);
            if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2")
                return fn("ora_to_char", a, Kind::Text);
            if (type == "DATE") return {"ora_to_date(" + a[0].sql + ")", Kind::Date};
            fail(902, "invalid datatype");
        }
        std::string full = e.name.joined();
        if (parts.size() > 1 || catalog_.isRoutine(full)) {
            if (e.star || e.distinct) wrongArgs();
            args();
            std::string out = "ora_call(" + literal(full);
            for (const auto& x : a) out += ", " + x.sql;
            return {out + ")", Kind::Unknown};
        }
        invalidIdentifier(e.name);
    }

    // DECODE compares like Oracle: NULL matches NULL, and the value is
    // converted to the type of the first search value.
    Out decode(const Expr& e, const Scope& scope) {
        if (e.star || e.distinct || e.args.size() < 3) wrongArgs();
        Out value = expr(*e.args[0], scope);
        Out firstSearch = expr(*e.args[1], scope);
        Out left = value, right = firstSearch;
        harmonise(left, right, *e.args[0], *e.args[1]);
        std::string v = paren(left, PAdd);
        std::string out = "CASE";
        Kind kind = Kind::Unknown;
        std::size_t i = 1;
        for (; i + 1 < e.args.size(); i += 2) {
            Out search = i == 1 ? right : expr(*e.args[i], scope);
            Out result = expr(*e.args[i + 1], scope);
            if (kind == Kind::Unknown) kind = result.kind;
            out += " WHEN " + v + " IS " + paren(search, PAdd) + " THEN " + result.sql;
        }
        if (i < e.args.size()) {
            Out other = expr(*e.args[i], scope);
            if (kind == Kind::Unknown) kind = other.kind;
            out += " ELSE " + other.sql;
        }
        return {out + " END", kind};
    }

    // ---- SELECT ----

    std::string resultName(const SelectItem& item) const {
        if (!item.alias.empty()) return item.alias;
        const Expr& e = *item.expr;
        if (e.kind == ExprKind::Column) return e.name.parts.back();
        if (e.kind == ExprKind::Rownum) return "ROWNUM";
        // Oracle names an expression by its text in capitals without blanks.
        std::string_view text = sql_.substr(std::min(e.begin, sql_.size()), e.end > e.begin ? e.end - e.begin : 0);
        std::string out;
        char quoteChar = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (quoteChar) {
                if (c == quoteChar) quoteChar = 0;
                out += quoteChar == '"' || c == '"' ? c : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
                continue;
            }
            if (c == '\'' || c == '"') quoteChar = c;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            out += c;
        }
        return toUpper(out);
    }

    struct OuterJoin {
        std::vector<const Expr*> conditions;
        std::set<int> dependencies;
        bool optional = false;
    };

    static void conjuncts(const Expr* e, std::vector<const Expr*>& out) {
        if (e->kind == ExprKind::Binary && e->text == "AND") {
            conjuncts(e->args[0].get(), out);
            conjuncts(e->args[1].get(), out);
        } else {
            out.push_back(e);
        }
    }

    // Columns of this query level (subqueries excluded), with their (+) marks.
    static void columnsOf(const Expr& e, std::vector<const Expr*>& out, bool& orOrIn) {
        if (e.kind == ExprKind::Column) out.push_back(&e);
        if ((e.kind == ExprKind::Binary && e.text == "OR") || e.kind == ExprKind::In) {
            std::vector<const Expr*> inner;
            bool dummy = false;
            for (const auto& a : e.args) columnsOf(*a, inner, dummy);
            for (const Expr* c : inner)
                if (c->outer) orOrIn = true;
            out.insert(out.end(), inner.begin(), inner.end());
            return;
        }
        for (const auto& a : e.args) columnsOf(*a, out, orOrIn);
    }

    std::string rownumLimit(const Expr& c, const Scope& scope) {
        if (c.kind != ExprKind::Binary) return {};
        const Expr* l = c.args[0].get();
        const Expr* r = c.args[1].get();
        std::string op = c.text;
        if (r->kind == ExprKind::Rownum && l->kind != ExprKind::Rownum) {
            std::swap(l, r);
            op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
        }
        if (l->kind != ExprKind::Rownum) return {};
        if (r->kind != ExprKind::Number && r->kind != ExprKind::Bind) fail(3001, "unimplemented feature: this use of ROWNUM");
        std::string n = expr(*r, scope).sql;
        if (op == "<=") return "ora_num(" + n + ")";
        if (op == "<") return "ora_ceil(ora_num(" + n + ")) - 1";
        if (op == "=") return "CASE WHEN ora_num(" + n + ") = 1 THEN 1 ELSE 0 END";
        fail(3001, "unimplemented feature: this use of ROWNUM");
    }

    static bool containsRownum(const Expr& e) {
        if (e.kind == ExprKind::Rownum) return true;
        for (const auto& a : e.args)
            if (containsRownum(*a)) return true;
        return false;
    }

    std::string select(const Select& s, const Scope* parent, std::vector<ResultColumn>& columns, bool& complete,
                       bool wrapLimit) {
        auto scope = std::make_unique<Scope>();
        scope->parent = parent;
        // FROM: dual is no table here; SQLite selects without FROM.
        for (const auto& ref : s.from) {
            if (ref.query) {
                Source src;
                src.isQuery = true;
                src.known = true;
                bool subComplete = true;
                std::string text = query(*ref.query, parent, src.columns, subComplete);
                src.known = subComplete;
                src.alias = ref.alias.empty() ? "ora_sq" + std::to_string(++generatedAliases_) : ref.alias;
                src.sql = "(" + text + ") AS " + quote(src.alias);
                src.ref = &ref;
                scope->sources.push_back(std::move(src));
                continue;
            }
            const auto& p = ref.table.parts;
            bool dual = (p.size() == 1 && p[0] == "DUAL") || (p.size() == 2 && p[1] == "DUAL" && p[0] == "SYS");
            if (dual && ref.join.empty()) continue;
            scope->sources.push_back(tableSource(ref.table, ref.alias));
            scope->sources.back().ref = &ref;
        }
        bool ansi = std::any_of(s.from.begin(), s.from.end(), [](const TableRef& r) { return !r.join.empty(); });
        // WHERE: (+) conditions become LEFT JOIN ... ON, ROWNUM limits become LIMIT.
        std::vector<const Expr*> where;
        if (s.where) conjuncts(s.where.get(), where);
        std::vector<OuterJoin> joins(scope->sources.size());
        std::vector<const Expr*> filters;
        std::string limit;
        for (const Expr* c : where) {
            if (containsRownum(*c)) {
                std::string l = rownumLimit(*c, *scope);
                if (l.empty()) fail(3001, "unimplemented feature: this use of ROWNUM");
                limit = limit.empty() ? l : "min(" + limit + ", " + l + ")";
                continue;
            }
            std::vector<const Expr*> cols;
            bool orOrIn = false;
            columnsOf(*c, cols, orOrIn);
            int optional = -1;
            std::set<int> others;
            for (const Expr* col : cols) {
                int o = owner(*col, *scope);
                if (col->outer) {
                    if (o < 0) invalidIdentifier(col->name);
                    if (optional >= 0 && optional != o) fail(1468, "a predicate may reference only one outer-joined table");
                    optional = o;
                } else if (o >= 0) {
                    others.insert(o);
                }
            }
            if (optional < 0) {
                filters.push_back(c);
                continue;
            }
            if (ansi) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
            if (orOrIn) fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            others.erase(optional);
            auto& j = joins[static_cast<std::size_t>(optional)];
            j.optional = true;
            j.conditions.push_back(c);
            j.dependencies.insert(others.begin(), others.end());
        }
        std::vector<int> order;
        for (std::size_t i = 0; i < joins.size(); ++i)
            if (!joins[i].optional) order.push_back(static_cast<int>(i));
        if (order.empty() && !joins.empty()) {
            for (const auto& j : joins)
                if (!j.dependencies.empty()) fail(1416, "two tables cannot be outer-joined to each other");
            // Nothing drives the join: the first table is read in full.
            joins[0].optional = false;
            for (const Expr* c : joins[0].conditions) filters.push_back(c);
            joins[0].conditions.clear();
            order.push_back(0);
        }
        std::size_t inner = order.size();
        std::set<int> placed(order.begin(), order.end());
        while (order.size() < joins.size()) {
            bool progress = false;
            for (std::size_t i = 0; i < joins.size(); ++i) {
                int idx = static_cast<int>(i);
                if (placed.count(idx)) continue;
                bool ready = std::all_of(joins[i].dependencies.begin(), joins[i].dependencies.end(),
                                         [&](int d) { return placed.count(d) > 0; });
                if (!ready) continue;
                order.push_back(idx);
                placed.insert(idx);
                progress = true;
            }
            if (!progress) fail(1416, "two tables cannot be outer-joined to each other");
        }
        std::string from;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Source& src = scope->sources[static_cast<std::size_t>(order[k])];
            if (k < inner && src.ref && !src.ref->join.empty() && k > 0) {
                from += " " + src.ref->join + " " + src.sql;
                if (src.ref->on) from += " ON " + expr(*src.ref->on, *scope).sql;
                if (!src.ref->usingColumns.empty()) from += " USING " + nameList(src.ref->usingColumns);
                continue;
            }
            if (k < inner) {
                from += (k ? ", " : "") + src.sql;
                continue;
            }
            std::string on;
            for (const Expr* c : joins[static_cast<std::size_t>(order[k])].conditions) {
                if (!on.empty()) on += " AND ";
                on += paren(expr(*c, *scope), PAnd + 1);
            }
            from += " LEFT JOIN " + src.sql + " ON " + (on.empty() ? "1" : on);
        }
        // Select list.
        std::string items;
        columns.clear();
        complete = true;
        auto addItem = [&](const std::string& sql, const std::string& name, Kind kind) {
            if (!items.empty()) items += ", ";
            items += sql + " AS " + quote(name);
            columns.push_back({name, kind});
        };
        for (const auto& item : s.items) {
            const Expr& e = *item.expr;
            if (e.kind == ExprKind::Star) {
                if (scope->sources.empty() && e.name.parts.empty()) {
                    addItem("'X'", "DUMMY", Kind::Text);
                    continue;
                }
                bool any = false;
                for (const auto& src : scope->sources) {
                    if (!e.name.parts.empty()) {
                        const auto& q = e.name.parts;
                        bool match = q.size() == 1 ? qualifierMatches(src, q[0])
                                                   : (q.size() == 2 && src.schema == q[0] && src.table == q[1]);
                        if (!match) continue;
                    }
                    any = true;
                    std::string qualifier = quote(src.alias);
                    if (!src.known) {
                        if (!items.empty()) items += ", ";
                        items += qualifier + ".*";
                        complete = false;
                        continue;
                    }
                    for (const auto& c : src.columns)
                        addItem(qualifier + "." + quote(c.name), c.name, src.isQuery ? c.kind : sourceKind(src, c.name));
                }
                if (!any) invalidIdentifier(e.name);
                continue;
            }
            Out o = expr(e, *scope);
            addItem(o.sql, resultName(item), o.kind);
        }
        std::string out = s.distinct ? "SELECT DISTINCT " : "SELECT ";
        out += items;
        if (!from.empty()) out += " FROM " + from;
        if (!filters.empty()) {
            out += " WHERE ";
            for (std::size_t i = 0; i < filters.size(); ++i) {
                if (i) out += " AND ";
                out += paren(expr(*filters[i], *scope), PAnd + 1);
            }
        }
        if (!s.groupBy.empty()) {
            out += " GROUP BY ";
            for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
                if (i) out += ", ";
                out += expr(*s.groupBy[i], *scope).sql;
            }
        }
        if (s.having) out += " HAVING " + expr(*s.having, *scope).sql;
        if (!limit.empty()) {
            // ROWNUM counts rows before any ORDER BY or set operation.
            if (wrapLimit) out = "SELECT * FROM (" + out + " LIMIT " + limit + ")";
            else out += " LIMIT " + limit;
        }
        lastScope_ = std::move(scope);
        return out;
    }

    std::string orderTerm(const Expr& e, const Scope* scope, const std::vector<ResultColumn>& columns, bool compound,
                          const Scope* parent) {
        if (e.kind == ExprKind::Number) return e.text;
        if (e.kind == ExprKind::Column && e.name.parts.size() == 1) {
            for (const auto& c : columns)
                if (c.name == e.name.parts[0]) return quote(c.name);
        }
        if (compound) {
            if (e.kind == ExprKind::Column) return quote(e.name.parts.back());
            fail(1785, "ORDER BY item must be the number of a SELECT-list expression");
        }
        Scope empty;
        empty.parent = parent;
        Scope withNames = scope ? *scope : empty;
        withNames.selectNames = &columns;
        return expr(e, withNames).sql;
    }
};

std::string columnDefinition(Emitter& em, const ColumnDef& c, const Scope& scope, const std::string& schema) {
    std::string out = quote(c.name) + " " + c.type;
    if (c.defaultValue) out += " DEFAULT (" + em.expr(*c.defaultValue, scope).sql + ")";
    if (c.notNull) out += " NOT NULL";
    if (c.primaryKey) out += " PRIMARY KEY";
    if (c.unique) out += " UNIQUE";
    if (c.check) out += " CHECK (" + em.expr(*c.check, scope).sql + ")";
    // SQLite keeps foreign keys inside one database only.
    if (!c.references.parts.empty() &&
        (c.references.parts.size() == 1 || c.references.parts[0] == schema)) {
        out += " REFERENCES " + quote(c.references.parts.back());
        if (!c.referencedColumns.empty()) {
            out += " (";
            for (std::size_t i = 0; i < c.referencedColumns.size(); ++i) out += (i ? ", " : "") + quote(c.referencedColumns[i]);
            out += ")";
        }
    }
    return out;
}

std::string nameList(const std::vector<std::string>& names) {
    std::string out = "(";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + quote(names[i]);
    return out + ")";
}

void createTable(Emitter& em, const Statement& st, Translation& t) {
    if (st.target.parts.size() > 2) fail(903, "invalid table name");
    std::string schema = st.target.parts.size() == 2 ? st.target.parts[0] : "";
    Scope scope;
    Source self;
    self.table = st.target.parts.back();
    self.alias = self.table;
    for (const auto& c : st.columnDefs) self.columns.push_back({c.name, Kind::Unknown});
    self.known = false;
    scope.sources.push_back(self);
    std::string out = "CREATE TABLE " + em.tableName(st.target) + " (";
    bool first = true;
    for (const auto& c : st.columnDefs) {
        out += (first ? "" : ", ") + columnDefinition(em, c, scope, schema);
        first = false;
    }
    for (const auto& c : st.constraints) {
        if (c.kind == "FOREIGN KEY" && !(c.references.parts.size() == 1 || c.references.parts[0] == schema)) continue;
        out += ", ";
        if (!c.name.empty()) out += "CONSTRAINT " + quote(c.name) + " ";
        if (c.kind == "CHECK") {
            out += "CHECK (" + em.expr(*c.check, scope).sql + ")";
        } else {
            out += c.kind + " " + nameList(c.columns);
            if (c.kind == "FOREIGN KEY") {
                out += " REFERENCES " + quote(c.references.parts.back());
                if (!c.referencedColumns.empty()) out += " " + nameList(c.referencedColumns);
            }
        }
    }
    t.statements.push_back(out + ")");
}

std::string viewsTable(const std::string& schema) {
    return (schema.empty() ? std::string() : quote(schema) + ".") + quote("ORA_VIEWS");
}

std::string tempViewName(const Name& name) { return name.joined(); }

void ensureViewsTable(const std::string& schema, Translation& t) {
    t.statements.push_back("CREATE TABLE IF NOT EXISTS " + viewsTable(schema) +
                           " (\"NAME\" TEXT PRIMARY KEY, \"SQL\" TEXT NOT NULL)");
}

void createView(Emitter& em, const Statement& st, Translation& t) {
    if (st.target.parts.size() > 2) fail(903, "invalid table name");
    std::string schema = st.target.parts.size() == 2 ? st.target.parts[0] : "";
    if (!em.parameters.empty()) fail(1027, "bind variables not allowed for data definition operations");
    std::vector<ResultColumn> columns;
    bool complete = true;
    em.schemasUsed.clear();
    std::string body = em.query(*st.query, nullptr, columns, complete);
    bool hasViews = em.catalog_.columns(schema, "ORA_VIEWS").size() > 0;
    std::string tempName = quote(tempViewName(st.target));
    std::string ownName = (schema.empty() ? "" : quote(schema) + ".") + quote(st.target.parts.back());
    std::string columnNames = st.columns.empty() ? "" : " " + nameList(st.columns);
    // A view that reads only its own schema is an ordinary view there, written
    // without the schema name so the file opens under any name.
    bool ownSchemaOnly = !schema.empty() && em.schemasUsed.size() == 1 && *em.schemasUsed.begin() == schema;
    if (ownSchemaOnly) {
        em.localSchema = schema;
        body = em.query(*st.query, nullptr, columns, complete);
        em.localSchema.clear();
        if (st.orReplace) {
            t.statements.push_back("DROP VIEW IF EXISTS " + ownName);
            if (hasViews) {
                t.statements.push_back("DROP VIEW IF EXISTS temp." + tempName);
                t.statements.push_back("DELETE FROM " + viewsTable(schema) + " WHERE \"NAME\" = " +
                                       literal(st.target.parts.back()));
            }
        }
        t.statements.push_back("CREATE VIEW " + ownName + columnNames + " AS " + body);
        return;
    }
    // SQLite refuses a stored view that reads another database: a TEMP view,
    // re-created on each connection from the definition kept in ORA_VIEWS.
    std::string create = "CREATE TEMP VIEW " + tempName + columnNames + " AS " + body;
    ensureViewsTable(schema, t);
    if (st.orReplace) {
        t.statements.push_back("DROP VIEW IF EXISTS temp." + tempName);
        if (!schema.empty()) t.statements.push_back("DROP VIEW IF EXISTS " + ownName);
    }
    t.statements.push_back(create);
    t.statements.push_back("INSERT OR REPLACE INTO " + viewsTable(schema) + " (\"NAME\", \"SQL\") VALUES (" +
                           literal(st.target.parts.back()) + ", " + literal(create) + ")");
}

void createIndex(Emitter& em, const Statement& st, Translation& t) {
    if (st.onTable.parts.size() > 2 || st.target.parts.size() > 2) fail(903, "invalid table name");
    std::string schema = st.onTable.parts.size() == 2 ? st.onTable.parts[0]
                         : st.target.parts.size() == 2 ? st.target.parts[0] : "";
    Scope scope;
    Source self;
    self.table = st.onTable.parts.back();
    self.alias = self.table;
    scope.sources.push_back(self);
    std::string out = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " +
                      (schema.empty() ? "" : quote(schema) + ".") + quote(st.target.parts.back()) + " ON " +
                      quote(st.onTable.parts.back()) + " (";
    for (std::size_t i = 0; i < st.indexColumns.size(); ++i) {
        out += (i ? ", " : "") + em.expr(*st.indexColumns[i].expr, scope).sql;
        if (st.indexColumns[i].descending) out += " DESC";
    }
    t.statements.push_back(out + ")");
}

void drop(Emitter& em, const Statement& st, Translation& t) {
    if (st.target.parts.size() > 2) fail(903, "invalid table name");
    std::string schema = st.target.parts.size() == 2 ? st.target.parts[0] : "";
    bool stored = !em.catalog_.columns(schema, st.target.parts.back()).empty();
    if (st.objectType == "VIEW" && !(stored && !schema.empty())) {
        ensureViewsTable(schema, t);
        t.statements.push_back("DROP VIEW temp." + quote(tempViewName(st.target)));
        t.statements.push_back("DELETE FROM " + viewsTable(schema) + " WHERE \"NAME\" = " + literal(st.target.parts.back()));
        return;
    }
    t.statements.push_back("DROP " + st.objectType + " " + em.tableName(st.target));
}

std::string dml(Emitter& em, const Statement& st) {
    Scope scope;
    switch (st.kind) {
    case StmtKind::Insert: {
        std::string out = "INSERT INTO " + em.tableName(st.target);
        if (!st.columns.empty()) out += " " + nameList(st.columns);
        if (st.query) {
            std::vector<ResultColumn> columns;
            bool complete = true;
            out += " " + em.query(*st.query, nullptr, columns, complete);
        } else {
            out += " VALUES (";
            for (std::size_t i = 0; i < st.values.size(); ++i) out += (i ? ", " : "") + em.expr(*st.values[i], scope).sql;
            out += ")";
        }
        return out;
    }
    case StmtKind::Update: {
        scope.sources.push_back(em.tableSource(st.target, st.alias));
        std::string out = "UPDATE " + scope.sources[0].sql + " SET ";
        bool first = true;
        for (std::size_t i = 0; i < st.columns.size(); ++i) {
            out += (first ? "" : ", ") + quote(st.columns[i]) + " = " + em.expr(*st.values[i], scope).sql;
            first = false;
        }
        for (std::size_t i = 0; i < st.setGroups.size(); ++i) {
            out += (first ? "" : ", ") + nameList(st.setGroups[i]) + " = (" + em.subquery(*st.setQueries[i], scope) + ")";
            first = false;
        }
        if (st.where) out += " WHERE " + em.expr(*st.where, scope).sql;
        return out;
    }
    case StmtKind::Delete: {
        scope.sources.push_back(em.tableSource(st.target, st.alias));
        std::string out = "DELETE FROM " + scope.sources[0].sql;
        if (st.where) out += " WHERE " + em.expr(*st.where, scope).sql;
        return out;
    }
    case StmtKind::Call: {
        std::string out = "SELECT ora_call(" + literal(st.target.joined());
        for (const auto& v : st.values) out += ", " + em.expr(*v, scope).sql;
        return out + ")";
    }
    default: fail(3001, "unimplemented feature: this statement inside a block");
    }
}

} // namespace

Translation translate(std::string_view oracleSql, const Catalog& catalog) {
    std::vector<Token> tokens = tokenize(oracleSql);
    Emitter em(catalog, oracleSql);
    // Parameters are numbered in order of first appearance in the text.
    for (const auto& t : tokens)
        if (t.type == TokenType::Bind) em.bind(t.text);
    StatementPtr st = parseStatement(oracleSql, std::move(tokens));
    Translation t;
    switch (st->kind) {
    case StmtKind::Query: {
        t.kind = StatementKind::Query;
        bool complete = true;
        t.statements.push_back(em.query(*st->query, nullptr, t.columns, complete));
        if (!complete) t.columns.clear();
        break;
    }
    case StmtKind::Insert:
    case StmtKind::Update:
    case StmtKind::Delete:
        t.kind = StatementKind::Dml;
        t.statements.push_back(dml(em, *st));
        break;
    case StmtKind::Block:
        t.kind = StatementKind::Block;
        for (const auto& step : st->steps) {
            if (step->kind == StmtKind::Null) continue;
            t.statements.push_back(dml(em, *step));
        }
        break;
    case StmtKind::SetRole:
        t.kind = StatementKind::SetRole;
        t.role = st->role;
        t.rolePassword = st->password;
        if (!st->password.empty() && st->password[0] == ':') em.bind(st->password.substr(1));
        break;
    case StmtKind::Commit: t.kind = StatementKind::Commit; break;
    case StmtKind::Rollback: t.kind = StatementKind::Rollback; break;
    case StmtKind::CreateTable:
        t.kind = StatementKind::Ddl;
        createTable(em, *st, t);
        break;
    case StmtKind::CreateIndex:
        t.kind = StatementKind::Ddl;
        createIndex(em, *st, t);
        break;
    case StmtKind::CreateView:
        t.kind = StatementKind::Ddl;
        createView(em, *st, t);
        break;
    case StmtKind::Drop:
        t.kind = StatementKind::Ddl;
        drop(em, *st, t);
        break;
    default: fail(900, "invalid SQL statement");
    }
    t.parameters = em.parameters;
    return t;
}

std::vector<std::string> parameterNames(std::string_view oracleSql) {
    std::vector<std::string> names;
    std::vector<Token> tokens;
    try {
        tokens = tokenize(oracleSql);
    } catch (const TranslateError&) {
        return names;
    }
    std::set<std::string> seen;
    for (const auto& t : tokens) {
        if (t.type != TokenType::Bind) continue;
        if (seen.insert(upperAscii(t.text)).second) names.push_back(t.text);
    }
    return names;
}

} // namespace db::oracle
