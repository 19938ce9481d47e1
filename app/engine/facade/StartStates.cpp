/*
 * Translates connection results into start states; an unlisted result, zero included, becomes
 * kStateFailed, so success must be handled beforehand.
 */
#include "facade/StartStates.h"

namespace app::facade {

std::int32_t startStateForConnectionResult(int result) {
    switch (result) {
    case 13: return kStateCommunicationRetry;
    case 3: return kStateManagerResult3;
    case 4: return kStateManagerResult4;
    case 10: return kStateNoDisplay;
    case 2: return kStateConnectionRefused;
    case 368: return kStateRestart;
    default: return kStateFailed;
    }
}

}  // namespace app::facade
