#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace app::window {

// One screen of the main window: its controller owns its root view.
class IScreenController {
public:
    virtual ~IScreenController() = default;
    virtual QWidget* view() = 0;
    // Hover tracking of the screen's buttons.
    virtual void enableTracking(bool) {}
};

// The calibration and validation run screens.
class IRunScreenController : public IScreenController {
public:
    // Copies the hub's current calibration mode into the screen.
    virtual void updateSelectedCalibrationMode() {}
    // 1 the main view or an automated test, 2 the calibration result screen.
    virtual void setValidationSource(std::int32_t) {}
    virtual void showCancelAnimation() {}
    virtual void removeCancelAnimation() {}
    // Completes a successful run whose end a display change interrupted.
    virtual void handleOnSuccess() {}
};

// The calibration and validation result screens.
class IResultScreenController : public IScreenController {
public:
    // The screen's flag that its result view was already opened.
    virtual bool readDisplayState() const { return false; }
};

// A set-up screen of the main view's tab strip.
class ISetupScreenController : public IScreenController {
public:
    // Sets the screen up for the connected monitor; true drops a manual white point.
    virtual void initializeView(bool) {}
    // The DICOM screen's brightness slider.
    virtual void updateBrightnessSliderValue(std::int32_t) {}
};

// What the main view asks of the main window.
class IMainViewDelegate {
public:
    virtual ~IMainViewDelegate() = default;
    virtual void launchOrbelTutorial() = 0;
    // The busy indicator: shown only for the calibration tabs; taken down.
    virtual void showAnimationIcon(bool show) = 0;
    virtual void removeAnimation() = 0;
    virtual bool isWindowVisible() const = 0;
};

// The main view with its tab strip.
class IMainViewController : public IScreenController {
public:
    virtual void initializeView(bool dropManualWhitePoint) = 0;
    // Calibration kinds to hide: 0 DICOM, 1 1D LUT, 2 3D LUT, 3 HDR, 4 Validation.
    virtual void updatedSupportedCalibrationForMonitor(const std::vector<std::int32_t>& hidden) = 0;
    virtual void updateViewWithDesiredView() = 0;
    virtual void open3DLUTTabView() = 0;
    virtual void openDICOMTabView() = 0;
    virtual void updateBrightnessSlider(std::int32_t brightness) = 0;
    // Selects the tab of a calibration menu type.
    virtual void selectTab(std::int64_t menuType) = 0;
};

class ITutorialDelegate {
public:
    virtual ~ITutorialDelegate() = default;
    virtual void closeTutorialViewController() = 0;
};

// What a run screen calls when it closes itself.
class IRunScreenDelegate {
public:
    virtual ~IRunScreenDelegate() = default;
    virtual void closeCalibrationProcessViewControllerCallBack(bool displayChange) = 0;
    virtual void closeValidationProcessViewController(bool displayChange) = 0;
};

// Makes the screens the main window opens; each call makes a new controller.
class IScreenFactory {
public:
    virtual ~IScreenFactory() = default;
    virtual std::unique_ptr<IMainViewController> makeMainView(IMainViewDelegate& delegate) = 0;
    virtual std::unique_ptr<IRunScreenController> makeCalibrationProcess(IRunScreenDelegate& delegate) = 0;
    virtual std::unique_ptr<IResultScreenController> makeCalibrationResult() = 0;
    virtual std::unique_ptr<IRunScreenController> makeValidationProcess(IRunScreenDelegate& delegate) = 0;
    virtual std::unique_ptr<IResultScreenController> makeValidationResult() = 0;
    virtual std::unique_ptr<IScreenController> makeTutorial(ITutorialDelegate& delegate) = 0;
    virtual std::unique_ptr<IScreenController> makeConfigureReservation() = 0;
};

}  // namespace app::window
