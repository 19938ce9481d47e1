#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "lut3d/Lut3DRecords.h"

// Interpolation inside one grid cell from its eight corners. The corner list
// holds the corners in the order index = dr + 2·dg + 4·db (0 the lower, 1 the
// upper level of a channel); the cell bounds are those of its first and last
// entry. Each component of the result comes from the same component of the
// corner values, in single precision.
namespace tintor {

class IInterpolationAlgorithm {
public:
    virtual ~IInterpolationAlgorithm() = default;
    // 1 when the result was written; 0, result untouched, when the list does not
    // hold exactly eight corners or the cell has no extent in a channel.
    virtual std::int32_t Interpolate(const S_RGB& point, C_XYZ& result, const std::vector<S_PATCHES>& corners) = 0;
};

class CTriLinearInterpolation : public IInterpolationAlgorithm {
public:
    std::int32_t Interpolate(const S_RGB& point, C_XYZ& result, const std::vector<S_PATCHES>& corners) override;
    // The textbook form: successive linear blends, with the corners of the list
    // taken to lie at (r, g, b) = (0,0,0), (0,0,1), (0,1,0), (1,0,0), (1,0,1),
    // (1,1,0), (0,1,1), (1,1,1).
    std::int32_t InterpolateWiki(const S_RGB& point, C_XYZ& result, const std::vector<S_PATCHES>& corners);
};

// The cell cut in two prisms along the diagonal plane where the red and green
// fractions are equal.
class CPrismInterpolation : public IInterpolationAlgorithm {
public:
    std::int32_t Interpolate(const S_RGB& point, C_XYZ& result, const std::vector<S_PATCHES>& corners) override;
    // One component inside prism 1 (fx >= fy) or 2 (fy > fx); corner values in
    // the order c0, c4, c2, c1, c6, c3, c5, c7. 0 for another prism number.
    float FindPoint(float c0, float c4, float c2, float c1, float c6, float c3, float c5, float c7, float fx,
                    float fy, float fz, std::int32_t prism) const;
};

// Placeholder: reports success and leaves the result as it was.
class CTriCubicSplineInterpolation : public IInterpolationAlgorithm {
public:
    std::int32_t Interpolate(const S_RGB& point, C_XYZ& result, const std::vector<S_PATCHES>& corners) override;
    float Cubic3D() const;
};

// Makes strategies and owns the last one made.
class CInterpolationAlgorithmFactory {
public:
    CInterpolationAlgorithmFactory() = default;
    CInterpolationAlgorithmFactory(const CInterpolationAlgorithmFactory&) = delete;
    CInterpolationAlgorithmFactory& operator=(const CInterpolationAlgorithmFactory&) = delete;

    // Frees the strategy made before and makes the one of `kind`; null for a
    // kind that has none (callers must check). Valid until the next Create or
    // the factory's end.
    IInterpolationAlgorithm* Create(INTERPOLATE_ALGORITHM kind);

private:
    std::unique_ptr<IInterpolationAlgorithm> m_pAlgorithm;
};

namespace interpolation {

// The eight corner values of one component, in corner-index order.
using CornerValues = std::array<float, 8>;

// Offsets of a point inside its cell and the cell's size, per channel.
struct CellOffsets {
    std::int32_t dR = 0, dG = 0, dB = 0;
    std::int32_t sizeR = 0, sizeG = 0, sizeB = 0;
};

// The corner (index dr + 2·dg + 4·db) the point lies on, if any.
bool cornerOf(const CellOffsets& cell, std::size_t& corner);

// The trilinear polynomial of one component: its terms a0..a7 depend only on
// the cell, its value on the point. trilinear() gives a corner's own value at
// a corner.
struct TrilinearTerms {
    std::array<float, 8> a{};
};
TrilinearTerms trilinearTerms(const CornerValues& c, const CellOffsets& cell);
inline float trilinearAt(const TrilinearTerms& terms, const CellOffsets& cell) {
    const float dR = static_cast<float>(cell.dR);
    const float dG = static_cast<float>(cell.dG);
    const float dB = static_cast<float>(cell.dB);
    const auto& a = terms.a;
    return a[0] + a[1] * dR + a[2] * dG + a[3] * dB + a[4] * dR * dG + a[5] * dR * dB + a[6] * dG * dB +
           a[7] * dR * dG * dB;
}
float trilinear(const CornerValues& c, const CellOffsets& cell);

// Fractions of the way through the cell and the prism that holds them.
struct PrismPosition {
    float fx = 0.0F, fy = 0.0F, fz = 0.0F;
    std::int32_t prism = 1;
};
// offset / size in single precision.
float fraction(std::int32_t offset, std::int32_t size);
PrismPosition prismPosition(float fx, float fy, float fz);
PrismPosition prismPosition(const CellOffsets& cell);

// The six terms of each prism's formula for one component.
struct PrismTerms {
    std::array<float, 6> first{};
    std::array<float, 6> second{};
};
PrismTerms prismTerms(const CornerValues& c);
// 0 for a prism number other than 1 and 2.
inline float prismAt(const PrismTerms& terms, const PrismPosition& position) {
    if (position.prism != 1 && position.prism != 2) return 0.0F;
    const auto& k = position.prism == 1 ? terms.first : terms.second;
    const float fx = position.fx, fy = position.fy, fz = position.fz;
    return k[0] + k[1] * fx + k[2] * fy + k[3] * fz + k[4] * fx * fz + k[5] * fy * fz;
}
float prism(const CornerValues& c, const PrismPosition& position);

}  // namespace interpolation

}  // namespace tintor
