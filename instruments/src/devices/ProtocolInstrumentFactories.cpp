/*
 * Builds instrument objects whose calibrator member owns the device, while any extra interface
 * member is a plain pointer to that same device.
 */
#include "devices/ProtocolInstrumentFactories.h"

#include <new>

#include "devices/CCR100Calibrator.h"
#include "devices/CKestBuiltInSensor.h"
#include "devices/CKestCalibrator.h"

namespace metrova::devices {

// If the allocation fails, both members stay null and the object has no calibrator.
manager::InstrumentObject makeCr100() {
    auto device = std::unique_ptr<CCR100Calibrator>(new (std::nothrow) CCR100Calibrator);
    manager::InstrumentObject object;
    // Taken before the move, which leaves device null.
    object.userMatrices = device.get();
    object.calibrator = std::move(device);
    return object;
}

manager::InstrumentObject makeBuiltInSensor() {
    auto device = std::unique_ptr<CKestBuiltInSensor>(new (std::nothrow) CKestBuiltInSensor);
    manager::InstrumentObject object;
    // Borrowed from the device that calibrator owns from the next line on.
    object.builtInSensor = device.get();
    object.calibrator = std::move(device);
    return object;
}

manager::InstrumentObject makeKestCalibrator() {
    manager::InstrumentObject object;
    object.calibrator = std::unique_ptr<CKestCalibrator>(new (std::nothrow) CKestCalibrator);
    return object;
}

}  // namespace metrova::devices
