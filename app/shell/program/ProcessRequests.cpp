/*
 * Routes requests from other processes to one of two handlers: calibration and validation starts
 * go to the automated test, the date value and window requests to the helper requests. Each method
 * passes the notification on unchanged when its handler was given, and otherwise logs it.
 */
#include "shell/program/ProcessRequests.h"

#include "autotest/AutoTestRequests.h"
#include "platform/Logger.h"
#include "shell/automation/HelperRequests.h"

namespace app::program {
namespace {

// Only the request's name is logged, not what it carries. Nothing is sent back, so the sender does
// not learn that its request was left alone.
void notHandled(const platform::Notification& notification) {
    platform::log::plain("Lumivane: request %s is not handled", notification.name.c_str());
}

}  // namespace

void ProcessRequests::startAutoCalibration(const platform::Notification& notification) {
    if (m_autoTest) {
        m_autoTest->startAutoCalibration(notification);
    } else {
        notHandled(notification);
    }
}

void ProcessRequests::startAutoValidation(const platform::Notification& notification) {
    if (m_autoTest) {
        m_autoTest->startAutoValidation(notification);
    } else {
        notHandled(notification);
    }
}

void ProcessRequests::receiveLastShownDateValue(const platform::Notification& notification) {
    if (m_helpers) {
        m_helpers->receiveLastShownDateValue(notification);
    } else {
        notHandled(notification);
    }
}

void ProcessRequests::maximizePellAppWindow(const platform::Notification& notification) {
    if (m_helpers) {
        m_helpers->maximizePellAppWindow(notification);
    } else {
        notHandled(notification);
    }
}

void ProcessRequests::maximizeAutoCalibrationWindow(const platform::Notification& notification) {
    if (m_helpers) {
        m_helpers->maximizeAutoCalibrationWindow(notification);
    } else {
        notHandled(notification);
    }
}

}  // namespace app::program
