#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "color/ColorRecords.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"

// Stateless helpers of the 3D LUT interpolation: grid-point keys, grid cells
// and their corners, and the target colour information of the colour
// database. Make one wherever it is needed.
namespace tintor {

// A 3D LUT as a map from grid-point key (ConvertToString) to the code stored there.
using Lut3DMap = std::map<std::string, _SMCColorRGB>;

class CInterpolationUtility {
public:
    // The key of a grid point: r, g and b in decimal, joined by single blanks.
    std::string ConvertToString(std::int32_t red, std::int32_t green, std::int32_t blue) const;

    // The cell of a grid with this step that holds the point, per channel:
    // low = trunc(c/step)·step (250 never is a level: it becomes 250 − step),
    // high = low + step, or 255 above 255 or at 250. A step that is not
    // positive gives the empty cell (all zero).
    S_CUBE_VERTEX FindCubeVertex(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t step) const;

    // Appends the cell's eight corners (index dr + 2·dg + 4·db) with the map's
    // values; a corner the map lacks is inserted with 0, 0, 0 and taken as
    // such. The list is not cleared first. 1.
    std::int32_t createEightPatches(Lut3DMap& map, S_CUBE_VERTEX cell, std::vector<S_PATCHES>& corners) const;

    // As createEightPatches over the levels low, low + 64 and high of each
    // channel (index ir + 3·ib + 9·ig): 27 corners.
    std::int32_t createTwentySevenPatches(Lut3DMap& map, S_CUBE_VERTEX cell, std::vector<S_PATCHES>& corners) const;

    // The target colour information for a colour space, colour temperature (K),
    // gamma and brightness (cd/m²). Never measures: ids 3 and 4 take the colour
    // space's six chromaticities as they are, 2 gives Adobe RGB, 5 and 11
    // DCI-P3, every other id sRGB. Publishes the target white for those
    // primaries (Kest_VEDU_Calculate_TargetWhitePoint; the system gamma goes
    // only there) unless all six are 0, takes the white's X, Y, Z from the
    // colour temperature (zero where the daylight locus has none) and its x, y
    // from the published white, then converts white, red, green and blue with
    // RGB2XYZ below.
    _SMCClrInform setTargetColorSpace(stColorSpace colorSpace, double colorTemperature, double gamma,
                                      double brightness, float systemGamma, stAPIColorPatchType patch) const;

    // XYZ of a code triple under a pure power law of dGamma (codes held to
    // 0..255) and the primaries-and-white matrix; X, Y, Z zero when the
    // primaries give no matrix. x and y stay 0.
    _sMCColorXYZ RGB2XYZ(_SMCColorRGB rgb, _SMCClrInform information) const;
};

}  // namespace tintor
