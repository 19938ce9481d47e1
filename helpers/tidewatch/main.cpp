#include <QCoreApplication>
#include <QMetaObject>

#include "ClockChangeWatch.h"
#include "TidewatchScheduler.h"
#include "WakeWatch.h"
#include "WallClock.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "helpers/SiblingPrograms.h"
#include "helpers/TimeScaleFromEnvironment.h"
#include "helpers/TrustedSenders.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

// Reminds the user when a calibration is due and starts reserved automatic
// calibrations, whether or not the main program runs.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    helpers::applyTimeScaleFromEnvironment();
    if (platform::Clock::timeScale() <= 0.0) {
        // Deadlines on the wall clock are never reached by waits that take no time.
        LV_LOG("a time scale of 0 is taken as 1");
        platform::Clock::setTimeScale(1.0);
    }
    // Listening before the name is owned: whoever sees the name may post at once.
    platform::qt::DistributedNotifications notifications;
    helpers::acceptTrustedMessagesOnlyFromTheirSenders(notifications);
    if (helpers::claimProgramInstance(helpers::programs::kTidewatch) != helpers::InstanceClaim::Owned) return 0;
    namespace tidewatch = helpers::tidewatch;
    tidewatch::TidewatchScheduler scheduler(
        notifications,
        {
            .now = [] { return tidewatch::wallClockNow(); },
            .readPreferences = [] { return helpers::preferences::read(); },
            .writePreference = [](const std::string& key, const platform::Value& value) {
                return helpers::preferences::write(key, value);
            },
            .isMainProgramRunning = [] { return helpers::isProgramRunning(helpers::programs::kLumivane); },
            .launchReminder = [] { return helpers::launchSibling(helpers::programs::kNudgelet); },
            .launchMainProgram = [] { return helpers::launchSibling(helpers::programs::kLumivane); },
            // Queued: a quit asked for before the event loop runs would be lost.
            .quit = [&application] { QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection); },
            .timer = platform::qt::platformDelayTimer(),
        });
    const auto reset = [&scheduler] {
        tidewatch::anchorWallClock();
        scheduler.resetTimers();
    };
    const tidewatch::ClockChangeWatch clockChanges(reset);
    const tidewatch::WakeWatch wakes(reset);
    scheduler.start();
    return application.exec();
}
