/*
 * Runs tasks one at a time, in the order they were added, on a thread of its own. One mutex guards
 * both the waiting tasks and the stop source of the running one, and is released while a task runs
 * so that others can add or cancel.
 */
#include "platform/qt/SerialWorkQueue.h"

#include <utility>

#include "platform/Logger.h"

namespace platform::qt {

SerialWorkQueue::SerialWorkQueue() : m_thread([this](std::stop_token stop) { runTasks(std::move(stop)); }) {}

// Joining waits for the running task to return, so a task that ignores its stop token holds up the
// destructor.
SerialWorkQueue::~SerialWorkQueue() {
    cancelAll();
    m_thread.request_stop();
    m_thread.join();
}

void SerialWorkQueue::add(Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SerialWorkQueue::cancelAll() {
    std::lock_guard lock(m_mutex);
    m_tasks.clear();
    if (m_runningTaskStop) m_runningTaskStop->request_stop();
}

std::size_t SerialWorkQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void SerialWorkQueue::runTasks(std::stop_token queueStop) {
    for (;;) {
        Task task;
        std::stop_token taskStop;
        {
            std::unique_lock lock(m_mutex);
            // False comes only when a stop is requested and nothing waits; a task still queued at
            // that point is run first.
            if (!m_wake.wait(lock, queueStop, [this] { return !m_tasks.empty(); })) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // A fresh stop source per task keeps one cancellation from reaching the next task.
            // Setting it under the lock that removed the task means cancelAll finds the task
            // either waiting or running.
            m_runningTaskStop.emplace();
            taskStop = m_runningTaskStop->get_token();
        }
        try {
            task(taskStop);
        } catch (const std::exception& error) {
            LV_LOG("a queued task failed: %s", error.what());
        } catch (...) {
            LV_LOG("a queued task failed");
        }
        std::lock_guard lock(m_mutex);
        m_runningTaskStop.reset();
    }
}

}  // namespace platform::qt
