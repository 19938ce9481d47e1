/*
 * Turns the chosen peak-brightness level into the number a typed HDR target is compared with, then
 * applies it. The level's title first becomes an option, the option and the monitor model give the
 * limit, and the limit decides whether the typed value stands or becomes Max.
 */
#include "screens/hdr_target/HdrBrightnessLimit.h"

#include "engine/values/BrightnessTargets.h"
#include "engine/values/LocalizedText.h"

namespace app::hdrtarget {

namespace {
constexpr std::int32_t kMaxBrightness = 1000;
}

models::PeakBrightnessOPTION peakBrightnessOptionOfTitle(const QString& selectedTitle, bool extendedPeakBrightness) {
    using namespace models;
    const bool normal = selectedTitle == values::localizedText("T_NORMAL");
    const bool high = selectedTitle == values::localizedText("T_HIGH");
    if (!extendedPeakBrightness) {
        if (normal) return PEAK_BRIGHTNESS_NORMAL;
        if (high) return PEAK_BRIGHTNESS_HIGH;
        return PEAK_BRIGHTNESS_NONE;
    }
    if (normal) return PEAK_BRIGHTNESS_EXTENDED_NORMAL;
    if (high) return PEAK_BRIGHTNESS_EXTENDED_HIGH;
    if (selectedTitle == values::localizedText("T_VERY_HIGH")) return PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH;
    return PEAK_BRIGHTNESS_NONE;
}

std::int32_t brightnessLimit(models::PeakBrightnessOPTION option, const models::T_S_MONITOR_MODEL_INFORMATION& model,
                             const std::string& modelName, const values::BrightnessModelLists& lists) {
    // Without a level the limit is 0: every value above it reads as Max.
    if (option == models::PEAK_BRIGHTNESS_NONE) return 0;
    const auto& targets = model.stPeakBrightnessInfo.dTargetPeakBrightness;
    // A model without a target for this option counts as 0, and the correction still runs on that
    // 0.
    const auto found = targets.find(option);
    const std::int32_t target = found != targets.end() ? found->second : 0;
    return values::getCorrectedPeakBrightness(target, modelName, lists);
}

AppliedBrightness applyBrightnessLimit(std::int32_t value, std::int32_t limit) {
    // The limit itself is still allowed: with a limit of 600, 600 stays 600, while 601 gives 1000
    // and the localized Max text.
    if (value > limit) return {kMaxBrightness, values::localizedText("Max")};
    return {value, QString::number(value)};
}

}  // namespace app::hdrtarget
