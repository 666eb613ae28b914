// LISTAGG: the values of a group joined by a separator in the order WITHIN
// GROUP gives. Plain C++, shared by every engine's registration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::oracle {

// A sort key as the engine hands it over.
struct SortValue {
    enum class Type { Null, Number, Text } type = Type::Null;
    double number = 0;
    std::string text;
};

struct ListAggRow {
    std::string value;
    std::vector<SortValue> keys;
};

// spec: 'U' (DISTINCT) or '-', then per key 'A' or 'D' and 'F' (nulls first)
// or 'L'. Rows keep their order where the keys tie. Nothing to join gives
// nullopt (NULL); a result beyond 4000 bytes is ORA-01489.
std::optional<std::string> listAgg(std::vector<ListAggRow> rows, std::string_view separator,
                                   std::string_view spec);

} // namespace db::oracle
