#pragma once

#include <array>
#include <cstdint>

#include "color/ColorRecords.h"
#include "tintor/RunRecords.h"
#include "tintor/TintorExport.h"

// The correction of a monitor's built-in sensor: a 3×3 matrix fitted by least
// squares from its raw readings of twelve patches to a reference instrument's
// XYZ of the same patches, after its dark offset and black level are removed.
namespace tintor {

inline constexpr int kCorrectionMatrixValueCount = 15;
// calculateCorrectionMatrix could not compute a matrix.
inline constexpr std::int32_t kCorrectionMatrixFailed = -1;

// The index of the last entry of `list` showing (red, green, blue); -1 when none does.
extern "C" TINTOR_EXPORT std::int32_t findIdexOfTaretColor(int red, int green, int blue,
                                                           const T_stMeasuredValueOfSensor* list, int count);

// Fits reference XYZ ≈ C × (raw − O − k) from the reference list's XYZ and the
// target list's raw readings, patches found by their levels (the dark offset O
// is the target's (-1, -1, -1) entry; k is where the line through the black
// and white pairs meets reference 0). Writes C row by row, k and O to `out`
// (15 values, six decimals) and returns 0. Returns kCorrectionMatrixFailed with
// all 15 values 0 when a patch is missing, a reading is not finite, black and
// white references are equal in a component, or the readings do not determine
// a matrix (a singular fit); a null `out` is refused without a write.
extern "C" TINTOR_EXPORT std::int32_t calculateCorrectionMatrix(const T_stMeasuredValueOfSensor* reference,
                                                                const T_stMeasuredValueOfSensor* target, int count,
                                                                double* out);

// calculateCorrectionMatrix for the wrapper: 0, or 7 when no matrix was computed.
std::int32_t CalculateCurrentCorrectionMatrix(T_stMeasuredValueOfSensor* reference,
                                              T_stMeasuredValueOfSensor* target, int count, double* matrix);

// The inverse of a row-major 3×3 matrix into `out`; false with `out` all zeros
// when the matrix is singular (see invertMatrix).
extern "C" TINTOR_EXPORT bool InverseMatrix3x3SensorCorrection(double* out, Matrix3x3 matrix);

// out = a × b, 3×3 row-major.
extern "C" TINTOR_EXPORT void MultiMatrix3x3SensorCorrection(double* out, Matrix3x3 a, Matrix3x3 b);

// out = a × bᵀ for 3×12 and 3×4 row-major matrices; out is 3×3.
extern "C" TINTOR_EXPORT void MultiMatrix3x12trans3x12SensorCorrection(double* out, std::array<double, 36> a,
                                                                       std::array<double, 36> b);
extern "C" TINTOR_EXPORT void MultiMatrix3x4trans3x4SensorCorrection(double* out, std::array<double, 12> a,
                                                                     std::array<double, 12> b);

}  // namespace tintor
