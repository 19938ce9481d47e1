/*
 * Builds the automatic calibration services and supplies the functions through which they reach
 * the rest of the program. The constructor fills a set of ports with small lambdas over the hub,
 * the engine, the instruments and the main window, then moves the set into the flow. The scheduler
 * and the helper requests follow; the three share one delay timer. Helper requests call into the
 * flow by raw pointer, so the flow is made before them and destroyed after them.
 */
#include "shell/program/ProgramAutomation.h"

#include <QWidget>

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/qt/DelayTimer.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/SerialWorkQueue.h"
#include "shell/automation/AutoCalibrationFlow.h"
#include "shell/automation/HelperRequests.h"
#include "shell/automation/HubAutoCalibrationPorts.h"
#include "shell/automation/SchedulerService.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentList.h"

namespace app::program {
namespace {

using lumivane::manager::DIRIAppManager;

// The application manager's answer while it does not exist.
constexpr std::int32_t kNoManager = 9;

// Does `work` on the main window's widget once there is one.
template <class Work>
void onWindow(const std::function<QWidget*()>& mainWindow, Work work) {
    // Both an empty function and a null widget mean that nothing is done. The window is looked up
    // again at each call, so ports made before the hub has its window start to work once it
    // exists.
    if (QWidget* window = mainWindow ? mainWindow() : nullptr) work(*window);
}

}  // namespace

ProgramAutomation::ProgramAutomation(ProgramAutomationParts parts)
    : m_parts(std::move(parts)), m_background(std::make_unique<platform::qt::SerialWorkQueue>()) {
    // Lambdas that capture this reference by reference are bound to the engine itself, not to the
    // local name, so they stay valid after the constructor returns. The same holds for
    // `instruments` below.
    facade::OrbelEngine& engine = m_parts.engine;
    automation::AutoCalibrationPorts ports;
    automation::connectHub(ports, m_parts.hub);
    // The connected model's record now: the hub's cached copy is not kept current.
    ports.isPeakBrightnessSupported = [&hub = m_parts.hub] {
        return hub.getCurrentMonitorProfileInfo().bIsPeakBrightnessSupported;
    };
    ports.getPeakBrightness = [&engine](std::int32_t mode) { return engine.getPeakBrightness(mode); };
    ports.peakBrightnessSetOperationState = [&engine](bool on) { engine.peakBrightnessSetOperationState(on); };
    ports.setPeakBrightness = [&engine](std::int32_t mode, std::uint16_t code) { return engine.setPeakBrightness(mode, code); };
    // The queue is captured as a raw pointer, because m_background keeps the ownership and decides
    // when the work ends.
    ports.runInBackground = [queue = m_background.get()](std::function<void()> task) {
        // The stop token is not passed on: a task that has begun runs to its end, and destroying
        // the queue waits for it.
        queue->add([task = std::move(task)](std::stop_token) { task(); });
    };
    ports.isCalibrationInProgress = [&engine] { return engine.isCalibrationInProgress(); };
    ports.isAutoSchedulerSupportedMonitor = [&engine] {
        return engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isAutoSchedulerSupportedMonitor(); });
    };
    usb::InstrumentList& instruments = m_parts.instruments;
    ports.isRequestedCalibratorConnected = [&instruments](std::int32_t type) {
        return instruments.isRequestedCalibratorConnected(type);
    };
    ports.getSelectedCalibratorType = [&instruments] {
        // The ports carry plain integers, so enum values are cast here on the way out, and cast
        // back in setActiveCalibrator on the way in.
        return static_cast<std::int32_t>(instruments.getSelectedCalibratorType());
    };
    ports.setSelectedCalibrator = [&instruments](const std::string& name) {
        return static_cast<std::int32_t>(instruments.setSelectedCalibrator(name));
    };
    ports.readSelectedCalibratorComportPath = [&instruments] { return instruments.readSelectedCalibratorComportPath(); };
    ports.getActiveCalibrationMode = [&instruments] {
        return static_cast<std::int32_t>(instruments.getActiveCalibrationMode());
    };
    // The return type is spelled out so that both returns convert to the port's integer, whatever
    // type the manager's own result has.
    ports.setActiveCalibrator = [&engine](std::int32_t type, std::int32_t mode, const std::string& portPath) -> std::int32_t {
        // Fetched at each call, not captured once, since the manager may not exist yet when the
        // ports are made. Without it the caller gets 9 and no calibrator is touched.
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        if (manager == nullptr) return kNoManager;
        sCalibratorExtraInitValues extra;
        extra.strPortPath = portPath;
        return manager->SetActiveCalibrator(static_cast<eCalibratorType>(type), static_cast<CalibratorMesurementMode>(mode),
                                            extra);
    };
    ports.setPictureModeChangeOnCalibrationSuccess = [&engine](bool on) { engine.setPictureModeChangeOnCalibrationSuccess(on); };
    ports.isTutorialOpen = m_parts.isTutorialOpen;
    // Copied, not moved: the helper requests below take openProgram from m_parts again.
    ports.openMainWindow = m_parts.openProgram;
    ports.exitProgram = m_parts.exitProgram;
    // A copy of the function, so the window lambdas depend neither on this object nor on m_parts.
    const auto mainWindow = m_parts.mainWindow;
    ports.isMainWindowMinimised = [mainWindow] {
        // Stays false when there is no window; a missing window thus reads as neither minimised
        // nor visible.
        bool minimised = false;
        onWindow(mainWindow, [&](QWidget& window) { minimised = window.isMinimized(); });
        return minimised;
    };
    ports.isMainWindowVisible = [mainWindow] {
        bool visible = false;
        onWindow(mainWindow, [&](QWidget& window) { visible = window.isVisible(); });
        return visible;
    };
    ports.showMainWindow = [mainWindow] { onWindow(mainWindow, [](QWidget& window) { window.show(); }); };
    ports.minimiseMainWindow = [mainWindow] { onWindow(mainWindow, [](QWidget& window) { window.showMinimized(); }); };
    ports.closeMainWindow = [mainWindow] {
        onWindow(mainWindow, [](QWidget& window) {
            // Hiding first takes the window off the screen even if its close event is then
            // ignored.
            window.hide();
            window.close();
        });
    };
    ports.activateProgram = [mainWindow] {
        onWindow(mainWindow, [](QWidget& window) {
            // Raising changes the stacking order and activating asks for the keyboard focus;
            // neither shows a hidden window, which is showMainWindow's part.
            window.raise();
            window.activateWindow();
        });
    };

    const auto timer = platform::qt::platformDelayTimer();
    // The ports are moved from here on, so any new port must be assigned above this line.
    m_flow = std::make_unique<automation::AutoCalibrationFlow>(std::move(ports), m_parts.preferences, timer);
    m_scheduler = std::make_unique<automation::SchedulerService>(
        automation::SchedulerService::tidewatch(
            [&distributed = m_parts.distributed](const platform::Notification& notification) { distributed.post(notification); }),
        timer);
    m_helperRequests = std::make_unique<automation::HelperRequests>(
        automation::HelperRequests::Ports{
            .openMainWindow = m_parts.openProgram,
            .openCalibrationProcessViewForAutoCalibration = [flow = m_flow.get()] { flow->openCalibrationProcessViewForAutoCalibration(); },
        },
        m_parts.preferences, timer);
}

// The background queue ends (and joins a running peak-brightness write) before the flow goes.
ProgramAutomation::~ProgramAutomation() {
    // Spelled out because the members' own reverse order would end the queue last, after the flow
    // its tasks may still use. The helper requests then go before the flow they point to.
    m_background.reset();
    m_helperRequests.reset();
    m_scheduler.reset();
    m_flow.reset();
}

}  // namespace app::program
