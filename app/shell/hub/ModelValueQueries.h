#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "engine/values/BrightnessModelLists.h"
#include "tintor/RunRecords.h"

class UIManager;

// The value-table queries that depend on the connected monitor: they read
// the model record, the catalogue and the engine facade through the hub.
namespace hub_queries {

// Gamut of a picture mode; the calibration picture modes take the model's default.
std::int32_t findGamutForPictureMode(const UIManager& hub, std::int32_t pictureMode);

// Primaries of a gamut: the catalogue's standard gamut, else the fallback row.
ClrSpaceTraiangleCoords findRGBForColorGamut(const UIManager& hub, std::int32_t gamut);

// Peak-brightness option from the raw value the monitor reports for a picture mode.
std::int32_t findPeakBrightnessOption(const UIManager& hub, std::int32_t pictureMode);

// The HDR option the connected model uses for a requested one; writes nothing.
std::int32_t actualHDROptionFor(const UIManager& hub, std::int32_t requestedOption);

// As actualHDROptionFor, and the option is also written into the current target,
// which is then stored again.
std::int32_t readActualHDROptionBasedOnMonitorProfile(UIManager& hub, std::int32_t requestedOption);

// The brightness targeted for a picture mode on the connected model.
std::int32_t findBrightnessValueForPictureMode(const UIManager& hub, const app::values::BrightnessModelLists& lists,
                                               std::int32_t requestedBrightness, const std::string& modelName,
                                               bool isDICOM, const QString& pictureModeLabel);

}  // namespace hub_queries
