/*
 * Keeps the run's stop token in a thread-local slot, so code anywhere in a run can poll it without
 * being handed a token.
 */
#include "frame/RunStop.h"

#include <optional>

#include "platform/Clock.h"

namespace tintor::frame {
namespace {
thread_local std::optional<std::stop_token> runStopToken;
}

std::stop_token currentRunStopToken() {
    return runStopToken.value_or(std::stop_token{});
}

void stopPoint() {
    if (runStopToken && runStopToken->stop_requested()) {
        throw RunStopped{};
    }
}

void waitFor(std::chrono::nanoseconds duration) {
    stopPoint();
    if (!platform::Clock::sleepFor(duration, currentRunStopToken())) {
        // A stop that cut the sleep short throws here, not at some later stop point.
        stopPoint();
    }
}

RunThreadScope::RunThreadScope(std::stop_token token) {
    runStopToken = std::move(token);
}

RunThreadScope::~RunThreadScope() {
    runStopToken.reset();
}

}  // namespace tintor::frame
