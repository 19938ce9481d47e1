/*
 * Chooses the calibration by the monitor's scaler type and, for the MStar types, runs it from
 * start to end. The target curve and target colours come first, then the panel is measured, and
 * the two models together turn an identity LUT into predicted panel codes. The accurate options
 * refine those codes by measurement before they are packed into delta words. Writing to the
 * monitor is the last step, so a failure reported before it leaves the LUT unwritten.
 */
#include "lut3d/Lut3DCalibration.h"

#include <memory>
#include <new>

#include "color/RgbXyzConversions.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DPanelModel.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/Lut3DTargetCurve.h"
#include "lut3d/Lut3DTransfer.h"
#include "lut3d/MStarDeltaLut.h"
#include "lut3d/SingleInterpolationAlgorithm.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "platform/NumericConversion.h"
#include "target/TargetColorSpaceBuilders.h"
#include "tone/WhitePointSearch.h"

namespace tintor {

namespace {

// Any value other than 2 and 4, even one outside the known options, gets the model alone.
bool isAccurate(std::int32_t option) {
    return option == kLut3DAccurate || option == kLut3DAccurateWithGamma;
}

// Every node's output: the panel code that the model says shows the target
// colour of its input code.
void predictNodes(Lut3DNodeArray& lut, bool nativeCurves, const _SMCClrInform& panel, const _SMCClrInform& target) {
    // Relies on stOut still holding the node's input code, as initializeIdentityLut leaves it. A
    // second pass would take the predicted panel code for an input code.
    for (S_3DLUT_NODE& node : lut) {
        _sMCColorXYZ color;
        RGB2XYZ(color, node.stOut, target);
        XYZ2RGB(node.stOut, nativeCurves, color, panel);
    }
}

// The white-point fine search on the white node, then the measured
// correction. Neither result decides anything: the search leaves the gains at
// the best it found, and a node whose correction could not measure keeps the
// model's code, so the LUT is written either way.
void accurateStage(Lut3DNodeArray& lut, std::uint32_t monitorId, double colorTemperature, double brightness,
                   stAPIColorPatchType patch, const _SMCClrInform& panel, const _SMCClrInform& target) {
    // The last node, index 16 + 17·16 + 289·16 = 4912, has input (255, 255, 255); its output is by
    // now the panel code predicted for white.
    const _SMCColorRGB white = lut[lut3d::kNodeCount - 1].stOut;
    double reached = 0.0;
    // Runs before the node correction because it changes the gains: nodes corrected first would
    // have been measured under gains that no longer apply. A colour temperature that converts to
    // no value is passed as 0.
    Kest_VEDU_WhitePoint_FineSearch_Quarnet(
        static_cast<std::uint32_t>(white.iRed), static_cast<std::uint32_t>(white.iGreen),
        static_cast<std::uint32_t>(white.iBlue),
        platform::truncateClamped<std::uint32_t>(colorTemperature).value_or(0), &reached, patch, brightness);
    Kest_VEDU_SingleInterpolationAlgorithm(lut, T_E_INITIAL_CUBE_9X9X9, static_cast<std::int32_t>(monitorId), false,
                                           patch, panel, target);
}

}  // namespace

std::int32_t Kest_VEDU_3DLUT_Calibration(std::int32_t option, std::int32_t one, double colorTemperature,
                                         double manualWhiteX, double manualWhiteY, double gamma, double brightness,
                                         double targetBlackLuminance, float systemGamma, stAPIColorPatchType patch,
                                         stColorSpace colorSpace) {
    // The choice rests on the shared monitor interface record, so its scaler type has to be set
    // before this call.
    switch (m_stMonitorInterface.nScalerType) {
        case kScalerMStar:
        case kScalerQuarnet:
        case kScalerMStar20:
        case kScalerMStar21:
            return Kest_VEDU_3DLUT_Calibration_MStar(option, one, colorTemperature, manualWhiteX, manualWhiteY, gamma,
                                                     brightness, targetBlackLuminance, systemGamma, patch,
                                                     colorSpace) == 0
                       ? 0
                       : kLut3DCalibrationFailed;
        case kScalerRealtek:
        case kScalerSTM:
        case kScalerNovatek:
        case kScalerNovatekUSB: return 0;
        default: return kLut3DCalibrationFailed;
    }
}

std::int32_t Kest_VEDU_3DLUT_Calibration_MStar(std::int32_t option, std::int32_t /*one*/, double colorTemperature,
                                               double manualWhiteX, double manualWhiteY, double gamma,
                                               double brightness, double /*targetBlackLuminance*/,
                                               float systemGamma, stAPIColorPatchType patch,
                                               stColorSpace colorSpace) {
    // These start at 0 and false because the results of the queries below are not checked; a value
    // a query does not fill in keeps its start value.
    std::uint32_t monitorId = 0;
    bool hasExtendedId = false;
    std::uint32_t extendedId = 0;
    std::uint32_t panelType = 0;
    Kest_VEDU_GetMonitorIDWithCheckExtendedID(&monitorId, &hasExtendedId);
    if (hasExtendedId) Kest_VEDU_GetExtendedMonitorID(&extendedId);
    Kest_VEDU_GetPanelType(&panelType);
    // The same flag goes to measureLut3DPanel, which generates the native gamma tables only when
    // it is true, and to predictNodes, so both must get the same value.
    const bool nativeCurves = usesPanelNativeCurves(hasExtendedId, extendedId);

    const ToneCurve* curve = prepareLut3DTargetCurve(gamma, brightness, systemGamma);
    if (curve == nullptr) return kLut3DCalibrationFailed;
    const _SMCClrInform target = setTargetColorSpaceWithTargetGammaCurve(
        colorSpace, colorTemperature, manualWhiteX, manualWhiteY, gamma, brightness, *curve, patch);

    _SMCClrInform panel;
    // Passes -71 or -72 on unchanged. The panel record is complete only after a result of 0, so
    // nothing may use it before this check.
    if (const std::int32_t result = measureLut3DPanel(patch, brightness, nativeCurves, panel); result != 0) {
        return result;
    }

    // The nothrow form gives null instead of an exception, so a lack of memory for either array
    // becomes -72 in the check below.
    const std::unique_ptr<Lut3DNodeArray> lut(new (std::nothrow) Lut3DNodeArray);
    const std::unique_ptr<MStarDeltaLut> words(new (std::nothrow) MStarDeltaLut);
    if (!lut || !words) return kLut3DCalibrationFailed;
    initializeIdentityLut(*lut);
    predictNodes(*lut, nativeCurves, panel, target);

    if (isAccurate(option)) accurateStage(*lut, monitorId, colorTemperature, brightness, patch, panel, target);
    // Packing takes the output codes as they stand, so a change made to a node after this line
    // would not reach the monitor.
    packMStarDeltaLut(*lut, *words);
    return writeMStarDeltaLut(*words, patch);
}

}  // namespace tintor
