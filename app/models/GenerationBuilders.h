#pragma once

#include <string_view>

#include "models/ModelRows.h"

// One builder per generation template: the record a definition registers, from its row's columns.
namespace app::models {

T_S_MONITOR_MODEL_INFORMATION buildFirstGenerationModel(std::string_view releaseYear,
                                                        const FirstGenerationColumns& columns);
T_S_MONITOR_MODEL_INFORMATION buildSecondGenerationModel(std::string_view releaseYear,
                                                         const SecondGenerationColumns& columns);
T_S_MONITOR_MODEL_INFORMATION buildThirdGenerationModel(std::string_view releaseYear,
                                                        const ThirdGenerationColumns& columns);
// The nine full-form configurations of the later generation.
T_S_MONITOR_MODEL_INFORMATION buildLaterFullFormModel(std::string_view releaseYear, LaterConfiguration configuration);
T_S_MONITOR_MODEL_INFORMATION buildShortFormModel(std::string_view releaseYear);

}  // namespace app::models
