#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QString>

#include "engine/values/BrightnessModelLists.h"
#include "models/MonitorModelInformation.h"

// The brightness a set-up screen targets on the connected model, from the
// brightness it asks for (cd/m^2). 1000 stands for the top of a model's range.
namespace app::values {

// The general correction of the model's rule (A to H; a model in no list gets B).
std::int32_t getActualBrightnessValue(std::int32_t requestedBrightness, const std::string& modelName, bool isDICOM,
                                      const BrightnessModelLists& lists);

// The target of a picture mode, given by its label: the model's preset for the
// picture mode where its set (P to S) says so, else the requested or the
// corrected brightness. A preset the model record lacks gives the corrected brightness.
std::int32_t findBrightnessValueForPictureMode(std::int32_t requestedBrightness, const std::string& modelName,
                                               bool isDICOM, const QString& pictureModeLabel,
                                               const std::map<models::T_E_PICTUREMODE, std::int32_t>& pictureModePresets,
                                               const BrightnessModelLists& lists);

// The peak brightness, raised by 150 on the models of the peak-brightness list.
std::int32_t getCorrectedPeakBrightness(std::int32_t peakBrightness, const std::string& modelName,
                                        const BrightnessModelLists& lists);

}  // namespace app::values
