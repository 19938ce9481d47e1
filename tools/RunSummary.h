#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The table the engine run ends with: one row per run.
namespace driver {

struct RunSummary {
    std::string run;                   // "calibration", "validation"
    std::optional<int> status;         // the run's last status; nothing when it reported none
    int readings = 0;                  // instrument readings the run took
    std::chrono::nanoseconds realTime{0};  // its waits at their length on real hardware
    std::optional<double> meanDeltaE2000;  // validations only
    std::optional<double> maxDeltaE2000;
};

// Rounded to the second: "0 s", "59 s", "1 min 00 s"; from an hour on, to the
// minute: "1 h 02 min". Negative durations read "0 s".
std::string formatDuration(std::chrono::nanoseconds duration);

// A header line and one line per run, columns left-aligned; "-" where a value
// is missing or not a finite number.
std::string formatRunTable(const std::vector<RunSummary>& runs);

}  // namespace driver
