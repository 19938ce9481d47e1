// Stopping, restarting, exiting and relaunching, the communication-error
// pop-up and the start-state semaphores.
#include <chrono>

#include "displays/MonitorManagement.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/qt/NamedSemaphoreAnnouncer.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"

namespace app::facade {
namespace {
using namespace std::chrono_literals;
}  // namespace

// False means that no cancel sequence is wired; true means only that it was called, since the
// sequence reports no outcome.
bool OrbelEngine::cancelCalibration(bool userInitiated, bool stopped) const {
    if (!m_env.cancelCalibration) return false;
    m_env.cancelCalibration(userInitiated, stopped);
    return true;
}

void OrbelEngine::stopOrbelEngine(std::function<void()> completion) { queueStop(std::move(completion)); }

// Stops share the serial queue with starts, so a stop asked for during a start runs after it. The
// completion runs on the queue's thread, also when stopEngine found nothing to stop.
void OrbelEngine::queueStop(std::function<void()> completion) {
    m_objEngineInitOperationQueue->add([this, completion = std::move(completion)](std::stop_token) {
        stopEngine();
        if (completion) completion();
    });
}

void OrbelEngine::joinRecordedRunThread() {
    EngineThreadHandle handle = 0;
    {
        // The handle is taken and zeroed in one locked step, so a second call finds 0 and does not
        // join the same thread twice. The join itself runs without the lock, because a run thread
        // that reads the facade through m_mutex could otherwise not finish.
        std::lock_guard lock(m_mutex);
        handle = m_IDAlgoThread;
        m_IDAlgoThread = 0;
    }
    if (handle == 0) return;
    const int joined = m_env.joinRunThread ? m_env.joinRunThread(handle) : 0;
    if (joined != 0) platform::log::plain("OrbelEngine: run thread [%llu] not joined [%d]",
                                          static_cast<unsigned long long>(handle), joined);
}

void OrbelEngine::stopEngine() {
    joinRecordedRunThread();
    // The display list is replaced only on this queue, so it stays while the manager disconnects.
    displays::MonitorManagement* current = readMonitorManagment();
    // A repeated stop, or one after a start that did not reach kStateInitialised, ends here with
    // only the run thread joined.
    if (current == nullptr || m_isAppManagerInitialized != kStateInitialised) return;
    m_uMccInitErrCode = unInitializeApplicationManager(current->getCurrentMonitorDisplayID());
    std::unique_ptr<displays::MonitorManagement> monitors;
    {
        // The list and the state change under one lock, so no reader under it sees an initialised
        // engine without a list. The old list is destroyed when this function returns, outside the
        // lock and after the handler has shut down.
        std::lock_guard lock(m_mutex);
        monitors = std::move(m_pObjMonitorManagement);
        m_isAppManagerInitialized = kStateNotStarted;
    }
    std::shared_ptr<records::ProfileManagementHandler> handler;
    {
        // The handler leaves the member before it is shut down, so m_handlerMutex is not held
        // meanwhile; callers that already hold a shared pointer keep the object alive.
        std::lock_guard lock(m_handlerMutex);
        handler = std::move(m_ptrObjProfileManagementHandler);
    }
    if (handler) handler->unInitializePM();
    if (m_appManager) m_appManager->UpdateAppInitProgressFlag(false);
}

void OrbelEngine::restartEngine() {
    platform::log::plain("OrbelEngine: engine restart begins");
    m_isEngineResetInProgress = true;
    // The stop, the pause and the start are three jobs in a row. queueStart reads the generation
    // now, so an unplug during the pause cancels the start but not the stop.
    queueStop({});
    m_objEngineInitOperationQueue->add([](std::stop_token stop) { platform::Clock::sleepFor(1s, stop); });
    queueStart([] { platform::log::plain("OrbelEngine: engine restart ends"); });
}

void OrbelEngine::USBCommunicationComportNotification() {
    // With the mark cleared, an exit asked for while the pop-up is open goes through the engine
    // stop instead of waiting for a start to end.
    m_isEngineResetInProgress = false;
    if (!m_env.hub) return;
    m_env.hub->showErrorDialog(m_env.communicationErrorText, [this] {
        if (m_env.onDisplayChangeEvent) m_env.onDisplayChangeEvent(kDisplaySetUpChanged);
    });
}

void OrbelEngine::exitApp() {
    if (m_env.preferences) {
        m_env.preferences->loadUserPreferences();
        m_env.preferences->updateIsRelaunched(false);
        m_env.preferences->saveUserPreference();
    }
    // During a start or restart the exit is only recorded; initEngine tests m_bExitApp near its
    // end and calls terminateApp.
    if (m_isEngineResetInProgress) {
        m_bExitApp = true;
        return;
    }
    stopOrbelEngine([this] { terminateApp(); });
}

void OrbelEngine::triggerRelaunchProcess() {
    if (m_env.preferences == nullptr) return;
    m_env.preferences->loadUserPreferences();
    if (m_env.preferences->readIsRelaunched()) {
        platform::log::plain("OrbelEngine: the program was already relaunched once");
        return;
    }
    // The mark is saved before the launch, so that a new instance reading the same preferences
    // finds it and does not relaunch again. exitApp clears it.
    m_env.preferences->updateIsRelaunched(true);
    m_env.preferences->saveUserPreference();

    if (m_env.launchNewInstance && m_env.launchNewInstance()) {
        postToMain([this] {
            if (m_env.terminateApplication) m_env.terminateApplication();
        });
        return;
    }
    // Without a new instance this one stays and says why it cannot go on:
    // ending it too would leave the user with no program and no word of why.
    platform::log::plain("Error launching application: the new instance did not start");
    postToMain([this] { USBCommunicationComportNotification(); });
}

void OrbelEngine::triggerPellInitStateSeamphore(bool initialised) {
    // The repeat after 2 s belongs to a run loop the start queue does not run,
    // so each call posts its semaphore once.
    auto& semaphore = initialised ? m_pSemaphorePellInit : m_pSemaphorePellUninit;
    // The pointer is null once terminateApp has run, or when the constructor ended early without
    // an application manager.
    if (semaphore) semaphore->announce();
}

void OrbelEngine::cleanupEngine() {
    platform::log::plain("OrbelEngine: clean-up");
}

void OrbelEngine::terminateApp() {
    // Both a finishing start and the stop queued by exitApp can get here; the exchange lets the
    // first through and turns the later one away.
    if (m_bTerminated.exchange(true)) return;
    cleanupEngine();
    m_pSemaphorePellInit.reset();
    m_pSemaphorePellUninit.reset();
    postToMain([this] {
        if (m_env.terminateApplication) m_env.terminateApplication();
    });
}

void OrbelEngine::cancelEngineQueues() {
    // Raising the number removes no job from the queue. A start queued at generation 4 finds 5
    // when its turn comes and skips the engine start; one that has already passed that comparison
    // runs on.
    ++m_startGeneration;
    dropProgressQueue();
}

}  // namespace app::facade
