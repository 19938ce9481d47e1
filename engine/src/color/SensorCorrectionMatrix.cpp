/*
 * Fits a 3×3 matrix that maps a sensor's raw readings to reference XYZ, from two lists of patches
 * measured by both devices. The dark offset is removed first, then a black level derived from the
 * black and white patches, and twelve corrected patches enter a least-squares fit. The result
 * therefore applies to raw − offset − level, not to raw readings. Missing or unusable patches are
 * logged and end the fit, and the public entry points turn that into status codes and zeroed
 * output.
 */
#include "color/SensorCorrectionMatrix.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "color/PrimariesMatrix.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

using SensorTriple = std::array<double, 3>;

// Number of patches in the fit: white, black and the ten in kFitPatches. The by-value array
// parameters of the 3×12 product depend on it.
constexpr int kColumns = 12;
constexpr std::int32_t kWrapperFailure = 7;

struct Patch {
    int red;
    int green;
    int blue;
    const char* name;
};

// No displayable colour has negative codes, so -1, -1, -1 marks the entry holding the sensor's
// dark reading.
constexpr Patch kDarkOffset{-1, -1, -1, "Black color offset"};
constexpr Patch kBlack{0, 0, 0, "Black color"};
constexpr Patch kWhitePatch{255, 255, 255, "White color"};
// The fit patches besides black and white, in the order they are looked up.
constexpr Patch kFitPatches[] = {
    {255, 0, 0, "Red color"},         {0, 255, 0, "Green color"},       {0, 0, 255, "Blue color"},
    {192, 192, 192, "Gray192 color"}, {128, 128, 128, "Gray128 color"}, {64, 64, 64, "Gray64 color"},
    {32, 32, 32, "Gray32 color"},     {255, 255, 0, "Yellow color"},    {255, 0, 255, "Magenta color"},
    {0, 255, 255, "Cyan color"},
};
// Column of each fit patch; white takes column 3 and black the last one.
constexpr int kFitColumns[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
// The fit columns skip 3 and stop at 10 to leave room for white and black. Each patch needs its
// own column, used alike in both matrices, or readings would be paired with the wrong reference.
constexpr int kWhiteColumn = 3;
constexpr int kBlackColumn = 11;

struct PatchReading {
    SensorTriple reference;
    SensorTriple raw;
};

bool isFiniteTriple(const SensorTriple& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// NaN passes through std::max in this argument order, so finiteness has to be checked beforehand,
// as readPatch does.
SensorTriple withoutNegatives(SensorTriple values) {
    for (double& value : values) value = std::max(value, 0.0);
    return values;
}

SensorTriple rawOf(const T_stMeasuredValueOfSensor& entry) { return {entry.dSensorX, entry.dSensorY, entry.dSensorZ}; }

SensorTriple referenceOf(const T_stMeasuredValueOfSensor& entry) {
    return {entry.dReferenceX, entry.dReferenceY, entry.dReferenceZ};
}

// The patch's reference XYZ and raw target reading; nothing (logged) when it is
// missing from either list or a value is not a number.
std::optional<PatchReading> readPatch(const Patch& patch, const T_stMeasuredValueOfSensor* reference,
                                      const T_stMeasuredValueOfSensor* target, int count) {
    // The lists are searched separately, so they may hold the patches in different orders, but
    // both must have count entries.
    const std::int32_t referenceIndex = findIdexOfTaretColor(patch.red, patch.green, patch.blue, reference, count);
    const std::int32_t targetIndex = findIdexOfTaretColor(patch.red, patch.green, patch.blue, target, count);
    if (referenceIndex < 0 || targetIndex < 0) {
        platform::log::plain("NG: %s: reference [%d], target [%d]", patch.name, referenceIndex, targetIndex);
        return std::nullopt;
    }
    const PatchReading reading{referenceOf(reference[referenceIndex]), rawOf(target[targetIndex])};
    platform::log::plain("ADC = %6.6f, %6.6f, %6.6f", reading.raw[0], reading.raw[1], reading.raw[2]);
    if (!isFiniteTriple(reading.reference) || !isFiniteTriple(reading.raw)) {
        platform::log::plain("NG: %s: a reading is not a number", patch.name);
        return std::nullopt;
    }
    return reading;
}

// out = a × bᵀ for two 3×width row-major matrices.
void multiplyByTranspose(double* out, std::span<const double> a, std::span<const double> b, int width) {
    // Entry (row, column) is the dot product of a row of a with a row of b, so no transposed copy
    // is needed.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0.0;
            for (int k = 0; k < width; ++k) sum += a[row * width + k] * b[column * width + k];
            out[row * 3 + column] = sum;
        }
    }
}

// Rounds halves upward: 1.2345678 becomes 1.234568.
double toSixDecimals(double value) { return std::floor(value * 1e6 + 0.5) / 1e6; }

// The fitted values: C row by row, k, O.
using Result = std::array<double, kCorrectionMatrixValueCount>;

std::optional<Result> fitCorrection(const T_stMeasuredValueOfSensor* reference,
                                    const T_stMeasuredValueOfSensor* target, int count) {
    // The offset is needed from the target list only; the reference list may lack this entry.
    const std::int32_t offsetIndex =
        findIdexOfTaretColor(kDarkOffset.red, kDarkOffset.green, kDarkOffset.blue, target, count);
    if (offsetIndex < 0) {
        platform::log::plain("NG: %s: reference [%d], target [%d]", kDarkOffset.name, -1, -1);
        return std::nullopt;
    }
    const SensorTriple offset = rawOf(target[offsetIndex]);
    if (!isFiniteTriple(offset)) {
        platform::log::plain("NG: %s: a reading is not a number", kDarkOffset.name);
        return std::nullopt;
    }

    const auto black = readPatch(kBlack, reference, target, count);
    if (!black) return std::nullopt;
    const auto white = readPatch(kWhitePatch, reference, target, count);
    if (!white) return std::nullopt;

    SensorTriple blackTarget = black->raw;
    SensorTriple whiteTarget = white->raw;
    // The offset comes off before negatives are cut to 0, so a black reading slightly under the
    // offset counts as no signal.
    for (int c = 0; c < 3; ++c) {
        blackTarget[c] -= offset[c];
        whiteTarget[c] -= offset[c];
    }
    blackTarget = withoutNegatives(blackTarget);
    whiteTarget = withoutNegatives(whiteTarget);
    const SensorTriple blackReference = withoutNegatives(black->reference);
    const SensorTriple whiteReference = withoutNegatives(white->reference);

    // The black level: the target value at which the line through the black
    // and white pairs reaches reference 0. Equal references give no line.
    SensorTriple level{};
    for (int c = 0; c < 3; ++c) {
        const double referenceSpan = whiteReference[c] - blackReference[c];
        // This must precede the division below. One equal component is enough to stop the whole
        // fit.
        if (referenceSpan == 0.0) {
            platform::log::plain("NG: Black and white references are equal in component [%d]", c);
            return std::nullopt;
        }
        // With black at reference 1 and target 5, and white at 101 and 205, the level is 5 −
        // 1·200/100 = 3. The shifted targets 2 and 202 are then proportional to the references.
        // Both targets must still be unshifted here, so the subtractions follow.
        level[c] = blackTarget[c] - blackReference[c] * (whiteTarget[c] - blackTarget[c]) / referenceSpan;
        blackTarget[c] -= level[c];
        whiteTarget[c] -= level[c];
    }

    std::array<double, 3 * kColumns> references{};
    std::array<double, 3 * kColumns> targets{};
    // Stores one patch as a column in both matrices; component c of a column sits at c · 12 +
    // column.
    const auto setColumn = [&](int column, const SensorTriple& referenceValue, const SensorTriple& targetValue) {
        for (int c = 0; c < 3; ++c) {
            references[c * kColumns + column] = referenceValue[c];
            targets[c * kColumns + column] = targetValue[c];
        }
    };
    setColumn(kWhiteColumn, whiteReference, whiteTarget);
    setColumn(kBlackColumn, blackReference, blackTarget);
    for (std::size_t i = 0; i < std::size(kFitPatches); ++i) {
        const auto reading = readPatch(kFitPatches[i], reference, target, count);
        if (!reading) return std::nullopt;
        SensorTriple value = reading->raw;
        // These patches get the same offset and level as black and white, in one subtraction, and
        // are clamped only afterwards.
        for (int c = 0; c < 3; ++c) value[c] -= offset[c] + level[c];
        setColumn(kFitColumns[i], withoutNegatives(reading->reference), withoutNegatives(value));
    }

    // C = (R × Tᵀ) × (T × Tᵀ)⁻¹, the least-squares solution of R ≈ C × T.
    Matrix3x3 crossProducts{};
    Matrix3x3 targetProducts{};
    MultiMatrix3x12trans3x12SensorCorrection(crossProducts.data(), references, targets);
    MultiMatrix3x12trans3x12SensorCorrection(targetProducts.data(), targets, targets);
    // T × Tᵀ has no usable inverse when the target channels are nearly proportional across the
    // patches, for instance when two of them always read the same.
    const auto inverse = invertMatrix(targetProducts);
    if (!inverse) {
        platform::log::plain("NG: The target readings do not determine a correction matrix");
        return std::nullopt;
    }
    const Matrix3x3 correction = multiply(crossProducts, *inverse);

    Result result{};
    std::copy(correction.begin(), correction.end(), result.begin());
    // Layout of the result: entries 0..8 are the matrix, 9..11 the black level, 12..14 the dark
    // offset.
    std::copy(level.begin(), level.end(), result.begin() + 9);
    std::copy(offset.begin(), offset.end(), result.begin() + 12);
    for (double& value : result) {
        value = toSixDecimals(value);
        // Checked after rounding, so an overflow in the fit or in the scaling by 1e6 is caught
        // too.
        if (!std::isfinite(value)) {
            platform::log::plain("NG: The correction matrix is out of range");
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace

std::int32_t findIdexOfTaretColor(int red, int green, int blue, const T_stMeasuredValueOfSensor* list, int count) {
    if (list == nullptr) return -1;
    // Searching from the end makes the last entry win when a patch was measured more than once. A
    // count of 0 or less skips the loop and gives -1.
    for (int index = count - 1; index >= 0; --index) {
        const auto& entry = list[index];
        if (entry.iRed == red && entry.iGreen == green && entry.iBlue == blue) return index;
    }
    return -1;
}

std::int32_t calculateCorrectionMatrix(const T_stMeasuredValueOfSensor* reference,
                                       const T_stMeasuredValueOfSensor* target, int count, double* out) {
    // Without an output there is nothing to zero, so this returns before fitting. Null lists need
    // no test here: the patch lookup reports them as not found.
    if (out == nullptr) return kCorrectionMatrixFailed;
    const auto result = fitCorrection(reference, target, count);
    if (!result) {
        // The caller's buffer must hold kCorrectionMatrixValueCount doubles; it is filled
        // completely on failure as well as on success.
        std::fill_n(out, kCorrectionMatrixValueCount, 0.0);
        return kCorrectionMatrixFailed;
    }
    std::copy(result->begin(), result->end(), out);
    return 0;
}

std::int32_t CalculateCurrentCorrectionMatrix(T_stMeasuredValueOfSensor* reference,
                                              T_stMeasuredValueOfSensor* target, int count, double* matrix) {
    // Every failure is folded into the single code 7; the reason is found only in the log.
    return calculateCorrectionMatrix(reference, target, count, matrix) == 0 ? 0 : kWrapperFailure;
}

// The matrix is passed by value, so out may point at the caller's own matrix. It must have room
// for nine doubles, which are zeroed when the result is false.
bool InverseMatrix3x3SensorCorrection(double* out, Matrix3x3 matrix) {
    const auto inverse = invertMatrix(matrix);
    if (inverse) {
        std::copy(inverse->begin(), inverse->end(), out);
    } else {
        std::fill_n(out, 9, 0.0);
    }
    return inverse.has_value();
}

void MultiMatrix3x3SensorCorrection(double* out, Matrix3x3 a, Matrix3x3 b) {
    const Matrix3x3 product = multiply(a, b);
    std::copy(product.begin(), product.end(), out);
}

// The operands are copies, so the same array may be passed twice, as the fit does to form T × Tᵀ.
// Out receives nine doubles.
void MultiMatrix3x12trans3x12SensorCorrection(double* out, std::array<double, 36> a, std::array<double, 36> b) {
    multiplyByTranspose(out, a, b, kColumns);
}

void MultiMatrix3x4trans3x4SensorCorrection(double* out, std::array<double, 12> a, std::array<double, 12> b) {
    multiplyByTranspose(out, a, b, 4);
}

}  // namespace tintor
