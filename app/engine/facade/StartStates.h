#pragma once

#include <cstdint>

namespace app::facade {

// The engine facade's start state (readPellInitializationStatus).
enum StartState : std::int32_t {
    kStateInitialised = 1,
    kStateFailed = 2,             // no application manager, an exception, or an unlisted result
    kStateNotStarted = 4,         // at creation and after a stop
    kStateManagerResult4 = 5,
    kStateConnectionRefused = 6,  // the SDK refused, or every connection attempt failed
    kStateManagerResult3 = 7,
    kStateRestart = 8,            // the monitor is not supported: restart the engine
    kStateNoDisplay = 9,          // communication error: stop trying
    kStateCommunicationRetry = 10,
};

// The start state of a non-zero result of the application manager's connection.
std::int32_t startStateForConnectionResult(int result);

// The SDK's communication error as the sRGB gamut-mapping query reports it.
inline constexpr int kSdkCommunicationError = 1048592;

}  // namespace app::facade
