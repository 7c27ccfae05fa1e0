#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Prints the table as usual, then per engine one benchmark's time against another's ("name/engine", without
// the options the library appends), with the goal the ratio must meet.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string measured, std::string base, std::string label) : ConsoleReporter(OO_Tabular) {
        Add(std::move(measured), std::move(base), std::move(label));
    }
    // One more ratio printed after the table.
    void Add(std::string measured, std::string base, std::string label) {
        ratios_.push_back({std::move(measured), std::move(base), std::move(label)});
    }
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
        for (const Ratio& r : ratios_)
            for (const char* engine : {"sqlite", "postgres"}) {
                const auto base = times_.find(r.base + "/" + engine);
                const auto measured = times_.find(r.measured + "/" + engine);
                if (base == times_.end() || measured == times_.end() || base->second <= 0) continue;
                std::printf("%-8s %s = %.2f (goal: at most 1.50)\n", engine, r.label.c_str(),
                            measured->second / base->second);
            }
    }

private:
    struct Ratio {
        std::string measured, base, label;
    };
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

// Prints the table as usual, then every run's "ratio" counter (measured inside the benchmark, e.g. the time
// on a year's database over the same on a database holding one record) against the goal it must meet.
class CounterRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit CounterRatioReporter(double goal) : ConsoleReporter(OO_Tabular), goal_(goal) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto ratio = r.counters.find("ratio");
            if (ratio == r.counters.end()) continue;
            const std::string name = r.benchmark_name();
            ratios_.emplace_back(name.substr(0, name.find('/', name.find('/') + 1)), ratio->second.value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, ratio] : ratios_)
            std::printf("%-24s ratio = %.2f (goal: at most %.2f)%s\n", name.c_str(), ratio, goal_,
                        ratio > goal_ ? "  missed" : "");
    }

private:
    double goal_;
    std::vector<std::pair<std::string, double>> ratios_;
};

} // namespace bench
