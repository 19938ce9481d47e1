#pragma once

#include "metrova/IColorimeterDeviceManager.h"
#include "metrova/MetrovaExport.h"

// The library's entry points. GetCalibratorHandler hands out the process-wide
// manager (the same one until every holder has released it); both answer 30.
extern "C" {
METROVA_EXPORT int GetCalibratorHandler(IColorimeterDeviceManager** manager);
METROVA_EXPORT int ReleaseCalibratorHandler(IColorimeterDeviceManager* manager);
}
