/*
 * Holds the opening and closing steps of a run: preparing the instrument, clearing the measurement
 * flags, confirming the sensor position and ending with a status. Ending comes in two orders,
 * differing in whether the instrument is uninitialised before or after the final status, and the
 * engine is released last in both. When confirmSensorPosition returns false the run is already
 * over.
 */
#include "runs/RunPreparation.h"

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "monitor/Events.h"
#include "platform/Logger.h"
#include "runs/PositionCheck.h"

namespace tintor {

void prepareInstrumentForRun() {
    frame::callApplication(&S_MCC_CALLBACKS::pfnReInitCalibrator);
    frame::waitMilliseconds(200);
    frame::callApplication(&S_MCC_CALLBACKS::pfnCalibrateCalibrator);
    frame::waitMilliseconds(500);
}

void clearBrightnessCheckFlags() {
    m_bFineMeasure = false;
    g_bSteadyBrightness = false;
    g_bCheckMaxBrightness = false;
    g_bCheckMinBrightness = false;
}

void endRun(T_ERROR_MCC status) {
    frame::callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnUnInitCalibrator);
    frame::reportFinalStatus(status);
    releaseMCCEngine();
}

void endRunReportingFirst(T_ERROR_MCC status) {
    frame::reportFinalStatus(status);
    frame::callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnUnInitCalibrator);
    releaseMCCEngine();
}

bool confirmSensorPosition(const PositionCheckStatuses& statuses) {
    switch (funcCheckCalibratorPosition()) {
        case kSensorMeasurementFailed:
            endRunReportingFirst(MCC_POSITION_MEASUREMENT_FAILED);
            return false;
        case kSensorOffScreen:
            // The recovery runs before endRun, while the engine has not yet been released.
            if (statuses.recoverWhenOffScreen) Event_Algorithm_Error();
            endRun(statuses.offScreen);
            return false;
        default:
            frame::reportStatus(statuses.confirmed);
            return true;
    }
}

}  // namespace tintor

namespace tintor {

// Shows full white before asking the application to measure the frequency. The result is 0 in all
// cases, so it tells the caller nothing about the measurement.
std::int32_t funcGetPanelFrequency() {
    frame::callApplication(&S_MCC_CALLBACKS::pfnPanelFreqCheck, 255, 255, 255);
    platform::log::plain("funcGetPanelFrequency: measuring the panel frequency");
    frame::callApplication(&S_MCC_CALLBACKS::pfnMeasurePanelFreq);
    frame::waitMilliseconds(100);
    return 0;
}

}  // namespace tintor
