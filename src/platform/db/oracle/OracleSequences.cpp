// Sequence defaults, checks and steps.
#include "OracleSequences.h"

#include "OracleText.h"

#include <cmath>

namespace db::oracle {

// Fixes a sequence's limits when it is created and steps it afterwards. defineSequence fills in
// absent options by the direction of the increment and rejects conflicts, each with its own ORA
// code. nextSequenceValue relies on that checked definition and keeps no state: the caller
// supplies the last value handed out and stores the new one.
SequenceDefinition defineSequence(std::optional<std::int64_t> start, std::optional<std::int64_t> increment,
                                  std::optional<std::int64_t> minValue, std::optional<std::int64_t> maxValue,
                                  bool cycle, std::optional<std::int64_t> cache) {
    SequenceDefinition d;
    d.increment = increment.value_or(1);
    if (d.increment == 0) throw OracleError(4002, "INCREMENT must be a non-zero integer");
    // Ascending sequences run from 1 up, descending ones from -1 down.
    const bool ascending = d.increment > 0;
    d.minValue = minValue.value_or(ascending ? 1 : -999999999999999999);
    d.maxValue = maxValue.value_or(ascending ? 999999999999999999 : -1);
    if (d.minValue >= d.maxValue) throw OracleError(4004, "MINVALUE must be less than MAXVALUE");
    d.start = start.value_or(ascending ? d.minValue : d.maxValue);
    if (d.start < d.minValue) throw OracleError(4006, "START WITH cannot be less than MINVALUE");
    if (d.start > d.maxValue) throw OracleError(4008, "START WITH cannot be more than MAXVALUE");
    d.cycle = cycle;
    // Values are handed out in cached blocks (20 unless told): a cycle must
    // hold more than one block.
    const std::int64_t block = cache.value_or(20);
    if (block == 1 || block < 0)
        throw OracleError(4010, "the number of values to CACHE must be greater than 1");
    // Subtracting as doubles keeps wide limits from overflowing. Limits 1 and 100 with step 10
    // give 99 / 10, rounded up to 10, so the default block of 20 is refused while CACHE 5 passes.
    const std::int64_t step = d.increment > 0 ? d.increment : -d.increment;
    const double perCycle = std::ceil((static_cast<double>(d.maxValue) - static_cast<double>(d.minValue)) /
                                      static_cast<double>(step));
    if (cycle && static_cast<double>(block) >= perCycle)
        throw OracleError(4013, "number to CACHE must be less than one cycle");
    return d;
}

std::int64_t nextSequenceValue(const SequenceDefinition& d, std::optional<std::int64_t> last,
                               std::string_view name) {
    if (!last) return d.start;
    std::int64_t next = 0;
    // A sum outside 64 bits counts as passing the limit instead of wrapping round to a value that
    // might look valid.
    const bool overflow = __builtin_add_overflow(*last, d.increment, &next);
    if (!overflow && next >= d.minValue && next <= d.maxValue) return next;
    // A cycle restarts at the limit, not at START WITH: with limits 1 and 10, start 5 and step 4
    // the values run 5, 9, 1.
    if (d.cycle) return d.increment > 0 ? d.minValue : d.maxValue;
    throw OracleError(8004, "sequence " + std::string(name) + ".NEXTVAL " +
                                (d.increment > 0 ? "exceeds MAXVALUE" : "goes below MINVALUE") +
                                " and cannot be instantiated");
}

} // namespace db::oracle
