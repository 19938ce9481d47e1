/*
 * Builds a repeating timer from one-shot delayed posts: each tick runs the task and only then
 * posts the next, so ticks never overlap and a slow task pushes later ones back. What a started
 * timer needs sits in one shared block, which lets the task stop or restart its own timer.
 */
#include "screens/run/RepeatingTimer.h"

namespace app::run {

struct RepeatingTimer::State {
    platform::qt::MainThreadDispatcher* dispatcher = nullptr;
    std::chrono::milliseconds interval{};
    std::function<void()> task;
    // Needed besides the weak pointer: during a tick the local shared pointer keeps the state
    // alive after stop() has dropped it, and only this flag then prevents another post.
    bool running = true;
    platform::qt::DispatchHandle next;
};

void RepeatingTimer::start(platform::qt::MainThreadDispatcher& dispatcher, std::chrono::milliseconds interval,
                           std::function<void()> task) {
    stop();
    m_state = std::make_shared<State>();
    m_state->dispatcher = &dispatcher;
    m_state->interval = interval;
    m_state->task = std::move(task);
    schedule(m_state);
}

void RepeatingTimer::stop() {
    if (!m_state) return;
    m_state->running = false;
    m_state->next.cancel();
    m_state.reset();
}

std::chrono::milliseconds RepeatingTimer::interval() const {
    return m_state ? m_state->interval : std::chrono::milliseconds{};
}

// The next tick holds the state only weakly: a stopped or dropped timer never ticks again.
void RepeatingTimer::schedule(const std::shared_ptr<State>& state) {
    state->next = state->dispatcher->postAfter(state->interval, [weak = std::weak_ptr<State>(state)] {
        const std::shared_ptr<State> live = weak.lock();
        if (!live || !live->running) return;
        const std::function<void()> task = live->task;
        task();
        if (live->running) schedule(live);
    });
}

}  // namespace app::run
