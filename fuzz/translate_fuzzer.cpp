// libFuzzer target: any input must translate or raise TranslateError, never
// crash, hang or exhaust the stack. The same input also drives the text and
// date rules the SQL functions use (masks and formats from the input).
#include "OracleDates.h"
#include "OracleNls.h"
#include "OracleText.h"
#include "Translator.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A catalog that knows a few tables, so name resolution, star expansion and
// typing paths run too.
class FuzzCatalog : public db::oracle::Catalog {
public:
    // Ignores the schema and matches names exactly, in upper case. An unknown table or column
    // gives no kind, so input can reach both outcomes.
    std::optional<db::oracle::ColumnKind> columnKind(std::string_view, std::string_view table,
                                                     std::string_view column) const override {
        if (table == "CLIENTE" || table == "T") {
            if (column == "CODIGO") return db::oracle::ColumnKind::Number;
            if (column == "NOME") return db::oracle::ColumnKind::Text;
            if (column == "DATA") return db::oracle::ColumnKind::Date;
        }
        return std::nullopt;
    }
    // Must list the same columns that columnKind knows.
    std::vector<std::string> columns(std::string_view, std::string_view table) const override {
        if (table == "CLIENTE" || table == "T") return {"CODIGO", "NOME", "DATA"};
        return {};
    }
    // T.NOME alone has a declared type, so the same column name behaves differently in CLIENTE and
    // T.
    std::string declaredType(std::string_view, std::string_view table,
                             std::string_view column) const override {
        if (table == "T" && column == "NOME") return "CHAR(10)";
        return {};
    }
    bool isRoutine(std::string_view name) const override { return name == "ZANTO.PKG_ZANTO.GET_EMPRESA"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzCatalog catalog;
    // Built with an explicit length, so zero bytes in the input are kept.
    std::string sql(reinterpret_cast<const char*>(data), size);
    try {
        // Other exception types escape and count as a crash.
        db::oracle::translate(sql, catalog);
    } catch (const db::oracle::TranslateError&) {
    }
    db::oracle::parameterNames(sql);

    using db::oracle::OracleError;
    std::string head = sql.substr(0, 64);
    // The size test keeps substr within bounds and avoids an empty tail at exactly 64 bytes. An
    // input of 100 bytes gives a 36-byte tail; one of 30 gets the default mask.
    std::string tail = sql.size() > 64 ? sql.substr(64, 64) : std::string("DD/MM/YYYY HH24:MI:SS");
    // Derived from the length alone: negative up to 365 bytes, positive from 366 (1.17), and
    // -500.25 for empty input.
    double value = static_cast<double>(size) * 1.37 - 500.25;
    // Separate try blocks let the later calls run after a rejected mask.
    try {
        db::oracle::formatNumber(value, head);
    } catch (const OracleError&) {
    }
    try {
        db::oracle::formatDate(45000.5 + value, head);
    } catch (const OracleError&) {
    }
    try {
        db::oracle::parseDate(head, tail, 45000);
    } catch (const OracleError&) {
    }
    try {
        // These three share a block, so a format rejected here skips the other two.
        db::oracle::truncDate(45000.75 + value, head);
        db::oracle::roundDate(45000.75 + value, head);
        db::oracle::addMonths(45000, value);
    } catch (const OracleError&) {
    }
    try {
        db::oracle::NlsSettings nls = db::oracle::parseNls(tail);
        db::oracle::formatNumber(value, head, nls.decimal, nls.group);
        db::oracle::formatDate(45000.5 + value, head, nls.dateLanguage);
    } catch (const OracleError&) {
    }
    try {
        db::oracle::nextDay(45000.5 + value, head);
    } catch (const OracleError&) {
    }
    // The calls from here on stand outside any try, so an exception from them ends the run as a
    // finding.
    db::oracle::translateChars(sql, head, tail);
    double parsed = 0;
    db::oracle::parseNumber(head, parsed);
    db::oracle::initCap(sql);
    db::oracle::toUpper(sql);
    return 0;
}
