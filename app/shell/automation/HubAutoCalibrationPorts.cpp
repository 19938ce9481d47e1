/*
 * Binds the flow's ports to the hub with lambdas that hold it by reference and look up its state
 * at each call. It has to run before the ports are moved into the flow's constructor.
 * isTutorialOpen and openMainWindow are not set here; left empty, the flow takes the tutorial as
 * closed and opens no window.
 */
#include "shell/automation/HubAutoCalibrationPorts.h"

#include "shell/hub/UIManager.h"

namespace app::automation {

void connectHub(AutoCalibrationPorts& ports, UIManager& hub) {
    ports.readSavedTargets = [&hub] { return hub.readCalibrationDataFromPreferenceFile(); };
    ports.shouldBlockAutoCalibration = [&hub] { return hub.getShouldBlockAutoCalibration(); };
    ports.isMainWindowManuallyClosed = [&hub] { return hub.readPellWindowManuallyClosed(); };
    ports.setMainWindowManuallyClosed = [&hub](bool closed) { hub.updatePellWindowManuallyClosed(closed); };
    ports.setInterruptedForPeakBrightness = [&hub](bool waiting) {
        hub.updateAutoCalibrationInterruptedForPeakBrightness(waiting);
    };
    ports.setCurrentCalibrationMenuType = [&hub](std::int64_t menuType) { hub.setCurrentCalibrationMenuType(menuType); };
    ports.closeTutorial = [&hub] { hub.closeTutorialViewController(); };
    ports.launchCalibrationProcessView = [&hub] { hub.launchCalibrationProcessViewController(); };
    ports.closeCalibrationProcessView = [&hub] { hub.closeCalibrationProcessViewController(false, false); };
}

}  // namespace app::automation
