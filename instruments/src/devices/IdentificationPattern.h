#pragma once

#include <cstring>

#include "metrova/CalibratorInformation.h"

namespace metrova::devices {

// The device information several classes hand out: both identification
// values, and the first one written over the first two bytes of the serial number.
inline void copyIdentification(const CalibratorInformation& own, CalibratorInformation& caller) {
    caller.identification2 = own.identification2;
    caller.identification1 = own.identification1;
    std::memcpy(caller.serialNumber, &own.identification1, sizeof own.identification1);
}

}  // namespace metrova::devices
