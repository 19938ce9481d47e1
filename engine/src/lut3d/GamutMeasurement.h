#pragma once

#include <array>
#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/GamutRecords.h"
#include "monitor/PatchTypes.h"

// What every gamut-mapping driver shares: the five readings, the colour-space
// id it works with and the target primaries of that id.
namespace tintor {

// Full white, red, green and blue in entry 0 of their arrays, black in entry 1 of all four.
struct GamutPatches {
    std::array<S_GAMUT_PATCH, 2> white{};
    std::array<S_GAMUT_PATCH, 2> red{};
    std::array<S_GAMUT_PATCH, 2> green{};
    std::array<S_GAMUT_PATCH, 2> blue{};

    S_GAMUT_MEASUREMENT measurement() const;
};

// Shows the patch with `patch` and reads it into `reading` (codes included),
// with a log line naming `caller`; false when the reading failed.
bool measureGamutPatch(const char* caller, std::uint16_t red, std::uint16_t green, std::uint16_t blue,
                       stAPIColorPatchType patch, S_GAMUT_PATCH& reading);

// Reads white, red, green, blue and black in that order. Returns 0;
// kGamutReadingFailed when a reading fails; kGamutMappingFailed when the
// monitor does not answer after one of the first four patches.
std::int32_t measureGamutPatches(const char* caller, stAPIColorPatchType patch, GamutPatches& patches);

// Custom primaries (id 3) left all zero mean the panel's own (id 4).
stColorSpace gamutColorSpace(stColorSpace colorSpace);

// How the drivers read colour-space id 6.
enum class NtscId { Ntsc, Srgb };

// The target primaries of the id: Adobe RGB 2, the colour space's own 3, the
// measured full red, green and blue (entry 0 as read) 4, DCI-P3 5 and 11,
// NTSC (or sRGB) 6, BT.2020 8 and 10, sRGB for every other id. The white is
// left 0; false when a measured primary carries no light.
bool gamutTargetPrimaries(const stColorSpace& colorSpace, const GamutPatches& patches, NtscId ntsc,
                          S_GAMUT_TARGET& target);

// The fixed target white of the ST driver and the offered variant: D65, and
// 0.333, 0.334 for DCI-P3 (ids 5 and 11).
void fixedGamutWhite(const stColorSpace& colorSpace, double& x, double& y);

// Chromaticity of a reading as read (black not subtracted); false without light.
bool chromaticityOfPatch(const S_GAMUT_PATCH& reading, double& x, double& y);

// What a driver maps from and to: the colour space it works with, the readings
// and the target primaries (the white is the driver's to set).
struct GamutMappingInputs {
    stColorSpace colorSpace;
    GamutPatches patches;
    S_GAMUT_TARGET target;
};

// The steps every driver starts with: the colour space (gamutColorSpace), the
// five readings, then `afterReadings` (the driver's target white-point step,
// 0 or its failure), then the target primaries. Returns 0 or the first failure
// (kGamutMappingFailed for primaries without light).
template <class Step>
std::int32_t gatherGamutMappingInputs(const char* caller, stAPIColorPatchType patch, stColorSpace colorSpace,
                                      NtscId ntsc, Step afterReadings, GamutMappingInputs& inputs) {
    inputs.colorSpace = gamutColorSpace(colorSpace);
    if (const std::int32_t result = measureGamutPatches(caller, patch, inputs.patches); result != 0) return result;
    if (const std::int32_t result = afterReadings(inputs.colorSpace); result != 0) return result;
    return gamutTargetPrimaries(inputs.colorSpace, inputs.patches, ntsc, inputs.target) ? 0 : kGamutMappingFailed;
}

}  // namespace tintor
