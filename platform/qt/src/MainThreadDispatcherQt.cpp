/*
 * Queues tasks to run later, at once or after a delay, and gives the caller a handle to cancel
 * each. The handle and the waiting task share one atomic flag, which the task's wrapper reads just
 * before running it. Immediate tasks depend on the context object, delayed ones on a weak
 * reference to the state.
 */
#include "platform/qt/MainThreadDispatcher.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "platform/qt/QueuedHandOver.h"

namespace platform::qt {

struct MainThreadDispatcher::State {
    std::shared_ptr<DelayTimer> timer;
    // Queued calls die with it, so nothing runs after the dispatcher is gone.
    QObject context;
};

namespace {

// The task as it waits: it runs once, unless cancelled first.
std::function<void()> guarded(std::shared_ptr<std::atomic<bool>> cancelled, std::function<void()> task) {
    return [cancelled = std::move(cancelled), task = std::move(task)] {
        if (!cancelled->load()) task();
    };
}

}  // namespace

// Stops a task that has not begun; one already past the check runs to its end. A handle without a
// flag ignores the call.
void DispatchHandle::cancel() {
    if (m_cancelled) m_cancelled->store(true);
}

bool DispatchHandle::isCancelled() const {
    return m_cancelled && m_cancelled->load();
}

MainThreadDispatcher::MainThreadDispatcher(std::shared_ptr<DelayTimer> timer) : m_state(std::make_shared<State>()) {
    m_state->timer = std::move(timer);
}

MainThreadDispatcher::~MainThreadDispatcher() = default;

DispatchHandle MainThreadDispatcher::post(std::function<void()> task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    postQueued(&m_state->context, guarded(cancelled, std::move(task)));
    return DispatchHandle(cancelled);
}

DispatchHandle MainThreadDispatcher::postAfter(Clock::Duration delay, std::function<void()> task) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The timer may outlive the dispatcher, so it must not keep the state alive; a task due after
    // the state is gone is skipped.
    std::weak_ptr<State> state = m_state;
    m_state->timer->start(delay, [state, run = guarded(cancelled, std::move(task))] {
        if (state.lock()) run();
    });
    return DispatchHandle(cancelled);
}

bool MainThreadDispatcher::isMainThread() {
    // Without an application object there is no main thread to compare with, and the answer is
    // false on every thread.
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace platform::qt
