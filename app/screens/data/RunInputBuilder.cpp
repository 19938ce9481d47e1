/*
 * Fills the engine's input record from a target and the run's context, once for a calibration and
 * once for a validation. The calibration path accepts a missing target and gates the HDR fields on
 * the current mode and the monitor. The validation path needs the last calibration's record, takes
 * the HDR fields from it without that gate, and maps the gamut through a table of its own. Both
 * cap the knee points to what the target's array holds before they copy.
 */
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
    // In mode 3 an accurate target gives 2 and a fast or missing one gives 1; where the 1D LUT is
    // supported alongside, these become 4 and 3. Other modes stay at 0, which the shift leaves
    // alone.
    if (context.currentCalibrationMode == kModeThreeDLUT) option = (target != nullptr && target->E_3DLUTMode == 1) ? 2 : 1;
    if (context.is1DLUTWith3DLUTSupported && (option == 1 || option == 2)) option += 2;
    return option;
}

}  // namespace

AlgorithmInput calibrationRunInput(const MainViewData* target, const RunInputContext& context) {
    AlgorithmInput input;
    input.fWhitePointX = 0.0F;
    input.fWhitePointY = 0.0F;
    // Both conditions are needed: mode 4 on a monitor without HDR support runs without the HDR
    // fields and with the preference's profile type.
    const bool hdrRun = context.currentCalibrationMode == kModeHDR && context.isHDRSupportedMonitor;

    if (target != nullptr) {
        input.iTargetBrightness = target->brightness;
        // Tests the mode stored in the target, not the context's current mode that decides hdrRun.
        // An HDR target of 300 is sent as 1000 unless the brightness is shown for HDR.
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
            // A count of 12 becomes 10, so the copy stays inside fKneePoints; a count of 0 or less
            // skips the block and leaves the input's defaults.
            const std::int32_t count = std::min(target->iNoOfKneePoints, MainViewData::kMaximumKneePoints);
            input.iPeakLuminanceCount = count;
            std::copy_n(target->fKneePoints, count, input.fPeakLuminances);
        }
        if (context.isPictureModeMonitor) input.ePictureMode = target->PictureMode;
        if (hdrRun) {
            // An empty std::function throws when called, hence the test before the call.
            input.eHDROption = context.actualHDROption ? context.actualHDROption(target->iInputHDROption)
                                                       : target->iInputHDROption;
            // A system gamma of 0 means the target holds none, and 1.2 goes to the engine in its
            // place.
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
    // Called outside the target block because it also handles a null target.
    input.e3DLUTOption = threeDLUTOption(target, context);
    input.bIsInternalPatternMonitor = context.isInternalPatternMonitor;
    input.eColorPosition = context.colorPosition;
    return input;
}

std::int32_t validationGamutCode(std::int32_t storedGamut) {
    struct Row {
        std::int32_t stored;
        std::int32_t code;
    };
    // Gamuts left out of the table fall through to 1: a stored 9 gives 3, while 11 has no row and
    // gives 1.
    static constexpr Row kCodes[] = {{1, 5}, {2, 2}, {5, 4}, {8, 6}, {9, 3}, {10, 7}, {12, 8}, {13, 9}, {14, 10}};
    for (const Row& row : kCodes) {
        if (row.stored == storedGamut) return row.code;
    }
    return 1;
}

AlgorithmInput validationRunInput(const MainViewData& lastCalibration, const CalibrationRecordLimits& limits,
                                  const RunInputContext& context) {
    AlgorithmInput input;
    input.bNoGamutMapping = !context.isGamutMappingToSRGBSupported;
    input.iTargetBrightness = lastCalibration.brightness;
    input.iTargetColorTemp = lastCalibration.colorTemp;
    input.fTargetGamma = lastCalibration.gamma;
    input.stTargetPrimaries = lastCalibration.targetCoords;
    input.fWhitePointX = static_cast<float>(lastCalibration.whitePoint.x);
    input.fWhitePointY = static_cast<float>(lastCalibration.whitePoint.y);
    input.eTargetColorGamut = validationGamutCode(lastCalibration.colorGamut);
    input.dDICOMMaxBrightness = limits.dicomMaxBrightness;
    input.dDICOMMinBrightness = limits.dicomMinBrightness;
    input.dHDRMaxBrightness = limits.hdrMaxBrightness;
    input.dHDRMinBrightness = limits.hdrMinBrightness;
    input.bIsManualWhitepointSelected = lastCalibration.bManualWhitePoint;
    input.dManualWhitepointX = lastCalibration.dManualWhitepointX;
    input.dManualWhitepointY = lastCalibration.dManualWhitepointY;
    input.dTargetBlackBrightness = lastCalibration.dTargetBlackBrightness;
    input.eColorPosition = context.colorPosition;
    input.bIsInternalPatternMonitor = context.isInternalPatternMonitor;
    input.e3DLUTOption = limits.lut3DOption;
    input.bIsPictureModeMonitor = context.isPictureModeMonitor;
    if (context.isPictureModeMonitor) input.ePictureMode = lastCalibration.PictureMode;
    // 0 SDR, 1 to 4 as stored (2 and 4 HLG); any other value validates as SDR.
    const std::int32_t hdrOption = lastCalibration.iInputHDROption;
    // A stored 3 passes unchanged; 7 or -1 becomes 0.
    input.eHDROption = hdrOption >= 0 && hdrOption <= 4 ? hdrOption : 0;
    input.fSystemGamma = lastCalibration.fSystemGamma;
    input.eHDRCurveOption = lastCalibration.iPeakBrightnessOption;
    // The lower bound matters as well: a negative count would otherwise reach the engine as
    // iPeakLuminanceCount. With 0 the copy does nothing.
    const std::int32_t count =
        std::clamp(lastCalibration.iNoOfKneePoints, std::int32_t{0}, MainViewData::kMaximumKneePoints);
    input.iPeakLuminanceCount = count;
    std::copy_n(lastCalibration.fKneePoints, count, input.fPeakLuminances);
    return input;
}

}  // namespace app::screens
