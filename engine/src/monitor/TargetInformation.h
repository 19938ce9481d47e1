#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/RunGlobals.h"
#include "tintor/TintorExport.h"

// The calibration targets the monitor receives with its picture-mode command,
// and two small target predicates of the runs.
namespace tintor {

// The target-information block: 39 bytes for a calibration (purpose 0), 7 for a
// validation (purpose 1), empty for any other purpose. Nothing when a target
// value has no integer form (NaN).
std::optional<std::vector<std::uint8_t>> buildTargetInformationBlock(const _SCalibrationTargetInformation& targets);

// Sends the targets, then lets the monitor settle for 20 s: 0, or -2.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_SetCalibrationTargetInformation(_SCalibrationTargetInformation targets);

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_SetPictureModeCommandForCalibration(unsigned char* block, std::uint32_t length);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetPictureModeCommandForValidation(unsigned char* block, std::uint32_t length);
// False only when both coordinates are -1 (no manual white point).
TINTOR_EXPORT bool bIsManualWhitePoint(double x, double y);
// True from 6000 K to 7000 K.
TINTOR_EXPORT bool bIsSupportedTargetColorTemperature(double cct);
}

}  // namespace tintor
