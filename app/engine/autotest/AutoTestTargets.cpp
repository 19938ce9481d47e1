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
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"

namespace app::autotest {
namespace {

constexpr std::int32_t kHdrMode = 4;

std::optional<std::int32_t> calibrationModeOf(const std::optional<std::string>& tab) {
    if (!tab) return std::nullopt;
    const auto found = std::find(std::begin(kCalibrationKinds), std::end(kCalibrationKinds), *tab);
    if (found == std::end(kCalibrationKinds)) return std::nullopt;
    return static_cast<std::int32_t>(found - std::begin(kCalibrationKinds));
}

QString labelOf(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

// Gamut codes with standard primaries; the others (none, manual, custom) take the request's.
bool hasStandardPrimaries(std::int32_t gamut) {
    return (gamut >= 1 && gamut <= 3) || (gamut >= 5 && gamut <= 10) || (gamut >= 12 && gamut <= 14);
}

bool isChromaticity(double value) { return std::isfinite(value) && value > 0.0 && value < 1.0; }

// A chromaticity coordinate a target may ask for: 0 to 1.
bool isCoordinate(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

bool areCoordinates(const ClrSpaceTraiangleCoords& c) {
    return isCoordinate(c.RedX1) && isCoordinate(c.RedY1) && isCoordinate(c.GreenX2) && isCoordinate(c.GreenY2) &&
           isCoordinate(c.BlueX3) && isCoordinate(c.BlueY3);
}

float toFloat(double value) {
    constexpr double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

}  // namespace

std::optional<AutoTestTarget> makeAutoTestTarget(const AutoTestCompleteCalibrationData& request, const UIManager& hub,
                                                 const AutoTestEnginePorts& engine, std::string* why) {
    const std::optional<std::int32_t> mode = calibrationModeOf(request.tab);
    if (!mode) {
        if (why) *why = "the tab \"" + request.tab.value_or("") + "\" names no calibration kind";
        return std::nullopt;
    }
    if (request.targetBrightness < 0) {
        if (why) *why = "a negative target brightness of " + std::to_string(request.targetBrightness) + " cd/m2";
        return std::nullopt;
    }
    AutoTestTarget result;
    result.calibrationMode = *mode;
    MainViewData& target = result.target;
    target.brightness = request.targetBrightness;
    target.colorTemp = request.targetColorTemperature;
    target.gamma = leadingFloat(request.targetGamma.value_or(""));
    target.colorGamut = values::findGammaEnumForString(labelOf(request.targetGamut));

    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    const int code = engine.whitePointFromCct
                         ? engine.whitePointFromCct(static_cast<float>(request.targetColorTemperature), &x, &y)
                         : -1;
    LV_LOG("White point of %d K: result %d", request.targetColorTemperature, code);
    // A failed conversion leaves no white point to calibrate to.
    if (code != 0 || !isChromaticity(x) || !isChromaticity(y)) {
        if (why) *why = "no white point for " + std::to_string(request.targetColorTemperature) + " K";
        return std::nullopt;
    }
    result.whitePointX = static_cast<float>(x);
    result.whitePointY = static_cast<float>(y);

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
    target.whitePoint = {static_cast<double>(result.whitePointX), static_cast<double>(result.whitePointY)};
    target.PictureMode = values::findPictureModeTypeByName(labelOf(request.targetPictureMode));

    if (*mode == kHdrMode && engine.isHDRSupportedMonitor && engine.isHDRSupportedMonitor()) {
        target.iNoOfKneePoints = std::clamp(request.nNumberofKneePoints, 0, MainViewData::kMaximumKneePoints);
        const auto& knees = request.fKneePointList;
        for (std::size_t i = 0; i < knees.size() && i < static_cast<std::size_t>(target.iNoOfKneePoints); ++i) {
            target.fKneePoints[i] = toFloat(knees[i].toReal(0.0));
        }
        target.iPeakBrightnessOption = hub_queries::findPeakBrightnessOption(hub, target.PictureMode);
        target.iInputHDROption =
            values::actualHDROption(request.eInputHDROption, hub.getCurrentMonitorProfileInfo().eSupportedHDRFeature);
    }
    target.fSystemGamma = request.fSystemGamma;
    target.E_3DLUTMode = request.e3DLUToption;
    target.calibrationMode = *mode;
    return result;
}

}  // namespace app::autotest
