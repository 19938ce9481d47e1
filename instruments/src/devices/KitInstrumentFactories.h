#pragma once

#include "manager/InstrumentTable.h"

// The instrument table's factories for the classes that call a vendor's kit.
namespace metrova::devices {

manager::InstrumentObject makeSpyder5();
manager::InstrumentObject makeSpyderX();
manager::InstrumentObject makeSpyderX2();
manager::InstrumentObject makeColorMunki();
manager::InstrumentObject makeEyeOneDisplay3();
manager::InstrumentObject makeEyeOneDisplay3L();
manager::InstrumentObject makeI1Pro();
manager::InstrumentObject makeI1Pro3();
manager::InstrumentObject makeCasdk2Device();
manager::InstrumentObject makeGs1160b();
manager::InstrumentObject makeK10();

}  // namespace metrova::devices
