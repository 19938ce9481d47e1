#pragma once

#include <cstdint>
#include <vector>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DRecords.h"
#include "lut3d/SubCubes.h"
#include "tintor/TintorExport.h"

// The initial grid of the single-interpolation algorithm, its settings and
// the point lists the algorithm corrects.
namespace tintor {

// Levels of the current initial grid, rising; the first 5 or 9 entries are used.
extern std::int32_t gnLevelOf3DLUTInitialPoints[lut3d::kLevels];

// What the cube option selects: nine levels for T_E_INITIAL_CUBE_9X9X9,
// five for every other value.
struct SingleInterpolationSettings {
    std::int32_t levelCount = 0;
    std::int32_t initialPointCount = 0;   // levels³
    std::int32_t subCubeCount = 0;        // (levels − 1)³
    std::int32_t innerPointsPerSubCube = 0;
    double markingDeltaE = 0.0;           // a best colour difference at or above it marks a point
    std::int32_t markingSteps = 0;        // as do at least this many correction steps
    std::int32_t selectingUpdateCount = 0;
    std::int32_t spacing = 0;             // cell size of the interpolation
    bool replaceByInterpolation = false;  // else blend 0.7 old + 0.3 interpolated
};
SingleInterpolationSettings singleInterpolationSettings(_T_E_INITIAL_CUBE_SIZE option);

// Points with one record each, moved together.
struct PointList {
    std::vector<_SMCColorRGB> points;
    std::vector<_SMCPanelCharacteristic> records;

    void append(_SMCColorRGB point) {
        points.push_back(point);
        records.emplace_back();
    }
    std::size_t size() const { return points.size(); }
};

// Sets the levels of `option` into gnLevelOf3DLUTInitialPoints and makes the
// initial point list (red level outermost, blue innermost) with zeroed
// records and the empty sub-cube array. 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_InitializeAlgorithm(_T_E_INITIAL_CUBE_SIZE option,
                                                                    PointList& initialPoints,
                                                                    std::vector<S_SUB_CUBE>& subCubes,
                                                                    SingleInterpolationSettings& settings);

// Writes the expected colour difference of each point's node into its record
// and orders the list by it, largest first; equal values keep their order. 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_SortInitialPoints(const Lut3DNodeArray& lut, PointList& list,
                                                                  bool useNativeCurve, const _SMCClrInform& panel,
                                                                  const _SMCClrInform& target);

// Whether the code is among the first `storedCount` entries of the list.
extern "C" TINTOR_EXPORT bool Kest_VEDU_Find_Duplicated_RGB_from_AllExtraPointList(
    const std::vector<_SMCColorRGB>& list, std::size_t storedCount, _SMCColorRGB code);

// How many records have a best colour difference at or above the threshold.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Get_Number_Of_Bad_Points(
    const std::vector<_SMCPanelCharacteristic>& records, double threshold);

}  // namespace tintor
