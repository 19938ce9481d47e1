/*
 * Decides whether the reminder may stay up, and what its two buttons lead to. Loading the view
 * starts the watch for a run, launching then checks the preference and records the time, and a
 * click on Calibrate either reaches the running main program or launches it and waits. The
 * callbacks share one State, which they hold weakly, and its hasQuit flag turns later steps into
 * no-ops. Services do the outside work, so this code only orders the steps.
 */
#include "ReminderFlow.h"

#include <utility>

#include "helpers/HelperPreferences.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"

namespace helpers::nudgelet {

using platform::plist::PropertyListRead;
using Observer = platform::qt::DistributedNotifications::ObserverId;

struct ReminderFlow::State {
    platform::qt::DistributedNotifications& notifications;
    ReminderServices services;
    std::weak_ptr<State> self;
    Observer runStartObserver = 0;
    Observer terminateObserver = 0;
    bool hasQuit = false;

    State(platform::qt::DistributedNotifications& centre, ReminderServices given)
        : notifications(centre), services(std::move(given)) {}

    void removeObservers() {
        // Zero stands for "not observing", so a second call removes nothing twice; the destructor
        // relies on this after a quit.
        for (Observer* observer : {&runStartObserver, &terminateObserver}) {
            if (*observer != 0) notifications.removeObserver(*observer);
            *observer = 0;
        }
    }

    void quit() {
        if (hasQuit) return;
        // Set before anything else, so that a call coming back in from the services finds the flow
        // already ended.
        hasQuit = true;
        removeObservers();
        services.quit();
    }

    void checkRun() {
        if (hasQuit) return;
        // Runs once at load and again on each run message. The message's content is not read; the
        // shared setting decides.
        if (services.isRunInProgress()) {
            quit();
            return;
        }
        services.enableCalibrate();
    }

    // The shown time is posted when the file exists, even when writing it failed.
    void recordShownTime() {
        const PropertyListRead read = services.readPreferences();
        if (read.status == PropertyListRead::Status::Missing) {
            LV_LOG("the shown time is not recorded: there is no preference file");
            return;
        }
        // Milliseconds since the epoch as a double: 1.5 seconds after it becomes 1500.0.
        const double shownAt = static_cast<double>(
            std::chrono::duration_cast<std::chrono::milliseconds>(services.now().time_since_epoch()).count());
        if (!services.writePreference(preference_keys::kLastShownReminderDateTime, shownAt)) {
            LV_LOG("the shown time was not written");
        }
        notifications.post(messages::kLastShownReminderDateTime, {{message_keys::kLastShownReminderDateTime, shownAt}});
    }

    void maximizeMainProgram() {
        // The delay may end after Cancel or a terminate message has already quit the flow; then
        // nothing must be posted.
        if (hasQuit) return;
        notifications.post(messages::kMaximizeMainWindow);
        quit();
    }
};

ReminderFlow::ReminderFlow(platform::qt::DistributedNotifications& notifications, ReminderServices services)
    : m_state(std::make_shared<State>(notifications, std::move(services))) {
    m_state->self = m_state;
}

ReminderFlow::~ReminderFlow() {
    // A callback may still hold the state for a moment, so the observers are removed here instead
    // of waiting for the state to go.
    m_state->removeObservers();
}

void ReminderFlow::viewLoaded() {
    State& state = *m_state;
    if (state.hasQuit) return;
    // A strong pointer in the callback would keep the state alive for as long as it is observed.
    const std::weak_ptr<State> weak = m_state;
    state.runStartObserver =
        state.notifications.addObserver(messages::kCalibrationValidationInProgress, [weak](const platform::Notification&) {
            if (const auto alive = weak.lock()) alive->checkRun();
        });
    // Checked after observing starts, so a run beginning in between is not missed.
    state.checkRun();
}

void ReminderFlow::finishedLaunching() {
    State& state = *m_state;
    if (state.hasQuit) return;
    if (!preferences::boolean(state.services.readPreferences(), preference_keys::kSchedulerEnabled)) {
        state.quit();
        return;
    }
    state.recordShownTime();
}

void ReminderFlow::calibrate() {
    State& state = *m_state;
    if (state.hasQuit) return;
    if (state.services.isMainProgramRunning()) {
        state.maximizeMainProgram();
        return;
    }
    const std::weak_ptr<State> weak = m_state;
    // A second click while the main program is starting must not add a second observer, as the
    // first one's id would be lost.
    if (state.terminateObserver == 0) {
        state.terminateObserver =
            state.notifications.addObserver(messages::kTerminateHelper, [weak](const platform::Notification& message) {
                const auto alive = weak.lock();
                if (alive && message.object == messages::kMainProgramObject) alive->quit();
            });
    }
    if (!state.services.launchMainProgram()) LV_LOG("the main program was not launched");
    // The wait starts even when the launch failed, so the flow still comes to its quit.
    state.services.timer->start(kMaximizeDelay, [weak] {
        if (const auto alive = weak.lock()) alive->maximizeMainProgram();
    });
}

void ReminderFlow::cancel() {
    m_state->quit();
}

bool ReminderFlow::hasQuit() const {
    return m_state->hasQuit;
}

}  // namespace helpers::nudgelet
