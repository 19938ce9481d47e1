#include "WakelingStart.h"

#include <utility>

#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"

namespace helpers::wakeling {

using platform::plist::PropertyListRead;

struct WakelingStart::State {
    WakelingServices services;
    bool hasQuit = false;

    void quit() {
        if (hasQuit) return;
        hasQuit = true;
        services.quit();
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
    if (preferences.dictionary.empty()) return true;
    const auto flag = preferences.dictionary.find(preference_keys::kAutoStartEnabled);
    return flag != preferences.dictionary.end() && flag->second.isBool() && flag->second.toBool();
}

WakelingStart::WakelingStart(platform::qt::DistributedNotifications& notifications, WakelingServices services)
    : m_notifications(notifications), m_state(std::make_shared<State>(State{std::move(services)})) {}

WakelingStart::~WakelingStart() {
    if (m_observer != 0) m_notifications.removeObserver(m_observer);
}

void WakelingStart::start() {
    if (m_state->services.isMainProgramRunning()) {
        m_state->quit();
        return;
    }
    const std::weak_ptr<State> state = m_state;
    m_observer = m_notifications.addObserver(messages::kWakelingTermination, [state](const platform::Notification& message) {
        const auto alive = state.lock();
        if (!alive || message.object != messages::kMainProgramObject) return;
        alive->quit();
    });
    m_state->services.timer->start(kLaunchDelay, [state] {
        if (const auto alive = state.lock()) alive->launchIfWanted();
    });
}

}  // namespace helpers::wakeling
