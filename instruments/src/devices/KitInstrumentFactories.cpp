/*
 * Builds the instrument objects for the classes that use a vendor's kit, each through
 * makeInstrumentObject with the concrete class as its template argument. Two factories also name a
 * member of InstrumentObject, so that the manager can reach an operation outside the common
 * calibrator interface.
 */
#include "devices/KitInstrumentFactories.h"

#include "devices/CCASDK2Device.h"
#include "devices/CGS1160B.h"
#include "devices/CI1Pro3Calibrator.h"
#include "devices/CI1ProCalibrator.h"
#include "devices/CK10Calibrator.h"
#include "devices/CSpyder5.h"
#include "devices/CSpyderX.h"
#include "devices/CSpyderX2.h"
#include "devices/CXRiteColorMunki.h"
#include "devices/CXRiteEyeOneDisplay3.h"
#include "devices/CXRiteEyeOneDisplay3L.h"
#include "devices/InstrumentObjectFactory.h"

namespace metrova::devices {

using manager::InstrumentObject;

InstrumentObject makeSpyder5() { return makeInstrumentObject<CSpyder5>(); }
InstrumentObject makeSpyderX() { return makeInstrumentObject<CSpyderX>(); }
InstrumentObject makeSpyderX2() { return makeInstrumentObject<CSpyderX2>(); }
InstrumentObject makeColorMunki() { return makeInstrumentObject<CXRiteColorMunki>(); }
InstrumentObject makeEyeOneDisplay3() { return makeInstrumentObject<CXRiteEyeOneDisplay3>(); }
InstrumentObject makeEyeOneDisplay3L() { return makeInstrumentObject<CXRiteEyeOneDisplay3L>(); }
InstrumentObject makeI1Pro() { return makeInstrumentObject<CI1ProCalibrator>(); }
InstrumentObject makeI1Pro3() { return makeInstrumentObject<CI1Pro3Calibrator>(); }
InstrumentObject makeCasdk2Device() { return makeInstrumentObject<CCASDK2Device>(); }
// The manager's InitializeSpectrometerSDK fails for an object whose spectrometer member is null,
// so the member has to be named here.
InstrumentObject makeGs1160b() { return makeInstrumentObject<CGS1160B>(&InstrumentObject::spectrometer); }
// The extra argument names aimingLights as this class's additional member.
InstrumentObject makeK10() { return makeInstrumentObject<CK10Calibrator>(&InstrumentObject::aimingLights); }

}  // namespace metrova::devices
