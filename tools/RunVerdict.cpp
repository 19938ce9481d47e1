/*
 * Turns the record of an engine run into a table row and into a verdict, where an empty optional
 * means that the run did its work. Both verdicts go through runFailure with their own success
 * status; a validation must then also show finite figures. The last status reported decides,
 * whatever came before it.
 */
#include "RunVerdict.h"

#include <cmath>

#include "StatusNames.h"
#include "tintor/StatusCodes.h"

namespace driver {

namespace {

// Why a run that was to end with `success` did not.
std::optional<std::string> runFailure(const std::string& run, const RunRecord& record, int success) {
    // The order of the checks matters: a record that never got past its start also has ended false
    // and no statuses, so a later check would hide the start code.
    if (record.startCode != 0) return "the " + run + " could not start (code " + std::to_string(record.startCode) + ")";
    if (!record.ended) return "the " + run + " did not end in time";
    const auto status = record.lastStatus();
    if (!status) return "the " + run + " ended without a status";
    // Progress codes count as failures too: a calibration whose last status is 333 has failed.
    if (*status != success) {
        return "the " + run + " failed (status " + std::to_string(*status) + ": " + describeRunStatus(*status) + ")";
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> RunRecord::lastStatus() const {
    return statuses.empty() ? std::nullopt : std::optional<int>(statuses.back());
}

RunSummary summaryOf(const std::string& run, const RunRecord& record,
                     const std::optional<ValidationFigures>& validation) {
    RunSummary summary{run, record.lastStatus(), record.readings, record.realTime, std::nullopt, std::nullopt};
    if (validation) {
        summary.meanDeltaE2000 = validation->meanDeltaE2000;
        summary.maxDeltaE2000 = validation->maxDeltaE2000;
    }
    return summary;
}

std::optional<std::string> calibrationFailure(const RunRecord& record) {
    return runFailure("calibration", record, MCC_CALIBRATION_SUCCEEDED);
}

std::optional<std::string> validationFailure(const RunRecord& record, const std::optional<ValidationFigures>& result) {
    if (auto failure = runFailure("validation", record, MCC_VALIDATION_FINISHED)) return failure;
    if (!result) return "the validation finished without delivering its result";
    if (!std::isfinite(result->meanDeltaE2000) || !std::isfinite(result->maxDeltaE2000)) {
        return "the validation's result holds no colour differences";
    }
    return std::nullopt;
}

}  // namespace driver
