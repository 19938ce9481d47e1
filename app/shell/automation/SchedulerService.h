#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/qt/DelayTimer.h"

namespace app::automation {

// The calibration scheduler Tidewatch as the program starts, stops and restarts
// it: a login item (its autostart entry), running while it owns its bus name.
// Main thread.
class SchedulerService {
public:
    struct Ports {
        std::function<bool()> isRunning;
        // Writes the autostart entry and starts the scheduler when it does not run.
        std::function<bool()> enableLoginItem;
        std::function<bool()> disableLoginItem;
        // Posts a notification to the other programs at once.
        std::function<void(const platform::Notification&)> postDistributed;
    };

    // How often and how many times the restart looks whether the old scheduler has ended.
    static constexpr std::chrono::seconds kEndPollInterval{1};
    static constexpr int kEndPolls = 19;

    // The real scheduler: its bus name and autostart entry.
    static Ports tidewatch(std::function<void(const platform::Notification&)> postDistributed);

    SchedulerService(Ports ports, std::shared_ptr<platform::qt::DelayTimer> timer);
    ~SchedulerService();
    SchedulerService(const SchedulerService&) = delete;
    SchedulerService& operator=(const SchedulerService&) = delete;

    bool checkIfSchedulerServiceIsRunning() const;
    // Enables the login item (which starts the scheduler) unless it runs.
    void launchSchedulerService();
    // Disables the login item, then tells the scheduler to quit.
    void removeSchedulerService();

    // Restarts the scheduler so that it reads the preferences afresh: removes it,
    // looks once a second, at most 19 times, whether it has ended, then launches
    // it when it has. The main thread goes on handling events meanwhile;
    // `finished` runs at the end. A request during a restart joins it.
    void launchSechedulerServiceIfKilled(std::function<void()> finished = {});
    bool isRestarting() const { return m_isRestarting; }

private:
    void pollForEnd();
    void finishRestart();

    Ports m_ports;
    std::shared_ptr<platform::qt::DelayTimer> m_timer;
    bool m_isRestarting = false;
    int m_pollsLeft = 0;
    std::vector<std::function<void()>> m_finished;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::automation
