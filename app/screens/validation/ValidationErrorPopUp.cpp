// The validation run screen's error pop-up with its follow-up, or the
// automated-test program's error reply, and the blinking position-error picture.
#include <atomic>

#include "platform/Logger.h"
#include "autotest/AutomatedRunDuties.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "shell/hub/UIManager.h"
#include "shell/hub/UnansweredPopup.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestCustomButton.h"

namespace app::validation {
namespace {

using run::RunWizardView;
// Which of the two position-error pictures shows next, the normal one first;
// shared by every validation screen.
std::atomic<bool> g_blinkShowsSecond{false};

bool reopensFirstStep(std::int32_t type, bool automated) {
    using namespace run::instrument;
    return type == kColorMunki || type == kI1DisplayPro || type == kColorMunkiFamily || type == kColorCheckerStudio ||
           type == kI1Pro2 || (type == kI1Pro3 && !automated);
}

}  // namespace

// May be called from any thread: everything after the automated reply runs on the main thread.
void ValidationProcessViewController::showErrorPopUp(const QString& message) {
    queue([this, message] {
        const std::string text = message.toStdString();
        const auto reply = [this, &text] {
            if (m_context.reportAutomatedError) return m_context.reportAutomatedError(text);
            return m_context.duties != nullptr && m_context.duties->reportRunError(text);
        };
        if (m_context.hub.readIsAutoAppRequest() && reply()) {
            m_context.hub.updateIsAutoAppRequest(false);
            if (isCalibrationInProgress()) {
                cancelRun(true, true);
                return;
            }
            if (reopensFirstStep(selectedType(), true) && !isPictureModeMonitor()) initaizevalidationProcess();
            enableValidationNextAndPrevButtons();
            return;
        }
        if (isCalibrationInProgress() && m_context.ports.stopValidation) m_context.ports.stopValidation();
        if (m_context.ports.run.enableTrayMenu) m_context.ports.run.enableTrayMenu(run::kTrayErrorShown);
        setButtonTracking(false);
        // Over this screen, which covers the main window; the tray stays in its error state.
        // Its close path runs after the pop-up's own click has returned: it may close this screen.
        // A pop-up closed or replaced unanswered gives the buttons back, nothing more.
        const std::weak_ptr<bool> alive = m_alive;
        m_context.hub.showErrorDialog(message.toStdString(), m_view.get(),
                                      shell::completionTellingUnanswered(
                                          [this, alive](std::int32_t, std::int32_t) {
                                              if (const auto live = alive.lock(); live && *live) {
                                                  queue([this] { onPopUpClosed(); });
                                              }
                                          },
                                          [this, alive] {
                                              if (const auto live = alive.lock(); live && *live) {
                                                  queue([this] { setButtonTracking(true); });
                                              }
                                          }));
    });
}

void ValidationProcessViewController::onPopUpClosed() {
    setButtonTracking(true);
    const std::int32_t type = selectedType();
    if (type == run::instrument::kBuiltInSensor && m_context.ports.run.moveSensor) m_context.ports.run.moveSensor(1);
    if (isCalibrationInProgress()) {
        cancelRun(true, true);
        return;
    }
    if (reopensFirstStep(type, false) && !isPictureModeMonitor()) initaizevalidationProcess();
    enableValidationNextAndPrevButtons();
}

void ValidationProcessViewController::startBlinking() {
    invalidateTimers();
    m_blink = m_context.dispatcher.postAfter(std::chrono::milliseconds(kBlinkMilliseconds),
                                             [this, alive = std::weak_ptr<bool>(m_alive)] {
                                                 if (const auto live = alive.lock(); live && *live) {
                                                     showCalibratorPositionErrView();
                                                 }
                                             });
}

void ValidationProcessViewController::showCalibratorPositionErrView() {
    const bool second = g_blinkShowsSecond.exchange(!g_blinkShowsSecond.load());
    m_view->patchView->setM_cBitmapImageRepObj(
        run::runPicture(second ? QStringLiteral("Calibration_bg_fail.png") : QStringLiteral("Calibration_bg.png")));
    queue([this] { m_view->patchView->requestRedisplay(); });
    startBlinking();
}

}  // namespace app::validation
