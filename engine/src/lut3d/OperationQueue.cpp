/*
 * Hands queued operations to worker threads that are started on demand and end once the queue is
 * empty. add and serve share the queue and the count m_serving under m_mutex;
 * waitUntilAllAreFinished sleeps on m_idle until nothing waits and nobody serves, then joins the
 * threads.
 */
#include "lut3d/OperationQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Logger.h"

namespace tintor {

OperationQueue::OperationQueue(std::size_t mostAtOnce) : m_mostAtOnce(std::max<std::size_t>(mostAtOnce, 1)) {}

OperationQueue::~OperationQueue() { waitUntilAllAreFinished(); }

bool OperationQueue::add(std::function<void()> operation) {
    std::lock_guard lock(m_mutex);
    m_waiting.push_back(std::move(operation));
    if (m_serving < m_mostAtOnce) {
        try {
            // The new thread's serve waits for m_mutex, which add still holds, so m_serving is
            // raised before serve can lower it.
            m_threads.emplace_back([this] { serve(); });
            ++m_serving;
        } catch (const std::exception& error) {
            platform::log::plain("No thread for an operation: %s", error.what());
            // With no server left the queue was empty before this call, so pop_back drops just the
            // new operation; otherwise a running server will take it.
            if (m_serving == 0) {
                m_waiting.pop_back();
                return false;
            }
        }
    }
    return true;
}

void OperationQueue::waitUntilAllAreFinished() {
    std::vector<std::thread> threads;
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_serving == 0 && m_waiting.empty(); });
        threads.swap(m_threads);
    }
    for (std::thread& thread : threads) thread.join();
}

void OperationQueue::serve() {
    for (;;) {
        std::function<void()> operation;
        {
            std::lock_guard lock(m_mutex);
            if (m_waiting.empty()) {
                --m_serving;
                m_idle.notify_all();
                return;
            }
            operation = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        try {
            // Runs without the lock, so the operation itself can call add.
            operation();
        } catch (const std::exception& error) {
            platform::log::plain("Operation failed: %s", error.what());
        }
    }
}

}  // namespace tintor
