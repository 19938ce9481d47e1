/*
 * Computes the 3x3 matrix that makes a measured panel reproduce a target gamut and white. Readings
 * less black become chromaticities, from which one RGB-to-XYZ matrix is built for the panel and
 * one for the target. The inverse of the first times the second is the mapping, which is then
 * scaled to leave headroom. Degenerate input is turned away at each stage, and the output is
 * written only after the last check has passed.
 */
#include "lut3d/GamutStandardAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace tintor {
namespace {

constexpr double kLargestRowSum = 0.95;

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
    double z() const { return 1.0 - (x + y); }
};

// Full level less black.
bool chromaticityOfDifference(const S_GAMUT_PATCH* patches, Chromaticity& chromaticity) {
    // Entry 1 is read as well as entry 0, so two levels are needed. A patch whose summed X, Y and
    // Z do not exceed those of black fails here.
    return chromaticityOf(patches[0].dX - patches[1].dX, patches[0].dY - patches[1].dY,
                          patches[0].dZ - patches[1].dZ, chromaticity.x, chromaticity.y);
}

// The RGB-to-XYZ matrix of three primaries scaled so that RGB (1, 1, 1) gives
// the white at Y = 1: P · diag(P⁻¹ · (xW / yW, 1, zW / yW)).
bool primariesMatrix(const Chromaticity& red, const Chromaticity& green, const Chromaticity& blue,
                     const Chromaticity& white, S_MATRIX3X3& matrix) {
    // Written as a negated comparison so that NaN is refused too, before y is used as a divisor.
    if (!(white.y > 0.0)) return false;
    const S_MATRIX3X3 primaries{{red.x, green.x, blue.x, red.y, green.y, blue.y, red.z(), green.z(), blue.z()}};
    S_MATRIX3X3 inverse;
    if (!InverseMatrix3x3Checked(primaries, inverse)) return false;
    const S_MATRIX1X3 whiteVector{{white.x / white.y, 1.0, white.z() / white.y}};
    // Solves for how much of each primary adds up to the white. A white on the edge of the gamut
    // needs none of one primary, which gives the matrix a zero column and makes its later
    // inversion fail.
    const S_MATRIX1X3 scale = MultiMatrix3x3_1x3(inverse, whiteVector);
    matrix = MultiMatrix3x3(primaries, TranslateMatrix1x3To3x3(scale));
    return true;
}

// The factor that brings the largest row sum down to 0.95 once it reaches it.
double rowSumScale(const S_MATRIX3X3& matrix) {
    // A row sum is the drive one panel channel gets for target RGB (1, 1, 1). Sums of 1.02, 0.98
    // and 0.90 give the factor 0.95 / 1.02 ≈ 0.931, which brings them to about 0.95, 0.913 and
    // 0.838.
    const double s0 = matrix.m[0] + matrix.m[1] + matrix.m[2];
    const double s1 = matrix.m[3] + matrix.m[4] + matrix.m[5];
    const double s2 = matrix.m[6] + matrix.m[7] + matrix.m[8];
    // The comparisons include equality, so tied largest sums still find a branch. A unit matrix,
    // with all sums at 1.0, is scaled by 0.95.
    if (s0 >= s1 && s0 >= s2 && s0 >= kLargestRowSum) return kLargestRowSum / s0;
    if (s1 >= s0 && s1 >= s2 && s1 >= kLargestRowSum) return kLargestRowSum / s1;
    if (s2 >= s1 && s2 >= s0 && s2 >= kLargestRowSum) return kLargestRowSum / s2;
    return 1.0;
}

bool isFiniteGamutMatrix(const S_MATRIX3X3& matrix) {
    return std::all_of(matrix.m.begin(), matrix.m.end(), [](double element) { return std::isfinite(element); });
}

}  // namespace

bool chromaticityOf(double X, double Y, double Z, double& x, double& y) {
    const double sum = X + Y + Z;
    // The negated test catches zero, negative and NaN sums, and isfinite catches infinity. x and y
    // stay untouched on failure.
    if (!(sum > 0.0) || !std::isfinite(sum)) return false;
    x = X / sum;
    y = Y / sum;
    return true;
}

std::int32_t computeGamutMatrix(S_MATRIX3X3& matrix, bool keepDiagonal, const S_GAMUT_MEASUREMENT& measurement,
                                const S_GAMUT_TARGET& target) {
    if (measurement.nLevelCount < 2 || measurement.pWhite == nullptr || measurement.pRed == nullptr ||
        measurement.pGreen == nullptr || measurement.pBlue == nullptr) {
        return kGamutMappingFailed;
    }
    Chromaticity white, red, green, blue;
    if (!chromaticityOfDifference(measurement.pWhite, white) || !chromaticityOfDifference(measurement.pRed, red) ||
        !chromaticityOfDifference(measurement.pGreen, green) || !chromaticityOfDifference(measurement.pBlue, blue)) {
        return kGamutMappingFailed;
    }
    S_MATRIX3X3 panel, wanted, panelInverse, wantedInverse;
    if (!primariesMatrix(red, green, blue, white, panel) ||
        !primariesMatrix({target.dRedX, target.dRedY}, {target.dGreenX, target.dGreenY},
                         {target.dBlueX, target.dBlueY}, {target.dWhiteX, target.dWhiteY}, wanted) ||
        !InverseMatrix3x3Checked(panel, panelInverse) || !InverseMatrix3x3Checked(wanted, wantedInverse)) {
        return kGamutMappingFailed;
    }
    // The order matters: the target matrix takes RGB to XYZ first, then the panel inverse takes
    // XYZ to panel RGB.
    const S_MATRIX3X3 mapping = MultiMatrix3x3(panelInverse, wanted);
    // This comes before the scaling because a NaN row sum would fail every comparison in
    // rowSumScale and pass with factor 1.0.
    if (!isFiniteGamutMatrix(mapping)) return kGamutMappingFailed;
    const double scale = rowSumScale(mapping);
    // With the diagonal kept, a row may stay above 0.95: 0.90 + 0.12 scaled by 0.931 still sums to
    // about 1.012.
    matrix = keepDiagonal ? ReduceMultiMatrix3x3WithoutDiagonalPoints(mapping, scale)
                          : ReduceMultiMatrix3x3(mapping, scale);
    return 0;
}

std::int32_t Kest_Standard_Algorithm_GamutMapping_Kest_Zeltra(double* matrix, bool keepDiagonal,
                                                              S_GAMUT_MEASUREMENT measurement, S_GAMUT_TARGET target) {
    if (matrix == nullptr) return kGamutMappingFailed;
    S_MATRIX3X3 result;
    if (const std::int32_t code = computeGamutMatrix(result, keepDiagonal, measurement, target); code != 0) {
        return code;
    }
    // The caller's buffer must have room for nine doubles.
    std::copy(result.m.begin(), result.m.end(), matrix);
    return 0;
}

}  // namespace tintor
