#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"

namespace app::autotest {

class AutoTestProtocol;

// The application delegate's handling of the outside test program's commands.
// Main thread only.
class AutoTestRequests {
public:
    // Runs a task on the main thread after a delay on the platform clock.
    using PostAfter = std::function<void(platform::Clock::Duration, std::function<void()>)>;

    // With `commands`, a command the bus could not deliver is answered as refuseUndelivered says.
    AutoTestRequests(AutoTestProtocol& protocol, PostAfter postToMainAfter,
                     platform::qt::DistributedNotifications* commands = nullptr);
    ~AutoTestRequests();
    AutoTestRequests(const AutoTestRequests&) = delete;
    AutoTestRequests& operator=(const AutoTestRequests&) = delete;

    // "AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION": refused, in this order, while
    // a request is served, while a run is in progress, without a request and
    // when the request is not a valid record; then parsed, and once accepted
    // the calibration run screen opens 3 s later.
    void startAutoCalibration(const platform::Notification& notification);
    // "AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION": opens the validation run
    // screen as the main view's button does; no record, no flag, no reply.
    // A command that cannot run now (a request is served, a run is in progress
    // or a run screen is open) is refused with one error reply, as a
    // calibration request is, and changes nothing.
    void startAutoValidation(const platform::Notification& notification);
    // A calibration, validation or cancel command the bus did not deliver gets
    // one error reply: one whose user info could not be read is invalid data
    // (a calibration request after the delegate's first two checks), one whose
    // sender is not known to be of this user says so.
    void refuseUndelivered(const platform::qt::DistributedNotifications::Refusal& refusal);

private:
    // The delegate's first two refusals: a request is served, a run is in progress.
    bool refusedBeforeItsData();
    void openCalibrationRunScreen();

    AutoTestProtocol& m_protocol;
    PostAfter m_postToMainAfter;
    platform::qt::DistributedNotifications* m_commands;
    std::vector<platform::qt::DistributedNotifications::ObserverId> m_refusalObservers;
    // Delayed opens check it, so none reaches handlers that are gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::autotest
