/*
 * Wires the reminder's window, its flow and the real services together, and runs them for one
 * showing. Start-up sets the clock scale and the message filter, then claims the single instance;
 * a program that does not get the claim leaves before any window exists. The flow then decides
 * whether the window is shown at all. From there the window's signals drive the flow, and the
 * flow's quit ends the event loop.
 */
#include <chrono>

#include <QApplication>
#include <QMetaObject>

#include "ReminderFlow.h"
#include "ReminderWindow.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "helpers/SiblingPrograms.h"
#include "helpers/TimeScaleFromEnvironment.h"
#include "helpers/TrustedSenders.h"
#include "platform/Logger.h"
#include "platform/plist/UserDefaults.h"

// Reminds the user that a calibration is due.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The flow's quit ends the event loop, not Qt noticing that the last window has closed.
    application.setQuitOnLastWindowClosed(false);
    helpers::applyTimeScaleFromEnvironment();
    platform::qt::DistributedNotifications notifications;
    // Set up before the flow adds its observers, so the sender rule is in place when they start to
    // listen.
    helpers::acceptTrustedMessagesOnlyFromTheirSenders(notifications);
    // The main program takes the maximise request only from the owner of this name.
    if (helpers::claimProgramInstance(helpers::programs::kNudgelet) != helpers::InstanceClaim::Owned) return 0;
    // Order matters: the flow refers to the notifications and the window, so it is declared after
    // them and destroyed before them.
    helpers::nudgelet::ReminderWindow window;
    helpers::nudgelet::ReminderFlow flow(
        notifications,
        {
            .now = [] { return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()); },
            .readPreferences = [] { return helpers::preferences::read(); },
            .writePreference = [](const std::string& key, const platform::Value& value) {
                return helpers::preferences::write(key, value);
            },
            .isRunInProgress =
                [] {
                    namespace suite = helpers::shared_suite;
                    return platform::plist::UserDefaults(suite::kDomain).boolean(suite::kCalibrationValidationInProgress);
                },
            .isMainProgramRunning = [] { return helpers::isProgramRunning(helpers::programs::kLumivane); },
            .launchMainProgram = [] { return helpers::launchSibling(helpers::programs::kLumivane); },
            .enableCalibrate = [&window] { window.enableCalibrate(); },
            // Queued: a quit asked for before the event loop runs would be lost.
            .quit = [&application] { QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection); },
            .timer = platform::qt::platformDelayTimer(),
        });
    QObject::connect(&window, &helpers::nudgelet::ReminderWindow::calibrateClicked, [&flow] { flow.calibrate(); });
    QObject::connect(&window, &helpers::nudgelet::ReminderWindow::cancelClicked, [&flow] { flow.cancel(); });
    // The run check comes first: when it quits, finishedLaunching returns at once and no shown
    // time is recorded.
    flow.viewLoaded();
    flow.finishedLaunching();
    // A quit during start-up is still only queued here, so the program returns without showing the
    // window or entering the loop.
    if (flow.hasQuit()) return 0;
    window.show();
    return application.exec();
}
