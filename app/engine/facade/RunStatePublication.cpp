// What the facade tells others about a run: the run-in-progress flag for the
// helper programs, and the run's percentage on the monitor's own progress bar.
#include <algorithm>
#include <chrono>

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"
#include "platform/plist/SharedSuite.h"

namespace app::facade {
namespace {
using namespace std::chrono_literals;
}  // namespace

// The member and the shared flag change under one lock, so overlapping calls cannot leave them
// with different values through interleaving. A failed write is only logged, and the member keeps
// the new value. Only the start of a run posts a message; its end shows in the flag alone.
void OrbelEngine::updateCalibrationProgressStatus(bool inProgress) {
    std::lock_guard lock(m_runStateMutex);
    m_bIsCalibrationInProgress = inProgress;
    namespace suite = platform::plist::shared_suite;
    if (!m_env.setSharedSuiteFlag || !m_env.setSharedSuiteFlag(suite::kCalibrationValidationInProgress, inProgress)) {
        platform::log::plain("OrbelEngine: the run-in-progress key of %s was not written", suite::kDomain);
    }
    if (inProgress && m_env.postDistributed) m_env.postDistributed({helpers::messages::kCalibrationValidationInProgress, {}, {}});
}

bool OrbelEngine::isCalibrationInProgress() const {
    std::lock_guard lock(m_runStateMutex);
    return m_bIsCalibrationInProgress;
}

void OrbelEngine::updatePercentageToMCC(int percentage) {
    std::lock_guard lock(m_mutex);
    // After dropProgressQueue has taken the queue away, further percentages are silently ignored.
    if (!m_objprogressBarOperationQueue) return;
    platform::log::plain("OrbelEngine: progress [%d] queued for the monitor", percentage);
    // The operation holds a bare `this`, so the queue must be dropped before the engine is
    // destroyed.
    m_objprogressBarOperationQueue->add(
        [this, percentage](std::stop_token stop) { sendProgressToMonitor(percentage, stop); });
}

void OrbelEngine::sendProgressToMonitor(int percentage, std::stop_token stop) {
    // The wait comes before the checks, so they judge the state at sending time and not at
    // queueing time: a run that ends during the half second gets no late update. A sleep that
    // reports false ends the operation unsent.
    if (!platform::Clock::sleepFor(500ms, stop)) return;
    if (!isCalibrationInProgress()) {
        platform::log::plain("OrbelEngine: progress not sent, no run in progress");
        return;
    }
    if (m_isAppInitInProgress) {
        platform::log::plain("OrbelEngine: progress not sent, the application is starting");
        return;
    }
    if (m_isEngineResetInProgress) {
        platform::log::plain("OrbelEngine: progress not sent, the engine is restarting");
        return;
    }
    if (!m_usbLink.isPluggedIn()) {
        platform::log::plain("OrbelEngine: progress not sent, the monitor's USB link is down");
        return;
    }
    if (!isInternalPatternMonitor() || m_appManager == nullptr) {
        platform::log::plain("OrbelEngine: progress not sent, the monitor draws no patterns itself");
        return;
    }
    // Clamping precedes the cast because -1 would otherwise become a huge unsigned value; it is
    // sent as 0, and 70000 as 65535. Values from 101 to 65535 pass unchanged.
    const int result = m_appManager->SetCurrentvalueOfProgressBar(static_cast<unsigned>(std::clamp(percentage, 0, 0xFFFF)));
    platform::log::plain("OrbelEngine: progress [%d] %s [%d]", percentage, result == 0 ? "sent" : "not sent",
                         result);
}

void OrbelEngine::dropProgressQueue() {
    std::unique_ptr<platform::qt::SerialWorkQueue> queue;
    {
        // Only the pointer is moved under the lock. Waiting for a running operation while holding
        // m_mutex would deadlock if that operation needed the same mutex. A second call finds a
        // null pointer and does nothing.
        std::lock_guard lock(m_mutex);
        queue = std::move(m_objprogressBarOperationQueue);
    }
    if (queue) queue->cancelAll();
    // Destroyed here, outside the lock: it waits for the running operation.
}

}  // namespace app::facade
