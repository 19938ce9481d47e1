#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// A console reporter that keeps the time per iteration of every run, so a
// benchmark can print how the engine compares with Little CMS.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

inline void printRatio(const RatioReporter& reporter, const std::string& tintor, const std::string& lcms) {
    const auto ours = reporter.times.find(tintor);
    const auto theirs = reporter.times.find(lcms);
    if (ours == reporter.times.end() || theirs == reporter.times.end() || ours->second <= 0.0) return;
    std::printf("%s / %s: %.3f (above 1: the engine is faster)\n", lcms.c_str(), tintor.c_str(),
                theirs->second / ours->second);
}
