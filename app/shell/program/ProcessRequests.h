#pragma once

#include "platform/NotificationCenter.h"

namespace app::autotest {
class AutoTestRequests;
}
namespace app::automation {
class HelperRequests;
}

namespace app::program {

// The requests other processes send the program: automated calibration and
// validation (to the automated-test protocol), the reminder's last-shown time
// and the helpers' window requests (to the helper requests). A request whose
// handler was not given is logged and left alone.
class ProcessRequests {
public:
    ProcessRequests(autotest::AutoTestRequests* autoTest, automation::HelperRequests* helpers)
        : m_autoTest(autoTest), m_helpers(helpers) {}

    void startAutoCalibration(const platform::Notification& notification);
    void startAutoValidation(const platform::Notification& notification);
    void receiveLastShownDateValue(const platform::Notification& notification);
    void maximizePellAppWindow(const platform::Notification& notification);
    void maximizeAutoCalibrationWindow(const platform::Notification& notification);

private:
    autotest::AutoTestRequests* m_autoTest;
    automation::HelperRequests* m_helpers;
};

}  // namespace app::program
