#pragma once

#include <functional>
#include <memory>

#include "screens/data/RunFigures.h"
#include "shell/window/ScreenControllers.h"

namespace app::program {

// The screens of the main window, each from the program's maker for it, and
// the real tutorial. The run and result makers are given when the program has
// an engine; without one those screens cannot be made and the factory answers
// null for them.
class ProgramScreens final : public app::window::IScreenFactory {
public:
    using MainViewMaker =
        std::function<std::unique_ptr<app::window::IMainViewController>(app::window::IMainViewDelegate&)>;
    // A run screen, with the figures of the calibration result it hands on.
    using RunScreenMaker = std::function<std::unique_ptr<app::window::IRunScreenController>(
        app::window::IRunScreenDelegate&, std::shared_ptr<screens::RunFigures> figures)>;
    using ResultScreenMaker = std::function<std::unique_ptr<app::window::IResultScreenController>()>;
    using ScreenMaker = std::function<std::unique_ptr<app::window::IScreenController>()>;

    ProgramScreens(MainViewMaker mainView, ScreenMaker configureReservation);

    void setCalibrationRunMaker(RunScreenMaker maker) { m_calibrationRun = std::move(maker); }
    void setValidationRunMaker(RunScreenMaker maker) { m_validationRun = std::move(maker); }
    void setCalibrationResultMaker(ResultScreenMaker maker) { m_calibrationResult = std::move(maker); }
    void setValidationResultMaker(ResultScreenMaker maker) { m_validationResult = std::move(maker); }

    std::unique_ptr<app::window::IMainViewController> makeMainView(app::window::IMainViewDelegate& delegate) override;
    std::unique_ptr<app::window::IRunScreenController> makeCalibrationProcess(
        app::window::IRunScreenDelegate& delegate) override;
    std::unique_ptr<app::window::IResultScreenController> makeCalibrationResult() override;
    std::unique_ptr<app::window::IRunScreenController> makeValidationProcess(
        app::window::IRunScreenDelegate& delegate) override;
    std::unique_ptr<app::window::IResultScreenController> makeValidationResult() override;
    std::unique_ptr<app::window::IScreenController> makeTutorial(app::window::ITutorialDelegate& delegate) override;
    std::unique_ptr<app::window::IScreenController> makeConfigureReservation() override;

    const screens::RunFigures& figures() const { return *m_figures; }

private:
    MainViewMaker m_mainView;
    ScreenMaker m_configureReservation;
    RunScreenMaker m_calibrationRun;
    RunScreenMaker m_validationRun;
    ResultScreenMaker m_calibrationResult;
    ResultScreenMaker m_validationResult;
    std::shared_ptr<screens::RunFigures> m_figures = std::make_shared<screens::RunFigures>();
};

}  // namespace app::program
