/*
 * Launches the main program a fixed wait after start, if the preferences allow it, and quits on
 * the main program's termination message. If the main program already runs, it quits without
 * waiting. The timer and message callbacks hold the shared State weakly, so they do nothing once
 * WakelingStart is gone.
 */
#include "WakelingStart.h"

#include <utility>

#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"

namespace helpers::wakeling {

using platform::plist::PropertyListRead;

struct WakelingStart::State {
    platform::qt::DistributedNotifications& notifications;
    WakelingServices services;
    platform::qt::DistributedNotifications::ObserverId observer = 0;
    bool hasQuit = false;

    void quit() {
        // Keeps services.quit() to a single call, however many termination messages arrive.
        if (hasQuit) return;
        hasQuit = true;
        services.quit();
    }

    // From the end of the wait on: a termination message posted during the wait is lost.
    void observeTermination(const std::weak_ptr<State>& self) {
        observer = notifications.addObserver(messages::kWakelingTermination, [self](const platform::Notification& message) {
            const auto alive = self.lock();
            // The message counts only when it names the main program as its object.
            if (!alive || message.object != messages::kMainProgramObject) return;
            alive->quit();
        });
    }

    void launchIfWanted() {
        if (hasQuit) return;
        if (!isAutoStartOn(services.readPreferences())) return;
        if (!services.launchMainProgram()) LV_LOG("the main program was not launched");
    }
};

bool isAutoStartOn(const PropertyListRead& preferences) {
    switch (preferences.status) {
    case PropertyListRead::Status::Missing:
        return true;
    case PropertyListRead::Status::Invalid:
    case PropertyListRead::Status::NotLocked:
        LV_LOG("the main program is not launched: the preference file cannot be read: %s", preferences.error.c_str());
        return false;
    case PropertyListRead::Status::Read:
        break;
    }
    // A file that was read but is empty is treated like a missing one; once it holds a key, the
    // flag must be there as a true boolean.
    if (preferences.dictionary.empty()) return true;
    const auto flag = preferences.dictionary.find(preference_keys::kAutoStartEnabled);
    return flag != preferences.dictionary.end() && flag->second.isBool() && flag->second.toBool();
}

WakelingStart::WakelingStart(platform::qt::DistributedNotifications& notifications, WakelingServices services)
    : m_state(std::make_shared<State>(State{notifications, std::move(services)})) {}

WakelingStart::~WakelingStart() {
    // The id is still 0 when the wait has not ended, and there is then nothing to remove.
    if (m_state->observer != 0) m_state->notifications.removeObserver(m_state->observer);
}

void WakelingStart::start() {
    if (m_state->services.isMainProgramRunning()) {
        m_state->quit();
        return;
    }
    const std::weak_ptr<State> state = m_state;
    m_state->services.timer->start(kLaunchDelay, [state] {
        const auto alive = state.lock();
        if (!alive) return;
        // Observing comes before launching, so that a termination message from the newly started
        // program finds its observer. It stays in place even when nothing is launched.
        alive->observeTermination(state);
        alive->launchIfWanted();
    });
}

}  // namespace helpers::wakeling
