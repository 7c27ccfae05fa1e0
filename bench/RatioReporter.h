#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace bench {

// Prints the table as usual, then per engine one benchmark's time against another's ("name/engine", without
// the options the library appends), with the goal the ratio must meet.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string measured, std::string base, std::string label)
        : ConsoleReporter(OO_Tabular), measured_(std::move(measured)), base_(std::move(base)),
          label_(std::move(label)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const auto second = name.find('/', name.find('/') + 1);
            times_[name.substr(0, second)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* engine : {"sqlite", "postgres"}) {
            const auto base = times_.find(base_ + "/" + engine);
            const auto measured = times_.find(measured_ + "/" + engine);
            if (base == times_.end() || measured == times_.end() || base->second <= 0) continue;
            std::printf("%-8s %s = %.2f (goal: at most 1.50)\n", engine, label_.c_str(),
                        measured->second / base->second);
        }
    }

private:
    std::string measured_, base_, label_;
    std::map<std::string, double> times_;
};

} // namespace bench
