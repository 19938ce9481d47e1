#pragma once

#include "platform/NotificationCenter.h"

namespace app::program {

// The requests other processes send the program: automated calibration and
// validation, the reminder's last-shown time, and the helpers' window
// requests. Until their handling exists each request is logged and left alone.
class ProcessRequests {
public:
    void startAutoCalibration(const platform::Notification& notification);
    void startAutoValidation(const platform::Notification& notification);
    void receiveLastShownDateValue(const platform::Notification& notification);
    void maximizePellAppWindow(const platform::Notification& notification);
    void maximizeAutoCalibrationWindow(const platform::Notification& notification);
};

}  // namespace app::program
