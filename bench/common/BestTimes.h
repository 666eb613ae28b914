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
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            auto [it, fresh] = times_.emplace(name, r.GetAdjustedCPUTime());
            if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The best CPU time per iteration of a benchmark ("Name" or "Name/arg"),
    // in its unit, or 0 when it did not run.
    double time(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }

    // ours / limit, or 0 when either did not run.
    double ratio(const std::string& ours, const std::string& limit) const {
        const double l = time(limit);
        return l > 0 ? time(ours) / l : 0.0;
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
