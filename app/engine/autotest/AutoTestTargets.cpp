/*
 * Builds the calibration target for a request. The plain numbers are checked first by
 * requestedValues, then the engine supplies the white point, the primaries come from the hub or
 * the request, and the HDR fields are filled only where they apply. A step that fails returns
 * nothing with a reason, and since the target is a local until the end, a half-built one never
 * reaches the caller.
 */
#include "autotest/AutoTestTargets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <QString>

#include "engine/values/GamutTable.h"
#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "platform/Logger.h"
#include "screens/data/TargetRanges.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"

namespace app::autotest {
namespace {

// The place of "HDR" in kCalibrationKinds; the two must change together.
constexpr std::int32_t kHdrMode = 4;

// An absent name goes to the table lookups as a null QString, so leaving out the gamut or picture
// mode is not refused here.
QString labelOf(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

// Gamut codes with standard primaries; the others (none, manual, custom) take the request's.
bool hasStandardPrimaries(std::int32_t gamut) {
    // Leaves out 0, 4, 11, negative codes and those above 14.
    return (gamut >= 1 && gamut <= 3) || (gamut >= 5 && gamut <= 10) || (gamut >= 12 && gamut <= 14);
}

// Both ends are excluded, so a white point with x or y of exactly 0 or 1 is refused.
bool isChromaticity(double value) { return std::isfinite(value) && value > 0.0 && value < 1.0; }

bool isCoordinate(double value) { return target_ranges::kChromaticity.contains(value); }

bool areCoordinates(const ClrSpaceTraiangleCoords& c) {
    return isCoordinate(c.RedX1) && isCoordinate(c.RedY1) && isCoordinate(c.GreenX2) && isCoordinate(c.GreenY2) &&
           isCoordinate(c.BlueX3) && isCoordinate(c.BlueY3);
}

}  // namespace

std::optional<AutoTestTarget> makeAutoTestTarget(const AutoTestCompleteCalibrationData& request, const UIManager& hub,
                                                 const AutoTestEnginePorts& engine, std::string* why) {
    const std::optional<RequestedValues> requested = requestedValues(request, why);
    if (!requested) return std::nullopt;
    AutoTestTarget result;
    result.calibrationMode = requested->calibrationMode;
    MainViewData& target = result.target;
    target.brightness = requested->brightness;
    target.colorTemp = requested->colorTemp;
    target.gamma = requested->gamma;
    target.colorGamut = values::findGammaEnumForString(labelOf(request.targetGamut));

    // Starting from NaN means a conversion that reports 0 without writing x and y still fails
    // isChromaticity.
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    // A port that was not set gives -1, which is handled like a failed conversion.
    const int code = engine.whitePointFromCct ? engine.whitePointFromCct(static_cast<float>(requested->colorTemp), &x, &y)
                                              : -1;
    LV_LOG("White point of %d K: result %d", requested->colorTemp, code);
    // A failed conversion leaves no white point to calibrate to.
    if (code != 0 || !isChromaticity(x) || !isChromaticity(y)) {
        if (why) *why = "no white point for " + std::to_string(requested->colorTemp) + " K";
        return std::nullopt;
    }
    result.whitePointX = static_cast<float>(x);
    result.whitePointY = static_cast<float>(y);

    // With a standard gamut the request's own primaries are neither used nor checked.
    if (hasStandardPrimaries(target.colorGamut)) {
        target.targetCoords = hub_queries::findRGBForColorGamut(hub, target.colorGamut);
    } else {
        target.targetCoords = {request.RedX1, request.RedY1, request.GreenX2, request.GreenY2, request.BlueX3,
                               request.BlueY3};
        if (!areCoordinates(target.targetCoords)) {
            if (why) *why = "primaries outside the chromaticity range 0 to 1";
            return std::nullopt;
        }
    }
    // Widened back from the floats instead of taken from x and y, so the two copies of the white
    // point hold the same rounded value.
    target.whitePoint = {static_cast<double>(result.whitePointX), static_cast<double>(result.whitePointY)};
    target.PictureMode = values::findPictureModeTypeByName(labelOf(request.targetPictureMode));

    // In other modes, or on a monitor without HDR, the request's knee points and HDR option have
    // passed their range checks but are dropped, and the target keeps its defaults.
    if (requested->calibrationMode == kHdrMode && engine.isHDRSupportedMonitor && engine.isHDRSupportedMonitor()) {
        target.iNoOfKneePoints = requested->kneePointCount;
        // Copies all ten entries, zeros past the given points included, so fKneePoints must have
        // room for kRequestKneePoints.
        std::copy(requested->kneePoints.begin(), requested->kneePoints.end(), std::begin(target.fKneePoints));
        // Relies on the PictureMode set above.
        target.iPeakBrightnessOption = hub_queries::findPeakBrightnessOption(hub, target.PictureMode);
        target.iInputHDROption =
            values::actualHDROption(requested->inputHDROption, hub.getCurrentMonitorProfileInfo().eSupportedHDRFeature);
    }
    target.fSystemGamma = requested->systemGamma;
    target.E_3DLUTMode = requested->e3DLUTMode;
    target.calibrationMode = requested->calibrationMode;
    return result;
}

}  // namespace app::autotest
