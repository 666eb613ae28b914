// Oracle's sequence rules: the defaults and checks of CREATE SEQUENCE and the
// value NEXTVAL gives. Plain C++, shared by every engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db::oracle {

struct SequenceDefinition {
    std::int64_t start = 1, increment = 1, minValue = 1, maxValue = INT64_MAX;
    bool cycle = false;
};

// The definition CREATE SEQUENCE gives from the options written (each may be
// absent; cache 0 is NOCACHE); ORA-04002, ORA-04004, ORA-04006, ORA-04008,
// ORA-04010 or ORA-04013 when they conflict.
SequenceDefinition defineSequence(std::optional<std::int64_t> start, std::optional<std::int64_t> increment,
                                  std::optional<std::int64_t> minValue, std::optional<std::int64_t> maxValue,
                                  bool cycle, std::optional<std::int64_t> cache);

// The value NEXTVAL gives after last (none yet: the start); beyond the limit
// it cycles or raises ORA-08004 naming the sequence.
std::int64_t nextSequenceValue(const SequenceDefinition& d, std::optional<std::int64_t> last,
                               std::string_view name);

} // namespace db::oracle
