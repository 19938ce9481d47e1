/*
 * Stamps each new record with the system clock cut to milliseconds, the start from which
 * calibrationTime is later counted.
 */
#include "autotest/AutoTestCompleteCalibrationData.h"

#include <chrono>

namespace {

constexpr std::size_t kKneePointRoom = 10;

}  // namespace

AutoTestCompleteCalibrationData::AutoTestCompleteCalibrationData()
    : calibrationStartTime(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())) {
    fKneePointList.reserve(kKneePointRoom);
}
