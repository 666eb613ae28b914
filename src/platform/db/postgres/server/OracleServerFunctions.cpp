// The statements that create the Oracle built-ins on the server, from the
// one table of built-ins, and where the library is found.
#include "postgres/server/OracleServerFunctions.h"

#include "oracle/OracleBuiltins.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace db::postgres::server {

namespace {

// Writes the SQL script that creates the built-ins and two aggregates on the server, and finds the
// library path that goes into it. The script is made by walking the table of built-ins, with one
// CREATE FUNCTION for each argument count a built-in accepts. The functions behind the aggregates
// follow, and the aggregates come last, because the server looks up their step and final functions
// when it creates them.
std::string literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string identifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

const char* typeName(oracle::ResultType type) {
    switch (type) {
    case oracle::ResultType::Number:
        return "numeric";
    case oracle::ResultType::Text:
        return "text";
    case oracle::ResultType::Date:
        return "timestamp(0) without time zone";
    case oracle::ResultType::Boolean:
        return "boolean";
    case oracle::ResultType::Bytes:
        return "bytea";
    }
    return "text";
}

} // namespace

std::string oracleLibraryPath() {
    // A variable that is set but empty counts as not set.
    if (const char* set = std::getenv(kLibrarySetting); set && *set) return set;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path("zanto_pg_oracle.so") : self.parent_path() / "zanto_pg_oracle.so")
        .string();
}

std::string createOracleFunctionsSql(std::string_view libraryPath, std::string_view schema) {
    const std::string prefix = identifier(schema) + ".";
    const std::string library = literal(libraryPath);
    // The attributes never include STRICT, so the server calls the C code for null arguments too.
    auto function = [&](const std::string& name, const std::string& params, const char* returns,
                        const char* symbol, const char* attributes) {
        return "CREATE OR REPLACE FUNCTION " + prefix + name + "(" + params + ") RETURNS " + returns +
               " AS " + library + ", '" + symbol + "' LANGUAGE C " + attributes + ";\n";
    };
    std::string sql;
    for (const oracle::Builtin& b : oracle::builtins()) {
        // A built-in that reads the session is fixed within a statement only.
        const char* attributes = b.readsSession ? "STABLE PARALLEL SAFE" : "IMMUTABLE PARALLEL SAFE";
        if (b.arities == 0) {
            sql +=
                function(b.name, "VARIADIC \"any\"", typeName(b.result), "zanto_oracle_builtin", attributes);
            continue;
        }
        // Bit n of arities stands for a call with n arguments: 12 has bits 2 and 3 set and gives
        // two overloads, one with two "any" parameters and one with three. Bit 0 gives an empty
        // parameter list.
        for (int n = 0; n < 32; ++n) {
            if (!(b.arities & (1u << n))) continue;
            std::string params;
            for (int i = 0; i < n; ++i)
                params += i ? ", \"any\"" : "\"any\"";
            sql += function(b.name, params, typeName(b.result), "zanto_oracle_builtin", attributes);
        }
    }
    sql += function("ora_sum_step", "internal, \"any\"", "internal", "zanto_oracle_sum_step",
                    "IMMUTABLE PARALLEL SAFE");
    sql +=
        function("ora_sum_final", "internal", "numeric", "zanto_oracle_sum_final", "IMMUTABLE PARALLEL SAFE");
    sql +=
        function("ora_avg_final", "internal", "numeric", "zanto_oracle_avg_final", "IMMUTABLE PARALLEL SAFE");
    // Both aggregates share one step function and its state, and differ in the final function,
    // found by adding _final to the aggregate's name.
    for (const char* name : {"ora_sum", "ora_avg"}) {
        sql += "CREATE OR REPLACE AGGREGATE " + prefix + name + "(\"any\") (SFUNC = " + prefix +
               "ora_sum_step, STYPE = internal, FINALFUNC = " + prefix + name + "_final);\n";
    }
    return sql;
}

} // namespace db::postgres::server
