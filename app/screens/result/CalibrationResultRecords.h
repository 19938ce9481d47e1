#pragma once

#include <cstdint>

#include "platform/Value.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

// The "CalibrationResultData" dictionary of the preference file: the record of
// the last automatic calibration, read by the reservation screen.
namespace app::result {

inline constexpr std::int32_t kHDRCalibrationMode = 4;

// The success record: 14 keys, 16 in HDR (mode 4) with the HDR option and the
// average delta ITP. Integers as 32-bit integers, figures as reals.
platform::UserInfo successRecord(const CalibrationResultInfo& result, std::int32_t calibrationMode,
                                 std::int32_t hdrOption, platform::Date completedAt);

// The failure record: the targets of `target` (zero without one), 5 keys, 6 in HDR.
platform::UserInfo failureRecord(const MainViewData* target, std::int32_t calibrationMode, platform::Date completedAt);

}  // namespace app::result
