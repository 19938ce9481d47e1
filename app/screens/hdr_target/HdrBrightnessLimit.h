#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "engine/values/BrightnessModelLists.h"
#include "models/MonitorModelInformation.h"

// The brightness a typed HDR target may reach: the selected peak level's
// target, corrected for the model; above it the target is "Max" (1000).
namespace app::hdrtarget {

// The peak-brightness option of the selected level title: normal and high in
// the standard range, normal, high and very high in the extended range;
// PEAK_BRIGHTNESS_NONE when the title is none of them.
models::PeakBrightnessOPTION peakBrightnessOptionOfTitle(const QString& selectedTitle, bool extendedPeakBrightness);

// The limit of that option on the model (raised by 150 for the models the
// lists name). Without a matching option 0.
std::int32_t brightnessLimit(models::PeakBrightnessOPTION option, const models::T_S_MONITOR_MODEL_INFORMATION& model,
                             const std::string& modelName, const values::BrightnessModelLists& lists);

struct AppliedBrightness {
    std::int32_t brightness = 0;  // the target's brightness; 1000 stands for Max
    QString text;                 // what the brightness field shows
};
AppliedBrightness applyBrightnessLimit(std::int32_t value, std::int32_t limit);

}  // namespace app::hdrtarget
