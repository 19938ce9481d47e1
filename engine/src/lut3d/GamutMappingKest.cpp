/*
 * Measures the panel's full primaries and white, then solves for the matrix that makes the panel
 * show the target's colours. Both sides become 3x3 matrices whose columns are primaries scaled to
 * add up to their white; the panel's is inverted and multiplied by the target's, and the product
 * is encoded and optionally sent. Heap matrices live in a scoped owner whose allocation must be
 * checked before its elements are touched.
 */
#include "lut3d/GamutMappingKest.h"

#include <array>
#include <cmath>

#include "lut3d/ColorMatrixWriter.h"
#include "lut3d/DynamicMatrix.h"
#include "lut3d/GamutMatrixEncoding.h"
#include "lut3d/GamutMeasurement.h"

namespace tintor {
namespace {

// A 3x3 dynamic matrix freed with its scope.
class OwnedMatrix {
public:
    // A failed allocation leaves the record empty, which DeleteMatrix accepts, so the destructor
    // needs no check of its own.
    OwnedMatrix() { m_ok = MakeMatrix(&m_matrix, 3); }
    ~OwnedMatrix() { DeleteMatrix(&m_matrix); }
    // Copying is barred because copied records share their rows, which two destructors would then
    // free twice.
    OwnedMatrix(const OwnedMatrix&) = delete;
    OwnedMatrix& operator=(const OwnedMatrix&) = delete;
    bool ok() const { return m_ok; }
    S_MATRIX get() const { return m_matrix; }
    S_MATRIX* pointer() { return &m_matrix; }
    // Call only after ok(): an empty record has null pRows, and the indices are not checked.
    double& at(int row, int column) { return m_matrix.pRows[row][column]; }

private:
    S_MATRIX m_matrix;
    bool m_ok = false;
};

// A colour as (x / y, 1, z / y); false when y is not above 0.
bool normalised(double x, double y, std::array<double, 3>& colour) {
    // Written as !(y > 0.0) so that NaN is rejected along with zero and negatives. For example x
    // 0.3, y 0.6 gives (0.5, 1, 0.1667).
    if (!(y > 0.0) || !std::isfinite(x) || !std::isfinite(y)) return false;
    colour = {x / y, 1.0, (1.0 - x - y) / y};
    return true;
}

bool normalisedReading(const S_GAMUT_PATCH& reading, std::array<double, 3>& colour) {
    double x = 0.0;
    double y = 0.0;
    return chromaticityOfPatch(reading, x, y) && normalised(x, y, colour);
}

// Columns red, green, blue scaled so that they add up to the white: M · diag(M⁻¹ · white).
bool whiteScaledPrimaries(const std::array<std::array<double, 3>, 3>& primaries, const std::array<double, 3>& white,
                          OwnedMatrix& scaled) {
    OwnedMatrix columns, inverse;
    if (!columns.ok() || !inverse.ok() || !scaled.ok()) return false;
    for (int row = 0; row < 3; ++row) {
        // Each inner array of `primaries` is one colour, so the indices are swapped to stand the
        // colours up as columns.
        for (int column = 0; column < 3; ++column) columns.at(row, column) = primaries[column][row];
    }
    if (!GetInverseMatrix(columns.get(), inverse.pointer())) return false;
    for (int column = 0; column < 3; ++column) {
        double share = 0.0;
        // The share is how much of this primary the white needs. The middle component of every
        // colour is 1, so the three shares sum to 1, apart from rounding.
        for (int k = 0; k < 3; ++k) share += inverse.at(column, k) * white[k];
        for (int row = 0; row < 3; ++row) scaled.at(row, column) = columns.at(row, column) * share;
    }
    return true;
}

// Mp⁻¹ · Mt into `matrix`; false when either side has no inverse or the result is not finite.
bool mappingMatrix(const std::array<std::array<double, 3>, 3>& panel, const std::array<double, 3>& panelWhite,
                   const std::array<std::array<double, 3>, 3>& target, const std::array<double, 3>& targetWhite,
                   S_MATRIX3X3& matrix) {
    // The || chain checks each allocation before its rows are used; whiteScaledPrimaries checks
    // the two it fills. If both whites are equal, each row of the product sums to 1, so full white
    // stays full white.
    OwnedMatrix panelMatrix, targetMatrix, panelInverse, product;
    if (!whiteScaledPrimaries(panel, panelWhite, panelMatrix) ||
        !whiteScaledPrimaries(target, targetWhite, targetMatrix) || !panelInverse.ok() || !product.ok() ||
        !GetInverseMatrix(panelMatrix.get(), panelInverse.pointer()) ||
        !MulTwoMatrix(panelInverse.get(), targetMatrix.get(), product.pointer())) {
        return false;
    }
    for (int i = 0; i < 9; ++i) {
        // Stored row by row: i = 5 is row 1, column 2.
        matrix.m[static_cast<std::size_t>(i)] = product.at(i / 3, i % 3);
        if (!std::isfinite(matrix.m[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

}  // namespace

std::int32_t Kest_VEDU_GamutMapping_Kest(std::int32_t writeFlag, stAPIColorPatchType patch, stColorSpace colorSpace) {
    const stColorSpace space = gamutColorSpace(colorSpace);
    GamutPatches patches;
    struct Full {
        S_GAMUT_PATCH& reading;
        std::uint16_t red, green, blue;
    };
    const Full order[] = {{patches.red[0], 255, 0, 0},
                          {patches.green[0], 0, 255, 0},
                          {patches.blue[0], 0, 0, 255},
                          {patches.white[0], 255, 255, 255}};
    // The references in `order` store each reading straight into `patches`; the first failure ends
    // the run.
    for (const Full& full : order) {
        if (!measureGamutPatch(__func__, full.red, full.green, full.blue, patch, full.reading)) {
            return kGamutReadingFailed;
        }
    }

    // The native gamut keeps these unit words, though it still needs all four readings to succeed.
    MatrixWords words = kQ10UnitMatrix;
    if (space.iColorSpace != kGamutNativeColorSpace) {
        S_GAMUT_TARGET target;
        gamutTargetPrimaries(space, patches, NtscId::Ntsc, target);
        fixedGamutWhite(space, target.dWhiteX, target.dWhiteY);
        std::array<std::array<double, 3>, 3> panel{}, wanted{};
        std::array<double, 3> panelWhite{}, targetWhite{};
        S_MATRIX3X3 matrix;
        // Red, green and blue must keep indices 0, 1 and 2 on both sides, since they become the
        // matrix's rows and columns.
        if (!normalisedReading(patches.red[0], panel[0]) || !normalisedReading(patches.green[0], panel[1]) ||
            !normalisedReading(patches.blue[0], panel[2]) || !normalisedReading(patches.white[0], panelWhite) ||
            !normalised(target.dRedX, target.dRedY, wanted[0]) ||
            !normalised(target.dGreenX, target.dGreenY, wanted[1]) ||
            !normalised(target.dBlueX, target.dBlueY, wanted[2]) ||
            !normalised(target.dWhiteX, target.dWhiteY, targetWhite) ||
            !mappingMatrix(panel, panelWhite, wanted, targetWhite, matrix)) {
            return kGamutMappingFailed;
        }
        const auto encoded = encodeMatrix(matrix, encodeKestCoefficient);
        if (!encoded) return kGamutMappingFailed;
        words = *encoded;
    }
    return writeFlag == kGamutWriteMatrix ? gamutResultOfWrite(WriteColorMatrix(words.data())) : 0;
}

}  // namespace tintor
