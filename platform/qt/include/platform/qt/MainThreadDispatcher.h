#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/qt/DelayTimer.h"

namespace platform::qt {

// A task handed to the main thread. Copies share the task; cancelling any
// copy keeps the task from running if it has not started yet.
class DispatchHandle {
public:
    DispatchHandle() = default;
    void cancel();
    bool isCancelled() const;

private:
    friend class MainThreadDispatcher;
    explicit DispatchHandle(std::shared_ptr<std::atomic<bool>> cancelled) : m_cancelled(std::move(cancelled)) {}
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

// Runs tasks on the main thread: at once (after what is queued there) or
// after a delay on the given clock. Made on the main thread, after the
// application object; posting is safe from any thread while it lives, and
// tasks not yet run when it is destroyed are dropped.
class MainThreadDispatcher {
public:
    explicit MainThreadDispatcher(std::shared_ptr<DelayTimer> timer = platformDelayTimer());
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    DispatchHandle post(std::function<void()> task);
    DispatchHandle postAfter(Clock::Duration delay, std::function<void()> task);

    static bool isMainThread();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace platform::qt
