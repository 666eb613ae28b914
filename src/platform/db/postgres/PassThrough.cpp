// Bind renumbering and statement kinds for statements sent as written.
#include "postgres/PassThrough.h"

#include "oracle/Lexer.h"

#include <map>

namespace db::postgres {

using oracle::StatementKind;
using oracle::Token;
using oracle::TokenType;

namespace {

// Opening parentheses are skipped, so (SELECT 1) UNION (SELECT 2) counts as a Query. After them
// the first word alone decides, except for SET, which needs ROLE behind it.
StatementKind kindOf(const std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < tokens.size() && tokens[i].is("("))
        ++i;
    const Token& first = tokens[i];
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isWord("VALUES")) return StatementKind::Query;
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE") || first.isWord("MERGE"))
        return StatementKind::Dml;
    if (first.isWord("COMMIT")) return StatementKind::Commit;
    if (first.isWord("ROLLBACK")) return StatementKind::Rollback;
    if (first.isWord("SET") && i + 1 < tokens.size() && tokens[i + 1].isWord("ROLE"))
        return StatementKind::SetRole;
    if (first.isWord("BEGIN") || first.isWord("DECLARE"))
        throw oracle::TranslateError(3001, "ORA-03001: unimplemented feature: PL/SQL blocks on the server");
    // Empty text, or text of nothing but opening parentheses, stops at the End token. The test has
    // to come before the fallback below, which would take it for DDL.
    if (first.type == TokenType::End) throw oracle::TranslateError(900, "ORA-00900: invalid SQL statement");
    // Whatever no test above claimed counts as DDL, a plain SET included, so Server::run marks the
    // session as written and drops its cached translations after it.
    return StatementKind::Ddl;
}

} // namespace

oracle::Translation passThrough(std::string_view sql) {
    const std::vector<Token> tokens = oracle::tokenize(sql);
    oracle::Translation t;
    t.kind = kindOf(tokens);
    if (t.kind == StatementKind::SetRole) {
        // SET ROLE name IDENTIFIED BY password
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].isWord("ROLE")) t.role = tokens[i + 1].text;
            if (tokens[i].isWord("BY"))
                t.rolePassword = (tokens[i + 1].type == TokenType::Bind ? ":" : "") + tokens[i + 1].text;
        }
        if (t.rolePassword.size() > 1 && t.rolePassword[0] == ':')
            t.parameters.push_back(t.rolePassword.substr(1));
        // The statements list stays empty here: role and rolePassword carry the request, and there
        // is no text to send.
        return t;
    }
    if (t.kind == StatementKind::Commit || t.kind == StatementKind::Rollback) return t;
    std::string out;
    std::size_t copied = 0;
    std::map<std::string, int> numbers; // by upper-case name
    for (const Token& token : tokens) {
        if (token.type != TokenType::Bind) continue;
        std::string key = token.text;
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // The key is upper case, so :id, :ID and :n become $1, $1 and $2, with the parameters id
        // and n in the caller's own spelling. A name seen before keeps its number and adds no
        // parameter.
        auto [it, added] = numbers.emplace(key, int(numbers.size()) + 1);
        if (added) t.parameters.push_back(token.text);
        out.append(sql.substr(copied, token.begin - copied));
        out += '$' + std::to_string(it->second);
        copied = token.end;
    }
    // Text after the last bind, or the whole statement when it has none.
    out.append(sql.substr(copied));
    // SQL*Plus's terminator is no part of the statement.
    while (!out.empty() && (out.back() == ';' || out.back() == ' ' || out.back() == '\n' ||
                            out.back() == '\r' || out.back() == '\t'))
        out.pop_back();
    t.statements.push_back(std::move(out));
    return t;
}

} // namespace db::postgres
