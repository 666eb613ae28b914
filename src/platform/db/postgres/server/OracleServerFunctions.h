// The Oracle built-ins on the PostgreSQL server, as the db layer sees them:
// the library that holds them (zanto_pg_oracle.so, built from the same rule
// code as the embedded engine's functions), the statements that create them
// in a database, and how their errors come back. No PostgreSQL header here.
//
// On the server every built-in keeps the name the translator emits
// (ora_substr, ora_to_char, ...) and takes "any" arguments: numeric, text,
// varchar, char, integers, timestamp, date or an untyped literal. A bind
// parameter needs a type (libpq's paramTypes or a cast). They answer
// numeric (NUMBER), text (VARCHAR2), timestamp (DATE), boolean (ora_like)
// or bytea (ora_sort_key). ORDER BY text sorts as WEST_EUROPEAN with
// ORDER BY ora_sort_key(x). SYSDATE reads the setting zanto.sysdate (a day
// count since 30/12/1899) when set, else the statement's start; USER reads
// zanto.username, else the session user's name in upper case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace db::postgres::server {

// The setting that names the library's file on the server's machine.
inline constexpr const char* kLibrarySetting = "ZANTO_PG_LIBRARY";

// The file the server loads: $ZANTO_PG_LIBRARY when set (a company's server,
// where the library is installed apart from the workstations), else
// zanto_pg_oracle.so beside the running executable (one machine, a build
// tree). The server's account must be able to read it.
std::string oracleLibraryPath();

// The statements, separated by ";\n", that create or replace every built-in
// (and the aggregates ora_sum and ora_avg) in `schema` as C functions of the
// library at `libraryPath`. Run them once per database, as a superuser:
// PostgreSQL lets only superusers create C functions.
std::string createOracleFunctionsSql(std::string_view libraryPath, std::string_view schema = "public");

// A built-in's error reaches the client with the message Oracle gives
// ("ORA-01722: invalid number") and a SQLSTATE of class OR whose other
// three characters are the Oracle code in base 36.
inline void oracleSqlState(int code, char state[6]) {
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (code < 0 || code >= 36 * 36 * 36) code = 0;
    state[0] = 'O';
    state[1] = 'R';
    state[2] = digits[code / (36 * 36)];
    state[3] = digits[code / 36 % 36];
    state[4] = digits[code % 36];
    state[5] = '\0';
}

// The Oracle code of a SQLSTATE of class OR; nullopt for any other.
inline std::optional<int> oracleErrorCode(std::string_view sqlState) {
    if (sqlState.size() != 5 || sqlState.substr(0, 2) != "OR") return std::nullopt;
    int code = 0;
    for (char c : sqlState.substr(2)) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        code = code * 36 + digit;
    }
    return code;
}

} // namespace db::postgres::server
