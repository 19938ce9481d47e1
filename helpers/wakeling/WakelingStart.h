#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/plist/PropertyListFile.h"
#include "platform/qt/DelayTimer.h"
#include "platform/qt/DistributedNotifications.h"

namespace helpers::wakeling {

// What Wakeling does to the world, handed in so that tests can stand in for it.
struct WakelingServices {
    std::function<bool()> isMainProgramRunning;
    std::function<platform::plist::PropertyListRead()> readPreferences;
    std::function<bool()> launchMainProgram;
    std::function<void()> quit;
    std::shared_ptr<platform::qt::DelayTimer> timer;
};

// The wait between login and the launch.
inline constexpr std::chrono::seconds kLaunchDelay{5};

// Whether the preference file lets Wakeling launch the main program: the
// boolean "AutoStartEnableFlag" (a missing key counts as off), but on when the
// file is missing or holds no key at all. A file that cannot be read or locked
// in time says nothing of the user's choice: off.
bool isAutoStartOn(const platform::plist::PropertyListRead& preferences);

// Starts the main program after login when the user wants it, then waits for
// the main program's termination message.
class WakelingStart {
public:
    WakelingStart(platform::qt::DistributedNotifications& notifications, WakelingServices services);
    ~WakelingStart();
    WakelingStart(const WakelingStart&) = delete;
    WakelingStart& operator=(const WakelingStart&) = delete;

    // Quits at once when the main program runs. Otherwise waits, then
    // observes the termination message and launches: a termination message
    // posted during the wait is lost.
    void start();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace helpers::wakeling
