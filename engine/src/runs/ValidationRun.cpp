#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "platform/Logger.h"
#include "runs/RunBodies.h"
#include "runs/RunPreparation.h"

namespace tintor {

void* StartValidation(void* /*unused*/) {
    platform::log::plain("Inside Algorithm Thread:: 0x%0llX\n", static_cast<unsigned long long>(g_pthreadHandle.load()));
    prepareInstrumentForRun();
    clearBrightnessCheckFlags();

    // The validation measurement is not part of this build: the run cannot proceed.
    frame::callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnUnInitCalibrator);
    frame::reportFinalStatus(MCC_VALIDATION_FAILED);
    releaseMCCEngine();
    return nullptr;
}

}  // namespace tintor
