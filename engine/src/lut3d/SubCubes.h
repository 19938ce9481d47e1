#pragma once

#include <cstdint>
#include <vector>

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// The cells of the initial grid of the single-interpolation algorithm.
namespace tintor {

struct S_SUB_CUBE {
    _SMCColorRGB stCorner[8];  // corner db + 2·dg + 4·dr
    std::int32_t nRStart = 0, nREnd = 0;
    std::int32_t nGStart = 0, nGEnd = 0;
    std::int32_t nBStart = 0, nBEnd = 0;
    std::int32_t nUpdateCount = 0;  // poorly corrected initial points inside
};

// Makes one sub-cube per cell of the grid of the first `levelCount` levels of
// gnLevelOf3DLUTInitialPoints: blue interval outermost, red innermost. 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Configure_SubCube(std::vector<S_SUB_CUBE>& subCubes,
                                                                  std::int32_t levelCount);

// Corner (dr, dg, db) = start + edge · (dr, dg, db), each held to 0..255. 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Configure_Single_SubCube(S_SUB_CUBE& subCube, std::int32_t redStart,
                                                                         std::int32_t greenStart,
                                                                         std::int32_t blueStart, std::int32_t edge);

// Adds 1 to the update count of every sub-cube whose ranges hold the code
// (ends included). 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Find_UpdateCount_SubCube(std::vector<S_SUB_CUBE>& subCubes,
                                                                         std::int32_t red, std::int32_t green,
                                                                         std::int32_t blue);

// The sub-cube's codes in steps of 16 (256 becomes 255), red outermost and
// blue innermost, its corners only when asked. 0.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_ExtractPoints_In_Single_SubCube(const S_SUB_CUBE& subCube,
                                                                                std::vector<_SMCColorRGB>& points,
                                                                                bool includeCorners);

}  // namespace tintor
