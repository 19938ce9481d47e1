#pragma once

#include <cstdint>

#include "color/HdrCurveRecords.h"
#include "tintor/TintorExport.h"

// The 12-point tone-mapping tables (source nits to target nits) of a PQ
// record whose curve is already built. The builders return 0, or
// kToneCurveFailed when the record gives no table.
namespace tintor {

// Both tables of a clipping-mode record.
extern "C" TINTOR_EXPORT std::int32_t calculateDefaultToneMappingTableForClippingMode(sHDRData& record);

// Levels (cd/m², ascending) at which the record's curve stays flat over many
// codes, at most 12; returns how many were found.
extern "C" TINTOR_EXPORT std::int32_t getSourceNitListforCurvedArea(std::int32_t* list, const sHDRData& record);

// Both tables of an HDR-signal record with the Bezier roll-off.
extern "C" TINTOR_EXPORT std::int32_t calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(
    sHDRData& record, float kneePercentage);

// Both tables of an HDR-signal record with the linear roll-off: the leading
// standard levels below the knee (as many as fit), five points on the
// roll-off, the clip point (unless the clip is the top code) and the top
// code. The roll-off points are four from the knee code to the peak code and
// one from the peak code to the clip code, swapped when the clip lies above
// the peak; a stretch without codes gives its points to the other, and room
// the standard levels leave goes to the larger stretch. kToneCurveFailed,
// tables untouched, when the knee is not below the clip.
extern "C" TINTOR_EXPORT std::int32_t calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(
    sHDRData& record, float kneePercentage);

// Rescales every point's code to 8, 10 or 16 bits (format 0, 1, 2); a point
// below its side's limit takes the nearest list luminance at or below its dNit.
extern "C" TINTOR_EXPORT std::int32_t convertToneMappingTableFormatToTargetBitFormat(sHDRData& record,
                                                                                     std::int32_t format,
                                                                                     const std::int32_t* list,
                                                                                     std::int32_t count);

// The first list entry from the second on with the smallest non-negative
// difference luminance − entry; 0 when none qualifies.
extern "C" TINTOR_EXPORT std::int32_t getNearestNitforPQCalibration(const std::int32_t* list, std::int32_t count,
                                                                    double luminance);

}  // namespace tintor
