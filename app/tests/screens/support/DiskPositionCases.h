#pragma once

#include <cstdint>

#include "platform/NotificationCenter.h"
#include "screens/run/RunStepTable.h"

namespace screen_test {

// The ColorMunki family's rotary disk on a run screen at the
// instrument-preparation step: where the instrument's position event puts
// it, whether Next is on afterwards, and what Initialize then does.
struct DiskPositionCase {
    std::int32_t type;
    std::int32_t position;
    bool nextOn;
    const char* initializePopUp;  // nothing: Initialize calibrates the instrument
};

// Next is on in the measuring position (0) and in 3, off in 1 and 2;
// Initialize refuses a wrong position with the model's own text and
// calibrates in the calibration position.
inline constexpr DiskPositionCase kDiskPositionCases[] = {
    {app::run::instrument::kColorMunki, 0, true, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
    {app::run::instrument::kColorMunki, 1, false, nullptr},
    {app::run::instrument::kColorMunkiFamily, 2, false, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
    {app::run::instrument::kColorMunki, 3, true, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
    {app::run::instrument::kColorCheckerStudio, 0, true, "T_ROTARY_DISK_MODE_COLORCHECKER_WRONG"},
    {app::run::instrument::kColorCheckerStudio, 1, false, nullptr},
};

// The instrument's event for a disk in `position`.
inline platform::Notification diskEvent(std::int32_t position) {
    return {"CalibratorPositionEvent", {{"CalibratorEventInfo", platform::Value(position)}}, {}};
}

}  // namespace screen_test
