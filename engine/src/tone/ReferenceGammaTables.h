#pragma once

#include <cstdint>

#include "color/ToneCurveTables.h"

// The constant reference gamma tables that the 1D gamma-table correction
// targets, and the rules that pick one by gamma code.
namespace tintor {

inline constexpr int kReferenceGammaTableCount = 22;

// Exponent of reference table k; table k holds (i/255)^exponent to 8 decimals.
// There is no 1.5 table: code 15 picks the 1.05 table.
double referenceGammaExponent(int tableIndex);

// The 22 reference tables, built once.
const ToneCurve& referenceGammaTable(int tableIndex);

// Table method: the target table for a gamma code on a scaler type.
const ToneCurve& selectReferenceTableForTableMethod(std::int32_t gammaCode, std::int32_t scalerType);

// Curve method: codes 18 to 21 and 23 to 26 pick their exponent, 30 DICOM, others 2.2.
const ToneCurve& selectReferenceTableForCurveMethod(std::int32_t gammaCode);

// Realtek curve method. The monitor and extended monitor IDs (0 when unread)
// pick a panel-specific table for codes 18 to 26 on scaler type 9. When the
// rule for monitor ID 46 applies, *exponentOverride receives its exponent.
const ToneCurve& selectReferenceTableForRealtekCurveMethod(std::int32_t gammaCode, std::int32_t scalerType,
                                                           std::int32_t monitorId, std::int32_t extendedMonitorId,
                                                           double* exponentOverride);

}  // namespace tintor
