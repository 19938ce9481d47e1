#include "shell/program/ProcessRequests.h"

#include "platform/Logger.h"

namespace app::program {
namespace {

void notHandledYet(const platform::Notification& notification) {
    platform::log::plain("Lumivane: request %s is not handled yet", notification.name.c_str());
}

}  // namespace

void ProcessRequests::startAutoCalibration(const platform::Notification& notification) { notHandledYet(notification); }

void ProcessRequests::startAutoValidation(const platform::Notification& notification) { notHandledYet(notification); }

void ProcessRequests::receiveLastShownDateValue(const platform::Notification& notification) {
    notHandledYet(notification);
}

void ProcessRequests::maximizePellAppWindow(const platform::Notification& notification) {
    notHandledYet(notification);
}

void ProcessRequests::maximizeAutoCalibrationWindow(const platform::Notification& notification) {
    notHandledYet(notification);
}

}  // namespace app::program
