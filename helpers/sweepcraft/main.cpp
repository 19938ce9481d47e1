/*
 * Runs the clean-up as a background Qt program: it claims the single instance, works out the
 * targets, connects the trigger to the real services and feeds it from the Trash watch until the
 * event loop ends. A claim not won or an unusable environment ends it early with status 0.
 */
#include <QApplication>
#include <QMetaObject>

#include "TrashWatch.h"
#include "UninstallConfirmation.h"
#include "UninstallRemoval.h"
#include "UninstallTargets.h"
#include "UninstallTrigger.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramInstance.h"
#include "helpers/ProgramMessages.h"
#include "helpers/SiblingPrograms.h"
#include "helpers/TimeScaleFromEnvironment.h"
#include "platform/Logger.h"

// Cleans up after the main program once the user has moved it to the Trash.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Otherwise Qt would end the event loop when the last window closes, and the watch with it.
    application.setQuitOnLastWindowClosed(false);
    helpers::applyTimeScaleFromEnvironment();
    namespace sweepcraft = helpers::sweepcraft;
    namespace keys = helpers::preference_keys;
    // Comes before trigger.start(), so a second instance leaves without resetting the deleted flag
    // under the first.
    if (helpers::claimProgramInstance(helpers::programs::kSweepcraft) != helpers::InstanceClaim::Owned) return 0;
    std::string why;
    const auto targets = sweepcraft::uninstallTargets(&why);
    if (!targets) {
        LV_LOG("Sweepcraft does not watch: %s", why.c_str());
        return 0;
    }
    // The services refer to targets and application, which are declared earlier and so outlive the
    // trigger. Quitting is queued, so the callback that asks for it returns first.
    sweepcraft::UninstallTrigger trigger({
        .isMainProgramPresent =
            [] {
                std::error_code error;
                return std::filesystem::exists(helpers::siblingProgram(helpers::programs::kLumivane), error);
            },
        .readDeletedFlag = [] { return helpers::preferences::boolean(helpers::preferences::read(), keys::kSystemFileDeleted); },
        .writeDeletedFlag = [](bool deleted) { helpers::preferences::write(keys::kSystemFileDeleted, deleted); },
        .confirm = [] { return sweepcraft::askToRemoveLumivaneFiles(); },
        .removeFiles = [&targets] { return sweepcraft::removeLumivaneFiles(*targets).succeeded(); },
        .quit = [&application] { QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection); },
        .timer = platform::qt::platformDelayTimer(),
    });
    // A deleted flag left true by an earlier run would make the trigger skip its clean-up.
    trigger.start();
    const sweepcraft::TrashWatch watch(helpers::programFolder(), sweepcraft::trashFilesFolder(),
                                       [&trigger](bool hasTrashArrival) { trigger.onChange(hasTrashArrival); });
    return application.exec();
}
