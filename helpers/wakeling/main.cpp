/*
 * Claims this helper's place as the one running instance, then builds a WakelingStart from a
 * notification channel, a delay timer and callbacks that check, read preferences, launch and quit.
 * After start() control stays in the Qt event loop until the queued quit ends it.
 */
#include <QCoreApplication>
#include <QMetaObject>

#include "WakelingStart.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "helpers/SiblingPrograms.h"
#include "helpers/TimeScaleFromEnvironment.h"
#include "helpers/TrustedSenders.h"
#include "platform/Logger.h"

// Starts the main program at login when auto start is on.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    helpers::applyTimeScaleFromEnvironment();
    // Any answer but Owned ends the process with exit code 0, before notifications are set up.
    if (helpers::claimProgramInstance(helpers::programs::kWakeling) != helpers::InstanceClaim::Owned) return 0;
    platform::qt::DistributedNotifications notifications;
    helpers::acceptTrustedMessagesOnlyFromTheirSenders(notifications);
    // Declared after application and notifications, so it is destroyed before both; it is given
    // notifications, and its quit callback refers to application.
    helpers::wakeling::WakelingStart wakeling(
        notifications,
        {
            .isMainProgramRunning = [] { return helpers::isProgramRunning(helpers::programs::kLumivane); },
            .readPreferences = [] { return helpers::preferences::read(); },
            .launchMainProgram = [] { return helpers::launchSibling(helpers::programs::kLumivane); },
            // Queued: a quit asked for before the event loop runs would be lost.
            .quit = [&application] { QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection); },
            .timer = platform::qt::platformDelayTimer(),
        });
    wakeling.start();
    return application.exec();
}
