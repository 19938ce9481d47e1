/*
 * Turns the helper programs' notifications into actions: opening the main window at once,
 * requesting an automatic calibration after a delay, and storing the reminder's last-shown time.
 * The delayed request needs the timer and is dropped without one.
 */
#include "shell/automation/HelperRequests.h"

#include <cmath>

#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"
#include "shell/PreferenceManager.h"

namespace app::automation {

HelperRequests::HelperRequests(Ports ports, app::shell::PreferenceManager& preferences,
                               std::shared_ptr<platform::qt::DelayTimer> timer)
    : m_ports(std::move(ports)), m_preferences(preferences), m_timer(std::move(timer)) {}

HelperRequests::~HelperRequests() { *m_alive = false; }

void HelperRequests::maximizePellAppWindow(const platform::Notification&) {
    if (m_ports.openMainWindow) m_ports.openMainWindow();
}

void HelperRequests::maximizeAutoCalibrationWindow(const platform::Notification&) {
    if (!m_timer) return;
    m_timer->start(kAutoCalibrationOpenDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        // The timer can fire after this object is gone, so the flag is tested before m_ports is
        // touched.
        const auto living = alive.lock();
        if (living && *living && m_ports.openCalibrationProcessViewForAutoCalibration) {
            m_ports.openCalibrationProcessViewForAutoCalibration();
        }
    });
}

void HelperRequests::receiveLastShownDateValue(const platform::Notification& notification) {
    const auto found = notification.userInfo.find(helpers::message_keys::kLastShownReminderDateTime);
    // The tests run left to right, so toReal is reached only for an existing number; NaN and
    // infinity are then dropped.
    if (found == notification.userInfo.end() || !found->second.isNumber() || !std::isfinite(found->second.toReal())) {
        LV_LOG("the reminder's last-shown time is missing or no number: ignored");
        return;
    }
    m_preferences.updateLastReminderShownDateTime(found->second.toReal());
}

}  // namespace app::automation
