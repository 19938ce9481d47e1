/*
 * Turns window calls into text lines, the method name followed by its arguments separated by
 * spaces, in the order they were made. The pop-up is the one part with state: an open flag, the
 * last message and a completion. The show methods set all three, closeErrorDialog drops the
 * completion, and closeErrorDialogByUser calls it. Code that compares the recorded lines depends
 * on their exact wording.
 */
#include "shell/hub/RecordingMainWindowController.h"

#include <utility>

namespace {

// Flags become words, so closing the calibration screen with false and true gives
// "closeCalibrationProcessViewController false true".
std::string withFlags(const char* call, std::initializer_list<bool> flags) {
    std::string line = call;
    for (bool flag : flags) line += flag ? " true" : " false";
    return line;
}

}  // namespace

// Adds no line to the calls, since it plays the user's part and not the hub's.
bool RecordingMainWindowController::closeErrorDialogByUser(std::int32_t origin, std::int32_t flow) {
    if (!m_isErrorDialogOpen) return false;
    m_isErrorDialogOpen = false;
    // The state is cleared before the completion runs, because the completion may open the next
    // pop-up. Clearing it afterwards would wipe out that new pop-up's flag and completion.
    PopupCompletion completion = std::exchange(m_completion, {});
    if (completion) completion(origin, flow);
    return true;
}

void RecordingMainWindowController::showWindow() { record("showWindow"); }
void RecordingMainWindowController::refreshMainWindowView() { record("refreshMainWindowView"); }
void RecordingMainWindowController::initiailizeView() { record("initiailizeView"); }
void RecordingMainWindowController::loadDesiredView(std::int32_t view) {
    record("loadDesiredView " + std::to_string(view));
}
void RecordingMainWindowController::launchCalibrationProcessViewController() {
    record("launchCalibrationProcessViewController");
}
void RecordingMainWindowController::closeCalibrationProcessViewController(bool showResult, bool clearPattern) {
    record(withFlags("closeCalibrationProcessViewController", {showResult, clearPattern}));
}
void RecordingMainWindowController::launchCalibrationResultUI() { record("launchCalibrationResultUI"); }
void RecordingMainWindowController::closeCalibrationResultUI() { record("closeCalibrationResultUI"); }
void RecordingMainWindowController::launchValidationProcessViewController(std::int32_t source) {
    record("launchValidationProcessViewController " + std::to_string(source));
}
void RecordingMainWindowController::closeValidationProcessViewController(bool showResult) {
    record(withFlags("closeValidationProcessViewController", {showResult}));
}
void RecordingMainWindowController::launchValidationResultUI() { record("launchValidationResultUI"); }
void RecordingMainWindowController::closeValidationResultUI() { record("closeValidationResultUI"); }
void RecordingMainWindowController::closeTutorialViewController() { record("closeTutorialViewController"); }
void RecordingMainWindowController::closeConfigureReservationUI() { record("closeConfigureReservationUI"); }
void RecordingMainWindowController::normalizeFullScreenForViewController(std::int32_t screen) {
    record("normalizeFullScreenForViewController " + std::to_string(screen));
}
void RecordingMainWindowController::monitorUSBCablePluggedIn() { record("monitorUSBCablePluggedIn"); }
void RecordingMainWindowController::monitorUSBCablePluggedOut() { record("monitorUSBCablePluggedOut"); }
void RecordingMainWindowController::hideMainWindowView(const std::vector<std::int32_t>& views) {
    // Views 0 and 7 give "hideMainWindowView 0 7"; an empty list gives the bare name.
    std::string line = "hideMainWindowView";
    for (std::int32_t view : views) line += " " + std::to_string(view);
    record(std::move(line));
}
void RecordingMainWindowController::movePellAppToMainScreen() { record("movePellAppToMainScreen"); }

void RecordingMainWindowController::showErrorDialog(const std::string& message, PopupCompletion completion) {
    record("showErrorDialog " + message);
    m_isErrorDialogOpen = true;
    m_errorDialogMessage = message;
    // Overwrites the completion of a pop-up that is still open, which is therefore dropped without
    // being called, as the interface demands.
    m_completion = std::move(completion);
}

// The view is left out of the recorded line, so a test can tell that the relative form was used
// but not over which screen.
void RecordingMainWindowController::showErrorDialogRelativeTo(const std::string& message, QWidget*,
                                                              PopupCompletion completion) {
    record("showErrorDialogRelativeTo " + message);
    m_isErrorDialogOpen = true;
    m_errorDialogMessage = message;
    m_completion = std::move(completion);
}

// Recorded even when no pop-up is open. The message is kept, so errorDialogMessage() still returns
// the last text after closing.
void RecordingMainWindowController::closeErrorDialog() {
    record("closeErrorDialog");
    m_isErrorDialogOpen = false;
    m_completion = {};
}
