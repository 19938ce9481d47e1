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

// What a validation takes from the last calibration's record besides its target.
struct CalibrationRecordLimits {
    double dicomMaxBrightness = 0.0;
    double dicomMinBrightness = 0.0;
    double hdrMaxBrightness = 0.0;
    double hdrMinBrightness = 0.0;
    std::int32_t lut3DOption = 0;  // the record's 3D LUT option
};

// The engine's validation gamut code of a stored target gamut: 1 native gives
// 5, 2 gives 2, 5 gives 4, 8 gives 6, 9 gives 3, 10 gives 7, 12 to 14 give 8 to
// 10; every other gamut (sRGB, manual, SMPTE-C, EBU, custom, none) gives 1.
std::int32_t validationGamutCode(std::int32_t storedGamut);

// The engine's input for a validation of the last calibration. The HDR option
// 0 to 4 is passed as stored (the engine takes 2 and 4 as HLG; other values
// give 0) with the calibration's
// system gamma; a knee count above 10 is clamped to 10. The picture mode is
// set only on a picture-mode monitor; the patch position from the context.
AlgorithmInput validationRunInput(const MainViewData& lastCalibration, const CalibrationRecordLimits& limits,
                                  const RunInputContext& context);

}  // namespace app::screens
