/*
 * Supplies the cell geometry and the colour conversion used around the 3D LUT. FindCubeVertex
 * gives the bounds of the cell around a code, and the two patch builders turn such a cell into a
 * corner list, reading the map under the keys made by ConvertToString. Separately,
 * setTargetColorSpace assembles a target description from a colour space, white, gamma and
 * brightness, and uses RGB2XYZ to fill in the XYZ of white and the three primaries. It takes the
 * white chromaticity from the globals g_targetWhite_X and g_targetWhite_Y, so the order of its
 * steps matters.
 */
#include "lut3d/InterpolationUtility.h"

#include <algorithm>
#include <cmath>

#include "color/PrimariesMatrix.h"
#include "color/TargetColorSpace.h"
#include "lut3d/Lut3DGrid.h"
#include "target/TargetWhitePoint.h"

namespace tintor {

namespace {

// The builders' table gives the same primaries for these ids.
constexpr std::int32_t kBuildersAdobeRgb = 2;
constexpr std::int32_t kBuildersCustom = 3;
constexpr std::int32_t kBuildersDciP3 = 5;
constexpr std::int32_t kBuildersBt709 = 1;

// The builders' id that gives the primaries this class reads for `id`.
std::int32_t buildersIdFor(std::int32_t id) {
    // Ids 3 and 4 both become custom and 5 and 11 share one entry; an id not listed falls back to
    // kBuildersBt709 instead of failing.
    switch (id) {
        case 2: return kBuildersAdobeRgb;
        case 3:
        case 4: return kBuildersCustom;
        case 5:
        case 11: return kBuildersDciP3;
        default: return kBuildersBt709;
    }
}

// No grid step uses this code as a level.
constexpr std::int32_t kSkippedLevel = 250;
// The middle level of the 27-corner cell lies this far above its lower level.
constexpr std::int32_t kMiddleOffset = 64;

// Appends the corner with its map value as floats; a corner the map lacks is
// inserted with 0, 0, 0 and taken as such.
void appendCorner(Lut3DMap& map, const std::string& key, std::int32_t red, std::int32_t green, std::int32_t blue,
                  std::vector<S_PATCHES>& corners) {
    const _SMCColorRGB& value = map.try_emplace(key).first->second;
    S_PATCHES corner;
    corner.stRGB = S_RGB(red, green, blue);
    corner.stXYZ = {static_cast<float>(value.iRed), static_cast<float>(value.iGreen),
                    static_cast<float>(value.iBlue)};
    corners.push_back(corner);
}

// One non-zero coordinate is enough; only six zeros count as no primaries given.
bool hasPrimaries(const stColorSpace& colorSpace) {
    return colorSpace.dRedX != 0.0 || colorSpace.dRedY != 0.0 || colorSpace.dGreenX != 0.0 ||
           colorSpace.dGreenY != 0.0 || colorSpace.dBlueX != 0.0 || colorSpace.dBlueY != 0.0;
}

}  // namespace

std::string CInterpolationUtility::ConvertToString(std::int32_t red, std::int32_t green, std::int32_t blue) const {
    // The single spaces and the order red, green, blue are part of the map key. Another format
    // would miss existing entries, and appendCorner would insert zeros for them.
    return std::to_string(red) + ' ' + std::to_string(green) + ' ' + std::to_string(blue);
}

S_CUBE_VERTEX CInterpolationUtility::FindCubeVertex(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                    std::int32_t step) const {
    S_CUBE_VERTEX cell;
    // Returns the default cell before the division below can meet a step of 0.
    if (step <= 0) return cell;
    const auto bounds = [step](std::int32_t code, std::int32_t& low, std::int32_t& high) {
        // Step 32 puts code 100 in 96..128 and code 255 in 224..255, because the upper bound 256
        // is cut to the top code. The 64-bit type keeps (quotient + 1)·step from overflowing for a
        // very large step.
        const std::int64_t quotient = code / step;
        std::int64_t lower = quotient * step;
        std::int64_t upper = (quotient + 1) * step;
        // With step 50, code 250 would start a cell at 250; it is moved down to 200, and the upper
        // bound 300 is cut to 255. Code 240 gets the same cell, since its upper bound 250 is
        // raised to 255.
        if (lower == kSkippedLevel) lower = kSkippedLevel - step;
        // When the step divides 255, as 17 does, code 255 gets both bounds at 255. The
        // interpolation strategies refuse such a cell as having no extent.
        if (upper > lut3d::kTopCode || upper == kSkippedLevel) upper = lut3d::kTopCode;
        low = static_cast<std::int32_t>(lower);
        high = static_cast<std::int32_t>(upper);
    };
    bounds(red, cell.stLow.nR, cell.stHigh.nR);
    bounds(green, cell.stLow.nG, cell.stHigh.nG);
    bounds(blue, cell.stLow.nB, cell.stHigh.nB);
    return cell;
}

std::int32_t CInterpolationUtility::createEightPatches(Lut3DMap& map, S_CUBE_VERTEX cell,
                                                       std::vector<S_PATCHES>& corners) const {
    const S_RGB levels[2] = {cell.stLow, cell.stHigh};
    // Red changes fastest and blue slowest: index 5 is upper red, lower green, upper blue. Entries
    // are appended, so the list must be empty beforehand if it is to hold just one cell.
    for (int index = 0; index < 8; ++index) {
        const std::int32_t red = levels[index & 1].nR;
        const std::int32_t green = levels[(index >> 1) & 1].nG;
        const std::int32_t blue = levels[(index >> 2) & 1].nB;
        appendCorner(map, ConvertToString(red, green, blue), red, green, blue, corners);
    }
    return 1;
}

std::int32_t CInterpolationUtility::createTwentySevenPatches(Lut3DMap& map, S_CUBE_VERTEX cell,
                                                             std::vector<S_PATCHES>& corners) const {
    const auto level = [](std::int32_t low, std::int32_t high, int which) {
        // The middle is a fixed distance from the lower bound, not half the cell: 128..255 gives
        // 128, 192, 255.
        return which == 0 ? low : which == 1 ? low + kMiddleOffset : high;
    };
    // The order differs from the eight-corner list: red is fastest, then blue, then green, so an
    // entry's index is red + 3·blue + 9·green.
    for (int green = 0; green < 3; ++green) {
        for (int blue = 0; blue < 3; ++blue) {
            for (int red = 0; red < 3; ++red) {
                const std::int32_t r = level(cell.stLow.nR, cell.stHigh.nR, red);
                const std::int32_t g = level(cell.stLow.nG, cell.stHigh.nG, green);
                const std::int32_t b = level(cell.stLow.nB, cell.stHigh.nB, blue);
                appendCorner(map, ConvertToString(r, g, b), r, g, b, corners);
            }
        }
    }
    return 1;
}

_SMCClrInform CInterpolationUtility::setTargetColorSpace(stColorSpace colorSpace, double colorTemperature,
                                                         double gamma, double brightness, float systemGamma,
                                                         stAPIColorPatchType patch) const {
    _SMCClrInform information;
    // Set before the conversions below, because RGB2XYZ reads its gamma from here.
    information.stDataSet = {brightness, colorTemperature, gamma};
    // The id must be translated before assignTargetPrimaries looks it up. colorSpace is a copy, so
    // the caller's id stays as it was.
    colorSpace.iColorSpace = buildersIdFor(colorSpace.iColorSpace);
    assignTargetPrimaries(colorSpace, information);

    // As custom primaries the white-point routine takes these and measures nothing.
    if (hasPrimaries(colorSpace)) {
        colorSpace.iColorSpace = kBuildersCustom;
        Kest_VEDU_Calculate_TargetWhitePoint(colorSpace, patch, colorTemperature, gamma, brightness, systemGamma);
    }
    assignTargetWhite(information, colorTemperature, brightness);
    // Read after the white-point call above. When no primaries were given that call is skipped,
    // and the globals are taken as they stand.
    information.stWhite.x = g_targetWhite_X;
    information.stWhite.y = g_targetWhite_Y;

    // Copies X, Y and Z one by one so that the chromaticity x and y already in the record are
    // kept.
    const auto convert = [&](_sMCColorXYZ& record, _SMCColorRGB code) {
        const _sMCColorXYZ xyz = RGB2XYZ(code, information);
        record.X = xyz.X;
        record.Y = xyz.Y;
        record.Z = xyz.Z;
    };
    convert(information.stWhite, {255, 255, 255});
    convert(information.stRed, {255, 0, 0});
    convert(information.stGreen, {0, 255, 0});
    convert(information.stBlue, {0, 0, 255});
    return information;
}

_sMCColorXYZ CInterpolationUtility::RGB2XYZ(_SMCColorRGB rgb, _SMCClrInform information) const {
    _sMCColorXYZ result;
    Matrix3x3 matrix{};
    // Without a usable matrix the result keeps its default values, and the caller gets no other
    // sign of it.
    if (!buildPrimariesMatrix(information, matrix)) return result;
    const double gamma = information.stDataSet.dGamma;
    // Codes outside 0..255 are clamped first. With gamma 2.2, code 128 becomes (128/255)^2.2,
    // about 0.22, while 255 gives 1 for any gamma.
    const auto linear = [gamma](std::int32_t code) { return std::pow(std::clamp(code, 0, 255) / 255.0, gamma); };
    const ColorTriple xyz = multiply(matrix, linear(rgb.iRed), linear(rgb.iGreen), linear(rgb.iBlue));
    result.X = xyz.dFirst;
    result.Y = xyz.dSecond;
    result.Z = xyz.dThird;
    return result;
}

}  // namespace tintor
