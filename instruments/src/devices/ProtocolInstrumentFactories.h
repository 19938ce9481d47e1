#pragma once

#include "manager/InstrumentTable.h"

// Instrument objects for the classes that speak their instrument's own
// protocol over serial or HID, for the rows of the instrument table.
namespace metrova::devices {

manager::InstrumentObject makeCr100();
manager::InstrumentObject makeBuiltInSensor();
manager::InstrumentObject makeKestCalibrator();

}  // namespace metrova::devices
