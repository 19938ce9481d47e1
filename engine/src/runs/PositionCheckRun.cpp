/*
 * Thread body of the detached position check: it has the application calibrate the instrument,
 * waits four seconds, takes the white and black readings and reports one final status. On each
 * path the engine is released after that status is sent.
 */
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "platform/Logger.h"
#include "runs/PositionCheck.h"
#include "runs/RunBodies.h"

namespace tintor {

void* CheckCalibratorPosition(void* /*unused*/) {
    platform::log::plain("checkCalibratorPosition Thread start\n");
    frame::callApplication(&S_MCC_CALLBACKS::pfnCalibrateCalibrator);
    frame::waitMilliseconds(4000);
    switch (checkSensorOnScreen()) {
        case kSensorMeasurementFailed:
            frame::reportFinalStatus(MCC_POSITION_MEASUREMENT_FAILED);
            releaseMCCEngine();
            return nullptr;
        case kSensorOffScreen:
            frame::reportFinalStatus(MCC_SENSOR_NOT_ON_SCREEN);
            break;
        // Covers kSensorOnScreen, the one result left once the failed and off-screen cases are
        // handled.
        default:
            frame::reportFinalStatus(MCC_SENSOR_POSITION_CONFIRMED);
            break;
    }
    releaseMCCEngine();
    platform::log::plain("checkCalibratorPosition Thread exit\n");
    return nullptr;
}

}  // namespace tintor
