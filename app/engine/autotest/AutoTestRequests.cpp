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

std::string describe(const platform::UserInfo& userInfo) {
    std::string keys;
    for (const auto& entry : userInfo) keys += (keys.empty() ? "" : ", ") + entry.first;
    return keys;
}

}  // namespace

AutoTestRequests::AutoTestRequests(AutoTestProtocol& protocol, PostAfter postToMainAfter)
    : m_protocol(protocol), m_postToMainAfter(std::move(postToMainAfter)) {}

void AutoTestRequests::startAutoCalibration(const platform::Notification& notification) {
    UIManager& hub = m_protocol.hub();
    const bool served = hub.readIsAutoAppRequest();
    LV_LOG("Automated calibration request; a request is served: %s", served ? "YES" : "NO");
    if (served) return m_protocol.postAutoRunErrorNotification(errors::kRequestInProgress);
    const auto& engine = m_protocol.engine();
    if (engine.isCalibrationInProgress && engine.isCalibrationInProgress()) {
        return m_protocol.postAutoRunErrorNotification(errors::kRunInProgress);
    }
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
    hub.updateIsAutoAppRequest(true);
    if (m_postToMainAfter) m_postToMainAfter(kRunScreenDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired()) openCalibrationRunScreen();
        });
}

void AutoTestRequests::openCalibrationRunScreen() {
    m_protocol.endRequestIfRunScreenRefused();
    m_protocol.hub().launchCalibrationProcessViewController();
}

void AutoTestRequests::startAutoValidation(const platform::Notification&) {
    m_protocol.hub().launchValidationProcessViewController(kValidationFromMainView);
}

}  // namespace app::autotest
