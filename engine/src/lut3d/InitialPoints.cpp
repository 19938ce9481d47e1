/*
 * Prepares the starting points of a 3D LUT search and answers small questions about the point
 * lists. Initialisation picks the settings for a cube size, publishes its levels and fills the
 * list with the full grid. Sorting then attaches an expected colour difference to the points and
 * puts the worst first. Points and their records are parallel vectors, so whatever reorders one
 * has to reorder the other in the same way.
 */
#include "lut3d/InitialPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "lut3d/Lut3DGrid.h"
#include "lut3d/NodeColorDifference.h"

namespace tintor {

// Initialisation writes only the first levelCount entries, and later ones keep what they held, so
// a reader needs the count from the settings.
std::int32_t gnLevelOf3DLUTInitialPoints[lut3d::kLevels] = {};

namespace {

// A colour difference that is not a number sorts last.
double sortValue(double deltaE) {
    // Comparing NaN directly would break the strict weak ordering that std::stable_sort requires.
    return std::isnan(deltaE) ? -HUGE_VAL : deltaE;
}

}  // namespace

SingleInterpolationSettings singleInterpolationSettings(_T_E_INITIAL_CUBE_SIZE option) {
    // Any option other than 9X9X9 gets the five-level settings. The point and sub-cube counts
    // follow from the levels: 9³ = 729 and 8³ = 512, or 5³ = 125 and 4³ = 64.
    if (option == T_E_INITIAL_CUBE_9X9X9) return {9, 729, 512, 19, 1.0, 5, 1, 32, true};
    return {5, 125, 64, 117, 1.5, 2, 4, 64, false};
}

std::int32_t Kest_VEDU_InitializeAlgorithm(_T_E_INITIAL_CUBE_SIZE option, PointList& initialPoints,
                                           std::vector<S_SUB_CUBE>& subCubes, SingleInterpolationSettings& settings) {
    settings = singleInterpolationSettings(option);
    const std::int32_t* levels =
        option == T_E_INITIAL_CUBE_9X9X9 ? lut3d::kNineLevels.data() : lut3d::kFiveLevels.data();
    std::copy(levels, levels + settings.levelCount, gnLevelOf3DLUTInitialPoints);

    initialPoints = {};
    initialPoints.points.reserve(static_cast<std::size_t>(settings.initialPointCount));
    initialPoints.records.reserve(static_cast<std::size_t>(settings.initialPointCount));
    for (std::int32_t i = 0; i < settings.levelCount; ++i) {
        for (std::int32_t j = 0; j < settings.levelCount; ++j) {
            for (std::int32_t k = 0; k < settings.levelCount; ++k) {
                // The last component varies fastest. With nine levels, i, j, k = 1, 2, 3 lands at
                // index 81 + 18 + 3 = 102.
                initialPoints.append({levels[i], levels[j], levels[k]});
            }
        }
    }
    subCubes.clear();
    // Only capacity is set aside here; the list of sub-cubes is left empty.
    subCubes.reserve(static_cast<std::size_t>(settings.subCubeCount));
    return 0;
}

std::int32_t Kest_VEDU_SortInitialPoints(const Lut3DNodeArray& lut, PointList& list, bool useNativeCurve,
                                         const _SMCClrInform& panel, const _SMCClrInform& target) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const _SMCColorRGB& point = list.points[i];
        // A point whose codes are not on a grid node keeps the expected difference it already had
        // and is sorted by that.
        if (const auto index = lut3d::nodeIndexOfCodes(point.iRed, point.iGreen, point.iBlue)) {
            list.records[i].dExpectedDeltaE =
                expectedDeltaE(lut[static_cast<std::size_t>(*index)], useNativeCurve, panel, target);
        }
    }
    // Indices are sorted rather than the points, so that one order can be applied to both vectors.
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Differences of 2.0, NaN, 5.0 and 2.0 give the order 2, 0, 3, 1: largest first, ties as they
    // stood, NaN at the end.
    std::stable_sort(order.begin(), order.end(), [&list](std::size_t a, std::size_t b) {
        return sortValue(list.records[a].dExpectedDeltaE) > sortValue(list.records[b].dExpectedDeltaE);
    });
    PointList sorted;
    sorted.points.reserve(list.size());
    sorted.records.reserve(list.size());
    for (const std::size_t i : order) {
        sorted.points.push_back(list.points[i]);
        sorted.records.push_back(list.records[i]);
    }
    // Positions in the list noted before the call no longer name the same points.
    list = std::move(sorted);
    return 0;
}

bool Kest_VEDU_Find_Duplicated_RGB_from_AllExtraPointList(const std::vector<_SMCColorRGB>& list,
                                                          std::size_t storedCount, _SMCColorRGB code) {
    // Only the first storedCount entries are compared, and the clamp keeps a count larger than the
    // list from running past its end. A count of 0 finds nothing.
    const std::size_t count = std::min(storedCount, list.size());
    return std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count),
                       [&code](const _SMCColorRGB& entry) { return sameCode(entry, code); });
}

std::int32_t Kest_VEDU_Get_Number_Of_Bad_Points(const std::vector<_SMCPanelCharacteristic>& records,
                                                double threshold) {
    return static_cast<std::int32_t>(std::count_if(records.begin(), records.end(),
                                                   [threshold](const auto& record) {
                                                       // A difference equal to the threshold counts as bad.
                                                       // NaN does not, since the comparison is then false.
                                                       return record.dFinalDeltaE >= threshold;
                                                   }));
}

}  // namespace tintor
