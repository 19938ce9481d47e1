/*
 * Answers the commands of an outside test program. A calibration command is checked, read into a
 * record and handed to the protocol; then the hub's served-request flag goes up and the run screen
 * is scheduled. A validation command carries no record and goes straight to its screen. Both pass
 * refusedBeforeItsData first, which reads that flag, and commands the bus could not deliver arrive
 * through refusal observers and end in one error reply.
 */
#include "autotest/AutoTestRequests.h"

#include <chrono>
#include <string>

#include "autotest/AutoRunMessages.h"
#include "autotest/AutoTestProtocol.h"
#include "autotest/AutoTestRequestReader.h"
#include "platform/Logger.h"
#include "shell/hub/UIManager.h"

namespace app::autotest {
namespace {

using namespace std::chrono_literals;

constexpr auto kRunScreenDelay = 3s;
constexpr std::int32_t kValidationFromMainView = 1;

// Joins the keys alone, so the log shows what was asked for but not the values: keys a and b give
// "a, b".
std::string describe(const platform::UserInfo& userInfo) {
    std::string keys;
    for (const auto& entry : userInfo) keys += (keys.empty() ? "" : ", ") + entry.first;
    return keys;
}

}  // namespace

AutoTestRequests::AutoTestRequests(AutoTestProtocol& protocol, PostAfter postToMainAfter,
                                   platform::qt::DistributedNotifications* commands)
    : m_protocol(protocol), m_postToMainAfter(std::move(postToMainAfter)), m_commands(commands) {
    // Without a bus m_refusalObservers stays empty, so the destructor's loop never touches the
    // null pointer.
    if (m_commands == nullptr) return;
    for (const char* command : {kCalibrationCommand, kValidationCommand, kCancelCommand}) {
        m_refusalObservers.push_back(m_commands->addRefusalObserver(
            command, [this](const platform::qt::DistributedNotifications::Refusal& refusal) { refuseUndelivered(refusal); }));
    }
}

// The refusal callbacks hold a bare `this`, so they must be gone before the object is; the bus has
// to outlive it.
AutoTestRequests::~AutoTestRequests() {
    for (const auto observer : m_refusalObservers) m_commands->removeRefusalObserver(observer);
}

// True means the error reply has already been posted, so a caller must return without sending
// another. When both conditions hold, the served request decides the reply.
bool AutoTestRequests::refusedBeforeItsData() {
    UIManager& hub = m_protocol.hub();
    const bool served = hub.readIsAutoAppRequest();
    LV_LOG("Automated request; a request is served: %s", served ? "YES" : "NO");
    if (served) {
        m_protocol.postAutoRunErrorNotification(errors::kRequestInProgress);
        return true;
    }
    const auto& engine = m_protocol.engine();
    // An engine port that was not set counts as no run in progress.
    if (engine.isCalibrationInProgress && engine.isCalibrationInProgress()) {
        m_protocol.postAutoRunErrorNotification(errors::kRunInProgress);
        return true;
    }
    return false;
}

void AutoTestRequests::refuseUndelivered(const platform::qt::DistributedNotifications::Refusal& refusal) {
    using Reason = platform::qt::DistributedNotifications::Refusal::Reason;
    LV_LOG("Automated command %s not delivered: %s", refusal.name.c_str(), refusal.detail.c_str());
    switch (refusal.reason) {
    case Reason::SenderLeft: return m_protocol.postAutoRunErrorNotification(errors::kSenderLeft);
    case Reason::SenderUnknown: return m_protocol.postAutoRunErrorNotification(errors::kSenderUnknown);
    case Reason::OtherUser: return m_protocol.postAutoRunErrorNotification(errors::kSenderOfOtherUser);
    case Reason::UnreadableUserInfo: break;
    }
    // An unreadable calibration request that comes while another is served is answered with
    // kRequestInProgress, not kInvalidData.
    if (refusal.name == kCalibrationCommand && refusedBeforeItsData()) return;
    m_protocol.postAutoRunErrorNotification(errors::kInvalidData);
}

void AutoTestRequests::startAutoCalibration(const platform::Notification& notification) {
    UIManager& hub = m_protocol.hub();
    if (refusedBeforeItsData()) return;
    if (notification.userInfo.empty()) return m_protocol.postAutoRunErrorNotification(errors::kNoUserInfo);
    LV_LOG("Automated request with %s", describe(notification.userInfo).c_str());
    std::string why;
    const auto record = getObjectFromdictionary(notification.userInfo, &why);
    if (!record) {
        LV_LOG("Automated request refused: %s", why.c_str());
        return m_protocol.postAutoRunErrorNotification(errors::kInvalidData);
    }
    record->calibrationStartTime = m_protocol.now();
    if (!m_protocol.parseAndStoreFromDictionary(record)) return;
    // Raised only for an accepted record, and before the delay, so a command that arrives during
    // those 3 s is refused.
    hub.updateIsAutoAppRequest(true);
    if (m_postToMainAfter) m_postToMainAfter(kRunScreenDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired()) openCalibrationRunScreen();
        });
}

void AutoTestRequests::openCalibrationRunScreen() {
    m_protocol.endRequestIfRunScreenRefused();
    m_protocol.hub().launchCalibrationProcessViewController();
}

// The validation opens from the main view, a tab or a result screen: while a
// request is served or a run screen is up it would tear that run down.
void AutoTestRequests::startAutoValidation(const platform::Notification&) {
    UIManager& hub = m_protocol.hub();
    if (refusedBeforeItsData()) return;
    // The engine check above misses a run screen that is open but not measuring, so the UI state
    // is asked as well.
    const std::int32_t state = hub.getCurrentUIState();
    if (state == eUIStateCalibrationRun || state == eUIStateValidationRun) {
        LV_LOG("Automated validation request refused: a run screen is open");
        return m_protocol.postAutoRunErrorNotification(errors::kRunInProgress);
    }
    hub.launchValidationProcessViewController(kValidationFromMainView);
}

}  // namespace app::autotest
