#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "color/ColorRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "tintor/ResultRecords.h"

// The HDR curve checks of a result measurement or a validation: the reference
// curve that white and the primaries are shown with, then one check per PQ
// curve the monitor is calibrated for (clipping and HDR-signal mode per MaxCLL
// choice) or the one HLG curve.
namespace tintor {

// The monitor's identity as the HDR tables look it up, and its pattern bit format.
struct HdrMonitorFormat {
    std::uint32_t monitorId = 0;
    std::uint32_t extendedId = 0;
    bool hasExtendedId = false;
    std::int32_t bitFormat = 0;
};
HdrMonitorFormat readHdrMonitorFormat();

// The MaxCLL choices of the monitor for the targets' HDR curve option; empty
// (and logged) when the monitor has none: no HDR table, or a list of length 0.
std::span<const std::int32_t> hdrMaxCllChoices(const HdrMonitorFormat& format,
                                               const _SCalibrationTargetInformation& targets, double peakLuminance);

// What differs between the callers.
struct HdrCheckRun {
    bool drawAsCalibration = true;      // calibration patch slot, or the validation slot
    double peakLuminance = 0.0;         // cd/m², of the target curves
    double minimumLuminance = 0.0;      // cd/m²
    std::int32_t internalHlgCheckMode = 0;  // check mode of HDR option 4
    // How the checks' means are averaged: the result measurement divides their
    // sum by the fixed 10.0 (HDR option 1) or 5.0 (option 3), whatever the
    // number of MaxCLL choices; the validation by the number of checks run.
    bool fixedMeanDivisors = false;
};

// Where each check's points go; a null pointer keeps them in a scratch record
// that is dropped. `clipping` and `signal` have room for kHdrMaxCllChoices.
struct HdrCheckRecords {
    sHDRValidation* clipping = nullptr;
    sHDRValidation* signal = nullptr;
    sHDRValidation* hlg = nullptr;
};

struct HdrCheckSummary {
    int checksRun = 0;
    int checksPassed = 0;
    // The sum of every check's mean (a check stopped by a failed reading adds
    // the mean of what it read, a curve not built 0) over the run's divisor;
    // 0 when nothing was checked.
    double meanDeltaEITP = 0.0;
};

// dResultGamma of the checks: 100.0 when every check ran and passed, otherwise
// kToneCheckFailed -- also when nothing was checked (a PQ monitor without
// MaxCLL choices), which is logged as such.
double hdrToneResult(const HdrCheckSummary& summary);

// Builds the curve of the reference patches for the targets' HDR option (the
// HDR-signal PQ curve of the first MaxCLL choice, or the HLG curve), sets the
// patch kind, range and level for it and fills HDR_Out_Gamma from it. A PQ
// monitor without MaxCLL choices, or a curve that cannot be built, leaves the
// patch as it is and HDR_Out_Gamma empty (0). Other options change nothing.
// False only when the work record could not be allocated.
bool prepareHdrReference(const HdrCheckRun& run, const _SCalibrationTargetInformation& targets,
                         const HdrMonitorFormat& format, stAPIColorPatchType& patch);

// Runs the checks of the targets' HDR option (1: the clipping-mode check, then
// the HDR-signal check, of each MaxCLL choice; 3: the HDR-signal checks; 2 and
// 4: the HLG check), each with its patch kind and level set in `patch`.
// Nothing for an option outside 1..4 or when a work record could not be
// allocated.
std::optional<HdrCheckSummary> runHdrCurveChecks(const HdrCheckRun& run, const _SCalibrationTargetInformation& targets,
                                                 const HdrMonitorFormat& format, stAPIColorPatchType& patch,
                                                 const _SMCClrInform& target, HdrCheckRecords records);

}  // namespace tintor
