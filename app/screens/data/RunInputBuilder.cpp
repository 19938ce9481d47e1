#include "screens/data/RunInputBuilder.h"

#include <algorithm>

#include "values/GamutTable.h"

namespace app::screens {
namespace {

constexpr std::int32_t kModeThreeDLUT = 3;
constexpr std::int32_t kModeHDR = 4;
constexpr std::int32_t kHDRFullBrightness = 1000;
constexpr float kDefaultSystemGamma = 1.2F;

std::int32_t threeDLUTOption(const MainViewData* target, const RunInputContext& context) {
    std::int32_t option = 0;
    if (context.currentCalibrationMode == kModeThreeDLUT) option = (target != nullptr && target->E_3DLUTMode == 1) ? 2 : 1;
    if (context.is1DLUTWith3DLUTSupported && (option == 1 || option == 2)) option += 2;
    return option;
}

}  // namespace

AlgorithmInput calibrationRunInput(const MainViewData* target, const RunInputContext& context) {
    AlgorithmInput input;
    input.fWhitePointX = 0.0F;
    input.fWhitePointY = 0.0F;
    const bool hdrRun = context.currentCalibrationMode == kModeHDR && context.isHDRSupportedMonitor;

    if (target != nullptr) {
        input.iTargetBrightness = target->brightness;
        if (target->calibrationMode == kModeHDR && !context.showTargetBrightnessForHDR) {
            input.iTargetBrightness = kHDRFullBrightness;
        }
        input.iTargetColorTemp = target->colorTemp;
        input.fTargetGamma = target->gamma;
        input.stTargetPrimaries = target->targetCoords;
        input.fWhitePointX = static_cast<float>(target->whitePoint.x);
        input.fWhitePointY = static_cast<float>(target->whitePoint.y);
        input.eTargetColorGamut = values::findGamutName(target->colorGamut);
        input.bIsManualWhitepointSelected = target->bManualWhitePoint;
        input.dManualWhitepointX = target->dManualWhitepointX;
        input.dManualWhitepointY = target->dManualWhitepointY;
        input.iUseContrastRatio = target->bContrastRatioSelected ? 1 : 0;
        input.dContrastRatio = target->dWhiteContrastRatio;
        input.dTargetBlackBrightness = 0.0;
        if (target->iNoOfKneePoints > 0) {
            const std::int32_t count = std::min(target->iNoOfKneePoints, MainViewData::kMaximumKneePoints);
            input.iPeakLuminanceCount = count;
            std::copy_n(target->fKneePoints, count, input.fPeakLuminances);
        }
        if (context.isPictureModeMonitor) input.ePictureMode = target->PictureMode;
        if (hdrRun) {
            input.eHDROption = context.actualHDROption ? context.actualHDROption(target->iInputHDROption)
                                                       : target->iInputHDROption;
            input.fSystemGamma = target->fSystemGamma == 0.0F ? kDefaultSystemGamma : target->fSystemGamma;
            input.eHDRCurveOption = target->iPeakBrightnessOption;
        }
    }
    input.bIsPictureModeMonitor = context.isPictureModeMonitor;
    input.dDICOMMaxBrightness = 0.0;
    input.dDICOMMinBrightness = 0.0;
    input.bNoGamutMapping = !context.isGamutMappingToSRGBSupported;
    input.bReserved = false;
    input.iProfileType = hdrRun ? 1 : context.profileType;
    input.iProfileVersion = context.profileVersion;
    input.i3DLUTSupported = context.is3DLUTSupportedMonitor ? 1 : 0;
    input.e3DLUTOption = threeDLUTOption(target, context);
    input.bIsInternalPatternMonitor = context.isInternalPatternMonitor;
    input.eColorPosition = context.colorPosition;
    return input;
}

}  // namespace app::screens
