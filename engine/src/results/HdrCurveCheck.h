#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/HdrCurveRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// One HDR curve check: 33 greys shown and read, each compared with its target
// colour on the PQ or HLG target curve in ΔE ITP (ITU-R BT.2124).
namespace tintor {

// Check modes: which curve of the record is the target and how the greys are shown.
inline constexpr std::int32_t kHdrCheckPqClipping = 0;
inline constexpr std::int32_t kHdrCheckPqSignal = 1;
inline constexpr std::int32_t kHdrCheckHlg = 2;
inline constexpr std::int32_t kHdrCheckHlg8Bit = 3;  // HLG shown as 8-bit codes (code / 4)

inline constexpr int kHdrCheckPoints = 33;
// Gamma of the target colour information of HDR results and checks: selects HDR_Out_Gamma.
inline constexpr double kHdrTargetGamma = 100.0;
// The largest mean ΔE ITP of a passing curve.
inline constexpr double kHdrCurveMeanLimit = 3.0;

// The codes of check point i (0..32) for a pattern range (0 8-bit steps, 1
// 10-bit codes, 2 16-bit codes): the 10-bit code the curve is read at and the
// grey that is shown. Both are 0 for any other range.
struct HdrCheckCodes {
    std::int32_t curveCode = 0;
    std::int32_t shownGrey = 0;
};
HdrCheckCodes hdrCheckCodes(std::int32_t patternRange, std::int32_t point);

// What one check found.
struct HdrCurveOutcome {
    bool passed = false;
    double meanDeltaEITP = 0.0;  // calculateAvgdEITP of the points measured (0 for those not reached)
};

// Fills HDR_Out_Gamma from the target curve of a check mode: entry k is the
// normalised value of code 4k, entry 255 that of code 1023.
void fillHdrOutGamma(const sHDRData& curves, std::int32_t checkMode);

// A mean ΔE ITP within the limit (a mean that is not a number is not).
bool hdrCurveMeanPasses(double meanDeltaEITP);

// Runs one check: fills `out` (cleared first) and HDR_Out_Gamma with the target
// curve of `curves` for `checkMode`, then shows and reads the 33 greys with
// `patch` through the calibration patch slot (`drawAsCalibration`) or the
// validation slot. A check that stops part-way fails.
HdrCurveOutcome checkHdrCurve(bool drawAsCalibration, const sHDRData& curves, std::int32_t checkMode,
                              const stAPIColorPatchType& patch, sHDRValidation& out, _SMCClrInform target);

// checkHdrCurve's verdict; false for a null record or output. `targets` is not read.
extern "C" TINTOR_EXPORT bool validateCurrentHDRCurve(bool drawAsCalibration, const sHDRData* curves,
                                                      std::int32_t checkMode, stAPIColorPatchType patch,
                                                      sHDRValidation* out, _SCalibrationTargetInformation targets,
                                                      _SMCClrInform target);

// (values[1] + ... + values[32]) / 32: black (entry 0) does not count. The flag
// has no effect. 0 for a null pointer.
extern "C" TINTOR_EXPORT double calculateAvgdEITP(bool flag, const double* values);

}  // namespace tintor
