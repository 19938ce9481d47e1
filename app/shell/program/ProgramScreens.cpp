/*
 * Makes the main window's screens by calling the makers the program handed over. Run and result
 * screens go through one helper that answers null when their maker was not set, so callers must
 * check for null. Both run screens get the same figures object.
 */
#include "shell/program/ProgramScreens.h"

#include "platform/Logger.h"
#include "shell/window/TutorialViewController.h"

namespace app::program {
namespace {

using namespace app::window;

// Screen is named by the caller because it cannot be deduced from the arguments; an unset maker is
// logged under the given name.
template <class Screen, class Maker, class... Arguments>
std::unique_ptr<Screen> makeWith(const Maker& maker, const char* screen, Arguments&&... arguments) {
    if (maker) return maker(std::forward<Arguments>(arguments)...);
    LV_LOG("No %s screen without the engine", screen);
    return nullptr;
}

}  // namespace

ProgramScreens::ProgramScreens(MainViewMaker mainView, ScreenMaker configureReservation)
    : m_mainView(std::move(mainView)), m_configureReservation(std::move(configureReservation)) {}

// Called without a test, unlike the run and result makers, so the constructor must be given a
// maker that is set; an empty std::function would throw here. The same holds for
// makeConfigureReservation.
std::unique_ptr<IMainViewController> ProgramScreens::makeMainView(IMainViewDelegate& delegate) { return m_mainView(delegate); }

std::unique_ptr<IRunScreenController> ProgramScreens::makeCalibrationProcess(IRunScreenDelegate& delegate) {
    return makeWith<IRunScreenController>(m_calibrationRun, "calibration run", delegate, m_figures);
}

std::unique_ptr<IResultScreenController> ProgramScreens::makeCalibrationResult() {
    return makeWith<IResultScreenController>(m_calibrationResult, "calibration result");
}

std::unique_ptr<IRunScreenController> ProgramScreens::makeValidationProcess(IRunScreenDelegate& delegate) {
    return makeWith<IRunScreenController>(m_validationRun, "validation run", delegate, m_figures);
}

std::unique_ptr<IResultScreenController> ProgramScreens::makeValidationResult() {
    return makeWith<IResultScreenController>(m_validationResult, "validation result");
}

std::unique_ptr<IScreenController> ProgramScreens::makeTutorial(ITutorialDelegate& delegate) {
    return std::make_unique<TutorialViewController>(&delegate);
}

std::unique_ptr<IScreenController> ProgramScreens::makeConfigureReservation() { return m_configureReservation(); }

}  // namespace app::program
