/*
 * Collects what a gamut mapping needs from the monitor and the requested colour space. It shows
 * and reads the five patches, then turns a colour-space id into target primaries, taken either
 * from a table or from those readings. The readings must therefore be complete before the
 * primaries of the native gamut are asked for. Failures come back as result codes or false, and
 * outputs may then be partly filled.
 */
#include "lut3d/GamutMeasurement.h"

#include "color/TargetColorSpace.h"
#include "lut3d/GamutStandardAlgorithm.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr std::int32_t kCustomGamut = 3;
constexpr std::int32_t kSrgbGamut = 1;
constexpr std::int32_t kNtscGamut = 6;
constexpr std::uint16_t kFullLevel = 255;

}  // namespace

S_GAMUT_MEASUREMENT GamutPatches::measurement() const {
    // The record only points into this object's arrays, so it must not outlive the object. The
    // count 2 matches the full-level and black entries.
    return {2, white.data(), red.data(), green.data(), blue.data()};
}

bool measureGamutPatch(const char* caller, std::uint16_t red, std::uint16_t green, std::uint16_t blue,
                       stAPIColorPatchType patch, S_GAMUT_PATCH& reading) {
    platform::log::located(caller, __LINE__, "patch %u, %u, %u", red, green, blue);
    // The patch has to be on screen before the sensor is read, so these calls cannot trade places.
    Kest_VEDU_DrawPatch(red, green, blue, patch);
    reading.wR = red;
    reading.wG = green;
    reading.wB = blue;
    // Only −1 counts as a failed reading. The codes in `reading` are set by then even when the
    // result is false.
    return Kest_VEDU_MeasureSensor(&reading.dX, &reading.dY, &reading.dZ) != -1;
}

std::int32_t measureGamutPatches(const char* caller, stAPIColorPatchType patch, GamutPatches& patches) {
    struct Primary {
        std::array<S_GAMUT_PATCH, 2>& readings;
        std::uint16_t red, green, blue;
    };
    // Each entry refers to an array inside `patches`, so storing through this table fills the
    // caller's record directly.
    const Primary full[] = {{patches.white, kFullLevel, kFullLevel, kFullLevel},
                            {patches.red, kFullLevel, 0, 0},
                            {patches.green, 0, kFullLevel, 0},
                            {patches.blue, 0, 0, kFullLevel}};
    for (const Primary& primary : full) {
        if (!measureGamutPatch(caller, primary.red, primary.green, primary.blue, patch, primary.readings[0])) {
            return kGamutReadingFailed;
        }
        if (Kest_VEDU_CHECK_DDCCI() != 0) return kGamutMappingFailed;
    }
    S_GAMUT_PATCH black;
    if (!measureGamutPatch(caller, 0, 0, 0, patch, black)) return kGamutReadingFailed;
    // Black is read once and copied into all four arrays, so the later subtraction takes the same
    // black from each full-level reading.
    for (const Primary& primary : full) primary.readings[1] = black;
    return 0;
}

stColorSpace gamutColorSpace(stColorSpace colorSpace) {
    // The test is for exact zeros in all six coordinates. One non-zero value keeps id 3, and the
    // white is not looked at. The change is made to the by-value copy, not to the caller's record.
    if (colorSpace.iColorSpace == kCustomGamut && colorSpace.dRedX == 0.0 && colorSpace.dRedY == 0.0 &&
        colorSpace.dGreenX == 0.0 && colorSpace.dGreenY == 0.0 && colorSpace.dBlueX == 0.0 &&
        colorSpace.dBlueY == 0.0) {
        colorSpace.iColorSpace = kGamutNativeColorSpace;
    }
    return colorSpace;
}

void fixedGamutWhite(const stColorSpace& colorSpace, double& x, double& y) {
    const bool isDciP3 = colorSpace.iColorSpace == 5 || colorSpace.iColorSpace == 11;
    x = isDciP3 ? 0.333 : 0.3127;
    y = isDciP3 ? 0.334 : 0.329;
}

bool chromaticityOfPatch(const S_GAMUT_PATCH& reading, double& x, double& y) {
    return chromaticityOf(reading.dX, reading.dY, reading.dZ, x, y);
}

bool gamutTargetPrimaries(const stColorSpace& colorSpace, const GamutPatches& patches, NtscId ntsc,
                          S_GAMUT_TARGET& target) {
    if (colorSpace.iColorSpace == kGamutNativeColorSpace) {
        // These primaries keep the black light in them, whereas computeGamutMatrix subtracts black
        // from the panel side. The native matrix can therefore differ from the unit matrix even
        // when both whites agree. A failure at green or blue leaves the earlier primaries already
        // written.
        return chromaticityOfPatch(patches.red[0], target.dRedX, target.dRedY) &&
               chromaticityOfPatch(patches.green[0], target.dGreenX, target.dGreenY) &&
               chromaticityOfPatch(patches.blue[0], target.dBlueX, target.dBlueY);
    }
    // The white-point table reads 6 as NTSC and keeps id 3's own values; every
    // id it would leave to measuring is sRGB here.
    stColorSpace lookup = colorSpace;
    const std::int32_t id = lookup.iColorSpace;
    // Ids such as 0 or 12 fall back to sRGB, and 6 does so only for a driver that asks for it.
    // Other ids within 1..11 reach the table unchanged, as id 4 has already returned above.
    if (id < 1 || id > 11 || (id == kNtscGamut && ntsc == NtscId::Srgb)) lookup.iColorSpace = kSrgbGamut;
    _SMCClrInform information;
    assignTargetPrimaries(lookup, information, ColorSpaceTable::WhitePoint);
    // The white fields are not written. A fresh target has white y 0, which primariesMatrix
    // refuses, so the caller must set the white before computing a matrix.
    target.dRedX = information.stRed.x;
    target.dRedY = information.stRed.y;
    target.dGreenX = information.stGreen.x;
    target.dGreenY = information.stGreen.y;
    target.dBlueX = information.stBlue.x;
    target.dBlueY = information.stBlue.y;
    return true;
}

}  // namespace tintor
