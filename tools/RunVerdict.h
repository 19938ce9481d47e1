#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "RunSummary.h"

// What the driver saw of each engine run, and whether the run did its work.
namespace driver {

struct RunRecord {
    int startCode = 0;   // the wrapper's answer to the start; the run exists only when 0
    bool ended = false;  // it ended within the time limit
    std::vector<int> statuses;  // reported during the run, in order
    int readings = 0;
    std::chrono::nanoseconds realTime{0};

    std::optional<int> lastStatus() const;
};

// The colour differences of the validation result the engine delivered.
struct ValidationFigures {
    double meanDeltaE2000 = 0.0;
    double maxDeltaE2000 = 0.0;
};

// The table row of a run; the validation's colour differences when it delivered them.
RunSummary summaryOf(const std::string& run, const RunRecord& record,
                     const std::optional<ValidationFigures>& validation = std::nullopt);

// Why a calibration did not succeed; nothing when it ended with its success status.
std::optional<std::string> calibrationFailure(const RunRecord& record);

// Why a validation is not to be trusted; nothing when it ended with its
// finished status and delivered finite colour differences.
std::optional<std::string> validationFailure(const RunRecord& record, const std::optional<ValidationFigures>& result);

}  // namespace driver
