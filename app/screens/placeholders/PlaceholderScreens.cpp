#include "screens/placeholders/PlaceholderScreens.h"

#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/placeholders/ResultPlaceholder.h"
#include "screens/placeholders/RunPlaceholder.h"
#include "shell/hub/HubTypes.h"
#include "shell/window/TutorialViewController.h"

namespace app::placeholders {

using namespace app::window;

// The hub, the notifications and the duties are kept as plain references or pointers, so they must
// outlive this factory and the placeholders that receive them. The duties may be null, which means
// no automated runs.
PlaceholderScreens::PlaceholderScreens(UIManager& hub, RunPorts ports, platform::qt::DistributedNotifications& notifications,
                                       MainViewMaker mainView, AutomatedRunDuties* duties)
    : m_hub(hub),
      m_ports(std::move(ports)),
      m_notifications(notifications),
      m_mainView(std::move(mainView)),
      m_duties(duties) {}

std::unique_ptr<IMainViewController> PlaceholderScreens::makeMainView(IMainViewDelegate& delegate) {
    return m_mainView(delegate);
}

std::unique_ptr<IRunScreenController> PlaceholderScreens::makeCalibrationProcess(IRunScreenDelegate& delegate) {
    // A given maker gets the same figures object as the placeholder would, so what its screen
    // writes there is what figures() and the result placeholder see.
    if (m_calibrationRun) return m_calibrationRun(delegate, m_figures);
    return std::make_unique<RunPlaceholder>(RunPlaceholder::Kind::Calibration, m_hub, m_ports, m_figures, m_notifications,
                                            delegate, m_duties);
}

std::unique_ptr<IResultScreenController> PlaceholderScreens::makeCalibrationResult() {
    // Unlike the run makers, a result maker receives no figures and has to bring its own source
    // for them.
    if (m_calibrationResult) return m_calibrationResult();
    return std::make_unique<ResultPlaceholder>(ResultPlaceholder::Kind::Calibration, m_figures, m_hub, m_duties);
}

std::unique_ptr<IRunScreenController> PlaceholderScreens::makeValidationProcess(IRunScreenDelegate& delegate) {
    if (m_validationRun) return m_validationRun(delegate, m_figures);
    return std::make_unique<RunPlaceholder>(RunPlaceholder::Kind::Validation, m_hub, m_ports, m_figures, m_notifications,
                                            delegate, m_duties);
}

std::unique_ptr<IResultScreenController> PlaceholderScreens::makeValidationResult() {
    if (m_validationResult) return m_validationResult();
    return std::make_unique<ResultPlaceholder>(ResultPlaceholder::Kind::Validation, m_figures, m_hub, m_duties);
}

std::unique_ptr<IScreenController> PlaceholderScreens::makeTutorial(ITutorialDelegate& delegate) {
    return std::make_unique<TutorialViewController>(&delegate);
}

std::unique_ptr<ISetupScreenController> PlaceholderScreens::makeSetupPlaceholder(std::int32_t state) {
    switch (state) {
    case eUIState1DLUTTab: return std::make_unique<NamedPlaceholder>("CalibrationViewPlaceholder");
    case eUIStateSettingsTab: return std::make_unique<NamedPlaceholder>("SettingsViewPlaceholder");
    case eUIStateDICOMTab: return std::make_unique<NamedPlaceholder>("DICOMViewPlaceholder");
    case eUIState3DLUTTab: return std::make_unique<NamedPlaceholder>("_3DLUTCalibrationViewPlaceholder");
    case eUIStateHDRTab: return std::make_unique<NamedPlaceholder>("HDRCalibrationViewPlaceholder");
    default: return nullptr;
    }
}

std::unique_ptr<IScreenController> PlaceholderScreens::makeConfigureReservation() {
    if (m_configureReservation) return m_configureReservation();
    return std::make_unique<NamedPlaceholder>("ConfigureReservationPlaceholder");
}

}  // namespace app::placeholders
