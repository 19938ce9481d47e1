/*
 * Fills the grid codes a map lacks by interpolating between held ones, and picks the sub-cubes
 * with the largest colour differences for another correction. InterpolateData makes the strategy,
 * and interpolateInto walks the levels and writes codes into a copy of the map.
 * Kest_VEDU_Find_SubCube_Points walks the sub-cube origins twice, first for the mean and the
 * largest average, then to list points. Both maps are keyed by the ConvertToString text of a code,
 * so channels are held to the code range before a key is made.
 */
#include "lut3d/OscillationGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "lut3d/InterpolationAlgorithms.h"
#include "lut3d/Lut3DGrid.h"
#include "platform/NumericConversion.h"

namespace tintor {

namespace {

constexpr std::int32_t kSubCubeOrigins = 8;
constexpr std::int32_t kSubCubeCount = kSubCubeOrigins * kSubCubeOrigins * kSubCubeOrigins;

struct Offset {
    std::int32_t r, g, b;
};
// Neighbouring sub-cubes share edge and face points: offset {32, 0, 16} from origin (0, 0, 0) and
// {0, 0, 16} from (32, 0, 0) both give (32, 0, 16), so a list can hold a code twice.
constexpr std::array<Offset, 19> kExtraPointOffsets = {{{0, 0, 16},
                                                        {0, 16, 0},
                                                        {0, 16, 16},
                                                        {0, 16, 32},
                                                        {0, 32, 16},
                                                        {16, 0, 0},
                                                        {16, 0, 16},
                                                        {16, 0, 32},
                                                        {16, 16, 0},
                                                        {16, 16, 16},
                                                        {16, 16, 32},
                                                        {16, 32, 0},
                                                        {16, 32, 16},
                                                        {16, 32, 32},
                                                        {32, 0, 16},
                                                        {32, 16, 0},
                                                        {32, 16, 16},
                                                        {32, 16, 32},
                                                        {32, 32, 16}}};

// Takes 64 bits so that the callers' sums and products cannot overflow before the clamp; level 16
// at step 16 gives 256 and is held to 255.
std::int32_t heldCode(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, lut3d::kTopCode));
}

template <class PerOrigin>
void forEachSubCube(PerOrigin&& perOrigin) {
    for (std::int32_t r = 0; r < kSubCubeOrigins; ++r) {
        for (std::int32_t g = 0; g < kSubCubeOrigins; ++g) {
            for (std::int32_t b = 0; b < kSubCubeOrigins; ++b) {
                perOrigin(r * kOscillationSubCubeSide, g * kOscillationSubCubeSide, b * kOscillationSubCubeSide);
            }
        }
    }
}

// InterpolateData with a strategy made.
std::int32_t interpolateInto(Lut3DMap& map, IInterpolationAlgorithm& strategy, std::int32_t cellStep,
                             std::int32_t levelStep, std::int32_t lastLevel) {
    const CInterpolationUtility utility;
    // A copy takes the changes, so running out of memory midway leaves the caller's map as it was.
    Lut3DMap filled = map;
    std::vector<S_PATCHES> corners;
    for (std::int32_t i = 0; i <= lastLevel; ++i) {
        for (std::int32_t j = 0; j <= lastLevel; ++j) {
            for (std::int32_t k = 0; k <= lastLevel; ++k) {
                const std::int32_t r = heldCode(std::int64_t{i} * levelStep);
                const std::int32_t g = heldCode(std::int64_t{j} * levelStep);
                const std::int32_t b = heldCode(std::int64_t{k} * levelStep);
                const std::string key = utility.ConvertToString(r, g, b);
                // Codes already held keep their values, which protects the corrected ones; a
                // corner inserted as 0, 0, 0 for an earlier cell is likewise skipped here.
                if (filled.count(key) != 0) continue;
                const S_CUBE_VERTEX cell = utility.FindCubeVertex(r, g, b, cellStep);
                corners.clear();
                utility.createEightPatches(filled, cell, corners);
                // What the strategy does not write (a cell without extent, the
                // tricubic placeholder) stays 0, 0, 0.
                C_XYZ value;
                strategy.Interpolate(S_RGB(r, g, b), value, corners);
                filled[key] = {heldCode(round_float(value.fX)), heldCode(round_float(value.fY)),
                               heldCode(round_float(value.fZ))};
            }
        }
    }
    map = std::move(filled);
    return 1;
}

}  // namespace

// Works from floor, so halves go up for negative values too: 2.5 gives 3, while -2.5 has floor -3
// and rest 0.5 and gives -2.
std::int32_t round_float(float value) {
    const float whole = std::floor(value);
    const double rest = static_cast<double>(value - whole);
    const float rounded = rest >= 0.5 ? whole + 1.0F : whole;
    return platform::truncateClamped<std::int32_t>(rounded).value_or(0);
}

std::int32_t InterpolateData(Lut3DMap& map, INTERPOLATE_ALGORITHM algorithm, std::int32_t cellStep,
                             std::int32_t levelStep, std::int32_t lastLevel) {
    // A negative lastLevel is not refused: the loops then make no pass and the answer is 1 with
    // the map's contents unchanged.
    if (cellStep <= 0) return 0;
    CInterpolationAlgorithmFactory factory;
    IInterpolationAlgorithm* const strategy = factory.Create(algorithm);
    if (strategy == nullptr) return 0;
    try {
        return interpolateInto(map, *strategy, cellStep, levelStep, lastLevel);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

double getAverageDeltaE(DeltaEMap& deltaE, std::int32_t r, std::int32_t g, std::int32_t b) {
    const CInterpolationUtility utility;
    double sum = 0.0;
    for (const std::int32_t dr : {0, kOscillationSubCubeSide}) {
        for (const std::int32_t dg : {0, kOscillationSubCubeSide}) {
            for (const std::int32_t db : {0, kOscillationSubCubeSide}) {
                // operator[] stores 0.0 for a missing corner, which is why the map is not const.
                // From origin 224 the far corner is 256, held to 255.
                sum += deltaE[utility.ConvertToString(heldCode(std::int64_t{r} + dr), heldCode(std::int64_t{g} + dg),
                                                      heldCode(std::int64_t{b} + db))];
            }
        }
    }
    return sum / 8.0;
}

void AddExtraPoints(std::vector<_SMCColorRGB>& list, std::int32_t r, std::int32_t g, std::int32_t b) {
    for (const Offset& offset : kExtraPointOffsets) {
        list.push_back({heldCode(std::int64_t{r} + offset.r), heldCode(std::int64_t{g} + offset.g),
                        heldCode(std::int64_t{b} + offset.b)});
    }
}

std::int32_t Kest_VEDU_Find_SubCube_Points(std::vector<_SMCColorRGB>& list, DeltaEMap& deltaE) {
    double largest = 0.0;
    double sum = 0.0;
    forEachSubCube([&](std::int32_t r, std::int32_t g, std::int32_t b) {
        const double average = getAverageDeltaE(deltaE, r, g, b);
        if (average > largest) largest = average;
        sum += average;
    });
    // With a mean of 1.0 and a largest average of 3.0 the threshold is 2.0. When all averages are
    // 0.0 it is 0.0, and the strict comparison below selects nothing.
    const double threshold = (sum / kSubCubeCount + largest) / 2.0;
    forEachSubCube([&](std::int32_t r, std::int32_t g, std::int32_t b) {
        if (getAverageDeltaE(deltaE, r, g, b) > threshold) AddExtraPoints(list, r, g, b);
    });
    return 0;
}

}  // namespace tintor
