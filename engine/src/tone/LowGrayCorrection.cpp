/*
 * Prepares a target curve and colour information, then walks the low-grey levels of the 1D LUT
 * from bright to dark, handing each one to the element correction with its own limits. Level
 * results collect in a separate block, which is written once the walk is over, between an opening
 * and a closing register command. The single-colour check at the end shares the measuring and
 * difference routines but judges against the target's own colours instead of the panel's.
 */
#include "tone/LowGrayCorrection.h"

#include <optional>

#include "monitor/LutRegister.h"
#include "monitor/MonitorInterface.h"
#include "platform/Logger.h"
#include "target/TargetColorSpaceBuilders.h"
#include "tone/LowGrayElement.h"
#include "tone/LowGrayLut.h"
#include "tone/LowGrayMeasurement.h"
#include "tone/LowGrayTargets.h"

namespace tintor {
namespace {

// Phases sent with index and values of 0 to bracket the entry writes: open comes before the first
// level is corrected, complete after the block is written.
constexpr std::uint8_t kPhaseOpen = 0;
constexpr std::uint8_t kPhaseComplete = 2;

}  // namespace

std::int32_t getTargetColorSpace(_SMCClrInform& information, ToneCurve& targetCurve, stAPIColorPatchType patch,
                                 double whiteX, double whiteY, double colorTemperature, double gamma,
                                 double luminance, float systemGamma, stColorSpace colorSpace) {
    // Built in a local so that a failed build leaves the caller's curve and information as they
    // were.
    ToneCurve curve{};
    if (const std::int32_t result = buildLowGrayTargetCurve(curve, gamma, luminance, systemGamma); result != 0) {
        return result;
    }
    // Must be assigned before the next call, which reads the curve from `targetCurve`.
    targetCurve = curve;
    information = setTargetColorSpaceWithTargetGammaCurve(colorSpace, colorTemperature, whiteX, whiteY, gamma,
                                                          luminance, targetCurve, patch);
    return 0;
}

std::int32_t Kest_VEDU_LowGrayLUTCorrection(std::uint32_t pictureMode, stAPIColorPatchType patch, double whiteX,
                                            double whiteY, double colorTemperature, double gamma,
                                            double targetLuminance, double spare, float systemGamma,
                                            stColorSpace colorSpace) {
    const std::optional<LowGrayLutGeometry> geometry = lowGrayLutGeometry(m_stMonitorInterface.nScalerType);
    if (!geometry) return 0;

    _SMCClrInform target;
    ToneCurve targetCurve{};
    if (const std::int32_t result = getTargetColorSpace(target, targetCurve, patch, whiteX, whiteY, colorTemperature,
                                                        gamma, targetLuminance, systemGamma, colorSpace);
        result != 0) {
        platform::log::plain("[ERROR] Low gray correction: no target curve for gamma %6.4f", gamma);
        return result;
    }
    // The levels aim at the panel's own colours along the target curve; a
    // failed panel measurement leaves the target's in their place.
    _SMCClrInform panel = target;
    getMeasuredPanelColorSpace(panel, patch, targetLuminance, gamma);

    LowGrayChannels lut;
    // The LUT is read before the opening command, so a failed read returns without leaving an
    // opened sequence behind.
    if (const std::int32_t result = readLowGrayLut(lut, *geometry, pictureMode); result != 0) return result;

    Kest_VEDU_Set1DLUTRegister(0, 0, 0, 0, kPhaseOpen);
    LowGrayChannels block;
    for (auto& channel : block) {
        // Sized to reach the entry of the code just above the highest level, inclusive. Only the
        // entries at the corrected levels are filled below; the others are still 0 when the block
        // goes to writeLowGrayBlock together with the LUT as read.
        channel.assign(static_cast<std::size_t>(geometry->entryOfCode(kLowGrayHighestCode + 1)) + 1, 0);
    }
    LowGrayEntryBounds bounds = initialLowGrayBounds(lut, *geometry);
    // Runs through 55, 50, and so on down to 5; code 0 ends the loop, so black is not corrected.
    for (std::int32_t code = kLowGrayHighestCode; code > 0; code -= kLowGrayCodeStep) {
        const auto entry = static_cast<std::size_t>(geometry->entryOfCode(code));
        // The result of a level is not examined. Even a failed level stores its starting or last
        // moved entries, so the block holds a value for each level and the walk goes on.
        Kest_Correct1DLUTElement(_SMCColorRGB{code, code, code}, targetCurve, static_cast<std::int32_t>(entry),
                                 lut[0][entry], lut[1][entry], lut[2][entry], targetLuminance, spare, panel,
                                 geometry->maximumValue, bounds, &block[0][entry], &block[1][entry],
                                 &block[2][entry], patch);
        // The limits for the next darker level come from the LUT as read, not from the corrected
        // values in `block`. They must be renewed here, since the current ones apply to this level
        // only.
        bounds = lowGrayBoundsBelow(lut, *geometry, code);
    }

    const std::int32_t written = writeLowGrayBlock(block, lut, *geometry);
    platform::log::plain("complete to update 1DLUT register");
    // Sent even after a failed write, so that the opened sequence is closed; the write's code then
    // takes precedence over this one.
    const std::int32_t completed = Kest_VEDU_Set1DLUTRegister(0, 0, 0, 0, kPhaseComplete);
    return written != 0 ? written : completed;
}

std::int32_t Kest_VEDU_Verify_One_LowGrayColors(_SMCColorRGB code, stAPIColorPatchType patch, double* deltaEITP,
                                                double colorTemperature, double gamma, double luminance,
                                                float systemGamma, stColorSpace colorSpace) {
    const _SMCClrInform target =
        assignTargetColorSpace(colorSpace, colorTemperature, gamma, luminance, systemGamma, patch);
    const std::optional<_sMCColorXYZ> measured = showAndMeasure(code, patch);
    // A failed measurement returns before `deltaEITP` is touched. The pointer may be null when
    // only the log entry and the code are wanted.
    if (!measured) return kLowGrayLevelFailed;
    const double difference = calculatedEITP(getTargetXYZ(code, target), *measured, target);
    if (deltaEITP != nullptr) *deltaEITP = difference;
    return 0;
}

}  // namespace tintor
