// The emitter shared by the translator's units: it writes SQLite text for
// Oracle expressions and queries, resolving names through scopes of tables
// and the Catalog, and typing every expression (Date, Number, Text).
#pragma once

#include "Ast.h"
#include "OracleText.h"
#include "StoredNames.h"
#include "Translator.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace db::oracle::detail {

using Kind = ColumnKind;

inline std::string quote(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// An Oracle name (table, column, alias) as the SQLite text writes it.
inline std::string ident(std::string_view name) {
    return quote(storedName(name));
}

inline std::string literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

inline std::string upperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

[[noreturn]] inline void fail(int code, const std::string& text) {
    throw TranslateError(code, oraMessage(code, text));
}

[[noreturn]] inline void invalidIdentifier(const Name& name) {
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
    // Oracle compares two values blank-padded (trailing blanks ignored) when
    // each is a CHAR value, a text literal or USER; charLength is n of CHAR(n).
    bool blankPadded = false;
    std::size_t charLength = 0;
    // Holds integers below 10^9 only (a literal, COUNT, ROWNUM, a NUMBER(p)
    // column with p <= 9): + - * of two such cannot overflow int64, so they
    // stay SQLite's own operators.
    bool smallInteger = false;
};

// A declared NUMBER(p) or NUMBER(p, 0) with p <= 9: its values are whole
// and below 10^9.
inline bool isSmallIntegerType(std::string_view declared) {
    std::string t;
    for (char c : upperAscii(std::string(declared)))
        if (c != ' ') t += c;
    for (std::string_view prefix : {"NUMBER(", "NUMERIC(", "DECIMAL("}) {
        if (t.rfind(prefix, 0) != 0) continue;
        std::size_t at = prefix.size();
        if (at >= t.size() || t[at] < '1' || t[at] > '9') return false;
        ++at;
        return t.compare(at, std::string::npos, ")") == 0 || t.compare(at, std::string::npos, ",0)") == 0;
    }
    return false;
}

// n of a declared CHAR(n) or NCHAR(n) (CHAR alone is CHAR(1)); 0 for any
// other type.
inline std::size_t fixedCharLength(std::string_view declared) {
    std::string t = upperAscii(std::string(declared));
    std::size_t at = t.rfind("NCHAR", 0) == 0 ? 5 : t.rfind("CHAR", 0) == 0 ? 4 : std::string::npos;
    if (at == std::string::npos) return 0;
    while (at < t.size() && t[at] == ' ')
        ++at;
    if (at == t.size()) return 1;
    if (t[at] != '(') return 0;
    std::size_t n = 0;
    for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9' && n < 100000; ++at)
        n = n * 10 + static_cast<std::size_t>(t[at] - '0');
    return n;
}

struct Source {
    std::string alias;               // name that qualifies its columns
    std::string schema, table;       // as written (table empty for a subquery)
    std::string catSchema, catTable; // where the catalog knows it
    bool isQuery = false;
    bool known = false; // column list known
    std::vector<ResultColumn> columns;
    std::string sql;               // the FROM item
    bool local = false;            // written without its schema (see Emitter::localSchema)
    const TableRef* ref = nullptr; // its ANSI join, if any
    // Read through the select's numbered rows (ROWNUM): that select's alias,
    // where this source's columns are named "<position>.<column>".
    std::string numberedAs;
    std::size_t position = 0;
};

struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
    const std::vector<ResultColumn>* selectNames = nullptr; // ORDER BY may name select aliases
    std::string rownum;             // ROWNUM of this level when its rows are numbered first
    std::string dual;               // the name DUAL goes by here (it is left out of FROM), empty when absent
    std::string level;              // LEVEL of a hierarchical query's rows, empty when it has none
    const Select* select = nullptr; // the select whose FROM this is
};

struct Limit {
    std::string sql; // LIMIT expression, empty for none
};

inline bool isDateFormatLiteral(const Expr& e) {
    if (e.kind != ExprKind::String) return false;
    std::string f = upperAscii(e.text);
    for (char c : f)
        if (std::string_view("90.,$DGSMIFLBV ").find(c) == std::string_view::npos) return true;
    return false;
}

inline std::string nameList(const std::vector<std::string>& names) {
    std::string out = "(";
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + ident(names[i]);
    return out + ")";
}

class Emitter {
public:
    Emitter(const Catalog& catalog, std::string_view sql)
        : catalog_(catalog)
        , sql_(sql) {}

    std::vector<std::string> parameters;

    // ---- queries ----

    std::string query(const Query& q, const Scope* parent, std::vector<ResultColumn>& columns,
                      bool& complete);

    // ---- expressions ----

    Out expr(const Expr& e, const Scope& scope);

    std::string bind(const std::string& name);

    // Table reference as SQLite names it, and where the catalog finds it.
    Source tableSource(const Name& name, const std::string& alias);

    std::string tableName(const Name& name);

    std::string subquery(const Query& q, const Scope& scope);

    // An UPDATE or DELETE that ROWNUM limits (WHERE) or reads (SET).
    static bool numbersTargetRows(const Statement& st);
    // The rows of the scope's one table that where passes, as a FROM item
    // "ora_numbered" of their rowids ("R") and ROWNUM ("N", which the
    // scope's ROWNUM then reads when numbers).
    std::string numberedTargetRows(const Expr* where, Scope& scope, bool numbers);

    const Catalog& catalog_;
    Dialect dialect = Dialect::Sqlite; // the engine the text is for (Dialect.h)
    // Schemas of the tables a translation read ("" unqualified, "temp" views).
    std::set<std::string> schemasUsed;
    std::string localSchema;

private:
    std::string_view sql_;
    std::map<std::string, int> bindIndex_;
    std::unique_ptr<Scope> lastScope_;
    // Names of WITH tables in force, innermost query last.
    std::vector<std::map<std::string, std::vector<ResultColumn>>> commonTables_;
    int generatedAliases_ = 0;
    // NEXTVAL references of each sequence so far: the first one in a row
    // steps the sequence, the others read the value it gave.
    std::map<std::string, int> nextvalSlots_;

    static std::string paren(const Out& o, int needed);

    // ---- names ----

    static bool sourceHas(const Source& s, const std::string& column);

    Kind sourceKind(const Source& s, const std::string& column) const;
    std::size_t sourceCharLength(const Source& s, const std::string& column) const;
    Out sourceColumn(const Source& s, const std::string& column, std::string sql) const;

    static bool qualifierMatches(const Source& s, const std::string& qualifier);

    // The source of this scope a column belongs to, or -1.
    int owner(const Expr& col, const Scope& scope) const;

    Out column(const Expr& e, const Scope& scope);

    // A TIMESTAMP literal, SYSTIMESTAMP or a TIMESTAMP column, or a value
    // whose declared type is not known here; a DATE is none of them.
    bool mayBeTimestamp(const Expr& e, const Scope& scope) const;

    // ---- operators ----

    // Oracle converts the other operand of a comparison with a number to a
    // number (ORA-01722 when it is not one) and text compared with a date to
    // a date.
    void harmonise(Out& a, Out& b, const Expr& ea, const Expr& eb);

    // Blank-padded comparison of value with others when all of them are
    // CHAR values, text literals or USER: literals are padded to the CHAR
    // column's length (so its index still serves), otherwise trailing blanks
    // are trimmed on every side.
    static void padComparison(Out& value, const std::vector<Out*>& others, const Expr& valueExpr,
                              const std::vector<const Expr*>& otherExprs);

    void collectConcat(const Expr& e, std::vector<const Expr*>& parts);

    Out textOf(const Expr& e, const Scope& scope);

    Out binary(const Expr& e, const Scope& scope);
    Out arithmetic(const Expr& e, const Scope& scope);
    static Out numberCast(const Out& value, const std::string& shape);

    // ---- functions ----

    [[noreturn]] static void wrongArgs();

    static Kind firstKnown(std::initializer_list<Kind> kinds);

    std::string joinArgs(const std::vector<Out>& args, std::size_t from = 0);

    Out fn(const std::string& name, const std::vector<Out>& args, Kind kind);

    Out call(const Expr& e, const Scope& scope);

    // Oracle's implicit conversion of a value to a type: text or a bind to a
    // number or date, numbers and dates to text as TO_CHAR writes them.
    static Out convertTo(Out o, const Expr& e, Kind kind);

    // DECODE compares like Oracle: NULL matches NULL, and the value is
    // converted to the type of the first search value.
    Out decode(const Expr& e, const Scope& scope);

    // ---- analytic functions and LISTAGG (Analytic.cpp) ----

    Out analytic(const Expr& e, const Scope& scope);
    // OVER's contents: PARTITION BY, ORDER BY with Oracle's null placement, frame.
    std::string window(const Window& w, const Scope& scope);
    std::string sortKey(const OrderItem& item, const Scope& scope);
    Out listagg(const Expr& e, const Scope& scope);

    // ---- hierarchical queries (Hierarchy.cpp) ----

    // The select's one source replaced by its rows in hierarchical order,
    // from a recursive WITH; the scope's LEVEL reads their level.
    void hierarchy(const Select& s, Scope& scope);
    // The parent row while a CONNECT BY condition is written: PRIOR reads it.
    const Scope* priorScope_ = nullptr;

    // ---- sequences (Sequences.cpp) ----

    // seq.NEXTVAL or seq.CURRVAL, [schema.]seq as written.
    Out sequenceValue(const Name& name);

    // ---- OFFSET ... FETCH FIRST ... (RowLimit.cpp) ----

    // The query's rows (its text, ORDER BY included) cut to its row limit.
    std::string rowLimit(const Query& q, const std::string& rows, const std::vector<ResultColumn>& columns,
                         bool complete, const Scope* parent);

    // ---- ANY, SOME, ALL and row values (Quantified.cpp) ----

    Out quantified(const Expr& e, const Scope& scope);
    Out rowValuesIn(const Expr& e, const Scope& scope);

    // ---- SELECT ----

    std::string resultName(const SelectItem& item) const;

    struct OuterJoin {
        std::vector<const Expr*> conditions;
        std::set<int> dependencies;
        bool optional = false;
    };

    static void conjuncts(const Expr* e, std::vector<const Expr*>& out);

    // Columns of this query level (subqueries excluded), with their (+) marks.
    static void columnsOf(const Expr& e, std::vector<const Expr*>& out, bool& orOrIn);

    // ---- ROWNUM (Rownum.cpp) ----

    // How many rows a WHERE condition on ROWNUM admits, as SQL.
    std::string rownumLimit(const Expr& c, const Scope& scope);
    // ROWNUM at this query level (subqueries number their own rows).
    static bool containsRownum(const Expr& e);
    // The select reads ROWNUM outside its WHERE: in its list, grouping or order.
    static bool readsRownum(const Select& s, const std::vector<OrderItem>* orderBy);
    // The select numbers its rows (limit or ROWNUM read) and then groups,
    // aggregates, removes duplicates or sorts them: LIMIT alone would come
    // too late, so the numbered rows are a select of their own.
    static bool numbersFirst(const Select& s, const std::vector<OrderItem>* orderBy, bool limited);
    // That select over from and where, as a FROM item; the scope's sources
    // and ROWNUM then read its columns.
    std::string numberedRows(Scope& scope, const std::string& from, const std::string& where,
                             const std::string& limit, bool readsNumber);
    static std::string numberedColumn(const Source& src, const std::string& column);
    // A query that gives one row at most, by its form alone (an aggregate
    // without grouping, ROWNUM = 1).
    static bool oneRowAtMost(const Query& q);
    // LIMIT for a subquery whose rows are taken before the outer select sorts.
    static std::string keptLimit(const std::string& limit);

    // No columns, rows or subqueries: the value is known before any row.
    static bool isConstant(const Expr& e);

    // A ROWNUM limit is wrapped around the select (wrapLimit) or appended.
    // sortFirst is the query's ORDER BY when the select is the whole query:
    // it goes inside the single FROM subquery when sortsFirst allows it;
    // sortedFirst tells the caller.
    std::string select(const Select& s, const Scope* parent, std::vector<ResultColumn>& columns,
                       bool& complete, bool wrapLimit, const std::vector<OrderItem>* sortFirst = nullptr,
                       bool* sortedFirst = nullptr);
    std::string orderBy(const std::vector<OrderItem>& items, const Scope* scope,
                        const std::vector<ResultColumn>& columns, bool compound, const Scope* parent);

    // Host routine calls and subqueries: what is worth computing only for
    // the rows a cursor reads.
    bool costly(const Expr& e) const;
    bool sortKeyOfSource(const Expr& e, const Select& s, const Source& src, bool top) const;
    // The select computes costly values over one FROM subquery and sorts by
    // that subquery's columns alone, with nothing that needs all rows first
    // (grouping, DISTINCT, aggregates, ROWNUM, a WHERE).
    bool sortsFirst(const Select& s, const Scope& scope, const std::vector<OrderItem>& keys) const;

    // A grouped FROM subquery sorted first groups by the sort keys first, in
    // the same terms as its ORDER BY, so SQLite sorts once for both.
    struct GroupKey {
        std::size_t term; // index into the GROUP BY
        bool descending;
        bool nullsFirst;
    };
    struct GroupedOrder {
        const Select* select = nullptr; // the subquery's select
        std::vector<GroupKey> keys;
    };
    // The keys as GROUP BY terms of the lone FROM subquery, when each of them
    // is one (through its select list) and nothing there depends on order.
    std::optional<GroupedOrder> groupedOrder(const Select& s, const Source& src,
                                             const std::vector<OrderItem>& keys) const;
    // GROUP BY of s as groupedOrder_ asks (keys first); its ORDER BY in sorted.
    std::string groupedSort(const Select& s, const Scope& scope, std::string& sorted);
    const GroupedOrder* groupedOrder_ = nullptr;

    std::string orderTerm(const Expr& e, const Scope* scope, const std::vector<ResultColumn>& columns,
                          bool compound, const Scope* parent);

    // ---- what grouped and DISTINCT selects may read (GroupedSelects.cpp) ----

    // The same value: the same expression, columns compared by what they name.
    bool sameValue(const Expr& a, const Expr& b, const Scope& scope) const;
    static bool grouped(const Select& s);
    // e reads this select's rows only through the allowed expressions (and,
    // when aggregatesAllowed, aggregates).
    bool readsOnly(const Expr& e, const Scope& scope, const std::vector<const Expr*>& allowed,
                   bool aggregatesAllowed) const;
    // ORA-00937 or ORA-00979 for a list or HAVING that reads what is not grouped.
    void checkGrouping(const Select& s, const Scope& scope) const;
    // The same for an ORDER BY term, and ORA-01791 when a DISTINCT select's
    // term reads a column it does not select.
    void checkOrderTerm(const Expr& e, const Select& s, const Scope& scope) const;

    static bool isAggregate(const Expr& e);
    // An analytic function of this query level.
    static bool windowed(const Expr& e);
    // An aggregate of this query level (subqueries are levels of their own).
    static bool aggregates(const Expr& e);

    // ---- rows that need no grouping (UniqueRows.cpp) ----

    // A column of one of the scope's sources, by the source's position.
    struct ColumnRef {
        int source = -1;
        std::string column; // the Oracle name
        bool operator<(const ColumnRef& o) const {
            return source != o.source ? source < o.source : column < o.column;
        }
    };
    // What a select's conditions say of its rows: columns equal to each
    // other, columns equal to a value fixed for the whole statement, columns
    // no row holds NULL in, and the outer-joined sources.
    struct Equality {
        ColumnRef from, to;
        bool bothWays; // an outer join's condition tells the joined side from the other only
    };
    struct JoinFacts {
        std::vector<Equality> equal;
        std::set<ColumnRef> fixed;
        std::set<ColumnRef> nonNull;        // by a WHERE equality
        std::set<ColumnRef> matchedNonNull; // by an outer join's condition: in matched rows only
        std::set<int> optional;
    };
    JoinFacts joinFacts(const Scope& scope, const std::vector<const Expr*>& filters,
                        const std::vector<OuterJoin>& joins) const;
    std::optional<ColumnRef> columnRef(const Expr& e, const Scope& scope) const;
    // The same value for every row of the statement: literals, binds, USER, SYSDATE.
    bool fixedValue(const Expr& e) const;
    // The kind under which = means the same value (numbers, dates, texts
    // that are not CHAR); Unknown for any other column.
    Kind exactKind(const std::string& schema, const std::string& table, const std::string& column) const;
    Kind exactKind(const ColumnRef& c, const Scope& scope) const;
    // A fixed value that, compared with a column of that kind, matches one value.
    bool fixedValueOf(const Expr& e, Kind kind) const;
    bool neverNull(const ColumnRef& c, const Scope& scope, const JoinFacts& facts) const;
    bool isBaseTable(const Source& src) const;
    bool leadsAnIndex(const Source& src, const std::string& column) const;
    // A FROM subquery over one table that pins a unique key to fixed values.
    bool atMostOneRow(const Source& src) const;
    // The GROUP BY terms of s (no aggregates, no HAVING) tell apart every row
    // its join gives: each row is a group of its own.
    bool eachRowOwnGroup(const Select& s, const Scope& scope, const JoinFacts& facts);
    // Grows known (columns whose value follows) as far as the facts allow;
    // marks the sources whose row it pins down.
    std::vector<bool> pinRows(const Scope& scope, const JoinFacts& facts, std::set<ColumnRef>& known);
    // A grouped or DISTINCT FROM subquery whose rows these of its columns
    // tell apart.
    bool subqueryKeyedBy(const Source& src, const std::set<std::string>& columns);
    // A join order for the inner sources that starts from an index along the
    // leading sort key and reaches every other source through an index, so
    // SQLite sorts only within runs of equal leading keys; empty when none.
    std::vector<int> sortedJoinOrder(const Scope& scope, const JoinFacts& facts,
                                     const std::vector<int>& inner, const Expr& leadingKey);
    // The ORDER BY of groupedOrder_'s keys, for a select whose rows are its
    // groups, joined in joinOrder when that is not empty.
    std::string ungroupedSort(const Select& s, const Scope& scope, const JoinFacts& facts,
                              const std::vector<int>& joinOrder);
};

// CREATE SEQUENCE and DROP SEQUENCE (Sequences.cpp).
void createSequence(Emitter& em, const Statement& st, Translation& t);
void dropSequence(Emitter& em, const Statement& st, Translation& t);

} // namespace db::oracle::detail
