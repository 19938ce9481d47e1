#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "platform/Logger.h"
#include "runs/RunBodies.h"

namespace tintor {

void* CheckCalibratorPosition(void* /*unused*/) {
    platform::log::plain("checkCalibratorPosition Thread start\n");
    frame::callApplication(&S_MCC_CALLBACKS::pfnCalibrateCalibrator);
    frame::waitMilliseconds(4000);

    // Measuring is not part of this build: the check cannot take its readings.
    frame::reportStatus(MCC_POSITION_MEASUREMENT_FAILED);
    releaseMCCEngine();
    return nullptr;
}

}  // namespace tintor
