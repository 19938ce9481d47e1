#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/NotificationCenter.h"
#include "platform/qt/DelayTimer.h"

namespace app::shell {
class PreferenceManager;
}

namespace app::automation {

// The helper programs' requests to the program: the reminder's "open the
// window" and its last-shown time, and the scheduler's launch of a reserved
// automatic calibration. Main thread.
class HelperRequests {
public:
    struct Ports {
        // Activates the program and shows the main window.
        std::function<void()> openMainWindow;
        // The automatic calibration's launch request.
        std::function<void()> openCalibrationProcessViewForAutoCalibration;
    };

    // The scheduler's request is served this long after it arrives; it cannot be cancelled.
    static constexpr std::chrono::seconds kAutoCalibrationOpenDelay{8};

    HelperRequests(Ports ports, app::shell::PreferenceManager& preferences,
                   std::shared_ptr<platform::qt::DelayTimer> timer);
    ~HelperRequests();
    HelperRequests(const HelperRequests&) = delete;
    HelperRequests& operator=(const HelperRequests&) = delete;

    void maximizePellAppWindow(const platform::Notification& notification);
    void maximizeAutoCalibrationWindow(const platform::Notification& notification);
    // Keeps the reminder's last-shown time (milliseconds since 1970) in memory;
    // the reminder has written the file itself. A value that is no finite number is ignored.
    void receiveLastShownDateValue(const platform::Notification& notification);

private:
    Ports m_ports;
    app::shell::PreferenceManager& m_preferences;
    std::shared_ptr<platform::qt::DelayTimer> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::automation
