#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/qt/MainThreadDispatcher.h"

namespace app::run {

// A repeating timer of the main thread on the dispatcher's clock: the task
// runs every `interval` until stopped, replaced or destroyed. Main thread only.
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    ~RepeatingTimer() { stop(); }
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // Replaces a running timer.
    void start(platform::qt::MainThreadDispatcher& dispatcher, std::chrono::milliseconds interval,
               std::function<void()> task);
    void stop();
    bool isRunning() const { return m_state != nullptr; }
    std::chrono::milliseconds interval() const;

private:
    struct State;
    static void schedule(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
};

}  // namespace app::run
