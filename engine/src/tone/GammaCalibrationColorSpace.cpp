// The 1D gamma stage on a colour model of the panel: a measured grey ramp and
// primaries give the panel's model, and every grey code becomes the panel codes
// that show the target's colour of that grey.
#include <cmath>
#include <source_location>

#include "color/ColorTemperature.h"
#include "color/GammaCode.h"
#include "color/NativeGammaLuts.h"
#include "color/PanelGamma.h"
#include "color/PrimariesMatrix.h"
#include "color/RgbXyzConversions.h"
#include "frame/RunStop.h"
#include "monitor/LutTransferCompletion.h"
#include "monitor/MonitorIds.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "target/PanelNativeGamma.h"
#include "target/TargetColorSpaceBuilders.h"
#include "tone/GammaCalibration.h"
#include "tone/GammaCalibrationColorSpaceRules.h"
#include "tone/GammaGrayLadder.h"
#include "tone/GammaLutWriting.h"
#include "tone/GammaTablePacking.h"

namespace tintor {
namespace {

using gamma::LutSet;

constexpr std::int32_t kLutWriteFailed = -12;
constexpr std::int32_t kNoTarget = -14;
constexpr std::int32_t kNoWriter = -14;
constexpr std::int32_t kColorSpaceMeasurementFailed = -71;
constexpr std::int32_t kNativeMeasureLimit = 55;
constexpr long kRealtekSettleMilliseconds = 8000;
constexpr long kSettleMilliseconds = 5000;
constexpr int kStatusReads = 101;

struct PanelSamples {
    S_COLOR_SAMPLE ramp[kGrayRampSteps]{};  // white first, black last
    S_COLOR_SAMPLE red{};
    S_COLOR_SAMPLE green{};
    S_COLOR_SAMPLE blue{};
};

std::int32_t measureSample(S_COLOR_SAMPLE& sample, _SMCColorRGB code, stAPIColorPatchType patch,
                           std::source_location where) {
    gamma::LadderEntry entry{code.iRed, code.iGreen, code.iBlue};
    if (gamma::measureEntry(entry, patch, where) != 0) return kColorSpaceMeasurementFailed;
    const double sum = entry.x + entry.y + entry.z;
    sample.stRGB = code;
    sample.stXYZ = {entry.x, entry.y, entry.z, sum != 0.0 ? entry.x / sum : 0.0, sum != 0.0 ? entry.y / sum : 0.0};
    return 0;
}

// The grey ramp from white to black, then full red, green and blue.
std::int32_t measurePanel(PanelSamples& samples, stAPIColorPatchType patch,
                          std::source_location where = std::source_location::current()) {
    for (int step = 0; step < kGrayRampSteps; ++step) {
        const std::int32_t level = grayRampLevel(step);
        if (measureSample(samples.ramp[step], {level, level, level}, patch, where) != 0) {
            return kColorSpaceMeasurementFailed;
        }
    }
    const std::pair<S_COLOR_SAMPLE*, _SMCColorRGB> primaries[] = {
        {&samples.red, {255, 0, 0}}, {&samples.green, {0, 255, 0}}, {&samples.blue, {0, 0, 255}}};
    for (const auto& [sample, code] : primaries) {
        if (measureSample(*sample, code, patch, where) != 0) return kColorSpaceMeasurementFailed;
    }
    return 0;
}

_SMCClrInform panelInformation(const PanelSamples& samples, double whiteLuminance) {
    _SMCClrInform panel;
    panel.stWhite = samples.ramp[0].stXYZ;
    panel.stRed = samples.red.stXYZ;
    panel.stGreen = samples.green.stXYZ;
    panel.stBlue = samples.blue.stXYZ;
    panel.stDataSet = {whiteLuminance, Kest_VEDU_CalculateCT(panel.stWhite.x, panel.stWhite.y),
                       Kest_VEDU_Measure_Panel_Gamma(samples.ramp)};
    return panel;
}

// Colours convert through the model only when its primaries and white give a
// matrix; the panel's codes need a gamma above 0 as well.
bool convertsColors(const _SMCClrInform& information) {
    Matrix3x3 matrix{};
    return information.stWhite.Y > 0.0 && buildPrimariesMatrix(information, matrix);
}

bool isUsablePanelModel(const _SMCClrInform& panel) {
    const double gamma = panel.stDataSet.dGamma;
    return std::isfinite(gamma) && gamma > 0.0 && convertsColors(panel);
}

// Fills the native curves this run converts through: measured, or derived from
// the ramp. 0, or -71 when they could not be had (a failed reading, or a ramp
// the derivation refuses).
std::int32_t prepareNativeCurves(bool measure, const PanelSamples& samples, double panelGamma,
                                 stAPIColorPatchType patch) {
    NativeGammaLut& red = measuredPanelNativeGammaLUTRed;
    NativeGammaLut& green = measuredPanelNativeGammaLUTGreen;
    NativeGammaLut& blue = measuredPanelNativeGammaLUTBlue;
    const std::int32_t result =
        measure ? Kest_VEDU_Measure_Panel_Native_Gamma_LUT(red, green, blue, kNativeMeasureLimit, patch, panelGamma)
                : Kest_VEDU_Generate_Panel_Native_Gamma_LUT(red, green, blue, 255, samples.ramp, kGrayRampSteps,
                                                            true, panelGamma);
    return result == 0 ? 0 : kColorSpaceMeasurementFailed;
}

// The conversions keep codes within 0..top, and no top exceeds 65535.
std::uint16_t lutValue(std::int32_t code) {
    return static_cast<std::uint16_t>(code);
}

// Entry k holds the panel codes of the target colour of grey k. Measured native
// curves give 8-bit codes spread over the LUT's range.
LutSet convertGreys(const ToneCurve& curve, const _SMCClrInform& target, const _SMCClrInform& panel,
                    std::int32_t top, bool measuredNative, bool useNative) {
    LutSet luts;
    for (std::int32_t k = 0; k < kToneCurvePoints; ++k) {
        _sMCColorXYZ color;
        RGB2XYZwithTargetGammaCurve(color, {k, k, k}, curve, target);
        _SMCColorRGB codes;
        if (measuredNative) {
            XYZ2RGB(codes, true, color, panel);
            codes = {codes.iRed * top / 255, codes.iGreen * top / 255, codes.iBlue * top / 255};
        } else {
            XYZ2RGBwithMaxRange(codes, top, useNative, color, panel);
        }
        const auto entry = static_cast<std::size_t>(k);
        luts.red[entry] = lutValue(codes.iRed);
        luts.green[entry] = lutValue(codes.iGreen);
        luts.blue[entry] = lutValue(codes.iBlue);
    }
    return luts;
}

// Realtek panels start from the default PCM post LUT, applied.
std::int32_t writeDefaultPostLut() {
    if (Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek() != 0) return kLutWriteFailed;
    frame::waitMilliseconds(kRealtekSettleMilliseconds);
    return gamma::pollGammaTransfer();
}

using Writer = std::int32_t (*)(std::uint16_t*, std::uint16_t*, std::uint16_t*);

std::int32_t writeLuts(std::int32_t scalerType, std::int32_t gammaCode, LutSet& luts) {
    Writer writer = nullptr;
    switch (scalerType) {
        case kScalerMStar:
            writer = gammaCode == kGammaCodeDicom ? Kest_VEDU_WriteUnCompressedLUTData_MStar
                                                  : Kest_VEDU_WriteLUTData_MStar;
            break;
        case kScalerQuarnet: writer = Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet; break;
        case kScalerRealtek:
            return Kest_VEDU_WriteUnCompressedPreLUTData_forColorSpaceConversion_Realtek(
                       luts.red.data(), luts.green.data(), luts.blue.data(), static_cast<std::uint32_t>(gammaCode),
                       true) == 0
                       ? 0
                       : kLutWriteFailed;
        case kScalerSTM: writer = Kest_VEDU_WriteLUTData_STM; break;
        case kScalerNovatek:
        case kScalerNovatekUSB: writer = Kest_VEDU_WriteLUTData_Novatek; break;
        case kScalerMStar20:
        case kScalerMStar21: writer = Kest_VEDU_WriteUnCompressedLUTData_MStar; break;
        default: return kNoWriter;
    }
    return writer(luts.red.data(), luts.green.data(), luts.blue.data()) == 0 ? 0 : kLutWriteFailed;
}

// Waits for the monitor to report the LUTs applied: 0; -2 for a failed status
// read; -12 for the monitor's error answer or no success in time.
std::int32_t awaitLutsApplied(std::int32_t scalerType) {
    frame::waitMilliseconds(scalerType == kScalerRealtek ? kRealtekSettleMilliseconds : kSettleMilliseconds);
    return monitor::pollGammaLutApplied(kStatusReads, kRegisterCommandFailed);
}

}  // namespace

std::int32_t Kest_VEDU_GammaCorrectionWithColorSpaceConversion(bool measureNativeLut, bool keepPanelColorSpace,
                                                               double targetGamma, double targetColorTemperature,
                                                               double whiteX, double whiteY, double whiteLuminance,
                                                               double, float systemGamma, stAPIColorPatchType patch,
                                                               stColorSpace colorSpace) {
    const std::uint32_t extendedId = monitor::readMonitorIds().extendedId;
    std::uint32_t panelType = 0;
    Kest_VEDU_GetPanelType(&panelType);

    const std::int32_t scalerType = m_stMonitorInterface.nScalerType;
    const std::int32_t gammaCode = gammaCodeOf(targetGamma);
    platform::log::plain("-------------> run gamma correction with color space = [%d]", gammaCode);
    gamma::ColorSpaceTarget target;
    // A curve that cannot be built (no DICOM range, no white luminance) leaves nothing to aim at.
    if (gamma::buildColorSpaceTarget(gammaCode, scalerType, extendedId, whiteLuminance, systemGamma, target) != 0) {
        return kNoTarget;
    }

    if (scalerType == kScalerRealtek && writeDefaultPostLut() != 0) return kLutWriteFailed;

    PanelSamples samples;
    if (measurePanel(samples, patch) != 0) return kColorSpaceMeasurementFailed;
    const _SMCClrInform panel = panelInformation(samples, whiteLuminance);
    // Readings that give no gamma or no primaries matrix would turn every grey black.
    if (!isUsablePanelModel(panel)) return kColorSpaceMeasurementFailed;

    // The native curves are read only when this run has filled them.
    const bool useNative = measureNativeLut || target.derivesNativeResponse;
    if (useNative) {
        if (const std::int32_t result = prepareNativeCurves(measureNativeLut, samples, panel.stDataSet.dGamma, patch);
            result != 0) {
            return result;
        }
    }

    const _SMCClrInform targetInformation =
        keepPanelColorSpace ? panel
                            : setTargetColorSpaceWithTargetGammaCurve(colorSpace, targetColorTemperature, whiteX,
                                                                      whiteY, targetGamma, whiteLuminance,
                                                                      target.curve, patch);
    if (!convertsColors(targetInformation)) return kNoTarget;

    LutSet luts = convertGreys(target.curve, targetInformation, panel, gamma::colorSpaceLutTop(scalerType),
                               measureNativeLut, useNative);
    Kest_VEDU_DrawPatch(0, 0, 0, patch);
    if (const std::int32_t result = writeLuts(scalerType, gammaCode, luts); result != 0) return result;
    return awaitLutsApplied(scalerType);
}

}  // namespace tintor
