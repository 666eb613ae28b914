// LISTAGG's ordering and joining.
#include "ListAgg.h"

#include "OracleText.h"

#include <algorithm>
#include <set>

namespace db::oracle {

namespace {

// Numbers by value, text by the session's NLS_SORT; nulls are placed by the
// caller. A number sorts before text (a key mixing both is not Oracle's).
int compareValues(const SortValue& a, const SortValue& b) {
    if (a.type != b.type) return a.type == SortValue::Type::Number ? -1 : 1;
    if (a.type == SortValue::Type::Number) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    return compareWestEuropean(a.text, b.text);
}

} // namespace

std::optional<std::string> listAgg(std::vector<ListAggRow> rows, std::string_view separator,
                                   std::string_view spec) {
    const bool distinct = !spec.empty() && spec[0] == 'U';
    auto before = [&](const ListAggRow& x, const ListAggRow& y) {
        for (std::size_t k = 0; k < x.keys.size() && k < y.keys.size(); ++k) {
            // Key k has its two letters at 1 + 2k: in "-DFAL" key 0 reads D and F at 1 and 2, key
            // 1 reads A and L at 3 and 4.
            const std::size_t at = 1 + 2 * k;
            const bool descending = at < spec.size() && spec[at] == 'D';
            const bool nullsFirst = at + 1 < spec.size() && spec[at + 1] == 'F';
            const bool xNull = x.keys[k].type == SortValue::Type::Null;
            const bool yNull = y.keys[k].type == SortValue::Type::Null;
            if (xNull || yNull) {
                if (xNull && yNull) continue;
                // Just one of the two is null here. x goes first if it is the null and nulls lead,
                // or if it is not and nulls trail; descending plays no part.
                return xNull == nullsFirst;
            }
            const int c = compareValues(x.keys[k], y.keys[k]);
            if (c != 0) return descending ? c > 0 : c < 0;
        }
        return false;
    };
    std::stable_sort(rows.begin(), rows.end(), before);
    std::string out;
    std::set<std::string> seen;
    bool any = false;
    for (const ListAggRow& row : rows) {
        // Runs after the sort, so of equal values the one sorted first keeps its place.
        if (distinct && !seen.insert(row.value).second) continue;
        // Tests any, not out, so an empty first value is still followed by a separator.
        if (any) out += separator;
        out += row.value;
        any = true;
        // Counts bytes: 4000 pass, 4001 do not.
        if (out.size() > 4000) throw OracleError(1489, "result of string concatenation is too long");
    }
    if (!any || out.empty()) return std::nullopt;
    return out;
}

} // namespace db::oracle
