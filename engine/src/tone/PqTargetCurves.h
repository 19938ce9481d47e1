#pragma once

#include <cstdint>

#include "color/HdrCurveRecords.h"
#include "tintor/TintorExport.h"

// The 1024-code PQ curves: the standard ST 2084 curve and the clipping-mode
// and HDR-signal-mode target curves built from it. The builders return 0, or
// kToneCurveFailed when their luminances give no curve.
namespace tintor {

inline constexpr std::int32_t kRollOffLinear = 0;
inline constexpr std::int32_t kRollOffQuadraticBezier = 1;

extern "C" TINTOR_EXPORT std::int32_t buildStandardPQCurve(PQCurveTable& table);

// Luminance (cd/m²) of a 10-bit code on the standard PQ curve.
extern "C" TINTOR_EXPORT double convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve(
    std::int32_t code);

// The highest code whose luminance does not exceed `luminance` (the first code
// of a flat stretch equal to it); 0 when none qualifies.
extern "C" TINTOR_EXPORT std::int32_t findInputCodeValue(const PQCurveTable& table, double luminance);

// Rewrites a standard curve into the clipping-mode target: scaled so that the
// clip luminance lands on the peak, flat above it, lifted to the minimum.
extern "C" TINTOR_EXPORT std::int32_t calculateTargetPQCurveWithMaxCLL(PQCurveTable& table, double peakLuminance,
                                                                       double minimumLuminance, double clipLuminance);
extern "C" TINTOR_EXPORT std::int32_t calculateTargetPQCurveForClippingMode(PQCurveTable& table, double peakLuminance,
                                                                            double minimumLuminance,
                                                                            double clipLuminance);

// Rewrites a standard curve into the HDR-signal target: the standard curve up
// to the knee (kneePercentage of the peak), a roll-off to the peak at the clip
// code, flat above.
extern "C" TINTOR_EXPORT std::int32_t calculateTargetPQCurveforHDRSingalWithClippingPoint(
    std::int32_t rollOffOption, PQCurveTable& table, double peakLuminance, double minimumLuminance,
    double clipLuminance, float kneePercentage);
extern "C" TINTOR_EXPORT std::int32_t calculateTargetPQCurveForHDRSignalMode(PQCurveTable& table, double peakLuminance,
                                                                             double minimumLuminance,
                                                                             double clipLuminance,
                                                                             float kneePercentage);

// A point of the Bezier roll-off in the 1/2.2 encoded domain.
struct RollOffPoint {
    double dSource = 0.0;
    double dTarget = 0.0;
};
// Index of the last point whose encoded source does not exceed `value`; 0 when
// the first point already exceeds it or none does.
extern "C" TINTOR_EXPORT std::int32_t findIndexOfStartPointFromList(const RollOffPoint* points, std::int32_t count,
                                                                    double value);

// Builds a standard and a clipping-mode curve on a work table.
extern "C" TINTOR_EXPORT std::int32_t HDRPQTest(double peakLuminance, double minimumLuminance, double clipLuminance);

}  // namespace tintor
