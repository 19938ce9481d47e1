#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "color/ColorRecords.h"
#include "results/ValidationRecords.h"

// The verdicts on a measured grey ramp, given alike by a validation and by the
// result of a calibration. Each answers the tone result: a fitted exponent, the
// curve's gamma code when the curve passed, or kToneCheckFailed.
namespace tintor {

// Interval tolerance of the DICOM check: 50 % for intervals 0..4, 40 % after.
double dicomIntervalTolerance(int interval);

// An interval passes when its measured contrast response lies strictly inside
// target ± target × tolerance / 100.
bool dicomIntervalPasses(double measured, double target, double tolerancePercent);

// The DICOM GSDF check of 18 measured grey luminances (kDicomValidationGreys).
struct DicomRampCheck {
    static constexpr std::size_t kIntervals = kDicomValidationGreyCount - 1;
    std::array<double, kDicomValidationGreyCount> targetJnd{};    // evenly spaced from black's to white's index
    std::array<double, kDicomValidationGreyCount> measuredJnd{};
    std::array<double, kIntervals> targetResponse{};              // contrast response between neighbouring levels
    std::array<double, kIntervals> measuredResponse{};            // taken over the target JNDs
    std::array<bool, kIntervals> intervalPasses{};
    double resultGamma = 0.0;                                      // 30.0 or kToneCheckFailed
};

// Luminances in cd/m², darkest first. Failing intervals 0..3 clear only their
// own flags; a failing interval from 4 on fails the check.
DicomRampCheck checkDicomRamp(const std::array<double, kDicomValidationGreyCount>& luminance);

// checkDicomRamp, with its figures written into the record's DICOM tables
// (entry 17 of the K-delta tables is left alone); answers its resultGamma.
double judgeDicomRamp(const std::array<double, kDicomValidationGreyCount>& luminance, _SValidationResult& record);

// Least-squares line in log–log space through greys 5..20 of the 21-grey ramp
// (luminance Y, cd/m²), each normalised as (Y − Y0) / Y20. A grey no brighter
// than black contributes 0 and still counts.
struct PowerLawFit {
    double gamma = 0.0;  // the slope
    double uSum = 0.0, vSum = 0.0, uSqSum = 0.0, uvSum = 0.0;
    double intercept = 0.0;
};
PowerLawFit fitPowerLaw(const std::array<double, kValidationGreyCount>& greyLuminance);

// fitPowerLaw's exponent, with the fit written to the log.
double fitPowerLawGamma(const std::array<double, kValidationGreyCount>& greyLuminance);

// sRGB (33) or BT.1886 (34): the mean ΔE94 of greys 1..20 (entry 0 is not
// read) against their target colours under `target` (whose tone table the
// caller has filled); a mean of 3.0 or less passes, anything else fails.
double judgeToneCurveRamp(std::int32_t gammaCode, std::span<const _sMCColorXYZ, kValidationGreyCount> greys,
                          const _SMCClrInform& target);

}  // namespace tintor
