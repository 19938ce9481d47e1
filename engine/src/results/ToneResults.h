#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"

// The tone checks of an SDR result: each shows its grey ramp, reads it and
// answers the tone result (a fitted exponent, a pass value or kToneCheckFailed)
// or a failure code.
namespace tintor {

struct ToneResult {
    std::int32_t status = 0;  // 0, or kResultReadingFailed, kResultMonitorSilent, kMonitorSequenceFailed
    double resultGamma = 0.0;
};

// 18 DICOM greys against the GSDF contrast response; also writes the black and
// white luminance of the ramp into the result record.
ToneResult checkDicomTone(stAPIColorPatchType patch, CalibrationResultInfo& result);

// 20 greys against the sRGB (code 33) or BT.1886 (code 34) target in mean ΔE94.
ToneResult checkAdvancedTone(std::int32_t gammaCode, stAPIColorPatchType patch, const _SMCClrInform& target,
                             const CalibrationResultInfo& result);

// 21 greys; the exponent fitted in log-log space over codes 63..255.
ToneResult checkPowerLawTone(stAPIColorPatchType patch);

}  // namespace tintor
