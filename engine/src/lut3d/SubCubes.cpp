/*
 * Cuts the code cube into cells, counts the codes that fall into them and lists the codes a cell
 * holds. Configuring sets both the ranges and the corners of a cell; counting and listing go by
 * the ranges, while the corners serve to leave corner codes out, so the two must describe the same
 * cell. Results come back through the reference arguments.
 */
#include "lut3d/SubCubes.h"

#include <algorithm>

#include "lut3d/InitialPoints.h"
#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DNodes.h"

namespace tintor {

std::int32_t Kest_VEDU_Configure_SubCube(std::vector<S_SUB_CUBE>& subCubes, std::int32_t levelCount) {
    subCubes.clear();
    // Five levels make 4 intervals per axis and 64 sub-cubes; a count of 1 or less makes none. The
    // upper clamp bounds the index ir + 1 below.
    const std::int32_t intervals = std::clamp(levelCount, 1, lut3d::kLevels) - 1;
    const std::int32_t* level = gnLevelOf3DLUTInitialPoints;
    for (std::int32_t ib = 0; ib < intervals; ++ib) {
        for (std::int32_t ig = 0; ig < intervals; ++ig) {
            for (std::int32_t ir = 0; ir < intervals; ++ir) {
                S_SUB_CUBE subCube;
                subCube.nRStart = level[ir];
                subCube.nREnd = level[ir + 1];
                subCube.nGStart = level[ig];
                subCube.nGEnd = level[ig + 1];
                subCube.nBStart = level[ib];
                subCube.nBEnd = level[ib + 1];
                // The top level is 255 where an even step would reach 256, so 1 is added: 192 to
                // 255 gives 64, not 63. The red edge serves all three axes, so a 63 would put the
                // green corner of a cell starting at 0 on 63 instead of 64. This relies on evenly
                // spaced levels.
                const std::int32_t edge = level[ir + 1] - level[ir] + (level[ir + 1] == lut3d::kTopCode ? 1 : 0);
                Kest_VEDU_Configure_Single_SubCube(subCube, subCube.nRStart, subCube.nGStart, subCube.nBStart, edge);
                subCubes.push_back(subCube);
            }
        }
    }
    return 0;
}

std::int32_t Kest_VEDU_Configure_Single_SubCube(S_SUB_CUBE& subCube, std::int32_t redStart, std::int32_t greenStart,
                                                std::int32_t blueStart, std::int32_t edge) {
    const auto held = [](std::int32_t code) { return std::clamp(code, 0, lut3d::kTopCode); };
    for (std::int32_t corner = 0; corner < 8; ++corner) {
        // The corner number holds one bit per axis: corner 5 is binary 101, so red and blue are at
        // their ends and green at its start.
        const std::int32_t db = corner & 1, dg = (corner >> 1) & 1, dr = (corner >> 2) & 1;
        subCube.stCorner[corner] = {held(redStart + edge * dr), held(greenStart + edge * dg),
                                    held(blueStart + edge * db)};
    }
    return 0;
}

std::int32_t Kest_VEDU_Find_UpdateCount_SubCube(std::vector<S_SUB_CUBE>& subCubes, std::int32_t red,
                                                std::int32_t green, std::int32_t blue) {
    // Does not stop at the first match: a code on a shared face counts for both neighbours, and a
    // grid point inside the cube for all eight cells around it.
    for (S_SUB_CUBE& subCube : subCubes) {
        if (red >= subCube.nRStart && red <= subCube.nREnd && green >= subCube.nGStart && green <= subCube.nGEnd &&
            blue >= subCube.nBStart && blue <= subCube.nBEnd) {
            ++subCube.nUpdateCount;
        }
    }
    return 0;
}

std::int32_t Kest_VEDU_ExtractPoints_In_Single_SubCube(const S_SUB_CUBE& subCube, std::vector<_SMCColorRGB>& points,
                                                       bool includeCorners) {
    const auto codeOf = [](std::int32_t value) { return std::min(value, lut3d::kTopCode); };
    // Running one step past the end brings in the top code: 192 to 255 visits 192, 208, 224, 240
    // and 256, which becomes 255. A range from 0 to 64 still stops at 64.
    for (std::int32_t r = subCube.nRStart; r < subCube.nREnd + lut3d::kLevelStep; r += lut3d::kLevelStep) {
        for (std::int32_t g = subCube.nGStart; g < subCube.nGEnd + lut3d::kLevelStep; g += lut3d::kLevelStep) {
            for (std::int32_t b = subCube.nBStart; b < subCube.nBEnd + lut3d::kLevelStep; b += lut3d::kLevelStep) {
                const _SMCColorRGB point{codeOf(r), codeOf(g), codeOf(b)};
                // Compared after the cut to 255, as the stored corners are held to 255 too. A cell
                // 64 wide gives 125 codes, or 117 without its corners.
                const bool isCorner = std::any_of(std::begin(subCube.stCorner), std::end(subCube.stCorner),
                                                  [&](const _SMCColorRGB& corner) { return sameCode(corner, point); });
                if (includeCorners || !isCorner) points.push_back(point);
            }
        }
    }
    return 0;
}

}  // namespace tintor
