// The extern "C" entry points of libMetrova.
#include "metrova/Metrova.h"
#include "metrova/MetrovaStatusCodes.h"
#include "manager/ManagerRegistry.h"

// Exceptions end here, so the caller sees only a status code; a throw answers
// kManagerNoInstrument.
extern "C" int GetCalibratorHandler(IColorimeterDeviceManager** manager) {
    try {
        return metrova::manager::acquireManager(manager);
    } catch (...) {
        return metrova::kManagerNoInstrument;
    }
}

// The pointer passed in is ignored, and a throw still answers success.
extern "C" int ReleaseCalibratorHandler(IColorimeterDeviceManager*) {
    try {
        return metrova::manager::releaseManager();
    } catch (...) {
        return metrova::kManagerSuccess;
    }
}
