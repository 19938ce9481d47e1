#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "facade/CalibratedProfileSaving.h"
#include "facade/DisplayProperties.h"
#include "facade/ReferenceProfiles.h"
#include "shell/Ports.h"
#include "tintor/DIRIEngWrapper.h"

namespace app::displays {
class MonitorManagement;
}
namespace app::shell {
class PreferenceManager;
}
namespace app::records {
class ProfileManagementHandler;
}
namespace lumivane::manager {
class DIRIAppManager;
}

namespace app::facade {

class OrbelEngine;

// What the engine facade asks of the user interface. Every call is made on the main thread.
class IFacadeHub {
public:
    virtual ~IFacadeHub() = default;
    // The busy animation, shown only while the main window is visible.
    virtual void showBusyAnimation() = 0;
    virtual void movePellAppToMainScreen() = 0;
    // Refresh for a new display; may be called from any thread.
    virtual void handleDisplayChange() = 0;
    virtual void restoreMultiEdidResultPage() = 0;
    // The error pop-up; `onClose` runs when the user closes it.
    virtual void showErrorDialog(const std::string& message, std::function<void()> onClose) = 0;
    // The monitor's USB cable came or went: the delegate's delayed handling of it.
    virtual void monitorUSBCablePluggedIn() = 0;
    virtual void monitorUSBCablePluggedOut() = 0;
};

// Everything outside the facade that it calls, so the program and tests can wire it.
struct FacadeEnvironment {
    // The one application manager; null when it cannot be made.
    std::function<std::unique_ptr<lumivane::manager::DIRIAppManager>()> makeApplicationManager;
    // A fresh display list (engine start).
    std::function<std::unique_ptr<displays::MonitorManagement>()> makeMonitorManagement;
    std::shared_ptr<IFacadeHub> hub;
    app::shell::PreferenceManager* preferences = nullptr;

    // The main thread: a task after what is queued there, or after a delay on the platform clock.
    std::function<void(std::function<void()>)> postToMain;
    std::function<void(platform::Clock::Duration, std::function<void()>)> postToMainAfter;

    // Distributed notifications to the other programs.
    std::function<void(const platform::Notification&)> postDistributed;
    // The user-defaults suite shared with the reminder helper: sets a boolean key.
    std::function<bool(const std::string& key, bool value)> setSharedSuiteFlag;

    // Starts a new instance of the program; true once it has started.
    std::function<bool()> launchNewInstance;
    // Asks the application to quit (main thread).
    std::function<void()> terminateApplication;
    // Ends the process at once with a status.
    std::function<void(int status)> exitProcess;

    // Waits for a run thread the run screens recorded; 0 when joined.
    std::function<int(EngineThreadHandle)> joinRunThread;
    // Display changes the application delegate has not handled yet.
    std::function<int()> pendingDisplayChanges;
    // Gives the profile handler made at each start its keeper of display profiles.
    std::function<void(records::ProfileManagementHandler&)> configureProfileHandler;
    // Whether a calibration cancel is under way (the cancel protocols answer it).
    std::function<bool()> cancelCalibrationInProgress;
    // The calibration cancel sequence (animation, original profile, engine stop,
    // monitor reset, screen close); `stopped`: the run has already ended.
    std::function<void(bool userInitiated, bool stopped)> cancelCalibration;
    // The restart for a new display set-up (event type 0): one restart at a time,
    // the tray hidden meanwhile, the user interface refreshed at its end.
    std::function<void(int eventType)> onDisplayChangeEvent;
    std::function<DisplayProperties(std::uint32_t displayId)> displayProperties;
    // Starts the instrument hot-plug watcher (once) and lists the attached instruments.
    std::function<void()> startInstrumentWatcher;
    std::function<void()> enumerateInstruments;

    // The reference profile of each model; the shipped sRGB reference for every model without one.
    std::optional<ReferenceProfiles> referenceProfiles;
    // The hub's brightness range of the current model, for the target preview.
    std::function<std::optional<BrightnessRangeInfo>()> brightnessRange;
    // The program's picture of a name, which the target preview renders. Optional:
    // a facade without one reads the name as a resource or file path.
    ports::Optional<QImage(const std::string& name)> previewPicture;
    // A display reconfiguration is being handled (peak brightness reads 0 meanwhile).
    std::function<bool()> isDisplayChangeTriggered;
    // Where the calibrated profile's record comes from, for the facade being made.
    std::function<CalibratedProfileSaving::Ports(const OrbelEngine&)> profileSavingPorts;

    // EDID model names of older models whose monitor id is not read.
    std::vector<std::string> modelsWithoutMonitorIdQuery;
    std::string initSemaphoreName = "/semaOrbelInitialize";
    std::string uninitSemaphoreName = "/semaOrbelUninitialize";
    std::string communicationErrorText;  // the localised "T_COMMUNICATION_EROR_REINIT"

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("makeApplicationManager", makeApplicationManager);
        visit("makeMonitorManagement", makeMonitorManagement);
        visit("hub", hub);
        visit("preferences", preferences);
        visit("postToMain", postToMain);
        visit("postToMainAfter", postToMainAfter);
        visit("postDistributed", postDistributed);
        visit("setSharedSuiteFlag", setSharedSuiteFlag);
        visit("launchNewInstance", launchNewInstance);
        visit("terminateApplication", terminateApplication);
        visit("exitProcess", exitProcess);
        visit("joinRunThread", joinRunThread);
        visit("pendingDisplayChanges", pendingDisplayChanges);
        visit("configureProfileHandler", configureProfileHandler);
        visit("cancelCalibrationInProgress", cancelCalibrationInProgress);
        visit("cancelCalibration", cancelCalibration);
        visit("onDisplayChangeEvent", onDisplayChangeEvent);
        visit("displayProperties", displayProperties);
        visit("startInstrumentWatcher", startInstrumentWatcher);
        visit("enumerateInstruments", enumerateInstruments);
        visit("referenceProfiles", referenceProfiles);
        visit("brightnessRange", brightnessRange);
        visit("previewPicture", previewPicture);
        visit("isDisplayChangeTriggered", isDisplayChangeTriggered);
        visit("profileSavingPorts", profileSavingPorts);
        visit("modelsWithoutMonitorIdQuery", modelsWithoutMonitorIdQuery);
        visit("initSemaphoreName", initSemaphoreName);
        visit("uninitSemaphoreName", uninitSemaphoreName);
        visit("communicationErrorText", communicationErrorText);
    }
};

}  // namespace app::facade
