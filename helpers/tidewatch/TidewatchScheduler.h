#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/plist/PropertyListFile.h"
#include "platform/qt/DelayTimer.h"
#include "platform/qt/DistributedNotifications.h"

namespace helpers::tidewatch {

// What Tidewatch does to the world, handed in so that tests can stand in for it.
struct TidewatchServices {
    std::function<platform::Date()> now;  // the wall clock
    std::function<platform::plist::PropertyListRead()> readPreferences;
    // Sets one key of an existing preference file; false when it was not written.
    std::function<bool(const std::string& key, const platform::Value& value)> writePreference;
    std::function<bool()> isMainProgramRunning;
    std::function<bool()> launchReminder;  // the reminder pop-up Nudgelet
    std::function<bool()> launchMainProgram;
    std::function<void()> quit;
    std::shared_ptr<platform::qt::DelayTimer> timer;
};

// The wait after a reminder before the reminder chain moves on.
inline constexpr std::chrono::seconds kReminderRerunDelay{5};

// The calibration scheduler: a chain of reminder timers that follows
// "CalibrationTime" and launches the reminder pop-up, and a chain of
// automatic-calibration timers that follows "AutoSchedulerNextScheduledDate"
// and has the main program open its automatic calibration. Timers are
// wall-clock deadlines; arming one cancels the unfired timer of its own chain.
class TidewatchScheduler {
public:
    TidewatchScheduler(platform::qt::DistributedNotifications& notifications, TidewatchServices services);
    ~TidewatchScheduler();
    TidewatchScheduler(const TidewatchScheduler&) = delete;
    TidewatchScheduler& operator=(const TidewatchScheduler&) = delete;

    // Observes the messages, reads the schedule and computes both chains.
    void start();

    // After a clock change or a wake: both chains computed afresh.
    void resetTimers();

private:
    struct State;
    platform::qt::DistributedNotifications& m_notifications;
    std::shared_ptr<State> m_state;
    std::vector<platform::qt::DistributedNotifications::ObserverId> m_observers;
};

}  // namespace helpers::tidewatch
