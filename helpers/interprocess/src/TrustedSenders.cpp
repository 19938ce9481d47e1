#include "helpers/TrustedSenders.h"

#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/qt/DistributedNotifications.h"

namespace helpers {
namespace {

// TERMINATEHELPER has no sender among the programs; it carries the main
// program's object, so only the main program may send it.
constexpr TrustedSender kTrustedSenders[] = {
    {messages::kLaunchCalibrationWindow, programs::kTidewatch},
    {messages::kKillSchedulerService, programs::kLumivane},
    {messages::kWakelingTermination, programs::kLumivane},
    {messages::kTerminateHelper, programs::kLumivane},
    {messages::kMaximizeMainWindow, programs::kNudgelet},
};

}  // namespace

std::span<const TrustedSender> trustedSenders() {
    return kTrustedSenders;
}

void acceptTrustedMessagesOnlyFromTheirSenders(platform::qt::DistributedNotifications& notifications) {
    for (const TrustedSender& sender : kTrustedSenders) {
        notifications.acceptOnlyFromOwnerOf(sender.message, busNameOf(sender.program));
    }
}

}  // namespace helpers
