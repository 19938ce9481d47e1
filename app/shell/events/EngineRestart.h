#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/qt/MainThreadDispatcher.h"
#include "shell/events/DisplayChangeCount.h"
#include "shell/events/EventPorts.h"

namespace app::events {

class IDisplayWaker;
class RunCancellation;

// Throws the engine's monitor connection away and builds it again whenever
// the display set-up may have changed, one restart at a time; changes that
// arrive during a restart are counted and answered by at most one further
// restart. Also the reactions to sleep, wake and screen lock.
//
// Everything runs on the main thread. The restart's stop and start run on the
// facade's start queue and report back through the dispatcher, so the main
// thread never waits for a run to end.
class EngineRestart {
public:
    // Event types of onDisplayChangeEvent.
    static constexpr int kDisplaySetUpChanged = 0;
    static constexpr int kOnlyWithMonitorUsbLink = 1;

    struct Ports {
        IEngineRestartPort& engine;
        IShellWindows& windows;
        IInstrumentPort& instruments;
        RunCancellation& cancels;
        IDisplayWaker& waker;
    };

    EngineRestart(Ports ports, platform::qt::MainThreadDispatcher& dispatcher, DisplayChangeCount& changes);
    ~EngineRestart();
    EngineRestart(const EngineRestart&) = delete;
    EngineRestart& operator=(const EngineRestart&) = delete;

    void onDisplayChangeEvent(int eventType);
    // Closes whichever run, result or tutorial page is open, cancelling its run.
    void closeFullScreenOnDisplayChange();

    void receiveSleepNote();
    void receiveWakeNote();
    void screenLocked();
    void screenUnlocked();

    // True from taking the restart lock to the end of the restart.
    bool isRestartRunning() const { return m_restartLockHeld; }
    // Drops a pending wake timer (shut-down).
    void cancelTimers();

private:
    void updateIsAppInitInProgress(bool inProgress);
    void afterStop(int eventType);
    void stratOrbelEngineFinishBlock();
    void repeatDisplayChangeEvent();
    void cancelOpenRun(const char* reason);
    // A main-thread task that does nothing once this object is gone.
    template <class Task>
    void postToMain(Task task);
    // A completion for the start queue that hands `task` to the main thread.
    std::function<void()> fromStartQueue(std::function<void()> task);

    Ports m_ports;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    DisplayChangeCount& m_changes;
    bool m_restartLockHeld = false;
    platform::qt::DispatchHandle m_wakeTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::events
