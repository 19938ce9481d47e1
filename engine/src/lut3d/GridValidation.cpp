/*
 * Walks a cubic grid of level triples, shows the colour a 3D LUT holds for each one and measures
 * it. The three entry points differ only in their list of levels and share a single loop. That
 * loop stops at the first failed reading, so a return of 0 means the whole grid was shown and
 * read, not that the colours were accurate.
 */
#include "lut3d/GridValidation.h"

#include <array>
#include <span>

#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DMeasurement.h"
#include "lut3d/SearchReadings.h"

namespace tintor {

namespace {

constexpr std::array<std::int32_t, lut3d::kLevels> seventeenLevels() {
    std::array<std::int32_t, lut3d::kLevels> levels{};
    for (std::int32_t i = 0; i < lut3d::kLevels; ++i) levels[static_cast<std::size_t>(i)] = lut3d::levelCode(i);
    return levels;
}
// Built at compile time from levelCode, so these levels follow the grid definition used elsewhere.
constexpr std::array<std::int32_t, lut3d::kLevels> kSeventeenLevels = seventeenLevels();

std::int32_t validate(const Lut3DMap& map, std::span<const std::int32_t> levels, const _SMCClrInform& target,
                      const _sMCColorXYZ& white, const stAPIColorPatchType& patch) {
    const CInterpolationUtility utility;
    for (const std::int32_t r : levels) {
        for (const std::int32_t g : levels) {
            for (const std::int32_t b : levels) {
                // The lookup is by text key, so the map must have been filled with keys in the
                // format ConvertToString produces.
                const auto found = map.find(utility.ConvertToString(r, g, b));
                const _SMCColorRGB shown = found != map.end() ? found->second : _SMCColorRGB{};
                _sMCColorXYZ reading;
                if (!showAndReadPatch(shown, patch, reading)) return kLut3DReadingFailed;
                // The target comes from the grid triple and not from the code shown, which the LUT
                // may have changed. The result is dropped.
                calculateDeltaE_9_POINTS({r, g, b}, shown, reading, target, white);
            }
        }
    }
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_3DLUT_Validate(Lut3DMap map, _SMCClrInform /*panel*/, _SMCClrInform target, _sMCColorXYZ white,
                                      stAPIColorPatchType patch) {
    return validate(map, kSeventeenLevels, target, white, patch);
}

std::int32_t Kest_VEDU_3DLUT_Validate_5X5X5(Lut3DMap map, _SMCClrInform /*panel*/, _SMCClrInform target,
                                            _sMCColorXYZ white, stAPIColorPatchType patch) {
    return validate(map, lut3d::kFiveLevels, target, white, patch);
}

std::int32_t Kest_VEDU_3DLUT_Validate_9X9X9(Lut3DMap map, _SMCClrInform /*panel*/, _SMCClrInform target,
                                            _sMCColorXYZ white, stAPIColorPatchType patch) {
    return validate(map, lut3d::kNineLevels, target, white, patch);
}

}  // namespace tintor
