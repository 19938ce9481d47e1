/*
 * Fills the nodes of a 17-level RGB grid by interpolating between the corners of larger cells, in
 * two forms. GetInterpolatedData works on a map with text keys: for each node it finds the cell,
 * collects the eight corners anew and hands them to a strategy made by the factory.
 * interpolateNodeCodes works on an array by node index: it describes the cells of one channel
 * once, then computes the formula terms of a cell at the first node that needs them. Both go
 * through the same term and evaluation functions and truncate alike, so a change to the arithmetic
 * of one has to reach the other.
 */
#include "lut3d/InterpolatedData.h"

#include <new>
#include <optional>
#include <vector>

#include "lut3d/InterpolationAlgorithms.h"
#include "platform/NumericConversion.h"

namespace tintor {

namespace {

using interpolation::CellOffsets;
using interpolation::CornerValues;

// The tricubic strategy reports success without writing a result, so the array form refuses it, as
// it does unknown kinds, instead of filling nodes with zeros.
bool computesValues(INTERPOLATE_ALGORITHM algorithm) {
    return algorithm == INTERPOLATE_TRILINEAR || algorithm == INTERPOLATE_PRISM;
}

// Drops the fraction, so 127.9 becomes 127, and takes 0 where the conversion yields no value.
std::int32_t wholeCode(float value) {
    return platform::truncateClamped<std::int32_t>(value).value_or(0);
}

_SMCColorRGB wholeCodes(const C_XYZ& value) {
    return {wholeCode(value.fX), wholeCode(value.fY), wholeCode(value.fZ)};
}

template <class PerNode>
void forEachNodeCode(PerNode&& perNode) {
    for (std::int32_t r = 0; r < lut3d::kLevels; ++r) {
        for (std::int32_t g = 0; g < lut3d::kLevels; ++g) {
            for (std::int32_t b = 0; b < lut3d::kLevels; ++b) {
                perNode(lut3d::levelCode(r), lut3d::levelCode(g), lut3d::levelCode(b));
            }
        }
    }
}

// The cell of one channel in node levels, and its place among the cells of the channel.
struct ChannelCell {
    std::int32_t lowLevel = 0, highLevel = 0;
    std::int32_t offset = 0, size = 0;
    std::int32_t ordinal = 0;
    float fraction = 0.0F;  // offset / size
};

// One table serves red, green and blue, because the three channels share the same levels and
// spacing.
struct ChannelCells {
    std::array<ChannelCell, lut3d::kLevels> ofLevel{};
    std::int32_t count = 0;
};

std::optional<ChannelCells> channelCells(std::int32_t spacing) {
    const CInterpolationUtility utility;
    ChannelCells cells;
    for (std::int32_t level = 0; level < lut3d::kLevels; ++level) {
        const std::int32_t code = lut3d::levelCode(level);
        // At spacing 32, code 240 falls in the cell 224..255 with offset 16, size 31 and fraction
        // about 0.516. Code 255 lies in the same cell at offset 31, so the 17 levels share 8
        // cells.
        const S_CUBE_VERTEX cell = utility.FindCubeVertex(code, code, code, spacing);
        const auto low = lut3d::levelOfCode(cell.stLow.nR);
        const auto high = lut3d::levelOfCode(cell.stHigh.nR);
        // Both bounds must be grid levels, since corner values are read by node index, and equal
        // bounds would leave a size of 0 to divide by.
        if (!low || !high || *high == *low) return std::nullopt;
        // Levels rise, so a new lower bound means the next cell has begun. Inside the loop count
        // is the current ordinal; the increment after the loop turns it into the number of cells.
        if (level > 0 && *low != cells.ofLevel[level - 1].lowLevel) ++cells.count;
        const std::int32_t offset = code - cell.stLow.nR, size = cell.stHigh.nR - cell.stLow.nR;
        cells.ofLevel[level] = {*low, *high, offset, size, cells.count, interpolation::fraction(offset, size)};
    }
    ++cells.count;
    return cells;
}

// The terms of the three components in one cell, made when the cell is first met.
struct CellTerms {
    bool made = false;
    std::array<interpolation::TrilinearTerms, 3> trilinear{};
    std::array<interpolation::PrismTerms, 3> prism{};
};

}  // namespace

std::int32_t GetInterpolatedData(Lut3DMap& map, INTERPOLATE_ALGORITHM algorithm, std::int32_t spacing) {
    if (spacing <= 0) return 0;
    CInterpolationAlgorithmFactory factory;
    IInterpolationAlgorithm* strategy = factory.Create(algorithm);
    if (strategy == nullptr) return 0;
    const CInterpolationUtility utility;
    try {
        forEachNodeCode([&](std::int32_t r, std::int32_t g, std::int32_t b) {
            // The list starts empty for each node because createEightPatches appends and the
            // strategies accept exactly eight corners.
            std::vector<S_PATCHES> corners;
            utility.createEightPatches(map, utility.FindCubeVertex(r, g, b, spacing), corners);
            // What the strategy does not write (a cell without extent, the
            // tricubic placeholder) stays 0, 0, 0.
            C_XYZ result;
            strategy->Interpolate(S_RGB(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)),
                                  result, corners);
            map[utility.ConvertToString(r, g, b)] = wholeCodes(result);
        });
    } catch (const std::bad_alloc&) {
        // Nodes written before memory ran out keep their new values; nothing is rolled back.
        return 0;
    }
    return 1;
}

bool interpolateNodeCodes(Lut3DNodeCodes& codes, INTERPOLATE_ALGORITHM algorithm, std::int32_t spacing) {
    if (!computesValues(algorithm) || spacing <= 0 || spacing % lut3d::kLevelStep != 0) return false;
    const auto cells = channelCells(spacing);
    if (!cells) return false;
    const bool prism = algorithm == INTERPOLATE_PRISM;
    const auto perChannel = static_cast<std::size_t>(cells->count);
    std::vector<CellTerms> terms;
    try {
        // Sized before the loop writes a code, so a failed allocation leaves the codes as they
        // were. Spacing 32 gives 8 cells per channel and 512 entries.
        terms.resize(perChannel * perChannel * perChannel);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A node on a corner of its cell is that corner and keeps its value, so the
    // corners never change and each cell's terms serve all its nodes.
    for (std::int32_t r = 0; r < lut3d::kLevels; ++r) {
        const ChannelCell& red = cells->ofLevel[r];
        for (std::int32_t g = 0; g < lut3d::kLevels; ++g) {
            const ChannelCell& green = cells->ofLevel[g];
            for (std::int32_t b = 0; b < lut3d::kLevels; ++b) {
                const ChannelCell& blue = cells->ofLevel[b];
                const CellOffsets offsets{red.offset, green.offset, blue.offset, red.size, green.size, blue.size};
                // At spacing 16 every node is a corner of its cell, so the call succeeds and
                // changes nothing.
                if (std::size_t corner = 0; interpolation::cornerOf(offsets, corner)) continue;
                // With 8 cells per channel, the ordinals 1, 0, 2 give entry (1·8 + 0)·8 + 2 = 66.
                CellTerms& cell = terms[(red.ordinal * perChannel + green.ordinal) * perChannel + blue.ordinal];
                if (!cell.made) {
                    CornerValues corners[3];
                    // Bits 0, 1 and 2 of the corner number choose the upper level of red, green
                    // and blue, the order both formulas rely on.
                    for (int corner = 0; corner < 8; ++corner) {
                        const _SMCColorRGB& value =
                            codes[lut3d::nodeIndex((corner & 1) ? red.highLevel : red.lowLevel,
                                                   (corner & 2) ? green.highLevel : green.lowLevel,
                                                   (corner & 4) ? blue.highLevel : blue.lowLevel)];
                        corners[0][corner] = static_cast<float>(value.iRed);
                        corners[1][corner] = static_cast<float>(value.iGreen);
                        corners[2][corner] = static_cast<float>(value.iBlue);
                    }
                    for (std::size_t c = 0; c < 3; ++c) {
                        if (prism) {
                            // The terms of both prisms are kept, because nodes of one cell can lie
                            // on either side of the diagonal plane.
                            cell.prism[c] = interpolation::prismTerms(corners[c]);
                        } else {
                            // Only the sizes in offsets enter the terms, so it does not matter
                            // which node of the cell comes first.
                            cell.trilinear[c] = interpolation::trilinearTerms(corners[c], offsets);
                        }
                    }
                    cell.made = true;
                }
                float values[3];
                if (prism) {
                    const interpolation::PrismPosition position =
                        interpolation::prismPosition(red.fraction, green.fraction, blue.fraction);
                    for (std::size_t c = 0; c < 3; ++c) values[c] = interpolation::prismAt(cell.prism[c], position);
                } else {
                    for (std::size_t c = 0; c < 3; ++c) {
                        values[c] = interpolation::trilinearAt(cell.trilinear[c], offsets);
                    }
                }
                codes[lut3d::nodeIndex(r, g, b)] = {wholeCode(values[0]), wholeCode(values[1]), wholeCode(values[2])};
            }
        }
    }
    return true;
}

}  // namespace tintor
