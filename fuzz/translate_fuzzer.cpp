// libFuzzer target: any input must translate or raise TranslateError, never
// crash, hang or exhaust the stack.
#include "Translator.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A catalog that knows a few tables, so name resolution, star expansion and
// typing paths run too.
class FuzzCatalog : public db::oracle::Catalog {
public:
    std::optional<db::oracle::ColumnKind> columnKind(std::string_view, std::string_view table,
                                                     std::string_view column) const override {
        if (table == "CLIENTE" || table == "T") {
            if (column == "CODIGO") return db::oracle::ColumnKind::Number;
            if (column == "NOME") return db::oracle::ColumnKind::Text;
            if (column == "DATA") return db::oracle::ColumnKind::Date;
        }
        return std::nullopt;
    }
    std::vector<std::string> columns(std::string_view, std::string_view table) const override {
        if (table == "CLIENTE" || table == "T") return {"CODIGO", "NOME", "DATA"};
        return {};
    }
    bool isRoutine(std::string_view name) const override { return name == "ZANTO.PKG_ZANTO.GET_EMPRESA"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzCatalog catalog;
    std::string sql(reinterpret_cast<const char*>(data), size);
    try {
        db::oracle::translate(sql, catalog);
    } catch (const db::oracle::TranslateError&) {
    }
    db::oracle::parameterNames(sql);
    return 0;
}
