// Engine spellings, one function per difference.
#include "Dialect.h"

#include "Emitter.h"

namespace db::oracle::detail {

std::string placeholder(Dialect d, int n) {
    // Appended, not "?" + to_string(...): g++ 12 at -O3 reports that as an
    // overlapping copy (-Wrestrict, a false positive of that release).
    std::string text = d == Dialect::Postgres ? "$" : "?";
    text.append(std::to_string(n));
    return text;
}

namespace {

// "NUMBER(10,2)" as its name and its parenthesised part.
std::pair<std::string, std::string> splitType(std::string_view type) {
    std::string upper = upperAscii(std::string(type));
    const std::size_t open = upper.find('(');
    std::string name = upper.substr(0, open);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return {name, open == std::string::npos ? std::string() : upper.substr(open)};
}

} // namespace

std::string columnType(Dialect d, std::string_view oracleType) {
    if (d == Dialect::Sqlite) return std::string(oracleType);
    auto [name, size] = splitType(oracleType);
    // VARCHAR2(40 CHAR) and VARCHAR2(40 BYTE): the server counts characters.
    for (const char* unit : {" CHAR)", " BYTE)"})
        if (const std::size_t at = size.find(unit); at != std::string::npos) size = size.substr(0, at) + ")";
    if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL") return "numeric" + size;
    if (name == "INTEGER" || name == "INT" || name == "SMALLINT") return "numeric(38)";
    if (name == "FLOAT" || name == "BINARY_DOUBLE" || name == "REAL" || name == "DOUBLE PRECISION")
        return "double precision";
    if (name == "VARCHAR2" || name == "NVARCHAR2" || name == "VARCHAR") return "varchar" + size;
    if (name == "CHAR" || name == "NCHAR" || name == "CHARACTER")
        return "char" + (size.empty() ? "(1)" : size);
    if (name == "DATE") return "timestamp(0)";
    if (name == "TIMESTAMP") return "timestamp" + size;
    if (name == "CLOB" || name == "NCLOB" || name == "LONG") return "text";
    if (name == "BLOB" || name == "RAW" || name == "LONG RAW") return "bytea";
    return std::string(oracleType);
}

std::string rowAddress(Dialect d) {
    return d == Dialect::Postgres ? "ctid" : "rowid";
}

std::string greaterOf(Dialect d, const std::string& a, const std::string& b) {
    return (d == Dialect::Postgres ? "GREATEST(" : "max(") + a + ", " + b + ")";
}

} // namespace db::oracle::detail
