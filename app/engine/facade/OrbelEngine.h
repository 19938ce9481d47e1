#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "displays/FacadeCapabilities.h"
#include "facade/CalibrationResultData.h"
#include "facade/FacadeEnvironment.h"
#include "facade/MultiEdidResults.h"
#include "facade/PeakBrightness.h"
#include "facade/ProfileDescription.h"
#include "facade/ProfileListing.h"
#include "facade/TargetPreview.h"
#include "facade/StartStates.h"
#include "records/HandlerMonitorSource.h"
#include "tintor/RunRecords.h"
#include "platform/qt/SerialWorkQueue.h"
#include "usb/MonitorUsbLink.h"

class QScreen;

namespace platform::qt {
class NamedSemaphoreAnnouncer;
}
namespace app::records {
class ProfileManagementHandler;
}

namespace app::facade {

// The facade between the user interface and the application manager: it
// starts the engine on its own serial queue with a bounded number of connection
// attempts, reports a start state the screens can trust, stops, exits and
// relaunches the program, and publishes whether a run is in progress.
//
// Fields the start queue writes and the main thread reads are atomic or held
// under `m_mutex`. Waits go through the platform clock and end when the queue
// is cancelled.
class OrbelEngine final : public records::IHandlerMonitorSource {
public:
    // Registers nothing outside itself; makes the application manager at once
    // and ends the process with a failure status when it cannot.
    explicit OrbelEngine(FacadeEnvironment environment);
    ~OrbelEngine() override;
    OrbelEngine(const OrbelEngine&) = delete;
    OrbelEngine& operator=(const OrbelEngine&) = delete;

    // The process-wide facade, once the program has installed it.
    static OrbelEngine* sharedManager();
    static void installSharedManager(std::unique_ptr<OrbelEngine> engine);

    // Start and restart. `completion` runs once the start has finished, on the
    // start queue (at once on the caller's thread when the engine already runs).
    void startOrbelEngine(std::function<void()> completion);
    // Stop, a 1 s pause and a start, in that order on the start queue.
    void restartEngine();
    // Stops on the start queue: joins the recorded run thread, disconnects and
    // drops the display list and the profile handler; `completion` runs after.
    void stopOrbelEngine(std::function<void()> completion);

    int mccAppInit(std::uint32_t displayId);
    int initializeApplicationManager(std::uint32_t displayId);
    // 3 failed, 4 done.
    int unInitializeApplicationManager(std::uint32_t displayId);

    // The communication-error pop-up (main thread); closing it restarts the
    // engine as a display change does.
    void USBCommunicationComportNotification();
    static constexpr int kDisplaySetUpChanged = 0;
    void targetMethod() { m_indexTest = 0; }
    void handelPeakBrightnessState() { m_bHDRSetPeakBritnessState = false; }

    void exitApp();
    void triggerRelaunchProcess();
    void triggerPellInitStateSeamphore(bool initialised);
    void cleanupEngine();
    void terminateApp();

    // A calibration or validation runs: the shared-suite key, and on YES the
    // notification to the other programs.
    void updateCalibrationProgressStatus(bool inProgress);
    bool isCalibrationInProgress() const;
    // Forwards a run's percentage to the monitor's own progress bar, paced and
    // only on monitors that draw their patches themselves.
    void updatePercentageToMCC(int percentage);
    // Cancels and drops the progress queue (display change, monitor unplug).
    void dropProgressQueue();
    // Cancels the engine work a display change or a monitor unplug replaces:
    // the starts queued and not yet begun are skipped (their completions still
    // run, so nothing waits for them in vain; a start under way and the queued
    // stops go on), and the progress queue is dropped.
    void cancelEngineQueues();

    // The monitor's USB control link ("MonitorUSBPlugged", "MonitorUSBUnplugged";
    // main thread): the link flag, and the hub hears of it (an unplug after its
    // 3 s wait and the clean-up).
    void monitorUSBCablePluggedNotification();
    void monitorUSBCableUnPluggedNotification();

    // Accessors.
    std::int32_t readPellInitializationStatus() const { return m_isAppManagerInitialized.load(); }
    std::int32_t readMccInitErrCode() const { return m_uMccInitErrCode.load(); }
    bool ReadIsEngineResetInProgress() const { return m_isEngineResetInProgress.load(); }
    void clearEngineResetInProgress() { m_isEngineResetInProgress = false; }
    bool readIsAppInitInProgress() const { return m_isAppInitInProgress.load(); }
    void updateIsAppInitInProgress(bool inProgress) { m_isAppInitInProgress = inProgress; }
    bool readCancelCalibrationState() const {
        return m_env.cancelCalibrationInProgress ? m_env.cancelCalibrationInProgress() : false;
    }
    // The calibration cancel of the program's cancel sequence; false when the
    // program has given the facade none (nothing was done).
    bool cancelCalibration(bool userInitiated, bool stopped) const;
    bool cancelCalibrationUserInitiated() const { return cancelCalibration(true, false); }
    bool readIsOrbelMonitorUSBPluggedIn() const { return m_usbLink.isPluggedIn(); }
    void updateIsOrbelMonitorUSBPluggedIn(bool pluggedIn);
    static constexpr std::chrono::seconds kUnplugSettleTime{3};
    std::int32_t indexTest() const { return m_indexTest.load(); }
    void setIndexTest(std::int32_t value) { m_indexTest = value; }
    bool i_bInternalPatchSupported() const { return m_bInternalPatchSupported.load(); }
    void setI_bInternalPatchSupported(bool supported) { m_bInternalPatchSupported = supported; }
    std::int32_t readResX() const { return m_resX.load(); }
    std::int32_t readResY() const { return m_resY.load(); }
    std::int32_t readColorDepth() const { return m_colorDepth.load(); }
    EngineThreadHandle readAlgorithmThread() const;
    void updateAlgorithmThread(EngineThreadHandle handle);
    std::int32_t readSelectCAChannel() const { return m_iSelectCAChannel.load(); }
    void updateSelectCAChannel(std::int32_t channel) { m_iSelectCAChannel = channel; }
    std::int32_t readCalibartionProfileType() const { return m_eSeletedCalibrationProfile.load(); }
    void updateCalibartionProfileType(std::int32_t type) { m_eSeletedCalibrationProfile = type; }
    bool readExitRequested() const { return m_bExitApp.load(); }

    // The owned objects. Use them on the start queue or while the engine is
    // not being started or stopped.
    lumivane::manager::DIRIAppManager* m_ptrObjMCCAppManager() const { return m_appManager.get(); }
    displays::MonitorManagement* readMonitorManagment() const;
    std::shared_ptr<records::ProfileManagementHandler> readProfileManagementHandler() const;
    // Forwarded to the profile handler; empty without one.
    std::string readProfileSavePath() const;

    // What the profile handler asks of the current monitor.
    std::optional<MonitorNames> currentMonitorNames() const override;
    bool isPictureModeMonitor() const override;
    std::string currentEdidMonitorModelName() const override;
    // Forwarded to the display list; NO without one.
    bool IsExtendedMonitorID() const;
    // The resolved model name; nothing while the engine holds no display list.
    std::optional<std::string> currentMonitorModelName() const;
    // The current monitor's display id; kNoDisplay without a supported monitor.
    static constexpr std::uint32_t kNoDisplay = 0xFFFFFFFF;
    std::uint32_t currentDisplayId() const;
    bool is3DLUTSupportedMonitor() const;
    bool canOrbelUIEnable() const;
    bool isInternalPatternMonitor() const;
    // The kind of trouble that keeps the calibration screens from the monitor; 0 for none.
    std::int64_t getOrbelExceptionalType() const;
    // The screen that shows the monitor under calibration; null without one.
    QScreen* readCurrentOrbelScreen() const;

    // The reference profile of the connected model.
    std::string getDefaultProfileName() const { return m_referenceProfiles.profileNameFor(currentMonitorModelName()); }
    // The five newest profiles of the profile folder, description to relative path.
    void getLatestFiveColorProfile(ProfileDescriptions& out) const;
    static std::optional<std::string> descriptionForProfile(const std::filesystem::path& file);
    std::optional<QImage> applyPreviewAlogOnImageName(const std::optional<std::string>& name,
                                                      const _SMOCAParamSet& target) const {
        return m_targetPreview.applyPreviewAlogOnImageName(name, target);
    }
    std::uint16_t getPeakBrightness(std::int32_t pictureMode) const { return m_peakBrightness.getPeakBrightness(pictureMode); }
    bool setPeakBrightness(std::int32_t pictureMode, std::uint16_t nits) const {
        return m_peakBrightness.setPeakBrightness(pictureMode, nits);
    }
    bool isPeakBrightnessModified() const { return m_bHDRSetPeakBritnessState.load(); }
    void peakBrightnessSetOperationState(bool on) { m_bHDRSetPeakBritnessState = on; }
    // The results kept across a multi-EDID monitor's picture-mode change.
    MultiEdidResults& multiEdidResults() { return m_multiEdidResults; }
    const MultiEdidResults& multiEdidResults() const { return m_multiEdidResults; }
    // The last calibration result, stored by the run screen.
    CalibrationResultData& m_ptrObjCalibrationResult() { return m_calibrationResult; }
    const CalibrationResultData& m_ptrObjCalibrationResult() const { return m_calibrationResult; }
    // Saves the calibrated profile and its record: 0 saved, 1 refused, 4 not saved.
    std::int32_t saveCalibrationProfile(const std::string& name) const;

    // Any capability of the current monitor, read under the facade's lock; the
    // capabilities answer false, 0 or nothing while the engine holds no display list.
    template <class Query>
    auto capability(Query query) const {
        std::lock_guard lock(m_mutex);
        return query(displays::FacadeCapabilities(m_pObjMonitorManagement.get()));
    }

    // The set-up screens' current target primaries; nothing reads them back.
    void updateColorTriangle(const ClrSpaceTraiangleCoords& triangle) {
        std::lock_guard lock(m_mutex);
        m_sColorTriangle = triangle;
    }

    // A picture-mode change follows a successful calibration or validation.
    bool isPictureModeChangeOnCalibrationSuccess() const { return m_bIsDCEFromPictureModeChangeOnCalibrationSuccess; }
    void setPictureModeChangeOnCalibrationSuccess(bool on) { m_bIsDCEFromPictureModeChangeOnCalibrationSuccess = on; }
    bool isPictureModeChangeOnValidationSuccess() const { return m_bIsDCEFromPictureModeChangeOnValidationSuccess; }
    void setPictureModeChangeOnValidationSuccess(bool on) { m_bIsDCEFromPictureModeChangeOnValidationSuccess = on; }

private:
    void queueStart(std::function<void()> completion);
    void queueStop(std::function<void()> completion);
    void initEngine(std::stop_token stop);
    void setupDataDefaults();
    void initPellApp(std::stop_token stop);
    // The calls after a successful connection: USB link, hub refresh, profile
    // handler, the calibration-control reset and the scaler type.
    void finishSuccessfulConnection(std::stop_token stop);
    void afterFailedAttempts();
    void stopEngine();
    void joinRecordedRunThread();
    void sendProgressToMonitor(int percentage, std::stop_token stop);
    // Main-thread tasks that do nothing once the facade is gone.
    void postToMain(std::function<void()> task) const;
    void postToMainAfter(platform::Clock::Duration delay, std::function<void()> task) const;

    FacadeEnvironment m_env;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    ReferenceProfiles m_referenceProfiles;
    TargetPreview m_targetPreview;
    PeakBrightness m_peakBrightness;
    MultiEdidResults m_multiEdidResults;
    CalibrationResultData m_calibrationResult;

    // Owned objects; replaced on the start queue, read elsewhere under m_mutex
    // (the profile handler under its own lock: it calls back into the facade).
    mutable std::mutex m_mutex;
    std::unique_ptr<displays::MonitorManagement> m_pObjMonitorManagement;
    mutable std::mutex m_handlerMutex;
    // Shared: a caller on another thread keeps the one it read while the stop drops it.
    std::shared_ptr<records::ProfileManagementHandler> m_ptrObjProfileManagementHandler;
    EngineThreadHandle m_IDAlgoThread = 0;
    ClrSpaceTraiangleCoords m_sColorTriangle{};
    std::unique_ptr<platform::qt::SerialWorkQueue> m_objprogressBarOperationQueue;
    std::unique_ptr<lumivane::manager::DIRIAppManager> m_appManager;

    std::atomic<std::int32_t> m_isAppManagerInitialized{kStateNotStarted};
    std::atomic<std::int32_t> m_uMccInitErrCode{0};
    std::atomic<std::int32_t> m_indexTest{0};
    std::atomic<std::int32_t> m_eSeletedCalibrationProfile{1};
    std::atomic<std::int32_t> m_iSelectCAChannel{0};
    std::atomic<std::int32_t> m_resX{0};
    std::atomic<std::int32_t> m_resY{0};
    std::atomic<std::int32_t> m_colorDepth{0};
    std::atomic<bool> m_isUsbPnpInitialized{false};
    std::atomic<bool> m_isAppInitInProgress{false};
    std::atomic<bool> m_isEngineResetInProgress{false};
    std::atomic<bool> m_bExitApp{false};
    std::atomic<bool> m_bHDRSetPeakBritnessState{false};
    std::atomic<bool> m_bInternalPatchSupported{false};
    std::atomic<bool> m_bTerminated{false};
    std::atomic<bool> m_bIsDCEFromPictureModeChangeOnCalibrationSuccess{false};
    std::atomic<bool> m_bIsDCEFromPictureModeChangeOnValidationSuccess{false};
    // Advanced by cancelEngineQueues: a queued start made in an earlier generation is skipped.
    std::atomic<std::uint64_t> m_startGeneration{0};

    // The run-in-progress flag and its publication happen under this lock.
    mutable std::mutex m_runStateMutex;
    bool m_bIsCalibrationInProgress = false;

    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaphorePellInit;
    std::unique_ptr<platform::qt::NamedSemaphoreAnnouncer> m_pSemaphorePellUninit;

    usb::MonitorUsbLink m_usbLink;
    // Last: its thread ends before the members it uses go (the destructor ends it first).
    std::unique_ptr<platform::qt::SerialWorkQueue> m_objEngineInitOperationQueue;
};

}  // namespace app::facade
