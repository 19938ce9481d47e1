#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace platform::qt {

// Tasks run one at a time, in the order added, on a thread of the queue's own.
// A task receives a stop token: its waits on the platform clock end early once
// the queue cancels it.
class SerialWorkQueue {
public:
    using Task = std::function<void(std::stop_token)>;

    SerialWorkQueue();
    // Cancels as cancelAll() does and waits for the running task to end.
    ~SerialWorkQueue();
    SerialWorkQueue(const SerialWorkQueue&) = delete;
    SerialWorkQueue& operator=(const SerialWorkQueue&) = delete;

    void add(Task task);

    // Drops every task not yet started and asks the running one to stop
    // (waking its waits). Tasks added afterwards run as usual.
    void cancelAll();

    // Tasks waiting to start (the running one not counted).
    std::size_t pendingCount() const;

private:
    void runTasks(std::stop_token queueStop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Task> m_tasks;
    std::optional<std::stop_source> m_runningTaskStop;
    std::jthread m_thread;  // last: started after the members it uses
};

}  // namespace platform::qt
