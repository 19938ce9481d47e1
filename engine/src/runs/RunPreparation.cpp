#include "runs/RunPreparation.h"

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "platform/Logger.h"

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

}  // namespace tintor

namespace tintor {

std::int32_t funcGetPanelFrequency() {
    frame::callApplication(&S_MCC_CALLBACKS::pfnPanelFreqCheck, 255, 255, 255);
    platform::log::plain("funcGetPanelFrequency: measuring the panel frequency");
    frame::callApplication(&S_MCC_CALLBACKS::pfnMeasurePanelFreq);
    frame::waitMilliseconds(100);
    return 0;
}

}  // namespace tintor
