#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/Value.h"
#include "platform/plist/PropertyListFile.h"
#include "platform/qt/DelayTimer.h"
#include "platform/qt/DistributedNotifications.h"

namespace helpers::nudgelet {

// What the reminder does to the world, handed in so that tests can stand in for it.
struct ReminderServices {
    std::function<platform::Date()> now;
    std::function<platform::plist::PropertyListRead()> readPreferences;
    // Sets one key of an existing preference file; false when it was not written.
    std::function<bool(const std::string& key, const platform::Value& value)> writePreference;
    // "IS_CALIBRATION_VALIDATION_IN_PROGRESS" of the suite shared with the main program.
    std::function<bool()> isRunInProgress;
    std::function<bool()> isMainProgramRunning;
    std::function<bool()> launchMainProgram;
    std::function<void()> enableCalibrate;
    std::function<void()> quit;
    std::shared_ptr<platform::qt::DelayTimer> timer;
};

// The wait between launching the main program and asking it to come to the front.
inline constexpr std::chrono::seconds kMaximizeDelay{5};

// The reminder pop-up's steps: it quits while a calibration or validation
// runs, records when it was shown, and brings the main program up on
// Calibrate. Every path ends with one quit.
class ReminderFlow {
public:
    ReminderFlow(platform::qt::DistributedNotifications& notifications, ReminderServices services);
    ~ReminderFlow();
    ReminderFlow(const ReminderFlow&) = delete;
    ReminderFlow& operator=(const ReminderFlow&) = delete;

    // The window's content has loaded: observes run starts, then the run check.
    void viewLoaded();
    // Quits when reminders are off; otherwise records the time it is shown.
    void finishedLaunching();

    void calibrate();
    void cancel();

    bool hasQuit() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace helpers::nudgelet
