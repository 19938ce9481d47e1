/*
 * Computes a value inside a grid cell from its eight corner values, by a trilinear polynomial or
 * by a formula for one of two prisms. The free functions split the work into terms that depend on
 * the cell and an evaluation that depends on the point, so a caller can reuse the terms for many
 * points. The strategy classes wrap them: cellOf checks the corner list and derives offsets and
 * sizes, componentOf pulls out one component, and writeComponents stores the three results. A
 * refused list returns before anything is stored. The factory makes a strategy by kind and keeps
 * ownership of it.
 */
#include "lut3d/InterpolationAlgorithms.h"

#include <new>

namespace tintor {

namespace interpolation {

// Each side is 0 at the lower bound, 1 at the upper and −1 between, and a single −1 means no
// corner. Offsets (0, 31, 0) in a cell of size 31 give 0 + 2·1 + 4·0 = corner 2.
bool cornerOf(const CellOffsets& cell, std::size_t& corner) {
    const auto side = [](std::int32_t offset, std::int32_t size) { return offset == 0 ? 0 : offset == size ? 1 : -1; };
    const int sideR = side(cell.dR, cell.sizeR), sideG = side(cell.dG, cell.sizeG), sideB = side(cell.dB, cell.sizeB);
    if (sideR < 0 || sideG < 0 || sideB < 0) return false;
    corner = static_cast<std::size_t>(sideR + 2 * sideG + 4 * sideB);
    return true;
}

// Dividing by the sizes here lets trilinearAt multiply by plain code offsets. With c[0] = 10, c[1]
// = 42 and a red size of 32, the red term is 1, so 16 codes along that edge give 26. Only the
// sizes of the cell are read, not the offsets.
TrilinearTerms trilinearTerms(const CornerValues& c, const CellOffsets& cell) {
    const float sizeR = static_cast<float>(cell.sizeR);
    const float sizeG = static_cast<float>(cell.sizeG);
    const float sizeB = static_cast<float>(cell.sizeB);
    const float sizeRG = static_cast<float>(cell.sizeR * cell.sizeG);
    const float sizeRB = static_cast<float>(cell.sizeR * cell.sizeB);
    const float sizeGB = static_cast<float>(cell.sizeG * cell.sizeB);
    // The product is formed as an integer first. Even for sizes of 255 it is 16581375, which fits
    // the integer and is still exact in single precision.
    const float sizeRGB = static_cast<float>(cell.sizeR * cell.sizeG * cell.sizeB);
    return {{c[0], (c[1] - c[0]) / sizeR, (c[2] - c[0]) / sizeG, (c[4] - c[0]) / sizeB,
             (c[3] - c[2] - c[1] + c[0]) / sizeRG, (c[5] - c[4] - c[1] + c[0]) / sizeRB,
             (c[6] - c[4] - c[2] + c[0]) / sizeGB,
             (c[7] - c[6] - c[5] - c[3] + c[1] + c[4] + c[2] - c[0]) / sizeRGB}};
}

float trilinear(const CornerValues& c, const CellOffsets& cell) {
    // A point on a corner takes that corner's value: in a cell whose size is no
    // power of two (the last cell, 224..255) the polynomial misses it by a
    // rounding step in about one evaluation in twenty, and truncation to whole
    // codes would take a whole code off the corrected grid node there.
    if (std::size_t corner = 0; cornerOf(cell, corner)) return c[corner];
    return trilinearAt(trilinearTerms(c, cell), cell);
}

float fraction(std::int32_t offset, std::int32_t size) {
    return static_cast<float>(offset) / static_cast<float>(size);
}

PrismPosition prismPosition(float fx, float fy, float fz) {
    // Prism 2 only when fy is strictly above fx; equal fractions and NaN take prism 1.
    return {fx, fy, fz, fy > fx ? 2 : 1};
}

PrismPosition prismPosition(const CellOffsets& cell) {
    return prismPosition(fraction(cell.dR, cell.sizeR), fraction(cell.dG, cell.sizeG), fraction(cell.dB, cell.sizeB));
}

// Prism 1 goes from corner 0 over 1 to 3 and never reads corners 2 and 6; prism 2 goes over 2 and
// never reads 1 and 5. Where fx equals fy both formulas reduce to the same value, so there is no
// jump at the shared plane. For example c[0] = 0, c[1] = 32, c[3] = 64 with fx = 0.5, fy = 0.25,
// fz = 0 gives 0 + 16 + 8 = 24 in prism 1.
PrismTerms prismTerms(const CornerValues& c) {
    return {{c[0], c[1] - c[0], c[3] - c[1], c[4] - c[0], c[5] - c[4] - c[1] + c[0], c[7] - c[5] - c[3] + c[1]},
            {c[0], c[3] - c[2], c[2] - c[0], c[4] - c[0], c[7] - c[6] - c[3] + c[2], c[6] - c[4] - c[2] + c[0]}};
}

float prism(const CornerValues& c, const PrismPosition& position) {
    return prismAt(prismTerms(c), position);
}

}  // namespace interpolation

namespace {

using interpolation::CellOffsets;
using interpolation::CornerValues;

constexpr std::size_t kCorners = 8;

// The point's offsets in the cell spanned by the first and the last corner;
// false for a list of another length or a cell without extent in a channel.
bool cellOf(const S_RGB& point, const std::vector<S_PATCHES>& corners, CellOffsets& cell) {
    if (corners.size() != kCorners) return false;
    const S_RGB& low = corners.front().stRGB;
    const S_RGB& high = corners.back().stRGB;
    // Bounds come from the first and last entry alone, so the list must begin with the lowest
    // corner and end with the highest.
    cell = {point.nR - low.nR, point.nG - low.nG, point.nB - low.nB,
            high.nR - low.nR,  high.nG - low.nG,  high.nB - low.nB};
    // The sizes become divisors in both methods, so a zero has to be refused here.
    return cell.sizeR != 0 && cell.sizeG != 0 && cell.sizeB != 0;
}

// The corner values of component 0 (X), 1 (Y) or 2 (Z).
CornerValues componentOf(const std::vector<S_PATCHES>& corners, int component) {
    CornerValues values{};
    for (std::size_t i = 0; i < kCorners; ++i) {
        const C_XYZ& value = corners[i].stXYZ;
        values[i] = component == 0 ? value.fX : component == 1 ? value.fY : value.fZ;
    }
    return values;
}

template <class PerComponent>
void writeComponents(C_XYZ& result, PerComponent&& perComponent) {
    result.fX = perComponent(0);
    result.fY = perComponent(1);
    result.fZ = perComponent(2);
}

}  // namespace

std::int32_t CTriLinearInterpolation::Interpolate(const S_RGB& point, C_XYZ& result,
                                                  const std::vector<S_PATCHES>& corners) {
    CellOffsets cell;
    if (!cellOf(point, corners, cell)) return 0;
    writeComponents(result,
                    [&](int component) { return interpolation::trilinear(componentOf(corners, component), cell); });
    return 1;
}

// Expects another corner order than Interpolate: here entry 3, not entry 1, is the corner with
// only red raised. The first and last entries mean the same in both orders, so cellOf serves
// either.
std::int32_t CTriLinearInterpolation::InterpolateWiki(const S_RGB& point, C_XYZ& result,
                                                      const std::vector<S_PATCHES>& corners) {
    CellOffsets cell;
    if (!cellOf(point, corners, cell)) return 0;
    const interpolation::PrismPosition fractions = interpolation::prismPosition(cell);
    const float xd = fractions.fx, yd = fractions.fy, zd = fractions.fz;
    writeComponents(result, [&](int component) {
        const CornerValues w = componentOf(corners, component);
        // Red is blended first along the four edges, then green, then blue. The first digit of
        // each p name is the green side and the second the blue side.
        const float p00 = w[0] * (1.0F - xd) + w[3] * xd;
        const float p01 = w[1] * (1.0F - xd) + w[4] * xd;
        const float p10 = w[2] * (1.0F - xd) + w[5] * xd;
        const float p11 = w[6] * (1.0F - xd) + w[7] * xd;
        const float q0 = p00 * (1.0F - yd) + p10 * yd;
        const float q1 = p01 * (1.0F - yd) + p11 * yd;
        return q0 * (1.0F - zd) + q1 * zd;
    });
    return 1;
}

std::int32_t CPrismInterpolation::Interpolate(const S_RGB& point, C_XYZ& result,
                                              const std::vector<S_PATCHES>& corners) {
    CellOffsets cell;
    if (!cellOf(point, corners, cell)) return 0;
    // The position depends on the point and the cell only, so one choice of prism holds for all
    // three components.
    const interpolation::PrismPosition position = interpolation::prismPosition(cell);
    writeComponents(result, [&](int component) {
        const CornerValues c = componentOf(corners, component);
        // FindPoint takes the corners in its own order, 0, 4, 2, 1, 6, 3, 5, 7, and puts them back
        // in index order. Both argument lists must change together.
        return FindPoint(c[0], c[4], c[2], c[1], c[6], c[3], c[5], c[7], position.fx, position.fy, position.fz,
                         position.prism);
    });
    return 1;
}

float CPrismInterpolation::FindPoint(float c0, float c4, float c2, float c1, float c6, float c3, float c5, float c7,
                                     float fx, float fy, float fz, std::int32_t prism) const {
    return interpolation::prism({c0, c1, c2, c3, c4, c5, c6, c7}, {fx, fy, fz, prism});
}

// A caller must give the result a value beforehand, since a return of 1 here does not mean it was
// written.
std::int32_t CTriCubicSplineInterpolation::Interpolate(const S_RGB&, C_XYZ&, const std::vector<S_PATCHES>&) {
    return 1;
}

float CTriCubicSplineInterpolation::Cubic3D() const {
    return 0.0F;
}

IInterpolationAlgorithm* CInterpolationAlgorithmFactory::Create(INTERPOLATE_ALGORITHM kind) {
    // The previous strategy is freed even when the new kind is unknown, so a pointer from an
    // earlier call is dead in every case.
    m_pAlgorithm.reset();
    // Without memory for the strategy the answer is null, as for an unknown kind.
    switch (kind) {
        case INTERPOLATE_TRILINEAR: m_pAlgorithm.reset(new (std::nothrow) CTriLinearInterpolation); break;
        case INTERPOLATE_PRISM: m_pAlgorithm.reset(new (std::nothrow) CPrismInterpolation); break;
        case INTERPOLATE_TRICUBIC_SPLINE: m_pAlgorithm.reset(new (std::nothrow) CTriCubicSplineInterpolation); break;
        default: break;
    }
    return m_pAlgorithm.get();
}

}  // namespace tintor
