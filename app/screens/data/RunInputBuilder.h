#pragma once

#include <cstdint>
#include <functional>

#include "screens/data/MainViewData.h"
#include "tintor/RunRecords.h"

namespace app::screens {

// What a run's input takes besides the target: the monitor's capabilities, the
// user's preferences and the selected instrument.
struct RunInputContext {
    bool isGamutMappingToSRGBSupported = false;
    std::int32_t profileType = 1;      // the preference's ICC format
    std::int32_t profileVersion = 0;   // the preference's ICC version choice
    bool showTargetBrightnessForHDR = false;
    std::int32_t currentCalibrationMode = 0;  // the hub's: 3 3D LUT, 4 HDR
    bool isHDRSupportedMonitor = false;
    bool is3DLUTSupportedMonitor = false;
    bool is1DLUTWith3DLUTSupported = false;   // the model record's flag
    bool isPictureModeMonitor = false;
    bool isInternalPatternMonitor = false;
    std::int32_t colorPosition = 6;           // 2 for the built-in sensor
    // The HDR option the model supports for a requested one; the request itself when empty.
    std::function<std::int32_t(std::int32_t requested)> actualHDROption;
};

// The engine's input for a run on a target (none: the input keeps the
// defaults where the target would speak). The engine's gamut code comes from
// the target's gamut; the 3D LUT option from the current mode and the 3D LUT
// mode; HDR fields only for the HDR mode on an HDR monitor; a knee count above
// 10 is clamped to 10.
AlgorithmInput calibrationRunInput(const MainViewData* target, const RunInputContext& context);

}  // namespace app::screens
