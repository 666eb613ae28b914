// The syntax tree of the Oracle statements the front end understands.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace db::oracle {

struct Expr;
struct Query;
struct Window;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

// A dotted name; each part is upper case unless it was quoted.
struct Name {
    std::vector<std::string> parts;
    std::string joined() const; // "ZANTO.PKG_ZANTO.GET_EMPRESA"
};

enum class ExprKind {
    Number, // text: as written
    String, // text: the value ('' is Oracle's NULL)
    Null,
    Date,       // DATE 'YYYY-MM-DD' (TIMESTAMP '... HH24:MI:SS' when hasOperand): text holds the value
    Bind,       // text: the name without ':'
    Column,     // name (1 to 3 parts), outer: marked (+)
    Star,       // name: qualifier parts (empty for a bare *)
    Unary,      // text: "-", "+", "NOT"; args[0]
    Binary,     // text: operator (AND OR = <> < <= > >= + - * / ||); args[0], args[1]; the arithmetic
                // and || operators take two or more args, applied from the left
    Function,   // name; args; text: TRIM mode (LEADING/TRAILING/BOTH), CAST type (typeLength: its n);
                // distinct; star (COUNT(*)); parens; conversionDefault
    Case,       // args: [operand] (when, then)*, [else]; hasOperand, hasElse
    Between,    // args: value, low, high; negated
    In,         // args: value, list...; or query; negated
    Exists,     // query
    Like,       // args: value, pattern, [escape]; negated
    IsNull,     // args[0]; negated for IS NOT NULL
    Subquery,   // query (scalar)
    Rownum,     // the pseudo-column ROWNUM
    List,       // (a, b, ...): args, the left side of a multi-column IN or comparison
    Quantified, // args: value, list... or query; text: the comparison; negated for ALL (ANY/SOME otherwise)
};

struct Expr {
    ExprKind kind;
    std::size_t begin = 0, end = 0; // source span, for result names and messages
    std::string text;
    Name name;
    std::vector<ExprPtr> args;
    QueryPtr query;
    bool outer = false;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool parens = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool conversionDefault = false;      // TO_NUMBER/TO_DATE(x DEFAULT y ON CONVERSION ERROR): y is args[1]
    std::string typeLength;              // CAST(x AS CHAR(n)): n; NUMBER(p, s): "p,s"
    int depth = 1;                       // height of this subtree, subqueries included
    std::unique_ptr<Window> over;        // f(...) OVER (...): an analytic function
    std::unique_ptr<Window> withinGroup; // LISTAGG(...) WITHIN GROUP (ORDER BY ...)
};

struct SelectItem {
    ExprPtr expr;
    std::string alias; // empty when none
    bool quotedAlias = false;
};

struct TableRef {
    Name table;     // empty for a subquery
    QueryPtr query; // subquery in FROM
    std::string alias;
    std::string join; // ANSI join before this table ("JOIN", "LEFT JOIN"...); empty after a comma
    ExprPtr on;
    std::vector<std::string> usingColumns;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    int nulls = 0; // 0 default, 1 NULLS FIRST, 2 NULLS LAST
};

// A bound of a window frame: UNBOUNDED PRECEDING, CURRENT ROW, n FOLLOWING...
struct FrameBound {
    std::string kind; // "UNBOUNDED PRECEDING", "CURRENT ROW", "PRECEDING", "FOLLOWING", ...
    ExprPtr offset;   // n of n PRECEDING / n FOLLOWING
};

// OVER (PARTITION BY ... ORDER BY ... ROWS|RANGE ...), or the ORDER BY of WITHIN GROUP.
struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    std::string unit; // "ROWS", "RANGE" or empty for the default frame
    FrameBound start, end;
    bool between = false;
};

struct Select {
    QueryPtr nested; // a parenthesised query standing as a member of a set operation
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // START WITH ... CONNECT BY [NOCYCLE] ... ORDER SIBLINGS BY ...
    ExprPtr startWith, connectBy;
    bool noCycle = false;
    std::vector<OrderItem> siblingsOrder;
};

struct CommonTable {
    std::string name;
    std::vector<std::string> columns; // optional column names
    QueryPtr query;
};

struct Query {
    std::vector<CommonTable> with;   // WITH name AS (...), ...
    std::vector<Select> members;     // joined by the operators below
    std::vector<std::string> setOps; // "UNION", "UNION ALL", "MINUS", "INTERSECT"
    std::vector<OrderItem> orderBy;
    // OFFSET n ROWS FETCH FIRST m [PERCENT] ROWS ONLY|WITH TIES: absent when null.
    ExprPtr offset, fetch;
    bool fetchPercent = false, withTies = false;
    int depth = 1;
};

struct ColumnDef {
    std::string name;
    std::string type; // as SQLite should declare it: "NUMBER(10,2)", "VARCHAR2(40)", "DATE"
    ExprPtr defaultValue;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    ExprPtr check;
    Name references;
    std::vector<std::string> referencedColumns;
    std::string deleteRule; // "CASCADE", "SET NULL", or empty for no action
    // Names given with CONSTRAINT name before each kind (empty: unnamed).
    std::string primaryKeyName, uniqueName, referencesName;
};

struct TableConstraint {
    std::string name;
    std::string kind; // PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY
    std::vector<std::string> columns;
    ExprPtr check;
    Name references;
    std::vector<std::string> referencedColumns;
    std::string deleteRule; // "CASCADE", "SET NULL", or empty for no action
};

enum class StmtKind {
    Query,
    Insert,
    Update,
    Delete,
    Merge,
    InsertAll,
    Call,
    Block,
    SetRole,
    Commit,
    Rollback,
    CreateTable,
    CreateIndex,
    CreateView,
    CreateSequence,
    CreateTableAs,
    AlterTable,
    Truncate,
    Savepoint,
    RollbackTo,
    Drop,
    Null
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

struct Statement {
    StmtKind kind = StmtKind::Null;
    QueryPtr query;                                  // Query, Insert ... SELECT, CreateView
    Name target;                                     // table, routine, index, view or dropped object
    std::string alias;                               // Update/Delete table alias
    std::vector<std::string> columns;                // Insert columns; Update SET columns; view column names
    std::vector<ExprPtr> values;                     // Insert VALUES; Update SET values; Call arguments
    std::vector<std::vector<std::string>> setGroups; // Update (a, b) = (subquery)
    std::vector<QueryPtr> setQueries;
    ExprPtr where;
    bool parens = false;                      // Call written with ()
    std::vector<StatementPtr> steps;          // Block
    std::string role, password;               // SetRole (password ":name" for a bind)
    std::vector<ColumnDef> columnDefs;        // CreateTable
    std::vector<TableConstraint> constraints; // CreateTable
    Name onTable;                             // CreateIndex
    std::vector<OrderItem> indexColumns;
    bool unique = false;    // CreateIndex
    bool orReplace = false; // CreateView
    std::string objectType; // Drop: TABLE, VIEW, INDEX, SEQUENCE
    // CreateSequence: each option as a signed integer, empty when not given.
    std::string startWith, incrementBy, minValue, maxValue, cache;
    bool cycle = false;
    std::string savepoint; // Savepoint, RollbackTo
    // AlterTable: ADD (columnDefs), DROP COLUMN (columns), RENAME COLUMN
    // (columns: old, new), RENAME TO (columns: new).
    std::string alterAction;
    // Merge: USING source, ON condition in where; WHEN MATCHED THEN UPDATE
    // (setColumns, setValues, matchedWhere); WHEN NOT MATCHED THEN INSERT
    // (columns, values, insertWhere).
    std::vector<TableRef> source;
    std::vector<std::string> setColumns;
    std::vector<ExprPtr> setValues;
    ExprPtr matchedWhere, insertWhere;
    bool whenMatched = false, whenNotMatched = false;
    // InsertAll: one Insert step per INTO (its WHEN condition in where; an
    // ELSE branch has elseBranch), the rows in query; insertFirst for INSERT FIRST.
    bool insertFirst = false, elseBranch = false;
    bool cascadeConstraints = false; // Drop TABLE ... CASCADE CONSTRAINTS
    bool forUpdate = false;          // Query ... FOR UPDATE
    int lockWaitSeconds = -1;        // FOR UPDATE NOWAIT: 0; WAIT n: n; else the session's wait
    std::size_t begin = 0;
};

} // namespace db::oracle
