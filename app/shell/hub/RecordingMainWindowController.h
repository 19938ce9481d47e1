#pragma once

#include <string>
#include <vector>

#include "shell/hub/IMainWindowController.h"

// Stands in for the main window until it exists: records every call as a
// line ("launchValidationProcessViewController 2") and keeps the open
// pop-up's completion, so a test can close the pop-up.
class RecordingMainWindowController : public IMainWindowController {
public:
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    bool isErrorDialogOpen() const { return m_isErrorDialogOpen; }
    const std::string& errorDialogMessage() const { return m_errorDialogMessage; }
    // Closes the open pop-up as the user would; false when none is open.
    bool closeErrorDialogByUser(std::int32_t origin, std::int32_t flow);

    void showWindow() override;
    void refreshMainWindowView() override;
    void initiailizeView() override;
    void loadDesiredView(std::int32_t view) override;
    void launchCalibrationProcessViewController() override;
    void closeCalibrationProcessViewController(bool showResult, bool clearPattern) override;
    void launchCalibrationResultUI() override;
    void closeCalibrationResultUI() override;
    void launchValidationProcessViewController(std::int32_t source) override;
    void closeValidationProcessViewController(bool showResult) override;
    void launchValidationResultUI() override;
    void closeValidationResultUI() override;
    void closeTutorialViewController() override;
    void closeConfigureReservationUI() override;
    void normalizeFullScreenForViewController(std::int32_t screen) override;
    void monitorUSBCablePluggedIn() override;
    void monitorUSBCablePluggedOut() override;
    void hideMainWindowView(const std::vector<std::int32_t>& views) override;
    void movePellAppToMainScreen() override;
    void showErrorDialog(const std::string& message, PopupCompletion completion) override;
    void showErrorDialogRelativeTo(const std::string& message, QWidget* view, PopupCompletion completion) override;
    void closeErrorDialog() override;

private:
    void record(std::string call) { m_calls.push_back(std::move(call)); }

    std::vector<std::string> m_calls;
    bool m_isErrorDialogOpen = false;
    std::string m_errorDialogMessage;
    PopupCompletion m_completion;
};
