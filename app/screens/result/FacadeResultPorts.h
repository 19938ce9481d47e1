#pragma once

#include <functional>
#include <string>

#include "platform/Clock.h"
#include "screens/result/CalibrationRunCompletion.h"
#include "screens/result/ResultScreenPorts.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}
namespace platform {
class NotificationCenter;
}
namespace platform::qt {
class DistributedNotifications;
}

namespace app::result {

// What the program holds beside the facade and the hub.
struct ProgramResultHooks {
    std::function<void(platform::Clock::Duration, std::function<void()>)> postToMainAfter;
    std::function<void()> resetKestCalibrator;
    std::function<void()> handlePellWindowStateForAutoCalibration;
    std::function<std::int32_t()> numberOfConnectedCalibrators;
    std::function<bool()> findsMatchingCalibrator;
    std::function<void(std::function<bool()> mayStartValidation)> automatedResultShown;
    std::function<bool(const std::string& text)> reportAutomatedRunError;
    std::function<void()> removeMainWindowAnimation;  // the main window's busy animation

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("postToMainAfter", postToMainAfter);
        visit("resetKestCalibrator", resetKestCalibrator);
        visit("handlePellWindowStateForAutoCalibration", handlePellWindowStateForAutoCalibration);
        visit("numberOfConnectedCalibrators", numberOfConnectedCalibrators);
        visit("findsMatchingCalibrator", findsMatchingCalibrator);
        visit("automatedResultShown", automatedResultShown);
        visit("reportAutomatedRunError", reportAutomatedRunError);
        visit("removeMainWindowAnimation", removeMainWindowAnimation);
    }
};

// The completion's ports on the engine facade, the hub and the program's notifications.
CompletionPorts facadeCompletionPorts(facade::OrbelEngine& engine, UIManager& hub,
                                      platform::qt::DistributedNotifications& distributed,
                                      platform::NotificationCenter& local, const ProgramResultHooks& hooks);

// The result screen's ports on the engine facade, the hub and the preference store.
ResultScreenPorts facadeResultScreenPorts(facade::OrbelEngine& engine, UIManager& hub,
                                          shell::PreferenceManager& preferences, const ProgramResultHooks& hooks);

}  // namespace app::result
