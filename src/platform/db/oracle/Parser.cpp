// The Oracle statement parser.
#include "Parser.h"

#include "Lexer.h"
#include "OracleText.h"
#include "Translator.h"

#include <algorithm>
#include <set>

namespace db::oracle {

// Joins the parts with dots, so HR and EMP give "HR.EMP"; a name without parts gives an empty
// text. No quotes are added, so a part that itself holds a dot can't be told apart in the result.
std::string Name::joined() const {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '.';
        out += p;
    }
    return out;
}

namespace {

// Words that end an expression or a list, so they can be neither an alias
// nor a bare column name.
const std::set<std::string, std::less<>> kReserved = {
    "ALL",    "AND",   "AS",       "ASC",   "BETWEEN", "BY",        "CASE",   "CONNECT", "CREATE",
    "DELETE", "DESC",  "DISTINCT", "DROP",  "ELSE",    "END",       "ESCAPE", "EXISTS",  "FOR",
    "FROM",   "GROUP", "HAVING",   "IN",    "INSERT",  "INTERSECT", "INTO",   "IS",      "JOIN",
    "LIKE",   "MINUS", "NOT",      "NULL",  "NULLS",   "ON",        "OR",     "ORDER",   "PRIOR",
    "SELECT", "SET",   "START",    "THEN",  "UNION",   "UPDATE",    "VALUES", "WHEN",    "WHERE",
    "WITH",   "LEFT",  "RIGHT",    "INNER", "FULL",    "OUTER",     "CROSS",  "USING"};

// Recursive descent over a finished token list: statement() picks a statement method by the first
// word, those methods call parseQuery() and parseExpr() for their clauses, and these call each
// other for subqueries. All of them share one cursor, pos_, which only moves forward except in
// conditionAt(). A method begins with the cursor on its first token and leaves it on the first
// token it did not use. Errors are thrown as TranslateError and end the parse; nothing here
// catches one to try another reading, so choices are made by looking ahead.
class Parser {
public:
    // The tokens must come from this same sql text, because their begin and end offsets are used
    // to cut pieces out of it for messages. The list must hold at least one token and finish with
    // an End token: peek() clamps to the last one and statement() waits for End.
    Parser(std::string_view sql, std::vector<Token> tokens)
        : sql_(sql)
        , tokens_(std::move(tokens)) {}

    // Parses exactly one statement. One closing semicolon is optional after plain SQL, but a block
    // has already taken its own in parseBlock(), so a second one is not accepted here. Anything
    // left over, such as a second statement after the semicolon, raises ORA-00933.
    StatementPtr statement() {
        auto stmt = parseOne(false);
        if (peek().is(";") && stmt->kind != StmtKind::Block) advance();
        if (peek().type != TokenType::End) fail(933, "SQL command not properly ended");
        return stmt;
    }

private:
    // Only a view: the caller's text has to outlive the parser.
    std::string_view sql_;
    std::vector<Token> tokens_;
    // Index of the next unread token; advance() keeps it within the list, so it stays on the last
    // token once that is reached.
    std::size_t pos_ = 0;
    // How many guarded calls are open right now. It measures recursion of the parser itself,
    // unlike Expr::depth, which measures the height of the finished tree.
    int depth_ = 0;

    // Held as a local in the methods that recurse, so that deeply nested input raises ORA-03001
    // before it can exhaust the call stack. The count drops again when the method returns.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser)
            : p(parser) {
            if (++p.depth_ > kMaxNesting) p.fail(3001, "unimplemented feature: statement nested too deeply");
        }
        ~DepthGuard() { --p.depth_; }
    };

    // Looking past the end gives the last token again instead of reading out of bounds, so callers
    // may look several tokens ahead without checking the length.
    const Token& peek(std::size_t ahead = 0) const {
        std::size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[i];
    }
    // Returns the token just consumed. On the last token the cursor stays put, so a loop that
    // skips tokens must test for End itself or it would never finish.
    const Token& advance() {
        const Token& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    // Consumes the token only when it matches, which makes it usable both as a test and as a step;
    // on false the cursor has not moved.
    bool accept(std::string_view symbol) {
        if (peek().is(symbol)) return advance(), true;
        return false;
    }
    bool acceptWord(std::string_view word) {
        if (peek().isWord(word)) return advance(), true;
        return false;
    }

    // Reports the token under the cursor, so whatever was already consumed shifts the reported
    // place. At most 40 bytes of the token are quoted, and the position counts bytes from 1: a
    // token that begins at offset 7 is shown as position 8.
    [[noreturn]] void fail(int code, std::string_view text) const {
        const Token& t = peek();
        std::string where;
        if (t.type == TokenType::End)
            where = " at end of statement";
        else
            where = " at \"" + std::string(sql_.substr(t.begin, std::min<std::size_t>(t.end - t.begin, 40))) +
                    "\" (position " + std::to_string(t.begin + 1) + ")";
        throw TranslateError(code, oraMessage(code, std::string(text) + where));
    }

    // Required counterpart of accept(): a missing symbol is turned into the Oracle error that
    // belongs to it, and a symbol without one of its own falls back to ORA-00933.
    void expect(std::string_view symbol) {
        if (accept(symbol)) return;
        if (symbol == ")") fail(907, "missing right parenthesis");
        if (symbol == "(") fail(906, "missing left parenthesis");
        if (symbol == ",") fail(917, "missing comma");
        if (symbol == "=") fail(927, "missing equal sign");
        fail(933, "SQL command not properly ended");
    }
    // Same idea for words: FROM, INTO and SET have their own error numbers, other words share
    // ORA-00905.
    void expectWord(std::string_view word) {
        if (acceptWord(word)) return;
        if (word == "FROM") fail(923, "FROM keyword not found where expected");
        if (word == "INTO") fail(925, "missing INTO keyword");
        if (word == "SET") fail(971, "missing SET keyword");
        if (word == "THEN") fail(905, "missing keyword");
        fail(905, "missing keyword");
    }

    // A quoted identifier is a name whatever it says, a bare one only when it is not in kReserved.
    // Optional aliases depend on this: in "DELETE FROM t WHERE ..." the word WHERE is not
    // swallowed as the alias of t.
    bool isName(const Token& t) const {
        return t.type == TokenType::QuotedIdentifier ||
               (t.type == TokenType::Identifier && !kReserved.count(t.text));
    }

    // The caller passes the error that fits the place, for instance ORA-00953 for an index name;
    // the default is ORA-00904.
    std::string identifier(int code = 904, std::string_view text = "invalid identifier") {
        if (!isName(peek())) fail(code, text);
        return advance().text;
    }

    // Takes up to three parts. A dot is consumed only when a name follows it, and a fourth part is
    // left unread: for a.b.c.d the cursor stops at the last dot, and the caller fails on it if it
    // expects something else.
    Name dottedName(int code = 903, std::string_view text = "invalid table name") {
        Name name;
        name.parts.push_back(identifier(code, text));
        while (peek().is(".") && isName(peek(1)) && name.parts.size() < 3) {
            advance();
            name.parts.push_back(advance().text);
        }
        return name;
    }

    // Opens a node with its kind and starting offset. It is complete only after finish(), which
    // sets the end and the depth.
    ExprPtr node(ExprKind kind, std::size_t begin) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }
    // Closes a node: call it right after the node's last token was consumed and after its operands
    // were attached, since the end comes from the previous token and the depth from args and
    // query.
    ExprPtr finish(ExprPtr e) {
        e->end = tokens_[pos_ > 0 ? pos_ - 1 : 0].end;
        // A node made without consuming a token would end before it begins. In "FETCH FIRST ROW
        // ONLY" the implied count starts at ROW, offset 12, while the previous token ended at 11;
        // its range becomes the empty one at 12.
        if (e->end < e->begin) e->end = e->begin;
        int depth = e->query ? e->query->depth : 0;
        for (const auto& a : e->args)
            depth = std::max(depth, a->depth);
        // A leaf gets depth 1, a parent one more than its deepest child.
        e->depth = depth + 1;
        checkDepth(e->depth);
        return e;
    }
    // Long operator chains build deep trees without deep parsing; the tree
    // height is bounded too, since translating and freeing it recurse.
    void checkDepth(int depth) const {
        // The limit is twice that of DepthGuard, because a tree can grow in loops without any
        // deeper call: each OR in a long run adds a level on top of the previous ones.
        if (depth > 2 * kMaxNesting) fail(3001, "unimplemented feature: statement nested too deeply");
    }
    // Absent clauses are null and count as depth 0.
    static int depthOf(const ExprPtr& e) { return e ? e->depth : 0; }
    // Does for a query what finish() does for an expression. It has to run after the clauses it
    // reads are filled in, because an enclosing expression or query takes q.depth as it stands.
    void sealQuery(Query& q) const {
        int depth = 0;
        for (const auto& m : q.members) {
            if (m.nested) depth = std::max(depth, m.nested->depth);
            for (const auto& item : m.items)
                depth = std::max(depth, depthOf(item.expr));
            for (const auto& t : m.from) {
                if (t.query) depth = std::max(depth, t.query->depth);
                depth = std::max(depth, depthOf(t.on));
            }
            depth = std::max(
                {depth, depthOf(m.where), depthOf(m.having), depthOf(m.startWith), depthOf(m.connectBy)});
            for (const auto& g : m.groupBy)
                depth = std::max(depth, depthOf(g));
        }
        for (const auto& o : q.orderBy)
            depth = std::max(depth, depthOf(o.expr));
        q.depth = depth + 1;
        checkDepth(q.depth);
    }
    // Makes a node of exactly two operands. It serves AND, OR and the comparisons, and starts the
    // runs that chain() extends.
    ExprPtr binary(std::string op, ExprPtr left, ExprPtr right) {
        // The starting offset is read before left is moved into the node; afterwards left would be
        // null.
        auto e = node(ExprKind::Binary, left->begin);
        e->text = std::move(op);
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return finish(std::move(e));
    }

    // ---- statements ----

    StatementPtr parseOne(bool inBlock) {
        // The reference stays valid while the cursor moves on, since the token list does not
        // change after construction. That is why the branches below can still ask t for the first
        // word after advance().
        const Token& t = peek();
        auto stmt = std::make_unique<Statement>();
        stmt->begin = t.begin;
        if (t.isWord("SELECT") || t.is("(") || t.isWord("WITH")) {
            // A block has no place for the rows of a bare SELECT, so it is refused with the PL/SQL
            // error for a missing INTO.
            if (inBlock) fail(6550, "PLS-00428: an INTO clause is expected in this SELECT statement");
            stmt->kind = StmtKind::Query;
            stmt->query = parseQuery();
            // FOR is reserved, so the query before it stops there instead of taking it as a table
            // alias.
            if (acceptWord("FOR")) {
                expectWord("UPDATE");
                stmt->forUpdate = true;
                if (acceptWord("OF")) {
                    // The column names after OF are checked for form and then dropped; only the
                    // fact of the lock is kept.
                    dottedName(904, "invalid identifier");
                    while (accept(","))
                        dottedName(904, "invalid identifier");
                }
                // NOWAIT is stored as a wait of 0 seconds. With neither NOWAIT nor WAIT the field
                // keeps its default, so 0 must not be read as "nothing was said".
                if (acceptWord("NOWAIT")) {
                    stmt->lockWaitSeconds = 0;
                } else if (acceptWord("WAIT")) {
                    // Only plain digits, at most six of them, are let through, so the largest
                    // value is 999999 and std::stoi below can neither overflow nor meet a
                    // fraction.
                    if (peek().type != TokenType::Number ||
                        peek().text.find_first_not_of("0123456789") != std::string::npos ||
                        peek().text.size() > 6)
                        fail(30005, "missing or invalid WAIT interval");
                    stmt->lockWaitSeconds = std::stoi(advance().text);
                }
            }
        } else if (t.isWord("INSERT")) {
            parseInsert(*stmt);
        } else if (t.isWord("UPDATE")) {
            parseUpdate(*stmt);
        } else if (t.isWord("MERGE")) {
            parseMerge(*stmt);
        } else if (t.isWord("DELETE")) {
            parseDelete(*stmt);
        } else if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            stmt->kind = t.isWord("COMMIT") ? StmtKind::Commit : StmtKind::Rollback;
            advance();
            acceptWord("WORK");
            // TO turns a rollback into one to a savepoint; the word SAVEPOINT before the name is
            // optional.
            if (stmt->kind == StmtKind::Rollback && acceptWord("TO")) {
                acceptWord("SAVEPOINT");
                stmt->kind = StmtKind::RollbackTo;
                stmt->savepoint = identifier();
            }
        } else if (!inBlock && t.isWord("SAVEPOINT")) {
            advance();
            stmt->kind = StmtKind::Savepoint;
            stmt->savepoint = identifier();
        } else if (!inBlock && t.isWord("TRUNCATE")) {
            advance();
            expectWord("TABLE");
            stmt->kind = StmtKind::Truncate;
            stmt->target = dottedName();
            if (acceptWord("DROP") || acceptWord("REUSE")) expectWord("STORAGE");
        } else if (!inBlock && (t.isWord("BEGIN") || t.isWord("DECLARE"))) {
            parseBlock(*stmt);
        } else if (!inBlock && t.isWord("SET")) {
            parseSetRole(*stmt);
        } else if (!inBlock && t.isWord("CREATE")) {
            parseCreate(*stmt);
        } else if (!inBlock && t.isWord("DROP")) {
            parseDrop(*stmt);
        } else if (!inBlock && t.isWord("ALTER")) {
            parseAlter(*stmt);
        } else if (inBlock && t.isWord("NULL")) {
            advance();
            stmt->kind = StmtKind::Null;
        } else if (inBlock && isName(t)) {
            stmt->kind = StmtKind::Call;
            stmt->target = dottedName(904, "invalid identifier");
            if (accept("(")) {
                // Keeps "p;" and "p();" apart, as both have no arguments.
                stmt->parens = true;
                if (!peek().is(")")) {
                    do {
                        stmt->values.push_back(parseExpr());
                    } while (accept(","));
                }
                expect(")");
            }
        } else if (t.type == TokenType::End) {
            fail(900, "invalid SQL statement");
        } else {
            fail(900, "invalid SQL statement");
        }
        return stmt;
    }

    // Reads BEGIN step; step; ... END and an optional semicolon. Each step goes through
    // parseOne(true), which narrows the statements allowed. Errors in the block's own structure
    // are reported by blockFail(), those inside a step by the step's parser.
    void parseBlock(Statement& stmt) {
        stmt.kind = StmtKind::Block;
        // The word is consumed before the refusal, so the message points at the first token of the
        // declarations.
        if (acceptWord("DECLARE")) fail(3001, "unimplemented feature: PL/SQL DECLARE section");
        advance(); // BEGIN
        while (!peek().isWord("END")) {
            // Without this test an unfinished block would reach parseOne() at End and report a
            // general error instead of the missing END.
            if (peek().type == TokenType::End) blockFail();
            // Asked before each step, because words such as IF or LOOP are not reserved here and
            // would otherwise be read as routine calls.
            if (std::string construct = plsqlConstruct(); !construct.empty())
                fail(3001, "unimplemented feature: PL/SQL " + construct);
            auto step = parseOne(true);
            // The semicolon is required after every step, the last one before END included.
            if (!peek().is(";")) blockFail();
            advance();
            stmt.steps.push_back(std::move(step));
        }
        advance(); // END
        if (!accept(";") && peek().type != TokenType::End) blockFail();
        // BEGIN END; holds nothing to run and is an error; a block that does nothing is written
        // with NULL;.
        if (stmt.steps.empty()) blockFail();
    }

    // The PL/SQL statement starting here that blocks do not run, by name;
    // empty for a plain SQL statement or a routine call.
    std::string plsqlConstruct() const {
        static const std::set<std::string, std::less<>> words = {
            "IF",   "LOOP", "FOR",   "WHILE", "CASE",     "EXCEPTION", "RAISE",   "RETURN", "GOTO",
            "EXIT", "OPEN", "FETCH", "CLOSE", "CONTINUE", "PRAGMA",    "DECLARE", "BEGIN",  "FORALL"};
        // The checks go from the specific to the general: EXECUTE counts only with IMMEDIATE
        // behind it, and the search for an assignment comes last.
        const Token& t = peek();
        if (t.type != TokenType::Identifier) return {};
        if (t.text == "EXECUTE" && peek(1).isWord("IMMEDIATE")) return "EXECUTE IMMEDIATE";
        if (t.text == "RAISE_APPLICATION_ERROR") return t.text;
        if (words.count(t.text)) return t.text;
        // An assignment has no leading keyword, so the next seven tokens are searched for ":=",
        // stopping at the semicolon. That reaches targets such as a.b.c, where the symbol is five
        // tokens on, and t(i).f, where it is six tokens on.
        for (std::size_t k = 1; k < 8 && !peek(k).is(";"); ++k)
            if (peek(k).is(":=")) return "assignment";
        return {};
    }

    [[noreturn]] void blockFail() const {
        const Token& t = peek();
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < t.begin && i < sql_.size(); ++i) {
            if (sql_[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        std::string symbol =
            t.type == TokenType::End ? "end-of-file" : std::string(sql_.substr(t.begin, t.end - t.begin));
        throw TranslateError(
            6550, oraMessage(6550, "line " + std::to_string(line) + ", column " + std::to_string(column) +
                                       ":\nPLS-00103: Encountered the symbol \"" + symbol + "\""));
    }

    // SET ROLE name [IDENTIFIED BY password]. Here the password may be a bare word, a quoted one,
    // a string or a bind.
    void parseSetRole(Statement& stmt) {
        advance(); // SET
        expectWord("ROLE");
        stmt.kind = StmtKind::SetRole;
        stmt.role = identifier(1919, "role does not exist");
        if (acceptWord("IDENTIFIED")) {
            expectWord("BY");
            const Token& p = peek();
            // A bind is stored as its name behind a colon, the other forms as their plain text, so
            // the caller has to replace the bind's name by its value.
            if (p.type == TokenType::Bind)
                stmt.password = ":" + p.text;
            else if (p.type == TokenType::Identifier || p.type == TokenType::QuotedIdentifier ||
                     p.type == TokenType::String)
                stmt.password = p.text;
            else // the message must not echo what may be the password
                throw TranslateError(988, oraMessage(988, "missing or invalid password(s)"));
            advance();
        }
    }

    // INSERT ALL|FIRST [WHEN cond THEN] INTO t [(cols)] [VALUES (...)] ... [ELSE INTO ...] subquery
    void parseInsertAll(Statement& stmt) {
        stmt.kind = StmtKind::InsertAll;
        // The first word is ALL or FIRST, as parseInsert() has checked.
        stmt.insertFirst = advance().text == "FIRST";
        const bool conditional = peek().isWord("WHEN");
        // FIRST chooses among conditions, so it needs at least one WHEN; ALL works with or without
        // them.
        if (stmt.insertFirst && !conditional) fail(905, "missing keyword");
        ExprPtr* condition = nullptr;
        std::size_t conditionToken = 0;
        bool inElse = false;
        // Each INTO becomes one Insert step. For "WHEN a THEN INTO t1 INTO t2 ELSE INTO t3" the
        // steps end up as t1 with condition a, t2 with its own copy of a, and t3 with no condition
        // but elseBranch set.
        while (true) {
            if (conditional && acceptWord("WHEN")) {
                // A placeholder step that carries nothing but the condition. The first INTO after
                // it takes the condition over and replaces it; its kind, which is not Insert, is
                // how that INTO recognises it.
                auto step = std::make_unique<Statement>();
                // Remembered as a token index, so that conditionAt() can parse the same words
                // again for a further INTO.
                conditionToken = pos_;
                step->where = parseExpr();
                expectWord("THEN");
                stmt.steps.push_back(std::move(step));
                condition = &stmt.steps.back()->where;
                continue;
            }
            if (conditional && acceptWord("ELSE")) {
                inElse = true;
                continue;
            }
            if (!acceptWord("INTO")) break;
            auto step = std::make_unique<Statement>();
            step->kind = StmtKind::Insert;
            step->target = dottedName();
            if (isName(peek()) && !peek().isWord("VALUES")) step->alias = advance().text;
            if (peek().is("(")) {
                advance();
                do {
                    step->columns.push_back(identifier());
                } while (accept(","));
                expect(")");
            }
            if (acceptWord("VALUES")) {
                expect("(");
                do {
                    step->values.push_back(parseExpr());
                } while (accept(","));
                expect(")");
            }
            // Stays true for all INTOs after ELSE, and those skip the condition handling below.
            step->elseBranch = inElse;
            if (conditional && !inElse) {
                if (!condition) fail(905, "missing keyword");
                // The WHEN stands before its first INTO; each INTO under it takes a copy.
                auto& last = stmt.steps.back();
                if (last->kind != StmtKind::Insert) {
                    step->where = std::move(last->where);
                    // The insert takes the placeholder's place in the list; appending it would
                    // leave the placeholder behind as a step of its own.
                    last = std::move(step);
                    continue;
                }
                step->where = conditionAt(conditionToken);
            }
            stmt.steps.push_back(std::move(step));
        }
        // Catches both a statement without any INTO and a last WHEN ... THEN that no INTO follows.
        if (stmt.steps.empty() || stmt.steps.back()->kind != StmtKind::Insert)
            fail(925, "missing INTO keyword");
        if (!(peek().isWord("SELECT") || peek().is("(") || peek().isWord("WITH")))
            fail(928, "missing SELECT keyword");
        stmt.query = parseQuery();
    }

    // A WHEN with several INTOs: each one reads the same condition, parsed again.
    ExprPtr conditionAt(std::size_t token) {
        // Reading the tokens a second time gives an equal tree with the same source offsets, owned
        // by the new step alone. The cursor must be put back afterwards, or parsing would go on
        // from just behind the condition.
        const std::size_t saved = pos_;
        pos_ = token;
        auto copy = parseExpr();
        pos_ = saved;
        return copy;
    }

    void parseInsert(Statement& stmt) {
        advance();
        // INSERT ALL and INSERT FIRST have a grammar of their own, and the words stand where INTO
        // would.
        if (peek().isWord("ALL") || peek().isWord("FIRST")) return parseInsertAll(stmt);
        expectWord("INTO");
        stmt.kind = StmtKind::Insert;
        stmt.target = dottedName();
        // VALUES and SELECT are reserved, so neither is mistaken for an alias.
        if (isName(peek())) stmt.alias = advance().text;
        // A parenthesis here opens either the column list or a bracketed subquery; the token after
        // it decides. For "INSERT INTO t (SELECT ..." nothing is consumed, and parseQuery() below
        // reads the parenthesis itself.
        if (peek().is("(") && !peek(1).isWord("SELECT")) {
            advance();
            do {
                stmt.columns.push_back(identifier());
            } while (accept(","));
            expect(")");
        }
        if (acceptWord("VALUES")) {
            expect("(");
            do {
                stmt.values.push_back(parseExpr());
            } while (accept(","));
            expect(")");
        } else if (peek().isWord("SELECT") || peek().is("(")) {
            stmt.query = parseQuery();
        } else {
            fail(926, "missing VALUES keyword");
        }
    }

    // Plain assignments go to columns and values, paired by index; "(a, b) = (subquery)" goes to
    // setGroups and setQueries, paired by index as well. "SET a = 1, (b, c) = (SELECT ...), d = 2"
    // gives columns a, d with values 1, 2 and one group b, c. How the two sorts were interleaved
    // is not kept.
    void parseUpdate(Statement& stmt) {
        advance();
        stmt.kind = StmtKind::Update;
        stmt.target = dottedName();
        if (isName(peek())) stmt.alias = advance().text;
        expectWord("SET");
        do {
            if (accept("(")) {
                std::vector<std::string> group;
                do {
                    group.push_back(columnName());
                } while (accept(","));
                expect(")");
                expect("=");
                // The parentheses belong to the SET syntax and are taken here, so the query in
                // setQueries begins at its own first word.
                expect("(");
                stmt.setGroups.push_back(std::move(group));
                stmt.setQueries.push_back(parseQuery());
                expect(")");
            } else {
                stmt.columns.push_back(columnName());
                expect("=");
                stmt.values.push_back(parseExpr());
            }
        } while (accept(","));
        if (acceptWord("WHERE")) stmt.where = parseExpr();
    }

    // MERGE INTO t [alias] USING source [alias] ON (condition)
    //   WHEN MATCHED THEN UPDATE SET ... [WHERE ...]
    //   WHEN NOT MATCHED THEN INSERT [(columns)] VALUES (...) [WHERE ...]
    void parseMerge(Statement& stmt) {
        advance();
        expectWord("INTO");
        stmt.kind = StmtKind::Merge;
        stmt.target = dottedName();
        if (isName(peek())) stmt.alias = advance().text;
        expectWord("USING");
        // The source is read like an entry of a FROM list, so it may be a table or a bracketed
        // query, each with an alias.
        stmt.source.push_back(tableRef());
        expectWord("ON");
        expect("(");
        // For MERGE, where holds the ON condition; the WHERE of each branch has its own field,
        // matchedWhere and insertWhere.
        stmt.where = parseExpr();
        expect(")");
        while (acceptWord("WHEN")) {
            // The branches may come in either order, and each at most once; the flags whenMatched
            // and whenNotMatched detect a repeat.
            const bool matched = !acceptWord("NOT");
            expectWord("MATCHED");
            expectWord("THEN");
            if (matched) {
                if (stmt.whenMatched) fail(905, "missing keyword");
                stmt.whenMatched = true;
                expectWord("UPDATE");
                expectWord("SET");
                do {
                    // The update fills setColumns and setValues, the insert columns and values, so
                    // one statement can carry both branches without mixing them.
                    stmt.setColumns.push_back(columnName());
                    expect("=");
                    stmt.setValues.push_back(parseExpr());
                } while (accept(","));
                if (acceptWord("WHERE")) stmt.matchedWhere = parseExpr();
                // Refused by name here; otherwise the loop would end and the leftover DELETE would
                // only give a general syntax error.
                if (peek().isWord("DELETE")) fail(3001, "unimplemented feature: MERGE ... DELETE WHERE");
            } else {
                if (stmt.whenNotMatched) fail(905, "missing keyword");
                stmt.whenNotMatched = true;
                expectWord("INSERT");
                if (accept("(")) {
                    do {
                        stmt.columns.push_back(columnName());
                    } while (accept(","));
                    expect(")");
                }
                expectWord("VALUES");
                expect("(");
                do {
                    stmt.values.push_back(parseExpr());
                } while (accept(","));
                expect(")");
                if (acceptWord("WHERE")) stmt.insertWhere = parseExpr();
            }
        }
        // The loop also accepts zero branches, which leaves a merge with nothing to do.
        if (!stmt.whenMatched && !stmt.whenNotMatched) fail(905, "missing keyword");
    }

    // A SET target may be qualified by the table alias; only the column counts.
    std::string columnName() {
        Name n = dottedName(904, "invalid identifier");
        return n.parts.back();
    }

    void parseDelete(Statement& stmt) {
        advance();
        stmt.kind = StmtKind::Delete;
        // FROM is optional: "DELETE t" is read like "DELETE FROM t".
        acceptWord("FROM");
        stmt.target = dottedName();
        if (isName(peek())) stmt.alias = advance().text;
        if (acceptWord("WHERE")) stmt.where = parseExpr();
    }

    // Tells the object kinds apart in a fixed order. The stored program kinds are refused first;
    // after OR REPLACE only a view is accepted, and the check behind the view branch turns the
    // rest into ORA-00922.
    void parseCreate(Statement& stmt) {
        advance();
        if (acceptWord("OR")) {
            expectWord("REPLACE");
            stmt.orReplace = true;
        }
        if (acceptWord("FORCE") || acceptWord("NOFORCE")) {
        }
        for (const char* kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE", "LIBRARY"}) {
            if (!peek().isWord(kind)) continue;
            std::string construct = kind;
            // Only names the construct in full for the message; both forms are refused.
            if (construct == "PACKAGE" && peek(1).isWord("BODY")) construct += " BODY";
            fail(3001, "unimplemented feature: CREATE " + construct);
        }
        // With OR REPLACE the word SEQUENCE is left unread and runs into the ORA-00922 below.
        if (!stmt.orReplace && acceptWord("SEQUENCE")) {
            parseSequence(stmt);
            return;
        }
        if (acceptWord("VIEW")) {
            stmt.kind = StmtKind::CreateView;
            stmt.target = dottedName();
            if (accept("(")) {
                do {
                    stmt.columns.push_back(identifier());
                } while (accept(","));
                expect(")");
            }
            expectWord("AS");
            stmt.query = parseQuery();
            // WITH READ ONLY is accepted but not recorded. The view's query ends before it because
            // WITH is reserved and can't become a table alias.
            if (acceptWord("WITH")) {
                if (acceptWord("READ"))
                    expectWord("ONLY");
                else
                    fail(905, "missing keyword");
            }
            return;
        }
        if (stmt.orReplace) fail(922, "missing or invalid option");
        // UNIQUE is read before the kind is known. Only an index can use it, so for any other
        // object the check after the index branch reports ORA-00901.
        stmt.unique = acceptWord("UNIQUE");
        if (acceptWord("INDEX")) {
            stmt.kind = StmtKind::CreateIndex;
            stmt.target = dottedName(953, "missing or invalid index name");
            expectWord("ON");
            stmt.onTable = dottedName();
            expect("(");
            do {
                OrderItem item;
                // An index entry is a full expression, not just a column name, so an index on
                // UPPER(name) parses as well.
                item.expr = parseExpr();
                if (acceptWord("DESC"))
                    item.descending = true;
                else
                    acceptWord("ASC");
                stmt.indexColumns.push_back(std::move(item));
            } while (accept(","));
            expect(")");
            skipStorage();
            return;
        }
        if (stmt.unique) fail(901, "invalid CREATE command");
        if (!acceptWord("TABLE")) fail(901, "invalid CREATE command");
        stmt.kind = StmtKind::CreateTable;
        stmt.target = dottedName();
        // CREATE TABLE t AS query takes neither column definitions nor storage options here, hence
        // the early return.
        if (acceptWord("AS")) {
            stmt.kind = StmtKind::CreateTableAs;
            stmt.query = parseQuery();
            return;
        }
        expect("(");
        do {
            // These words are not reserved, so columnDef() would take them for column names; the
            // test has to come first.
            if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE") ||
                peek().isWord("CHECK") || peek().isWord("FOREIGN"))
                stmt.constraints.push_back(tableConstraint());
            else
                stmt.columnDefs.push_back(columnDef());
        } while (accept(","));
        expect(")");
        skipStorage();
    }

    // CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [MINVALUE n]
    // [MAXVALUE n] [CYCLE] [CACHE n | NOCACHE]; ORDER means nothing here.
    void parseSequence(Statement& stmt) {
        stmt.kind = StmtKind::CreateSequence;
        stmt.target = dottedName(2277, "invalid sequence name");
        // Numbers stay text, so a limit with more digits than a built-in integer can hold gets
        // through whole. A minus is kept and a plus dropped: "INCREMENT BY -1" stores "-1" and
        // "START WITH +5" stores "5". A fraction or an exponent is refused.
        auto integer = [&](std::string& into) {
            std::string sign = accept("-") ? "-" : (accept("+"), "");
            if (peek().type != TokenType::Number ||
                peek().text.find_first_not_of("0123456789") != std::string::npos)
                fail(4002, "INCREMENT must be a non-zero integer");
            into = sign + advance().text;
        };
        // Options come in any order, and a repeated one overwrites the earlier value. The loop
        // ends at the first token that is not a bare word, normally the semicolon or the end.
        while (peek().type == TokenType::Identifier) {
            if (acceptWord("START")) {
                expectWord("WITH");
                integer(stmt.startWith);
            } else if (acceptWord("INCREMENT")) {
                expectWord("BY");
                integer(stmt.incrementBy);
            } else if (acceptWord("MINVALUE")) {
                integer(stmt.minValue);
            } else if (acceptWord("MAXVALUE")) {
                integer(stmt.maxValue);
            } else if (acceptWord("CACHE")) {
                integer(stmt.cache);
            } else if (acceptWord("NOCACHE")) {
                // NOCACHE and CACHE 0 are stored alike.
                stmt.cache = "0";
            } else if (acceptWord("CYCLE")) {
                stmt.cycle = true;
            } else if (acceptWord("NOCYCLE")) {
                stmt.cycle = false;
            } else if (!(acceptWord("ORDER") || acceptWord("NOORDER") || acceptWord("NOMINVALUE") ||
                         acceptWord("NOMAXVALUE"))) {
                fail(933, "SQL command not properly ended");
            }
        }
    }

    // Physical attributes mean nothing here.
    void skipStorage() {
        while (peek().isWord("TABLESPACE") || peek().isWord("PCTFREE") || peek().isWord("INITRANS") ||
               peek().isWord("LOGGING") || peek().isWord("NOLOGGING") || peek().isWord("COMPUTE")) {
            if (acceptWord("COMPUTE")) {
                expectWord("STATISTICS");
                continue;
            }
            // TABLESPACE, PCTFREE and INITRANS are each followed by one value; LOGGING and
            // NOLOGGING stand alone. In "TABLESPACE users PCTFREE 10 LOGGING" the words are
            // therefore dropped two, two and one at a time.
            bool takesValue = !peek().isWord("LOGGING") && !peek().isWord("NOLOGGING");
            advance();
            if (takesValue) advance();
        }
    }

    // A bracketed list of at least one name; empty parentheses fail with ORA-00904.
    std::vector<std::string> nameList() {
        std::vector<std::string> names;
        expect("(");
        do {
            names.push_back(identifier());
        } while (accept(","));
        expect(")");
        return names;
    }

    // These states are read in any order and number and not recorded, so a constraint declared
    // DISABLE comes out the same as an enabled one.
    void constraintState() {
        while (acceptWord("ENABLE") || acceptWord("DISABLE") || acceptWord("VALIDATE") ||
               acceptWord("NOVALIDATE") || acceptWord("DEFERRABLE") || acceptWord("RELY")) {
        }
    }

    // Reads one constraint that stands on its own in CREATE TABLE. The kind is stored as text, and
    // which other fields are filled depends on it: columns for the keys and UNIQUE, check for
    // CHECK, and the referenced table, its columns and the delete rule for FOREIGN KEY.
    TableConstraint tableConstraint() {
        TableConstraint c;
        if (acceptWord("CONSTRAINT")) c.name = identifier();
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            c.kind = "PRIMARY KEY";
            c.columns = nameList();
        } else if (acceptWord("UNIQUE")) {
            c.kind = "UNIQUE";
            c.columns = nameList();
        } else if (acceptWord("CHECK")) {
            c.kind = "CHECK";
            expect("(");
            c.check = parseExpr();
            expect(")");
        } else if (acceptWord("FOREIGN")) {
            expectWord("KEY");
            c.kind = "FOREIGN KEY";
            c.columns = nameList();
            expectWord("REFERENCES");
            c.references = dottedName();
            // Left empty when the statement names only the table; whoever uses the constraint has
            // to settle which columns are meant.
            if (peek().is("(")) c.referencedColumns = nameList();
            c.deleteRule = onDelete();
        } else {
            fail(902, "invalid datatype");
        }
        // The index options behind USING INDEX are physical and dropped like those of a table.
        if (acceptWord("USING")) {
            expectWord("INDEX");
            skipStorage();
        }
        constraintState();
        return c;
    }

    // Gives an empty text when there is no ON DELETE clause, otherwise "CASCADE" or "SET NULL";
    // other actions are syntax errors.
    std::string onDelete() {
        if (!acceptWord("ON")) return {};
        expectWord("DELETE");
        if (acceptWord("CASCADE")) return "CASCADE";
        expectWord("SET");
        expectWord("NULL");
        return "SET NULL";
    }

    // Reads name, type and then column options in any order. The type is rebuilt as one normalized
    // text without blanks inside its parentheses.
    ColumnDef columnDef() {
        ColumnDef c;
        c.name = identifier();
        if (peek().type != TokenType::Identifier) fail(902, "invalid datatype");
        std::string type = advance().text;
        // These two types consist of two words. The second is consumed only behind its partner,
        // since in other places it would not belong to the type.
        if (type == "LONG" && acceptWord("RAW"))
            type = "LONG RAW";
        else if (type == "DOUBLE" && acceptWord("PRECISION"))
            type = "DOUBLE PRECISION";
        if (accept("(")) {
            type += "(";
            bool first = true;
            do {
                if (!first) type += ",";
                first = false;
                // An asterisk stands for the greatest precision, 38: NUMBER(*,2) becomes
                // "NUMBER(38,2)".
                if (accept("*"))
                    type += "38";
                else if (!first && peek().is("-") && peek(1).type == TokenType::Number) { // NUMBER(p,-s)
                    advance();
                    type += "-" + advance().text;
                } else if (peek().type == TokenType::Number)
                    type += advance().text;
                else
                    fail(910, "specified length too long for its datatype");
            } while (accept(","));
            // The length unit is dropped, so VARCHAR2(20 CHAR) and VARCHAR2(20 BYTE) both become
            // "VARCHAR2(20)".
            if (!acceptWord("CHAR")) acceptWord("BYTE");
            expect(")");
            type += ")";
        }
        c.type = type;
        std::string name; // of the constraint that follows
        while (true) {
            if (acceptWord("DEFAULT")) {
                // The expression ends by itself before NOT NULL: parseComparison() takes a NOT
                // behind an operand only if LIKE, BETWEEN or IN follows. So "DEFAULT 0 NOT NULL"
                // leaves NOT for the branch below.
                c.defaultValue = parseExpr();
            } else if (acceptWord("CONSTRAINT")) {
                name = identifier();
                // Skips the clear at the end of the loop, so that the name lives on until the
                // option it belongs to.
                continue;
            } else if (acceptWord("NOT")) {
                expectWord("NULL");
                c.notNull = true;
            } else if (acceptWord("NULL")) {
            } else if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                c.primaryKey = true;
                c.primaryKeyName = name;
            } else if (acceptWord("UNIQUE")) {
                c.unique = true;
                c.uniqueName = name;
            } else if (acceptWord("CHECK")) {
                expect("(");
                c.check = parseExpr();
                expect(")");
            } else if (acceptWord("REFERENCES")) {
                c.references = dottedName();
                if (peek().is("(")) c.referencedColumns = nameList();
                c.deleteRule = onDelete();
                c.referencesName = name;
            } else if (peek().isWord("ENABLE") || peek().isWord("DISABLE")) {
                constraintState();
            } else {
                break;
            }
            // A name counts for one option only. In "CONSTRAINT pk PRIMARY KEY UNIQUE" the primary
            // key is called pk and the UNIQUE behind it gets an empty name.
            name.clear();
        }
        return c;
    }

    // ALTER TABLE t ADD col type ... | ADD (col type ..., ...) | DROP COLUMN c |
    // DROP (c, ...) | RENAME COLUMN a TO b | RENAME TO t2
    void parseAlter(Statement& stmt) {
        advance();
        if (!acceptWord("TABLE")) fail(940, "invalid ALTER command");
        stmt.kind = StmtKind::AlterTable;
        stmt.target = dottedName();
        if (acceptWord("ADD")) {
            stmt.alterAction = "ADD";
            // Tested before columnDef(), which would take the word as the name of a new column.
            if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE") ||
                peek().isWord("CHECK") || peek().isWord("FOREIGN"))
                fail(3001, "unimplemented feature: ALTER TABLE ADD CONSTRAINT");
            if (accept("(")) {
                do {
                    stmt.columnDefs.push_back(columnDef());
                } while (accept(","));
                expect(")");
            } else {
                stmt.columnDefs.push_back(columnDef());
            }
        } else if (acceptWord("DROP")) {
            stmt.alterAction = "DROP";
            if (acceptWord("COLUMN"))
                stmt.columns.push_back(identifier());
            else if (peek().is("("))
                stmt.columns = nameList();
            else
                fail(3001, "unimplemented feature: ALTER TABLE DROP " + peek().text);
            // Accepted but not recorded, unlike in parseDrop().
            if (acceptWord("CASCADE")) expectWord("CONSTRAINTS");
        } else if (acceptWord("RENAME")) {
            if (acceptWord("COLUMN")) {
                stmt.alterAction = "RENAME COLUMN";
                // For RENAME COLUMN, columns holds the old name first and the new one second; for
                // RENAME TO it holds just the new table name. alterAction tells which reading
                // applies.
                stmt.columns.push_back(identifier());
                expectWord("TO");
                stmt.columns.push_back(identifier());
            } else {
                expectWord("TO");
                stmt.alterAction = "RENAME TO";
                stmt.columns.push_back(identifier());
            }
        } else if (peek().type == TokenType::Identifier) {
            // A word after the table name is taken for an action not supported here and named in
            // the message; anything else is a malformed command.
            fail(3001, "unimplemented feature: ALTER TABLE " + peek().text);
        } else {
            fail(940, "invalid ALTER command");
        }
    }

    // Reads the object kind, its name and the trailing options. CASCADE CONSTRAINTS is recorded
    // whatever the kind is, PURGE is read and dropped.
    void parseDrop(Statement& stmt) {
        advance();
        stmt.kind = StmtKind::Drop;
        if (acceptWord("TABLE"))
            stmt.objectType = "TABLE";
        else if (acceptWord("VIEW"))
            stmt.objectType = "VIEW";
        else if (acceptWord("INDEX"))
            stmt.objectType = "INDEX";
        else if (acceptWord("SEQUENCE"))
            stmt.objectType = "SEQUENCE";
        else
            fail(950, "invalid DROP option");
        stmt.target = dottedName();
        if (acceptWord("CASCADE")) {
            expectWord("CONSTRAINTS");
            stmt.cascadeConstraints = true;
        }
        acceptWord("PURGE");
    }

    // ---- queries ----

    QueryPtr parseQuery() {
        // Subqueries come back here through tables, members and expressions, so every nested query
        // counts towards the limit.
        DepthGuard guard(*this);
        auto q = std::make_unique<Query>();
        if (acceptWord("WITH")) {
            do {
                CommonTable table;
                table.name = identifier();
                if (peek().is("(")) table.columns = nameList();
                expectWord("AS");
                expect("(");
                table.query = parseQuery();
                expect(")");
                // Common tables are kept in the order written, and each one's query is parsed in
                // full before the next begins.
                q->with.push_back(std::move(table));
            } while (accept(","));
        }
        // Members and set operators form one flat list read from left to right, with setOps[i]
        // standing between members[i] and members[i + 1]. So there is always one operator fewer
        // than members, and none binds tighter than another; other groupings need parentheses,
        // which give a nested member.
        q->members.push_back(parseMember());
        while (true) {
            std::string op;
            if (acceptWord("UNION"))
                op = acceptWord("ALL") ? "UNION ALL" : "UNION";
            else if (acceptWord("MINUS"))
                op = "MINUS";
            else if (acceptWord("INTERSECT"))
                op = "INTERSECT";
            else
                break;
            q->setOps.push_back(op);
            q->members.push_back(parseMember());
        }
        if (acceptWord("ORDER")) {
            if (acceptWord("SIBLINGS")) {
                expectWord("BY");
                // ORDER SIBLINGS BY sorts within a hierarchy, so it is stored with the one Select
                // that has a CONNECT BY and is refused for a set operation. A plain ORDER BY sorts
                // the combined result and goes to the query.
                Select& last = q->members.back();
                if (!last.connectBy || q->members.size() > 1)
                    fail(30929, "ORDER SIBLINGS BY clause not allowed here");
                last.siblingsOrder = orderItems();
            } else {
                expectWord("BY");
                q->orderBy = orderItems();
            }
        }
        rowLimit(*q);
        // Comes last, because the depth is taken from the finished clauses.
        sealQuery(*q);
        return q;
    }

    // Each item may carry DESC and a place for nulls: nulls is 1 for NULLS FIRST and 2 for NULLS
    // LAST, and keeps its default when nothing is said. ORDER BY, ORDER SIBLINGS BY and both
    // window forms share this list.
    std::vector<OrderItem> orderItems() {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    item.nulls = 1;
                else if (acceptWord("LAST"))
                    item.nulls = 2;
                else
                    fail(905, "missing keyword");
            }
            items.push_back(std::move(item));
        } while (accept(","));
        return items;
    }

    // OFFSET and FETCH are no reserved words: they start the row limit only
    // where a count can follow.
    bool atRowLimit() const {
        // tableRef() asks this before it takes an alias. In "FROM t OFFSET 5 ROWS" a number
        // follows and the row limit starts; in "FROM t offset WHERE ..." a reserved word follows,
        // so offset is the alias.
        if (peek().isWord("FETCH")) return peek(1).isWord("FIRST") || peek(1).isWord("NEXT");
        if (!peek().isWord("OFFSET")) return false;
        const Token& next = peek(1);
        return next.type == TokenType::Number || next.type == TokenType::Bind || next.is("(") ||
               next.is("-") || next.isWord("NULL") ||
               (next.type == TokenType::Identifier && !kReserved.count(next.text));
    }

    // [OFFSET n ROW[S]] [FETCH FIRST|NEXT [n [PERCENT]] ROW[S] ONLY|WITH TIES]
    void rowLimit(Query& q) {
        if (!atRowLimit()) return;
        if (acceptWord("OFFSET")) {
            // Read as a sum rather than a full condition, since a count can't hold AND, OR or a
            // comparison outside parentheses.
            q.offset = parseAdditive();
            if (!acceptWord("ROWS") && !acceptWord("ROW")) fail(905, "missing keyword");
        }
        // An offset without a FETCH is complete.
        if (!acceptWord("FETCH")) return;
        if (!acceptWord("FIRST") && !acceptWord("NEXT")) fail(905, "missing keyword");
        // "FETCH FIRST ROW ONLY" names no count and means one row, so a number node "1" is put in;
        // later code then finds a fetch expression either way.
        if (peek().isWord("ROWS") || peek().isWord("ROW")) {
            auto one = node(ExprKind::Number, peek().begin);
            one->text = "1";
            q.fetch = finish(std::move(one));
        } else {
            q.fetch = parseAdditive();
            q.fetchPercent = acceptWord("PERCENT");
        }
        if (!acceptWord("ROWS") && !acceptWord("ROW")) fail(905, "missing keyword");
        if (acceptWord("WITH")) {
            expectWord("TIES");
            q.withTies = true;
        } else {
            expectWord("ONLY");
        }
    }

    // One operand of a set operation: either a bracketed query, where only nested is set, or a
    // plain SELECT block, whose clauses are read in their fixed order.
    Select parseMember() {
        Select s;
        if (accept("(")) {
            s.nested = parseQuery();
            expect(")");
            return s;
        }
        if (!acceptWord("SELECT")) fail(928, "missing SELECT keyword");
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            s.distinct = true;
        else
            acceptWord("ALL");
        do {
            s.items.push_back(selectItem());
        } while (accept(","));
        // INTO is reserved and so not taken as an alias of the last item; it is refused here
        // rather than reported as a missing FROM.
        if (peek().isWord("INTO")) fail(905, "missing keyword");
        expectWord("FROM");
        s.from.push_back(tableRef());
        // Commas and joins end up in one flat list. "FROM a, b LEFT JOIN c ON x" gives three
        // entries, of which only c has join and on filled in; each join applies to what stands
        // before it.
        while (true) {
            if (accept(",")) {
                s.from.push_back(tableRef());
                continue;
            }
            std::string join = joinKeyword();
            if (join.empty()) break;
            TableRef ref = tableRef();
            ref.join = join;
            // A cross join has no condition. All others need ON or USING, and without one the
            // statement is refused instead of being run as a cross product.
            if (join != "CROSS JOIN") {
                if (acceptWord("ON"))
                    ref.on = parseExpr();
                else if (acceptWord("USING"))
                    ref.usingColumns = nameList();
                else
                    fail(905, "missing keyword");
            }
            s.from.push_back(std::move(ref));
        }
        if (acceptWord("WHERE")) s.where = parseExpr();
        hierarchy(s);
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do {
                s.groupBy.push_back(parseExpr());
            } while (accept(","));
        }
        // Read on its own, so HAVING is accepted without a GROUP BY.
        if (acceptWord("HAVING")) s.having = parseExpr();
        return s;
    }

    // [START WITH cond] CONNECT BY [NOCYCLE] cond [START WITH cond]
    void hierarchy(Select& s) {
        // START WITH may stand before or behind CONNECT BY. With "CONNECT BY c START WITH s" the
        // first pass takes the CONNECT BY and the second the START WITH; in the other order the
        // first pass takes both and the second finds nothing.
        for (int pass = 0; pass < 2; ++pass) {
            if (!s.startWith && acceptWord("START")) {
                expectWord("WITH");
                s.startWith = parseExpr();
            }
            if (pass == 0 && acceptWord("CONNECT")) {
                expectWord("BY");
                s.noCycle = acceptWord("NOCYCLE");
                s.connectBy = parseExpr();
            }
        }
        // Checked after both passes, because a START WITH that comes first is only wrong if no
        // CONNECT BY ever follows.
        if (s.startWith && !s.connectBy) fail(1788, "CONNECT BY clause required in this query block");
    }

    // Returns the join in one normal form, or an empty text when no join starts here. INNER JOIN
    // becomes "JOIN", and LEFT OUTER JOIN becomes "LEFT JOIN".
    std::string joinKeyword() {
        std::string kind;
        if (acceptWord("INNER"))
            kind = "JOIN";
        else if (acceptWord("CROSS"))
            kind = "CROSS JOIN";
        else if (acceptWord("LEFT"))
            kind = "LEFT JOIN";
        else if (acceptWord("RIGHT"))
            kind = "RIGHT JOIN";
        else if (acceptWord("FULL"))
            kind = "FULL JOIN";
        else if (peek().isWord("JOIN"))
            kind = "JOIN";
        else
            return {};
        if (kind != "JOIN" && kind != "CROSS JOIN") acceptWord("OUTER");
        // A bare JOIN was only looked at above, not consumed, so this one call takes the word for
        // every kind of join.
        expectWord("JOIN");
        return kind;
    }

    SelectItem selectItem() {
        SelectItem item;
        const Token& t = peek();
        // Only the bare asterisk is handled here; "t.*" comes out of parseExpr() as a star node
        // with a name.
        if (t.is("*")) {
            item.expr = node(ExprKind::Star, t.begin);
            advance();
            item.expr = finish(std::move(item.expr));
            return item;
        }
        item.expr = parseExpr();
        if (acceptWord("AS")) {
            // After AS even a reserved word serves as an alias. Without AS it can't, or the FROM
            // behind the last item would be taken for one.
            if (!isName(peek()) && peek().type != TokenType::Identifier)
                fail(923, "FROM keyword not found where expected");
            // Must be read before advance() moves on to the next token.
            item.quotedAlias = peek().type == TokenType::QuotedIdentifier;
            item.alias = advance().text;
        } else if (isName(peek())) {
            item.quotedAlias = peek().type == TokenType::QuotedIdentifier;
            item.alias = advance().text;
        }
        return item;
    }

    // A table name or a bracketed query, with an optional alias. The join kind and its condition
    // are added by parseMember().
    TableRef tableRef() {
        TableRef ref;
        if (accept("(")) {
            ref.query = parseQuery();
            expect(")");
        } else {
            ref.table = dottedName();
        }
        if (isName(peek()) && !atRowLimit()) ref.alias = advance().text;
        return ref;
    }

    // ---- expressions ----

    ExprPtr parseExpr() {
        // Entry to the ladder of precedence, from loosest to tightest: OR, AND, NOT, comparison,
        // sum and concatenation, product, sign or PRIOR, single value. Each level calls the next
        // for its operands, so "a OR b AND c" becomes OR(a, AND(b, c)).
        DepthGuard guard(*this);
        auto left = parseAnd();
        while (acceptWord("OR"))
            left = binary("OR", std::move(left), parseAnd());
        return left;
    }

    // The AND inside BETWEEN never arrives here, since parseComparison() consumes it.
    ExprPtr parseAnd() {
        auto left = parseNot();
        while (acceptWord("AND"))
            left = binary("AND", std::move(left), parseNot());
        return left;
    }

    ExprPtr parseNot() {
        if (peek().isWord("NOT")) {
            // NOT NOT NOT x recurses without passing through parseExpr(), so it needs a guard of
            // its own.
            DepthGuard guard(*this);
            auto e = node(ExprKind::Unary, advance().begin);
            e->text = "NOT";
            e->args.push_back(parseNot());
            return finish(std::move(e));
        }
        return parseComparison();
    }

    // Takes at most one comparison. In "a = b = c" the second sign is left unread, and the caller
    // fails on it.
    ExprPtr parseComparison() {
        if (peek().isWord("EXISTS")) {
            auto e = node(ExprKind::Exists, advance().begin);
            expect("(");
            e->query = parseQuery();
            expect(")");
            return finish(std::move(e));
        }
        auto left = parseAdditive();
        const Token& t = peek();
        static const std::vector<std::string_view> ops = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
        for (auto op : ops) {
            if (t.is(op)) {
                advance();
                // The three spellings of "not equal" become "<>", so later passes have one form to
                // handle.
                std::string normal = op == "!=" || op == "^=" ? "<>" : std::string(op);
                if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                    return quantified(normal, std::move(left));
                return binary(normal, std::move(left), parseAdditive());
            }
        }
        if (acceptWord("IS")) {
            auto e = node(ExprKind::IsNull, left->begin);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            return finish(std::move(e));
        }
        bool negated = false;
        // NOT is consumed only together with the word that it negates; otherwise it is left for
        // the caller, as a column definition needs for "DEFAULT 0 NOT NULL".
        if (peek().isWord("NOT") &&
            (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
            advance();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            auto e = node(ExprKind::Like, left->begin);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The operands are value and pattern, with the escape character as an optional third,
            // so the number of args tells whether ESCAPE was given.
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
            return finish(std::move(e));
        }
        if (acceptWord("BETWEEN")) {
            auto e = node(ExprKind::Between, left->begin);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are read as sums, which stop before AND. In "a BETWEEN 1 AND 2 AND b" the
            // first AND separates the bounds and the second goes back to parseAnd().
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            return finish(std::move(e));
        }
        if (acceptWord("IN")) {
            auto e = node(ExprKind::In, left->begin);
            e->negated = negated;
            // The tested value is always args[0]; the list values follow it, or query is set and
            // args holds nothing else.
            e->args.push_back(std::move(left));
            listOrQuery(*e);
            return finish(std::move(e));
        }
        return left;
    }

    // x op ANY|SOME|ALL (list or subquery)
    ExprPtr quantified(std::string op, ExprPtr left) {
        auto e = node(ExprKind::Quantified, left->begin);
        e->text = std::move(op);
        // On this kind of node negated does not mean NOT: it is true for ALL and false for ANY and
        // SOME.
        e->negated = advance().text == "ALL";
        e->args.push_back(std::move(left));
        listOrQuery(*e);
        return finish(std::move(e));
    }

    // The right side of IN, ANY and ALL: (subquery) or (value, ...), added
    // to e after its left operand.
    void listOrQuery(Expr& e) {
        expect("(");
        if (startsQuery()) {
            e.query = parseQuery();
        } else {
            do {
                e.args.push_back(parseExpr());
            } while (accept(","));
        }
        expect(")");
    }

    // Looks through one further parenthesis, so "((SELECT ..." also counts as a query, for
    // instance a set operation whose first member is bracketed.
    bool startsQuery() const {
        return peek().isWord("SELECT") || peek().isWord("WITH") ||
               (peek().is("(") && peek(1).isWord("SELECT"));
    }

    // A run of one operator (a + b + c) is one node whose operands are taken
    // from left to right: a sum of a thousand terms is as shallow as a sum
    // of two, for this parser and for every pass that walks the tree.
    ExprPtr chain(std::string op, ExprPtr left, ExprPtr right) {
        // Only the left side is merged, which keeps the meaning of minus and division. "a - b - c"
        // is one node with three operands, "a - b + c" is a plus over (a - b) and c, and in "a -
        // (b - c)" the bracketed part stays a node of its own on the right.
        if (left->kind != ExprKind::Binary || left->text != op)
            return binary(std::move(op), std::move(left), std::move(right));
        // Such a run adds operands, not depth, so checkDepth() would not stop it; the number of
        // operands has its own limit.
        if (left->args.size() >= kMaxChainTerms)
            fail(3001,
                 "unimplemented feature: more than " + std::to_string(kMaxChainTerms) + " operands of " + op);
        // The node was already finished with fewer operands, so its depth and its end are brought
        // up to date by hand.
        left->depth = std::max(left->depth, right->depth + 1);
        checkDepth(left->depth);
        left->args.push_back(std::move(right));
        left->end = tokens_[pos_ > 0 ? pos_ - 1 : 0].end;
        return left;
    }

    // Plus, minus and concatenation share one level and are taken from left to right, so "a || b +
    // c" is read as (a || b) + c.
    ExprPtr parseAdditive() {
        auto left = parseMultiplicative();
        while (peek().is("+") || peek().is("-") || peek().is("||")) {
            std::string op = advance().text;
            left = chain(op, std::move(left), parseMultiplicative());
        }
        return left;
    }

    ExprPtr parseMultiplicative() {
        auto left = parseUnary();
        while (peek().is("*") || peek().is("/")) {
            std::string op = advance().text;
            left = chain(op, std::move(left), parseUnary());
        }
        return left;
    }

    // A sign or PRIOR binds tighter than any operator: "-a * b" is (-a) * b, and in "PRIOR id =
    // parent" only id is marked.
    ExprPtr parseUnary() {
        if (peek().is("-") || peek().is("+") || peek().isWord("PRIOR")) {
            DepthGuard guard(*this);
            auto e = node(ExprKind::Unary, peek().begin);
            e->text = advance().text;
            e->args.push_back(parseUnary());
            return finish(std::move(e));
        }
        return parsePrimary();
    }

    ExprPtr parsePrimary() {
        const Token& t = peek();
        switch (t.type) {
        case TokenType::Number: {
            auto e = node(ExprKind::Number, t.begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::String: {
            auto e = node(ExprKind::String, t.begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::Bind: {
            auto e = node(ExprKind::Bind, t.begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::Symbol:
            if (t.is("(")) {
                // An opening parenthesis has three readings: a scalar subquery, a list of several
                // values, or plain grouping. The first is recognised by looking ahead, the other
                // two by what follows the first expression.
                std::size_t begin = advance().begin;
                if (peek().isWord("SELECT") || peek().isWord("WITH") ||
                    (peek().is("(") && peek(1).isWord("SELECT"))) {
                    auto e = node(ExprKind::Subquery, begin);
                    e->query = parseQuery();
                    expect(")");
                    return finish(std::move(e));
                }
                auto inner = parseExpr();
                if (peek().is(",")) {
                    // (a, b): the left side of a multi-column IN or comparison
                    auto list = node(ExprKind::List, begin);
                    list->args.push_back(std::move(inner));
                    while (accept(","))
                        list->args.push_back(parseExpr());
                    expect(")");
                    return finish(std::move(list));
                }
                expect(")");
                // Grouping leaves no trace: the inner node is returned as it is, and its source
                // range does not include the parentheses.
                return inner;
            }
            fail(936, "missing expression");
        case TokenType::End:
            fail(936, "missing expression");
        case TokenType::Identifier:
            if (t.text == "NULL") {
                auto e = node(ExprKind::Null, advance().begin);
                return finish(std::move(e));
            }
            if (t.text == "CASE") return parseCase();
            // DATE and TIMESTAMP start a literal only in front of a string; otherwise they are
            // ordinary names, such as a column called timestamp.
            if ((t.text == "DATE" || t.text == "TIMESTAMP") && peek(1).type == TokenType::String) {
                auto e = node(ExprKind::Date, t.begin);
                bool timestamp = advance().text == "TIMESTAMP";
                e->text = advance().text;
                e->hasOperand = timestamp; // the literal carries a time of day
                return finish(std::move(e));
            }
            if (t.text == "ROWNUM") {
                auto e = node(ExprKind::Rownum, advance().begin);
                return finish(std::move(e));
            }
            // LEFT and RIGHT are reserved for joins, but where an expression must begin they can't
            // be one, so here they pass as names.
            if (kReserved.count(t.text) && !(t.text == "LEFT" || t.text == "RIGHT"))
                fail(936, "missing expression");
            [[fallthrough]];
        case TokenType::QuotedIdentifier:
            return parseNameExpr();
        }
        fail(936, "missing expression");
    }

    ExprPtr parseCase() {
        // The operands lie flat in args: the tested value if there is one, then WHEN and THEN in
        // pairs, then the ELSE value. "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives x, 1, 'a', 'b'.
        // Four operands could just as well be two pairs, so a reader needs hasOperand and hasElse
        // to split them.
        auto e = node(ExprKind::Case, advance().begin);
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(parseExpr());
        }
        if (!peek().isWord("WHEN")) fail(905, "missing keyword");
        while (acceptWord("WHEN")) {
            e->args.push_back(parseExpr());
            expectWord("THEN");
            e->args.push_back(parseExpr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(parseExpr());
        }
        expectWord("END");
        return finish(std::move(e));
    }

    // Reads a name of up to three parts and decides by what follows: ".*" makes a star, "(" a
    // call, anything else a column.
    ExprPtr parseNameExpr() {
        std::size_t begin = peek().begin;
        Name name;
        name.parts.push_back(advance().text);
        while (peek().is(".")) {
            if (peek(1).is("*")) {
                advance();
                advance();
                auto e = node(ExprKind::Star, begin);
                e->name = std::move(name);
                return finish(std::move(e));
            }
            // Behind a dot reserved words are accepted too, since nothing but a name can stand
            // there.
            if (peek(1).type != TokenType::Identifier && peek(1).type != TokenType::QuotedIdentifier)
                fail(904, "invalid identifier");
            if (name.parts.size() >= 3) fail(904, "invalid identifier");
            advance();
            name.parts.push_back(advance().text);
        }
        // The window clauses can only follow a call, so analytic() runs on its result and returns
        // it unchanged when there are none.
        if (peek().is("(")) return analytic(parseCall(std::move(name), begin));
        auto e = node(ExprKind::Column, begin);
        e->name = std::move(name);
        // The outer join mark arrives as a single token, so it is not confused with the
        // parenthesis of a call.
        if (accept("(+)")) e->outer = true;
        return finish(std::move(e));
    }

    // f(...) [WITHIN GROUP (ORDER BY ...)] [OVER (...)]
    ExprPtr analytic(ExprPtr e) {
        // Both words are checked before either is consumed, because WITHIN alone is not reserved
        // and may be the alias of the call.
        if (peek().isWord("WITHIN") && peek(1).isWord("GROUP")) {
            advance();
            advance();
            expect("(");
            expectWord("ORDER");
            expectWord("BY");
            e->withinGroup = std::make_unique<Window>();
            e->withinGroup->orderBy = orderItems();
            expect(")");
        }
        if (acceptWord("OVER")) {
            expect("(");
            auto w = std::make_unique<Window>();
            if (acceptWord("PARTITION")) {
                expectWord("BY");
                do {
                    w->partitionBy.push_back(parseExpr());
                } while (accept(","));
            }
            if (acceptWord("ORDER")) {
                expectWord("BY");
                w->orderBy = orderItems();
                // A frame is looked for only behind an ORDER BY; without one, ROWS or RANGE fails
                // at the closing parenthesis.
                if (peek().isWord("ROWS") || peek().isWord("RANGE")) {
                    w->unit = advance().text;
                    // Without BETWEEN only the start is given, and end keeps its default.
                    w->between = acceptWord("BETWEEN");
                    w->start = frameBound();
                    if (w->between) {
                        expectWord("AND");
                        w->end = frameBound();
                    }
                }
            }
            expect(")");
            e->over = std::move(w);
        }
        if (!e->over && !e->withinGroup) return e;
        // parseCall() finished the node before the window was read, so the height of the window's
        // expressions and the new end have to be added here.
        int depth = e->depth;
        for (const Window* w : {e->over.get(), e->withinGroup.get()}) {
            if (!w) continue;
            for (const auto& p : w->partitionBy)
                depth = std::max(depth, p->depth + 1);
            for (const auto& o : w->orderBy)
                depth = std::max(depth, o.expr->depth + 1);
        }
        e->depth = depth;
        checkDepth(depth);
        e->end = tokens_[pos_ > 0 ? pos_ - 1 : 0].end;
        return e;
    }

    // kind holds the bound in words; offset is set only for "n PRECEDING" and "n FOLLOWING".
    FrameBound frameBound() {
        FrameBound b;
        if (acceptWord("UNBOUNDED")) {
            if (acceptWord("PRECEDING"))
                b.kind = "UNBOUNDED PRECEDING";
            else if (acceptWord("FOLLOWING"))
                b.kind = "UNBOUNDED FOLLOWING";
            else
                fail(905, "missing keyword");
        } else if (acceptWord("CURRENT")) {
            expectWord("ROW");
            b.kind = "CURRENT ROW";
        } else {
            b.offset = parseAdditive();
            if (acceptWord("PRECEDING"))
                b.kind = "PRECEDING";
            else if (acceptWord("FOLLOWING"))
                b.kind = "FOLLOWING";
            else
                fail(905, "missing keyword");
        }
        return b;
    }

    ExprPtr parseCall(Name name, std::size_t begin) {
        auto e = node(ExprKind::Function, begin);
        e->name = std::move(name);
        // Records that parentheses were written, which the arguments alone can't show for a call
        // like f().
        e->parens = true;
        expect("(");
        // TRIM, EXTRACT, CAST and the DEFAULT clause have their own syntax only under a bare name;
        // pkg.TRIM(...) takes the ordinary argument list.
        std::string single = e->name.parts.size() == 1 ? e->name.parts[0] : "";
        if (single == "TRIM") {
            if (acceptWord("LEADING"))
                e->text = "LEADING";
            else if (acceptWord("TRAILING"))
                e->text = "TRAILING";
            else if (acceptWord("BOTH"))
                e->text = "BOTH";
            if (acceptWord("FROM")) {
                e->args.push_back(parseExpr());
            } else {
                auto first = parseExpr();
                if (acceptWord("FROM")) {
                    // The source always goes first and the characters to trim second, the reverse
                    // of the written order. TRIM('0' FROM x) gives x, '0' with BOTH; TRIM(LEADING
                    // FROM x) gives x alone with LEADING; TRIM(x) gives x with an empty text.
                    e->args.push_back(parseExpr());
                    e->args.push_back(std::move(first));
                    if (e->text.empty()) e->text = "BOTH";
                } else {
                    // A side such as LEADING was named, so a FROM had to follow.
                    if (!e->text.empty()) fail(905, "missing keyword");
                    e->args.push_back(std::move(first));
                }
            }
            expect(")");
            return finish(std::move(e));
        }
        if (single == "EXTRACT") {
            static const std::set<std::string, std::less<>> fields = {"YEAR", "MONTH",  "DAY",
                                                                      "HOUR", "MINUTE", "SECOND"};
            // The field is a keyword and not an argument: it is stored in text, and args holds
            // just the source value.
            if (peek().type != TokenType::Identifier || !fields.count(peek().text))
                fail(905, "missing keyword");
            e->text = advance().text;
            expectWord("FROM");
            e->args.push_back(parseExpr());
            expect(")");
            return finish(std::move(e));
        }
        if (single == "CAST") {
            e->args.push_back(parseExpr());
            expectWord("AS");
            if (peek().type != TokenType::Identifier) fail(902, "invalid datatype");
            e->text = advance().text;
            if (accept("(")) {
                // CHAR(n) and VARCHAR2(n) keep n, NUMBER(p, s) keeps "p,s".
                if (peek().type == TokenType::Number) e->typeLength = advance().text;
                // NUMBER(10, 2) gives "10,2", NUMBER(5, -2) gives "5,-2" and VARCHAR2(20) gives
                // "20".
                if (!e->typeLength.empty() && accept(",")) {
                    std::string sign = accept("-") ? "-" : "";
                    if (peek().type == TokenType::Number) e->typeLength += "," + sign + advance().text;
                }
                // Skips what else the parentheses hold, such as CHAR in VARCHAR2(20 CHAR). The End
                // test is needed because advance() does not move past the last token.
                while (!peek().is(")") && peek().type != TokenType::End)
                    advance();
                expect(")");
            }
            expect(")");
            return finish(std::move(e));
        }
        // COUNT(*) and its like: star is set and args stays empty.
        if (peek().is("*")) {
            advance();
            e->star = true;
            expect(")");
            return finish(std::move(e));
        }
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            e->distinct = true;
        else
            acceptWord("ALL");
        if (!peek().is(")")) {
            do {
                e->args.push_back(parseExpr());
                // TO_NUMBER(x DEFAULT y ON CONVERSION ERROR, ...): y goes second.
                if (e->args.size() == 1 && (single == "TO_NUMBER" || single == "TO_DATE") &&
                    acceptWord("DEFAULT")) {
                    // The default is put between the value and the format: TO_NUMBER(x DEFAULT 0
                    // ON CONVERSION ERROR, '999') gives x, 0, '999'. conversionDefault tells
                    // readers that the second argument is the default and not the format.
                    e->args.push_back(parseExpr());
                    expectWord("ON");
                    expectWord("CONVERSION");
                    expectWord("ERROR");
                    e->conversionDefault = true;
                }
            } while (accept(","));
        }
        expect(")");
        return finish(std::move(e));
    }
};

} // namespace

// Entry point: builds a parser for this one statement, so no state passes from one call to the
// next. Syntax errors and unsupported features leave as TranslateError with the Oracle message.
StatementPtr parseStatement(std::string_view sql, std::vector<Token> tokens) {
    Parser parser(sql, std::move(tokens));
    return parser.statement();
}

} // namespace db::oracle
