#include "frame/PublishedRecords.h"

#include <mutex>

namespace tintor {
namespace {

std::mutex recordsMutex;
CalibrationResultInfo calibrationResult;
ValidationResultInfo validationResult;

}  // namespace

void publishCalibrationResult(const CalibrationResultInfo& result) {
    std::lock_guard lock(recordsMutex);
    calibrationResult = result;
}

CalibrationResultInfo publishedCalibrationResult() {
    std::lock_guard lock(recordsMutex);
    return calibrationResult;
}

void publishValidationResult(const ValidationResultInfo& result) {
    std::lock_guard lock(recordsMutex);
    validationResult = result;
}

ValidationResultInfo publishedValidationResult() {
    std::lock_guard lock(recordsMutex);
    return validationResult;
}

}  // namespace tintor
