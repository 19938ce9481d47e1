#pragma once

#include <atomic>
#include <optional>
#include <utility>

#include "frame/RunStop.h"
#include "tintor/Callbacks.h"
#include "tintor/TintorExport.h"

namespace tintor {

// The table the engine calls through; null when there is none.
extern std::atomic<S_MCC_CALLBACKS*> PAlgorithmCallBack;

// Hands the table to the engine.
extern "C" TINTOR_EXPORT void initAlgoCallBack(S_MCC_CALLBACKS* table);

namespace frame {

// Calls one slot of the application's table with the context first. Answers
// nothing when there is no table or the slot is empty. On a run thread the
// call is a stop point before and after.
template <class Slot, class... Arguments>
std::optional<int> callApplication(Slot S_MCC_CALLBACKS::*slot, Arguments&&... arguments) {
    stopPoint();
    S_MCC_CALLBACKS* table = PAlgorithmCallBack.load();
    if (table == nullptr || table->*slot == nullptr) {
        return std::nullopt;
    }
    const int result = (table->*slot)(table->pContext, std::forward<Arguments>(arguments)...);
    stopPoint();
    return result;
}

// The same without stop points, for the release steps of a stopping or ending run.
template <class Slot, class... Arguments>
std::optional<int> callApplicationUnstoppable(Slot S_MCC_CALLBACKS::*slot, Arguments&&... arguments) {
    S_MCC_CALLBACKS* table = PAlgorithmCallBack.load();
    if (table == nullptr || table->*slot == nullptr) {
        return std::nullopt;
    }
    return (table->*slot)(table->pContext, std::forward<Arguments>(arguments)...);
}

// Reports a run status through the status slot.
void reportStatus(T_ERROR_MCC code);

// Reports the run's outcome: the run is ending, so a new start waits for it
// rather than being refused.
void reportFinalStatus(T_ERROR_MCC code);

}  // namespace frame
}  // namespace tintor

namespace tintor::frame {
// The process-wide table the wrapper built; null before the first
// initialisation and after a release.
S_MCC_CALLBACKS* sharedCallbackTable();
}  // namespace tintor::frame
