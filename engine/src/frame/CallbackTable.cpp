/*
 * Keeps the application's callback table in an atomic pointer and sends run statuses through its
 * error slot.
 */
#include "frame/CallbackTable.h"

#include "frame/RunThreads.h"

namespace tintor {

std::atomic<S_MCC_CALLBACKS*> PAlgorithmCallBack{nullptr};

void initAlgoCallBack(S_MCC_CALLBACKS* table) {
    PAlgorithmCallBack.store(table);
}

namespace frame {

void reportStatus(T_ERROR_MCC code) {
    callApplication(&S_MCC_CALLBACKS::pfnOnError, code);
}

void reportFinalStatus(T_ERROR_MCC code) {
    // Marked first, so the run already counts as ending during the callback.
    markRunEnding();
    reportStatus(code);
}

}  // namespace frame
}  // namespace tintor
