/*
 * Answers the event handling's questions about the windows and passes on its requests, partly to
 * the hub and partly to the functions in m_extras. Which page is open is not remembered here but
 * read from the hub's current state at each question. Functions that were not supplied are
 * skipped, so the object works with only some of them set.
 */
#include "shell/events/HubShellWindows.h"

#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"

namespace app::events {
namespace {

// The test is needed because calling an empty std::function throws std::bad_function_call.
// Arguments are taken by value, which is enough for the bools and integers passed here.
template <class Function, class... Arguments>
void callIfSet(const Function& function, Arguments... arguments) {
    if (function) function(arguments...);
}

}  // namespace

// The first test guards the call, so a missing function reads as no dialog open.
bool HubShellWindows::isErrorDialogOpen() const { return m_extras.isErrorDialogOpen && m_extras.isErrorDialogOpen(); }

// The hub may have no main window controller; the request is then dropped.
void HubShellWindows::closeErrorDialog() {
    if (IMainWindowController* window = m_hub.readMainWindowController()) window->closeErrorDialog();
}

void HubShellWindows::showAnimation() { callIfSet(m_extras.showAnimation); }
void HubShellWindows::removeAnimation() { callIfSet(m_extras.removeAnimation); }
void HubShellWindows::hideTrayMenuDuringAppInit(bool hide) { callIfSet(m_extras.hideTrayMenuDuringAppInit, hide); }
void HubShellWindows::enableTrayMenu(std::int32_t state) { callIfSet(m_extras.enableTrayMenu, state); }
void HubShellWindows::closeConfigureReservationPopUp() { m_hub.closeConfigureReservationPopUp(); }
void HubShellWindows::handleDisplayChange() { m_hub.handleDisplayChange(); }
void HubShellWindows::showResolutionWindow() { callIfSet(m_extras.showResolutionWindow); }

bool HubShellWindows::isAutoCalibrationInterruptedForPeakBrightness() const {
    return m_hub.readAutoCalibrationInterruptedForPeakBrightness();
}

// A page counts as open only while the hub's single current state equals its constant; once the
// state moves on, the same question answers false.
bool HubShellWindows::isOnScreen(std::int32_t state) const { return m_hub.getCurrentUIState() == state; }
bool HubShellWindows::isCalibrationProcessViewOpen() const { return isOnScreen(eUIStateCalibrationRun); }
bool HubShellWindows::isValidationProcessViewOpen() const { return isOnScreen(eUIStateValidationRun); }
bool HubShellWindows::isCalibrationResultViewOpen() const { return isOnScreen(eUIStateCalibrationResult); }
bool HubShellWindows::isValidationResultViewOpen() const { return isOnScreen(eUIStateValidationResult); }
bool HubShellWindows::isTutorialOpen() const { return isOnScreen(eUIStateTutorial); }

void HubShellWindows::closeCalibrationProcessViewController(bool showResult, bool clearPattern) {
    m_hub.closeCalibrationProcessViewController(showResult, clearPattern);
}

void HubShellWindows::closeValidationProcessViewController(bool showResult) {
    m_hub.closeValidationProcessViewController(showResult);
}

void HubShellWindows::closeCalibrationResultUI() { m_hub.closeCalibrationResultUI(); }
void HubShellWindows::closeValidationResultUI() { m_hub.closeValidationResultUI(); }
void HubShellWindows::closeTutorialViewController() { m_hub.closeTutorialViewController(); }

void HubShellWindows::updateCancelCalibrationAnimation(bool show) {
    callIfSet(m_extras.updateCancelCalibrationAnimation, show);
}

void HubShellWindows::updateCancelValidationAnimation(bool show) {
    callIfSet(m_extras.updateCancelValidationAnimation, show);
}

std::uint32_t HubShellWindows::currentWindowDisplayId() const { return m_hub.readCurrentWindowDisplayID(); }

}  // namespace app::events
