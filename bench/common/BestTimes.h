// A console reporter that also keeps each benchmark's best CPU time per
// iteration over its repetitions (the run least disturbed by other work on a
// shared machine), so a benchmark can print the ratio of our path against its
// nearest limit measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace zbench {

class BestTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            auto [it, fresh] = times_.emplace(r.run_name.function_name, r.GetAdjustedCPUTime());
            if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // ours / limit, or 0 when either did not run.
    double ratio(const std::string& ours, const std::string& limit) const {
        const auto o = times_.find(ours);
        const auto l = times_.find(limit);
        return o != times_.end() && l != times_.end() && l->second > 0 ? o->second / l->second : 0.0;
    }

    // Prints "<label> <ratio> (<what>)" when both ran.
    void printRatio(const char* label, const std::string& ours, const std::string& limit,
                    const char* what) const {
        if (const double r = ratio(ours, limit)) std::printf("%s %.3f (%s)\n", label, r, what);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace zbench
