// The validation run screen's Next path, the start of the run and the
// automated-test program's walk through the wizard.
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"

#include "engine/values/TimeInHourMinSec.h"
#include "platform/Logger.h"
#include "screens/data/RunInputBuilder.h"
#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/RunTextColour.h"
#include "screens/validation/LastCalibrationTarget.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "screens/validation/ValidationRunTables.h"
#include "shell/hub/UIManager.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace app::validation {
namespace {

using run::RunWizardView;

}  // namespace

// One press does one of two things: it ends the picture-mode choice, or it hands the current
// sub-state to the preparation, whose result code comes back through finishNext. Only the second
// path can lead to the start of a run.
void ValidationProcessViewController::handleNextButtonClickEvent() {
    // A press that arrives while the preparation is busy is dropped, not queued, so code that
    // presses Next by itself has to wait first, as pressNextWhenReady does.
    if (isNextBusy()) {
        platform::log::plain("Validation run: Next ignored while the instrument is prepared");
        return;
    }
    const std::int32_t type = selectedType();
    m_objViewUserCalibration->hide();
    m_objConstraintPictureModeComboBoxViewHeight = 0;
    if (isPictureModeMonitor() && m_CurrentValidationStep == kStepNone) {
        // Next only ends the picture-mode choice.
        updateTickMark(kStepPictureMode);
        m_objPictureModeComboboxLabel->hide();
        m_objPictureModeCombobox->hide();
        setCalibrationProcessState();
        // An instrument with an initialize step gets the Initialize row, the others have it
        // removed. The align-the-sensor text is set at once when there is no such step;
        // kCA410Serial gets it in either case.
        const bool initialize = run::hasInitializeStep(type);
        setRow(RunWizardView::kInitializeRow, initialize ? run::kButtonRowShown : run::kButtonRowRemoved);
        if (!initialize || type == run::instrument::kCA410Serial) setInfoKey("T_ALIGN_METER_SENSOR_CLICK_NEXT");
        updateValidationProcessView();
        return;
    }
    m_view->patchText->hide();
    // Time limit and patch count both depend on the validation type, so they are read afresh on
    // each press that gets this far. Without the port an empty string is converted.
    const std::int32_t method = validationMethod(validationType());
    m_eMaxValidationTime = values::convertStringToTimeStruct(
        m_context.ports.maximumValidationTime ? m_context.ports.maximumValidationTime(method) : std::string());
    updateTotalNumberOfPatches();
    platform::log::plain("Validation run: Next in sub-state %d", m_subState);

    // The instrument work per type and sub-state (panel, Initialize row, re-selection, diffuser) is the preparation's.
    m_preparation->next(m_subState, [this](int code) { finishNext(code); });
}

// Any code but 0 leaves sub-state and buttons as they were, so the same step can be tried again
// with another Next.
void ValidationProcessViewController::finishNext(int code) {
    if (code != 0) return;
    updateNextCalibrationProcessState();
    // Other sub-states end the press here and wait for the next one. Only a calibrator that has
    // just reached its place goes straight on to the start.
    if (m_subState != run::kSubStateCalibratorPlaced) return;
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(false);
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    m_context.hub.updateShouldBlockAutoCalibration(false);
    // This second advance has to come before the start. If the start is refused, refuseStart
    // writes the placement sub-state back, and an advance made after that would move the wizard on
    // again.
    updateNextCalibrationProcessState();
    startValidationProcess();
}

// The screen changes belong to the sub-state being left, not the one entered. Leaving the
// preparation shows the placement picture, text and patch label; leaving the placement hides the
// label again. Measuring has no successor here, so it is logged and kept.
void ValidationProcessViewController::updateNextCalibrationProcessState() {
    const std::int32_t from = m_subState;
    if (from == run::kSubStateMeasuring) {
        platform::log::plain("Validation run: Undefined state");
        return;
    }
    m_subState = run::nextSubState(from);
    if (from == run::kSubStatePrepareCalibrator) {
        setPicture(QStringLiteral("Calibration_bg.png"));
        setInfoKey("T_ALIGN_METER_SENSOR_CLICK_NEXT");
        run::setTextColour(*m_view->info, run::kInfoGrey);
        m_view->patchText->show();
    } else if (from == run::kSubStatePlaceCalibrator) {
        m_view->patchText->hide();
    }
}

void ValidationProcessViewController::updateTotalNumberOfPatches() {
    const std::shared_ptr<MainViewData> last = m_context.hub.readLastCalibrationData();
    // With no last calibration the default target is used, so a count is still set. A basic
    // validation after a calibration that is neither DICOM nor HDR gives 45 + 4 = 49 patches.
    const MainViewData target = last ? *last : MainViewData{};
    m_fNumberOfPatches =
        static_cast<float>(validationPatchCount(validationType(), target.calibrationMode, target.iInputHDROption));
}

// Steps run from checks to effects: the stored record is tested first, then the input is built,
// then the engine is asked. Tick mark, started method and progress status change only after the
// engine has answered 0, so a refused start leaves them alone.
void ValidationProcessViewController::startValidationProcess() {
    if (m_context.ports.setPictureModeChangeOnValidationSuccess) {
        m_context.ports.setPictureModeChangeOnValidationSuccess(false);
    }
    m_cValidationProgressValue = 0.0F;
    // The record is looked up in two steps, serial number to latest mode, then mode and picture
    // mode to record. Missing ports give an empty serial, mode 0 and a default record, which still
    // has to pass the check below.
    const std::string serial = m_context.ports.monitorSerialNumber ? m_context.ports.monitorSerialNumber() : "";
    const std::int32_t mode = m_context.ports.latestCalibrationMode ? m_context.ports.latestCalibrationMode(serial) : 0;
    const records::profileData record = m_context.ports.calibrationRecord
                                            ? m_context.ports.calibrationRecord(mode, m_PictureMode)
                                            : records::profileData{};
    if (const std::optional<std::string> reason = unusableRecordReason(record)) {
        refuseStart(reason->c_str());
        return;
    }
    updateTotalNumberOfPatches();

    const std::int32_t type = selectedType();
    screens::RunInputContext context =
        m_context.ports.run.runInputContext ? m_context.ports.run.runInputContext(type) : screens::RunInputContext{};
    // These three fields overwrite whatever the port supplied, because they follow from the
    // screen's own monitor and instrument selection.
    context.isPictureModeMonitor = isPictureModeMonitor();
    context.isInternalPatternMonitor = isInternalPatternMonitor();
    context.colorPosition = type == run::instrument::kBuiltInSensor ? 2 : 6;
    const AlgorithmInput input =
        screens::validationRunInput(lastCalibrationTarget(record), calibrationRecordLimits(record), context);
    if (m_context.ports.updateColorTriangle) m_context.ports.updateColorTriangle(input.stTargetPrimaries);

    const std::int32_t method = validationMethod(validationType());
    // A missing port counts as -1, so it takes the same refusal path as an engine that declines.
    const int started = m_context.ports.startValidation ? m_context.ports.startValidation(input, method) : -1;
    if (started != 0) {
        platform::log::plain("Validation run: the engine refused the run (%d)", started);
        refuseStart("the engine's start");
        return;
    }
    // The method is kept, not the raw preference: a preference of 7, for example, is stored as
    // kMethodBasic.
    m_startedValidationType = method;
    m_bIsHotKeyRequested = false;
    updateTickMark(kStepCheckMeter);
    if (m_context.ports.run.updateCalibrationProgressStatus) m_context.ports.run.updateCalibrationProgressStatus(true);
    platform::log::plain("Validation run: started with instrument %d, method %d", type, method);
}

// A run that could not start: the validation-failed pop-up, and the wizard
// back at the sensor placement with Back and Next on.
void ValidationProcessViewController::refuseStart(const char* reason) {
    platform::log::plain("Validation run: not started (%s)", reason);
    // By now finishNext has advanced the sub-state past the placement. Without this reset the next
    // press would not start from the placement again. The reason goes to the log only; the pop-up
    // text is the same for every refusal.
    m_subState = run::kSubStatePlaceCalibrator;
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
    showErrorPopUp(widgets::localizedString(QStringLiteral("T_VALIDATION_FAILED")));
}

// Swaps the wizard's buttons for the measuring layout: the Back, Next and Initialize rows are
// removed and the Cancel row takes their place.
void ValidationProcessViewController::startValidationProcessSignal() {
    setRow(RunWizardView::kBackRow, run::kButtonRowRemoved);
    setRow(RunWizardView::kNextRow, run::kButtonRowRemoved);
    setRow(RunWizardView::kInitializeRow, run::kButtonRowRemoved);
    m_view->setRowSpacings(0, 0);
    setRow(RunWizardView::kCancelRow, kCancelRowHeight);
    m_view->button(RunWizardView::kCancelRow)->setMbIsEnabled(true);
    // finishNext switched Next and Back off before the start. They are switched on again while
    // their rows are removed, so they are not still disabled when the rows return.
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(true);
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    const QString hint = widgets::localizedString(QStringLiteral("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"));
    // Monitors with internal patterns show the hot-key hint in the info field and the progress in
    // the compact field. The others have a separate hint field and get no progress text here.
    if (isInternalPatternMonitor()) {
        m_view->info->show();
        m_view->info->updateRawText(hint);
        m_view->info->setText(hint);
        const QString running = widgets::localizedString(QStringLiteral("T_VALIDATION_IN_PROGRESS"));
        // The cast cuts the fraction off, so 12.7 shows as 12%.
        const int percent = static_cast<int>(m_cValidationProgressValue);
        m_view->compactInfo->updateRawText(running);
        m_view->compactInfo->updateProgressValue(percent);
        m_view->compactInfo->setText(QStringLiteral("%1...%2%").arg(running).arg(percent));
    } else {
        m_view->cancelHint->show();
        m_view->cancelHint->updateRawText(hint);
        m_view->cancelHint->setText(hint);
    }
    m_hotKeyHintShown = true;
}

void ValidationProcessViewController::enableValidationNextAndPrevButtons() {
    // When onGuiThread answers false this call stops before touching a widget; the lambda handed
    // over repeats the whole method.
    if (!onGuiThread("enableValidationNextAndPrevButtons", [this] { enableValidationNextAndPrevButtons(); })) return;
    m_view->button(RunWizardView::kBackRow)->setMbIsEnabled(true);
    // A row height of 0 means the Initialize row is removed. While it is shown, Next stays off and
    // only Back is enabled.
    m_view->button(RunWizardView::kNextRow)->setMbIsEnabled(m_view->rowHeight(RunWizardView::kInitializeRow) == 0);
}

void ValidationProcessViewController::handleAutoTestAppRequest() {
    using namespace run::instrument;
    if (!m_context.hub.readIsAutoAppRequest()) return;
    // On a picture-mode monitor the first Next only ends the picture-mode choice, so one more
    // press is needed than on other monitors.
    if (isPictureModeMonitor()) handleNextButtonClickEvent();
    const std::int32_t type = selectedType();
    platform::log::plain("Validation run: automated request with instrument %d", type);
    // These instruments stop here, after the picture-mode press, since nobody is there to set the
    // sensor.
    if (type == kColorMunki || type == kColorCheckerStudio || type == kI1Pro2) {
        platform::log::plain("Validation run: cannot start automatically; the sensor must be set by hand");
        return;
    }
    handleNextButtonClickEvent();
    if (type == kI1DisplayPro) pressNextWhenReady();
}

// A second Next follows once the first one's instrument waits are over.
void ValidationProcessViewController::pressNextWhenReady() {
    // handleNextButtonClickEvent would drop a press made now, so this method schedules itself
    // again after each wait until the preparation is free, then presses once.
    if (isNextBusy()) {
        afterWait(kReselectionWaitMilliseconds, [this] { pressNextWhenReady(); });
        return;
    }
    handleNextButtonClickEvent();
}

}  // namespace app::validation
