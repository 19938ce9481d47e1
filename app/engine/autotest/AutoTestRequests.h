#pragma once

#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

namespace app::autotest {

class AutoTestProtocol;

// The application delegate's handling of the outside test program's commands.
// Main thread only.
class AutoTestRequests {
public:
    // Runs a task on the main thread after a delay on the platform clock.
    using PostAfter = std::function<void(platform::Clock::Duration, std::function<void()>)>;

    AutoTestRequests(AutoTestProtocol& protocol, PostAfter postToMainAfter);

    // "AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION": refused, in this order, while
    // a request is served, while a run is in progress, without a request and
    // when the request is not a valid record; then parsed, and once accepted
    // the calibration run screen opens 3 s later.
    void startAutoCalibration(const platform::Notification& notification);
    // "AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION": opens the validation run
    // screen as the main view's button does; no record, no flag, no reply.
    void startAutoValidation(const platform::Notification& notification);

private:
    void openCalibrationRunScreen();

    AutoTestProtocol& m_protocol;
    PostAfter m_postToMainAfter;
    // Delayed opens check it, so none reaches handlers that are gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::autotest
