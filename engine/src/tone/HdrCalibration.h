#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// HDR calibration of the MStar-family scalers (6 and 21): measures the panel,
// builds one record per supported MaxCLL and writes each to the monitor, once
// for the first peak and once more after the brightness adjustment.
namespace tintor {

inline constexpr std::int32_t kHdrModePq = 1;           // clipping and HDR-signal records
inline constexpr std::int32_t kHdrModeHlg = 2;
inline constexpr std::int32_t kHdrModePqSignalOnly = 3;  // HDR-signal records only

// The HDR stage's failure code.
inline constexpr std::int32_t kHdrCalibrationFailed = -12;

// HDR calibration: 1 PQ, 2 HLG, 3 PQ HDR-signal only. `peakLuminances` holds
// the knee percentage of each record's HDR-signal curve. 0, or -12 for any
// failure and on scalers other than 6 and 21.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_HDR_Calibration(std::int32_t hdrMode, std::int32_t peakLuminance,
                                                                std::int32_t curveOption, const float* peakLuminances,
                                                                std::int32_t lut3DOption, bool internalPattern,
                                                                stColorSpace colorSpace, stAPIColorPatchType patch,
                                                                double colorTemperature, double whiteX, double whiteY,
                                                                float systemGamma);

// The calibration itself. A PQ mode on a monitor without MaxCLL choices, a
// missing knee list or an unknown mode is refused with -12 before anything is
// shown or written. Otherwise the first failing step ends it with its code: a
// measurement (-11), a patch, a record build, a block write after its tries,
// an enable command or the brightness adjustment; 0 when all succeeded.
// The colour space and colour information play no part.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_HDR_Calibration_MStar(
    std::int32_t hdrMode, std::int32_t peakLuminance, std::int32_t curveOption, float systemGamma,
    const float* peakLuminances, std::int32_t lut3DOption, bool internalPattern, stColorSpace colorSpace,
    _SMCClrInform colorInformation, stAPIColorPatchType patch);

}  // namespace tintor
