// Creation, the engine start on the start queue, and the accessors.
#include "facade/OrbelEngine.h"

#include <chrono>

#include "shell/Ports.h"
#include "displays/FacadeCapabilities.h"
#include "displays/MonitorManagement.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/qt/NamedSemaphoreAnnouncer.h"
#include "records/ProfileManagementHandler.h"

namespace app::facade {
namespace {

using namespace std::chrono_literals;

// The process status when the application manager cannot be made.
constexpr int kFailureExitStatus = 1;
// The application manager's answer when there is none.
constexpr int kNoManager = 9;
// The reference profile of every model the product data names none for.
constexpr const char* kShippedReferenceProfile = "Lumivane_LinearGamut_sRGB.icc";

// The slot is empty until installSharedManager fills it, so sharedManager returns null before
// that.
std::unique_ptr<OrbelEngine>& sharedSlot() {
    static std::unique_ptr<OrbelEngine> engine;
    return engine;
}

}  // namespace

// The brightness functions are built before the application manager exists. This works because
// they look the manager up at each call and answer kNoManager while there is none.
OrbelEngine::OrbelEngine(FacadeEnvironment environment)
    : m_env(std::move(environment)),
      m_referenceProfiles(m_env.referenceProfiles.value_or(ReferenceProfiles({}, kShippedReferenceProfile))),
      m_targetPreview(m_env.brightnessRange, m_env.previewPicture
                                                 ? TargetPreview::ImageLoader(m_env.previewPicture)
                                                 : TargetPreview::ImageLoader(TargetPreview::resourceImage)),
      m_peakBrightness({m_env.isDisplayChangeTriggered,
                        [this](unsigned int* nits, _T_E_PICTUREMODE mode) {
                            auto* manager = m_ptrObjMCCAppManager();
                            return manager ? manager->GetPeakBrightnessWithPictureMode(nits, mode) : kNoManager;
                        },
                        [this](unsigned int nits, _T_E_PICTUREMODE mode) {
                            auto* manager = m_ptrObjMCCAppManager();
                            return manager ? manager->SetPeakBrightnessWithPictureMode(nits, mode) : kNoManager;
                        }}),
      m_objEngineInitOperationQueue(std::make_unique<platform::qt::SerialWorkQueue>()) {
    ports::audit("FacadeEnvironment", m_env);
    if (m_env.makeApplicationManager) m_appManager = m_env.makeApplicationManager();
    if (!m_appManager) {
        LV_LOG("Failed to allocated application manager");
        // If the exit function is not wired or returns, as it may in a test, the facade stays
        // without manager and semaphores. That is why other methods test these pointers before
        // use.
        if (m_env.exitProcess) m_env.exitProcess(kFailureExitStatus);
        return;
    }
    m_pSemaphorePellInit = std::make_unique<platform::qt::NamedSemaphoreAnnouncer>(m_env.initSemaphoreName);
    m_pSemaphorePellUninit = std::make_unique<platform::qt::NamedSemaphoreAnnouncer>(m_env.uninitSemaphoreName);
}

// The order matters. Clearing the alive mark first turns tasks already posted to the main thread
// into no-ops. The start queue then ends while the members its jobs use still exist, and the
// progress queue goes last because a start can create it.
OrbelEngine::~OrbelEngine() {
    *m_alive = false;
    m_objEngineInitOperationQueue.reset();  // cancels a start under way and waits for it
    dropProgressQueue();
}

OrbelEngine* OrbelEngine::sharedManager() { return sharedSlot().get(); }

// Replacing an engine destroys the previous one, and its destructor waits for the start queue, so
// this call can block.
void OrbelEngine::installSharedManager(std::unique_ptr<OrbelEngine> engine) { sharedSlot() = std::move(engine); }

void OrbelEngine::postToMain(std::function<void()> task) const {
    if (!m_env.postToMain) return;
    // The task may hold a bare `this`, so it runs only if the facade still lives: the lock fails
    // once the facade is gone, and the mark is false while its destructor runs. A task that comes
    // too late is dropped silently.
    m_env.postToMain([alive = std::weak_ptr<std::atomic<bool>>(m_alive), task = std::move(task)] {
        if (const auto live = alive.lock(); live && *live) task();
    });
}

void OrbelEngine::postToMainAfter(platform::Clock::Duration delay, std::function<void()> task) const {
    if (!m_env.postToMainAfter) return;
    // The guard matters more here, since the facade can easily be destroyed during the delay.
    m_env.postToMainAfter(delay, [alive = std::weak_ptr<std::atomic<bool>>(m_alive), task = std::move(task)] {
        if (const auto live = alive.lock(); live && *live) task();
    });
}

void OrbelEngine::startOrbelEngine(std::function<void()> completion) {
    // With the engine already running, the completion is called at once on the caller's thread;
    // otherwise it runs later on the start queue.
    if (m_isAppManagerInitialized == kStateInitialised) {
        if (completion) completion();
        return;
    }
    platform::log::plain("OrbelEngine: engine start requested");
    // Set before the job is queued, so that an exit asked for in between is deferred to the end of
    // the start.
    m_isEngineResetInProgress = true;
    postToMain([this] {
        if (m_env.hub) m_env.hub->showBusyAnimation();
    });
    queueStart(std::move(completion));
}

void OrbelEngine::queueStart(std::function<void()> completion) {
    // The generation is read when the start is asked for, not when it runs; comparing the two
    // later shows whether cancelEngineQueues was called in between.
    const std::uint64_t generation = m_startGeneration.load();
    m_objEngineInitOperationQueue->add([this, generation, completion = std::move(completion)](std::stop_token stop) {
        if (generation != m_startGeneration.load()) {
            platform::log::plain("OrbelEngine: a queued engine start was cancelled");
            m_isEngineResetInProgress = false;
        } else if (m_isAppManagerInitialized != kStateInitialised) {
            // Set again because an earlier job may have cleared it: of two queued starts, the
            // first clears the mark at its end, and if it failed the second still has a full start
            // to do.
            m_isEngineResetInProgress = true;
            joinRecordedRunThread();
            initEngine(stop);
        } else {
            // A start queued behind another that succeeded has nothing left to do.
            m_isEngineResetInProgress = false;
        }
        // The completion runs in all three cases, also after a cancelled start, so it does not
        // prove that the engine is up.
        if (completion) completion();
    });
}

// Runs on the start queue. It prepares the data, announces the start, waits 2 s and then
// initialises the engine if the monitor allows it. The stop token can cut the wait short, and the
// clean-up of the progress marks still runs.
void OrbelEngine::initEngine(std::stop_token stop) {
    if (m_appManager) m_appManager->setAppInitializationInProgress(true);
    setupDataDefaults();
    // stopEngine leaves this mark set, so a restart does not start the watcher a second time.
    if (!m_isUsbPnpInitialized) {
        if (m_env.startInstrumentWatcher) m_env.startInstrumentWatcher();
        m_isUsbPnpInitialized = true;
    }
    triggerPellInitStateSeamphore(true);
    const bool waited = platform::Clock::sleepFor(2s, stop);

    // When the wait was cut short the monitor is not asked, and neither branch below runs: no
    // engine start and no "uninitialised" announcement.
    const bool usable = waited && canOrbelUIEnable();
    if (usable) {
        {
            // The lock is needed because an unplug can drop this queue from the main thread. A
            // queue left from an earlier start is reused.
            std::lock_guard lock(m_mutex);
            if (!m_objprogressBarOperationQueue)
                m_objprogressBarOperationQueue = std::make_unique<platform::qt::SerialWorkQueue>();
        }
        initPellApp(stop);
    } else if (waited) {
        // The start was announced before the monitor was checked, so the opposite semaphore now
        // tells the listeners that no usable monitor was found.
        triggerPellInitStateSeamphore(false);
        postToMain([this] {
            if (m_env.hub) m_env.hub->movePellAppToMainScreen();
        });
    }
    // Instruments are listed even when the monitor is not usable; only a stop request prevents it.
    if (m_isUsbPnpInitialized && m_env.enumerateInstruments && !stop.stop_requested()) m_env.enumerateInstruments();
    // Cleared before m_bExitApp is tested. The other way round, an exit asked for between the two
    // lines would be recorded after the test and this start would not act on it.
    m_isEngineResetInProgress = false;
    postToMainAfter(2s, [this] { handelPeakBrightnessState(); });
    // terminateApp only posts the quit to the main thread, so the lines below still run.
    if (m_bExitApp) terminateApp();
    if (m_appManager) m_appManager->setAppInitializationInProgress(false);
    // The monitor is asked a second time because initPellApp ran in between and the answer may
    // have changed.
    if (usable && canOrbelUIEnable()) {
        postToMain([this] {
            if (m_env.hub) m_env.hub->restoreMultiEdidResultPage();
        });
        m_bInternalPatchSupported = isInternalPatternMonitor();
        if (m_appManager) m_appManager->setTargetMonitorInternalPatchFlag(m_bInternalPatchSupported);
        platform::log::plain("OrbelEngine: target monitor internal patch flag [%d]",
                             m_bInternalPatchSupported ? 1 : 0);
    }
}

// Gives each start fresh defaults, a new profile handler and a current display list. It must come
// before canOrbelUIEnable, which needs the list.
void OrbelEngine::setupDataDefaults() {
    m_eSeletedCalibrationProfile = 1;
    m_calibrationResult.setData(CalibrationResultInfo{});
    {
        // The handler is wired completely before it is published under the lock, so other threads
        // see the old one or a finished new one. The wiring itself runs unlocked.
        auto handler = std::make_unique<records::ProfileManagementHandler>(this);
        handler->setEngineProfileWriter([this](std::u16string folder, std::u16string fileName) {
            // The same code as kNoManager. The lengths passed below count UTF-16 units, not bytes:
            // u"abc.icc" gives 7.
            if (!m_appManager) return 9;
            return m_appManager->SaveProfile(folder.data(), static_cast<int>(folder.size()), fileName.data(),
                                             static_cast<int>(fileName.size()), ProfileInformation{});
        });
        handler->setCurrentDisplayId([this]() -> std::optional<std::uint32_t> {
            const std::uint32_t display = currentDisplayId();
            // Turns the facade's "no display" number into an empty optional, so the handler does
            // not take it for a real display.
            if (display == kNoDisplay) return std::nullopt;
            return display;
        });
        if (m_env.configureProfileHandler) m_env.configureProfileHandler(*handler);
        std::lock_guard lock(m_handlerMutex);
        m_ptrObjProfileManagementHandler = std::move(handler);
    }
    std::lock_guard lock(m_mutex);
    // A list is still here when the previous start did not reach kStateInitialised, because
    // stopEngine then returns before dropping it. It is refreshed in place, so pointers to it stay
    // valid.
    if (m_pObjMonitorManagement) {
        m_pObjMonitorManagement->reInitMonitorMangament();
    } else if (m_env.makeMonitorManagement) {
        m_pObjMonitorManagement = m_env.makeMonitorManagement();
    }
}

void OrbelEngine::getLatestFiveColorProfile(ProfileDescriptions& out) const {
    // Without a profile handler the folder is empty, and `out` is left as the caller passed it.
    if (const std::string folder = readProfileSavePath(); !folder.empty()) facade::getLatestFiveColorProfile(folder, out);
}

std::optional<std::string> OrbelEngine::descriptionForProfile(const std::filesystem::path& file) {
    return facade::descriptionForProfile(file);
}

std::int32_t OrbelEngine::saveCalibrationProfile(const std::string& name) const {
    if (!m_env.profileSavingPorts) return CalibratedProfileSaving::kNotSaved;
    // A saver is built for each call from freshly made ports, so no state carries over from one
    // save to the next.
    return CalibratedProfileSaving(m_env.profileSavingPorts(*this)).saveCalibrationProfile(name);
}

bool OrbelEngine::canOrbelUIEnable() const {
    return capability([](const displays::FacadeCapabilities& monitor) { return monitor.canOrbelUIEnable(); });
}

bool OrbelEngine::isInternalPatternMonitor() const {
    return capability([](const displays::FacadeCapabilities& monitor) { return monitor.isInternalPatternMonitor(); });
}

std::int64_t OrbelEngine::getOrbelExceptionalType() const {
    // Both values are read before the monitor is asked and are handed in as plain numbers, so the
    // query itself does not call back into the facade.
    const bool pluggedIn = readIsOrbelMonitorUSBPluggedIn();
    const int initialised = readPellInitializationStatus();
    return capability([&](const displays::FacadeCapabilities& monitor) {
        return monitor.getOrbelExceptionalType(pluggedIn, initialised);
    });
}

QScreen* OrbelEngine::readCurrentOrbelScreen() const {
    std::lock_guard lock(m_mutex);
    return m_pObjMonitorManagement ? m_pObjMonitorManagement->readCurrentOrbelScreen() : nullptr;
}

EngineThreadHandle OrbelEngine::readAlgorithmThread() const {
    std::lock_guard lock(m_mutex);
    return m_IDAlgoThread;
}

void OrbelEngine::updateAlgorithmThread(EngineThreadHandle handle) {
    std::lock_guard lock(m_mutex);
    // A handle stored here is joined by the next stop or start. Storing over one that was not
    // joined loses it, and 0 means that there is no thread.
    m_IDAlgoThread = handle;
}

// The lock covers only the reading of the pointer, not its later use. stopEngine destroys the list
// on the start queue, so code on other threads must not keep the result.
displays::MonitorManagement* OrbelEngine::readMonitorManagment() const {
    std::lock_guard lock(m_mutex);
    return m_pObjMonitorManagement.get();
}

// Returns shared ownership, so the handler outlives an engine stop for as long as the caller holds
// it.
std::shared_ptr<records::ProfileManagementHandler> OrbelEngine::readProfileManagementHandler() const {
    std::lock_guard lock(m_handlerMutex);
    return m_ptrObjProfileManagementHandler;
}

std::string OrbelEngine::readProfileSavePath() const {
    std::lock_guard lock(m_handlerMutex);
    return m_ptrObjProfileManagementHandler ? m_ptrObjProfileManagementHandler->readProfileSavePath().string()
                                            : std::string();
}

std::optional<std::string> OrbelEngine::currentMonitorModelName() const {
    std::lock_guard lock(m_mutex);
    // The query and the conversion stay under the lock, and the caller gets its own string, which
    // does not depend on the list.
    const auto name = displays::FacadeCapabilities(m_pObjMonitorManagement.get()).getCurrentMonitorModelName();
    return name ? std::optional<std::string>(name->toStdString()) : std::nullopt;
}

std::uint32_t OrbelEngine::currentDisplayId() const {
    std::lock_guard lock(m_mutex);
    return m_pObjMonitorManagement ? m_pObjMonitorManagement->getCurrentMonitorDisplayID() : kNoDisplay;
}

bool OrbelEngine::is3DLUTSupportedMonitor() const {
    return capability([](const displays::FacadeCapabilities& monitor) { return monitor.is3DLUTSupportedMonitor(); });
}

std::optional<records::IHandlerMonitorSource::MonitorNames> OrbelEngine::currentMonitorNames() const {
    std::lock_guard lock(m_mutex);
    const auto display = m_pObjMonitorManagement ? m_pObjMonitorManagement->getCurrentMonitorDetails()
                                                 : std::optional<displays::DisplayInfo>();
    // No display gives nullopt, while a display without a serial number gives names with an empty
    // one; fetchLastCalibratedDate tests for both.
    if (!display) return std::nullopt;
    return MonitorNames{display->m_cCurrentMonitorModelName.toStdString(), display->m_cObjSerialNumber.toStdString()};
}

bool OrbelEngine::isPictureModeMonitor() const {
    std::lock_guard lock(m_mutex);
    return displays::FacadeCapabilities(m_pObjMonitorManagement.get()).isPictureModeMonitor();
}

std::string OrbelEngine::currentEdidMonitorModelName() const {
    std::lock_guard lock(m_mutex);
    const auto name = displays::FacadeCapabilities(m_pObjMonitorManagement.get()).getCurrentEDIDMonitorModelName();
    return name ? name->toStdString() : std::string();
}

bool OrbelEngine::IsExtendedMonitorID() const {
    std::lock_guard lock(m_mutex);
    return m_pObjMonitorManagement && m_pObjMonitorManagement->IsExtendedMonitorID();
}

}  // namespace app::facade
