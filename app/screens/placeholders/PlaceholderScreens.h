#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "screens/placeholders/RunPorts.h"
#include "shell/window/ScreenControllers.h"

class UIManager;

namespace platform::qt {
class DistributedNotifications;
}

namespace app::placeholders {

class AutomatedRunDuties;

// The screens of the main window while their own controllers are not built:
// placeholders for the run and result screens (and for the calibration run
// screen and the reservation pop-up until their makers are given), the real
// tutorial, and the main view the given maker makes.
class PlaceholderScreens final : public app::window::IScreenFactory {
public:
    using MainViewMaker =
        std::function<std::unique_ptr<app::window::IMainViewController>(app::window::IMainViewDelegate&)>;

    PlaceholderScreens(UIManager& hub, RunPorts ports, platform::qt::DistributedNotifications& notifications,
                       MainViewMaker mainView, AutomatedRunDuties* duties = nullptr);

    std::unique_ptr<app::window::IMainViewController> makeMainView(app::window::IMainViewDelegate& delegate) override;
    std::unique_ptr<app::window::IRunScreenController> makeCalibrationProcess(
        app::window::IRunScreenDelegate& delegate) override;
    std::unique_ptr<app::window::IResultScreenController> makeCalibrationResult() override;
    std::unique_ptr<app::window::IRunScreenController> makeValidationProcess(
        app::window::IRunScreenDelegate& delegate) override;
    std::unique_ptr<app::window::IResultScreenController> makeValidationResult() override;
    std::unique_ptr<app::window::IScreenController> makeTutorial(app::window::ITutorialDelegate& delegate) override;
    std::unique_ptr<app::window::IScreenController> makeConfigureReservation() override;

    const RunFigures& figures() const { return *m_figures; }

    // The calibration run screen, in place of the run placeholder while none is set.
    using RunScreenMaker = std::function<std::unique_ptr<app::window::IRunScreenController>(
        app::window::IRunScreenDelegate&, std::shared_ptr<RunFigures> figures)>;
    void setCalibrationRunMaker(RunScreenMaker maker) { m_calibrationRun = std::move(maker); }
    // The validation run screen, in place of the run placeholder while none is set.
    void setValidationRunMaker(RunScreenMaker maker) { m_validationRun = std::move(maker); }

    // The calibration result screen, in place of the result placeholder while none is set.
    using ResultScreenMaker = std::function<std::unique_ptr<app::window::IResultScreenController>()>;
    void setCalibrationResultMaker(ResultScreenMaker maker) { m_calibrationResult = std::move(maker); }
    // The validation result screen, in place of its placeholder while none is set.
    void setValidationResultMaker(ResultScreenMaker maker) { m_validationResult = std::move(maker); }

    // The reservation pop-up, in place of its placeholder.
    using ScreenMaker = std::function<std::unique_ptr<app::window::IScreenController>()>;
    void setConfigureReservationMaker(ScreenMaker maker) { m_configureReservation = std::move(maker); }

    // The set-up screen placeholder of a UI state (1, 7, 8, 9, 10); null for other states.
    static std::unique_ptr<app::window::ISetupScreenController> makeSetupPlaceholder(std::int32_t state);

private:
    UIManager& m_hub;
    RunPorts m_ports;
    platform::qt::DistributedNotifications& m_notifications;
    MainViewMaker m_mainView;
    AutomatedRunDuties* m_duties = nullptr;
    ScreenMaker m_configureReservation;
    RunScreenMaker m_calibrationRun;
    RunScreenMaker m_validationRun;
    ResultScreenMaker m_calibrationResult;
    ResultScreenMaker m_validationResult;
    std::shared_ptr<RunFigures> m_figures = std::make_shared<RunFigures>();
};

}  // namespace app::placeholders
